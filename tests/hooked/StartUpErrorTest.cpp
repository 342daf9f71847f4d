// Errors before the message loop: a hook of the test refuses the application
// window or the main form, as a missing display or desktop would make them
// fail. Either way the error box comes, and the program ends with 0.
#include <gtest/gtest.h>

#include "HookedQuillory.h"

namespace {

struct StartUpCase {
  const char* name;
  const char* exeName;
  const char* hook;
  bool ownedByApplicationWindow;
  const char* caption;
};

class StartUpError : public testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpError, IsShownInTheErrorBoxAndTheProgramEndsWithZero) {
  QuilloryFolder folder(GetParam().exeName);
  std::string marker = folder / "command-ran";
  folder.WriteIni("[ExecuteBefore]\r\n1=" + QuilloryFolder::WindowStateCommand(marker, 0) + "\r\n");
  HookedQuillory program(folder, WH_CBT, GetParam().hook);

  RunningQuillory::Box box = program.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr) << "no error box";
  EXPECT_EQ(box.caption, GetParam().caption);
  // A window that a hook refuses comes with no error code of its own.
  EXPECT_EQ(box.text, "Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen.");
  HWND owner = GetWindow(box.window, GW_OWNER);
  if (GetParam().ownedByApplicationWindow) {
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(ClassOf(owner), "TApplication");
  } else {
    EXPECT_EQ(owner, nullptr) << ClassOf(owner);
  }

  PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(program.WaitForExit(20000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(IsFile(marker)) << "a run without its window";
  EXPECT_TRUE(folder.LogFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, StartUpError,
    testing::Values(StartUpCase{"ApplicationWindow", "Nightly.Copy.exe", "RefuseApplicationWindow",
                                false, "Nightly"},
                    StartUpCase{"MainForm", "Quillory.exe", "RefuseMainForm", true, "Quillory"}),
    [](const testing::TestParamInfo<StartUpCase>& param) { return std::string(param.param.name); });

}  // namespace
