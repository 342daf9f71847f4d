// A file under a log's or an error file's name is whole: written under its
// partial name, flushed, and only then renamed, and a night ended from
// outside during the save leaves no file under the log's name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HookedRun.h"
#include "fixtures/BulkLines.h"
#include "run/LogLines.h"
#include "support/InvisibleStation.h"

namespace {

constexpr unsigned long long kMiB = 1024 * 1024;

// Ended from outside while the program saves its log, as Task Scheduler's
// time limit, taskkill /F or a power cut end it, after a command printed
// hundreds of MiB, on the desktop and where nobody sees it (a task run
// whether the user is signed in or not): no .log of any size, so that a
// morning's check for the night's log never takes a cut one for a whole
// night, and no ID 1.
class EndedFromOutside : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) station_ = std::make_unique<InvisibleStation>();
    if (!HooksReach(Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  }
  std::string Desktop() const { return station_ ? station_->Desktop() : std::string(); }

 private:
  std::unique_ptr<InvisibleStation> station_;
};

TEST_P(EndedFromOutside, WhileTheLogIsSavedLeavesNoLogAndNoCompletedEntry) {
  QuilloryFolder folder;
  folder.WriteIni(Ini({"[ExecuteBefore]",
                       "a=" + FixtureCommand("write_bulk", std::to_string(300 * kMiB) + " 100")}));
  ASSERT_TRUE(CreateDirectoryA((folder / "Logs").c_str(), nullptr));
  // A hook holds the save in its second write, whatever name it writes
  // under, and the end comes then: a save of 300 MiB lasts a tenth of a
  // second here, too short to be hit from outside every time.
  RunningQuillory program(folder, Options("StallSecondWriteInLogs", Desktop()));
  ASSERT_TRUE(
      WaitUntil([&] { return IsFile(folder / "stalled.txt") || !program.Running(); }, kRunWait));
  ASSERT_TRUE(program.Running()) << "the run ended without being held in its save";
  program.Terminate();

  EXPECT_EQ(folder.LogFiles(), std::vector<std::string>{});
  EXPECT_EQ(folder.ErrorRecords(), std::vector<std::string>{});
  // What the save had written stays under its partial name alone: the first
  // block of the log.
  const std::vector<std::string> left = FileNames(folder / "Logs\\*");
  ASSERT_EQ(left.size(), 1u);
  const std::string ending = "." + std::to_string(program.ProcessId()) + ".log.partial";
  ASSERT_GT(left[0].size(), ending.size());
  EXPECT_EQ(left[0].substr(left[0].size() - ending.size()), ending) << left[0];
  EXPECT_EQ(left[0].find_first_not_of("0123456789"), 12u) << left[0];
  const std::string kept = ReadBytes(folder / "Logs\\" + left[0]);
  EXPECT_EQ(kept.size(), LogLines::kBlockBytes);
  BulkLineCheck lines(100);
  lines.Take(kept);
  EXPECT_EQ(lines.Lost(), 0u);
  EXPECT_EQ(lines.Next(), LogLines::kBlockBytes / 100);
  EXPECT_EQ(Events(folder), "");
}

INSTANTIATE_TEST_SUITE_P(Where, EndedFromOutside, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "NobodyThere" : "Desktop";
                         });

// The program's flushes and changes of a file by its handle, as the hook
// RecordEvents writes them: "FlushFileBuffers <path>", "SetFileInformationByHandle
// <class> <path>".
std::vector<std::string> FileCalls(const QuilloryFolder& folder) {
  return LinesOf(TryReadBytes(folder / "file-calls.txt").value_or(""));
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The log and the record are on the disk before they get their names: one
// flush of the partial file, then its rename through the same handle.
TEST(SavedFiles, AreFlushedBeforeTheyAreRenamed) {
  const struct {
    const char* what;
    bool fails;
    const char* partialEnding;
  } cases[] = {{"a complete run's log", false, ".log.partial"},
               {"an error end's record", true, ".error.partial"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuilloryFolder folder(c.fails ? CopyTool::Missing : CopyTool::Beside);
    if (c.fails) {
      WriteFailingIni(folder);
    } else {
      folder.WriteIni(Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20")}));
    }
    RunningQuillory program(folder, Options("RecordEvents", ""));
    const ProgramEnd end = program.SeeToTheEnd(kRunWait, AfterTheBox::ReadAndClose);
    ASSERT_FALSE(end.hung);
    const std::string ending = "." + std::to_string(program.ProcessId()) + c.partialEnding;
    const std::vector<std::string> calls = FileCalls(folder);
    ASSERT_EQ(calls.size(), 2u) << TryReadBytes(folder / "file-calls.txt").value_or("");
    EXPECT_EQ(calls[0].rfind("FlushFileBuffers ", 0), 0u) << calls[0];
    EXPECT_TRUE(EndsWith(calls[0], ending)) << calls[0];
    EXPECT_EQ(calls[1].rfind("SetFileInformationByHandle 3 ", 0), 0u) << calls[1];
    EXPECT_TRUE(EndsWith(calls[1], ending)) << calls[1];
    EXPECT_EQ(FileNames(folder / "Logs\\*.partial"), std::vector<std::string>{});
    EXPECT_EQ((c.fails ? folder.ErrorRecords() : folder.LogFiles()).size(), 1u);
  }
}

}  // namespace
