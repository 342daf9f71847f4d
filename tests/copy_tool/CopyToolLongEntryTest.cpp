// The copy tool's entry for robocopy's verdict names both folders, which an
// admin's system.ini may make longer together than an entry takes: the
// entry still comes, cut to the event log's limit with the mark, instead of
// being refused whole by ReportEventW (Windows refuses a longer string; Wine
// takes any). copy_tool_hooks.dll records the entry as the tool writes it.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>

#include "copy_tool/CopyToolSupport.h"
#include "support/Platform.h"
#include "support/TestSupport.h"
#include "win/CodePageText.h"
#include "win/EventStringLimit.h"

namespace {

TEST(CopyToolEntry, WithFoldersLongerThanAnEntryTakesIsCutWithTheMark) {
  if (!UnderWine()) {
    GTEST_SKIP() << "needs the stand-in as the system's robocopy, for a missing source's 16";
  }
  ScratchFolder folder;
  CopyFileOrFail(BinFolder() + "copy_tool.exe", folder / "robocopy.exe");
  // Neither exists: the stand-in ends with 16, which the entry reports.
  const std::string source = folder / std::string(20000, 's');
  const std::string destination = folder / std::string(12000, 'd');
  const ProcessResult result = RunToEnd(
      WideText("\"" + folder / "robocopy.exe" + "\" \"" + source + "\" \"" + destination + "\" /E"),
      "", [](HANDLE process) {
        if (CallHookIn(process, "RecordEntries", nullptr) != 1)
          throw std::runtime_error("the copy tool imports no ReportEventW");
      });
  EXPECT_EQ(result.exitCode, 16u) << result.output.substr(0, 300);
  const std::string whole =
      "robocopy hat nicht alles kopiert.\r\nrobocopy exit code 16: serious error, nothing was "
      "copied\r\nQuelle: " +
      source + "\r\nZiel: " + destination;
  ASSERT_GT(whole.size(), kEventStringLimit);
  const std::string cut =
      whole.substr(0, kEventStringLimit - kEventCutMark.size()) + std::string(kEventCutMark);
  const std::string entries = TryReadBytes(folder / "events.txt").value_or("");
  EXPECT_TRUE(entries == "Event 2 0x80000003\r\n" + cut + "\r\n")
      << entries.size() << " bytes: " << entries.substr(0, 200) << " ... "
      << entries.substr(entries.size() > 100 ? entries.size() - 100 : 0);
}

}  // namespace
