// The copy tool when its memory runs out: started suspended, with the tests'
// copy_tool_hooks.dll loaded into it before its first instruction, which
// makes every allocation of the tool fail from a moment the test chooses.
// Before robocopy starts the tool ends with 16; once robocopy has ended, with
// robocopy's own code, which its line names.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "copy_tool/CopyToolSupport.h"
#include "copy_tool/hooks/FailingAllocations.h"
#include "support/Platform.h"
#include "support/TestSupport.h"
#include "win/CodePageText.h"

namespace {

// Loads copy_tool_hooks.dll into the suspended `process` and calls its
// FailAllocationsFrom(moment) there.
void FailAllocationsIn(HANDLE process, FailingFrom moment) {
  if (CallHookIn(process, "FailAllocationsFrom", reinterpret_cast<void*>(moment)) != 1) {
    throw std::runtime_error(
        "the copy tool imports not all of malloc, calloc, realloc and the call of the moment");
  }
}

// RunToEnd with every allocation of the started program failing from
// `moment` on.
ProcessResult RunWithAllocationsFailingFrom(FailingFrom moment, const std::string& commandLine) {
  return RunToEnd(WideText(commandLine), "",
                  [moment](HANDLE process) { FailAllocationsIn(process, moment); });
}

struct OutOfMemoryCase {
  const char* name;
  FailingFrom moment;
  bool blockTheCopy;    // a folder in the destination where the file should go
  const char* options;  // for the stand-in, after /E
  DWORD exitCode;       // the copy tool's
  const char* output;   // the copy tool's own, at the end of the output
  bool robocopyRan;
};

void PrintTo(const OutOfMemoryCase& param, std::ostream* out) {
  *out << param.name;
}

class OutOfMemory : public testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(OutOfMemory, WritesItsLineAndEndsWithTheCodeKnownThen) {
  if (!UnderWine()) {
    GTEST_SKIP() << "needs the stand-in as the system's robocopy, which /EXIT ends with any code";
  }
  const OutOfMemoryCase& row = GetParam();
  ScratchFolder folder;
  CopyFileOrFail(BinFolder() + "copy_tool.exe", folder / "robocopy.exe");
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  WriteBytes(folder / "src\\a.txt", "alpha");
  if (row.blockTheCopy) {
    CreateDirectoryA((folder / "dst").c_str(), nullptr);
    CreateDirectoryA((folder / "dst\\a.txt").c_str(), nullptr);
  }
  const ProcessResult result = RunWithAllocationsFailingFrom(
      row.moment, "\"" + folder / "robocopy.exe" + "\" \"" + folder / "src" + "\" \"" +
                      folder / "dst" + "\" /E" + row.options);
  EXPECT_EQ(result.exitCode, row.exitCode) << result.output;
  const std::string own = row.output;
  ASSERT_GE(result.output.size(), own.size()) << result.output;
  EXPECT_EQ(result.output.substr(result.output.size() - own.size()), own) << result.output;
  EXPECT_EQ(result.output.find("Quillory copy tool:"), result.output.size() - own.size())
      << "more than one line of the copy tool's:\n"
      << result.output;
  EXPECT_EQ(result.output.find("robocopy exit code"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.rfind("Quillory stand-in copy tool", 0) == 0, row.robocopyRan)
      << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    CopyTool, OutOfMemory,
    testing::Values(
        OutOfMemoryCase{"BeforeRobocopyStarts", FailingFrom::RobocopysPath, false, "", 16,
                        "Quillory copy tool: out of memory\r\n", false},
        OutOfMemoryCase{"AfterRobocopyCopied", FailingFrom::RobocopysEnd, false, "", 1,
                        "Quillory copy tool: out of memory after robocopy ended with exit code "
                        "1\r\n",
                        true},
        OutOfMemoryCase{"AfterACopyFailed", FailingFrom::RobocopysEnd, true, "", 8,
                        "Quillory copy tool: out of memory after robocopy ended with exit code "
                        "8\r\n",
                        true},
        OutOfMemoryCase{"AfterRobocopyCrashed", FailingFrom::RobocopysEnd, false,
                        " /EXIT:0xC0000005", 0xC0000005,
                        "Quillory copy tool: out of memory after robocopy ended with exit code "
                        "0xC0000005\r\n",
                        true}),
    [](const testing::TestParamInfo<OutOfMemoryCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
