// The real Quillory.exe with the copy tool beside it as robocopy.exe, and no
// robocopy in the system folder: the run still completes, and the copy
// tool's line stands in the log in place of robocopy's output.
#include <gtest/gtest.h>

#include <windows.h>

#include "support/Quillory.h"
#include "copy_tool/CopyToolSupport.h"

namespace {

TEST(CopyToolRun, WithoutTheSystemsRobocopyLogsTheCopyToolsLine) {
  if (!UnderWine())
    GTEST_SKIP() << "would take the system's robocopy away, which no test does on Windows";
  QuilloryFolder folder(CopyTool::Missing);
  CopyFileOrFail(BinFolder() + "copy_tool.exe", folder / "robocopy.exe");
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  WriteBytes(folder / "src\\a.txt", "alpha");
  folder.WriteIni("[Directories]\r\n" + folder / "src" + "=" + folder / "copy" +
                  "\r\n[Configuration]\r\nParameters=@sourcedir @myDestinationdir /E\r\n");
  SystemRobocopyAway away;
  RunningQuillory program(folder);
  ASSERT_TRUE(program.WaitForExit(kRunWait));
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_EQ(folder.OnlyLog(), MissingRobocopyLine());
  EXPECT_FALSE(IsFile(folder / "copy\\a.txt"));
}

}  // namespace
