// The program's lifecycle, driven from outside as a user or a scheduler would:
// real program folders, the real Quillory.exe, its windows in the display.
#include <gtest/gtest.h>

#include <optional>

#include "QuilloryProcess.h"

namespace {

constexpr DWORD kRunTimeout = 30000;

// A source tree "src" and the [Directories] line that copies it to "copy".
std::string SourceTree(const QuilloryFolder& folder) {
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  CreateDirectoryA((folder / "src\\sub").c_str(), nullptr);
  WriteBytes(folder / "src\\a.txt", "alpha");
  WriteBytes(folder / "src\\sub\\b.txt", "beta");
  return folder / "src" + "=" + folder / "copy" + "\r\n";
}

std::string Ini(const std::string& before, const std::string& directories) {
  return "[ExecuteBefore]\r\n1=" + before + "\r\n[Directories]\r\n" + directories +
         "[Configuration]\r\nParameters=@sourcedir @myDestinationdir /E\r\n";
}

// "Systemfehler.  Code: N." with the system's text, as the error box shows it.
std::string OSErrorBoxText(DWORD code) {
  std::string text = SystemText(code);
  while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' '))
    text.pop_back();
  return "Systemfehler.  Code: " + std::to_string(code) + ".\r\n" + text + ".";
}

const char kLinesBeforeTheError[] =
    "frmBackup on screen: no\r\n"
    "Sample output of a command before the copies\r\n"
    "C:\\Data\\report.txt  1234 bytes\r\n"
    " \r\n"
    "*** FATAL ERROR ******  Sourcedirectory not found\r\n"
    " \r\n";

TEST(Lifecycle, CompleteRunEndsByItselfWithOneLogAndNoWindowOnScreenDuringTheRun) {
  QuilloryFolder folder;
  folder.WriteIni(Ini(QuilloryFolder::WindowStateCommand(), SourceTree(folder)));
  RunningQuillory program(folder);
  DWORD exitCode = 1;
  ASSERT_TRUE(program.WaitForExit(kRunTimeout, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  std::vector<std::string> logs = folder.LogFiles();
  ASSERT_EQ(logs.size(), 1u);
  std::string log = ReadBytes(folder / "Logs\\" + logs[0]);
  EXPECT_EQ(log.find("frmBackup on screen: no\r\n"), 0u) << log;
  EXPECT_NE(log.find("Files copied: 2"), std::string::npos) << log;
  EXPECT_EQ(ReadBytes(folder / "copy\\sub\\b.txt"), "beta");
}

struct TitleCase {
  const char* exeName;
  const char* title;
};

class ErrorEnd : public testing::TestWithParam<TitleCase> {};

// robocopy.exe missing, a missing source before an existing one.
TEST_P(ErrorEnd, ShowsTheBoxThenTheWindowWithTheLinesSoFarAndEndsWhenClosed) {
  QuilloryFolder folder(GetParam().exeName, false);
  folder.WriteIni(Ini(QuilloryFolder::WindowStateCommand(),
                      folder / "missing" + "=" + folder / "nowhere" + "\r\n" + SourceTree(folder)));
  RunningQuillory program(folder);

  RunningQuillory::Box box = program.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.caption, GetParam().title);
  EXPECT_EQ(box.text, OSErrorBoxText(ERROR_FILE_NOT_FOUND));
  HWND application = program.FindTopLevel("TApplication", false);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(TextOf(application), GetParam().title);  // the taskbar entry
  EXPECT_EQ(GetWindow(box.window, GW_OWNER), application);
  HWND form = program.FindTopLevel("TfrmBackup", false);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(IsWindowVisible(form)) << "the window came before the error box";
  // The destination of the existing source was made before the copy failed.
  EXPECT_TRUE(IsFolder(folder / "copy"));

  PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form) != FALSE; }, 10000));
  HWND logger = FindWindowExA(form, nullptr, "Edit", nullptr);
  EXPECT_EQ(TextOf(logger), kLinesBeforeTheError);

  // It stays until the user closes it, and writes no log.
  Sleep(500);
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(folder.LogFiles().empty());
  PostMessageA(form, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(program.WaitForExit(10000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(folder.LogFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Titles, ErrorEnd,
                         testing::Values(TitleCase{"Quillory.exe", "Quillory"},
                                         TitleCase{"Nightly.Copy.exe", "Nightly"},
                                         TitleCase{"SaveAll.exe", "Saveall"}),
                         [](const testing::TestParamInfo<TitleCase>& param) {
                           std::string name = param.param.title;
                           return name;
                         });

// An error of the run's own making: an empty destination folder.
TEST(ErrorBox, AddsThePeriodToTheFolderCreationError) {
  QuilloryFolder folder;
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  folder.WriteIni(Ini(QuilloryFolder::WindowStateCommand(), folder / "src" + "=\r\n"));
  RunningQuillory program(folder);
  RunningQuillory::Box box = program.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, "Verzeichnis kann nicht erstellt werden.");
  EXPECT_EQ(box.caption, "Quillory");
  PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  HWND form = program.WaitForTopLevel("TfrmBackup", true, 10000);
  ASSERT_NE(form, nullptr);
  PostMessageA(form, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(program.WaitForExit(10000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(folder.LogFiles().empty());
}

// A close request through the taskbar entry while a command runs.
class CloseDuringRun : public testing::TestWithParam<bool> {};

TEST_P(CloseDuringRun, LetsTheRunFinishThenEnds) {
  const bool withCopyTool = GetParam();
  QuilloryFolder folder("Quillory.exe", withCopyTool);
  std::string marker = folder / "command-started";
  folder.WriteIni(Ini(QuilloryFolder::WindowStateCommand(marker, 2000), SourceTree(folder)));
  RunningQuillory program(folder);
  ASSERT_TRUE(WaitUntil([&] { return IsFile(marker); }, kRunTimeout));
  HWND application = program.FindTopLevel("TApplication", true);
  ASSERT_NE(application, nullptr);
  PostMessageA(application, WM_SYSCOMMAND, SC_CLOSE, 0);
  HWND form = program.FindTopLevel("TfrmBackup", false);
  ASSERT_NE(form, nullptr);

  Sleep(500);  // the command still sleeps: nothing may end or be destroyed yet
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(IsWindow(form));

  if (!withCopyTool) {
    RunningQuillory::Box box = program.WaitForErrorBox();
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.text, OSErrorBoxText(ERROR_FILE_NOT_FOUND));
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  }
  DWORD exitCode = 1;
  ASSERT_TRUE(program.WaitForExit(kRunTimeout, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  if (withCopyTool) {
    EXPECT_EQ(folder.LogFiles().size(), 1u);
    EXPECT_EQ(ReadBytes(folder / "copy\\a.txt"), "alpha");
  } else {
    EXPECT_TRUE(folder.LogFiles().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, CloseDuringRun, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "CompleteRun" : "ErrorEnd");
                         });

// A complete run whose first command leaves a marker, started with
// SW_SHOWMINNOACTIVE: the program waits as a minimized taskbar entry.
class StartedMinimized : public testing::Test {
 protected:
  // Returns the taskbar entry's window.
  HWND Start() {
    folder.WriteIni(Ini(QuilloryFolder::WindowStateCommand(marker, 0), SourceTree(folder)));
    program.emplace(folder, SW_SHOWMINNOACTIVE);
    return program->WaitForTopLevel("TApplication", true);
  }

  QuilloryFolder folder;
  std::string marker = folder / "command-started";
  std::optional<RunningQuillory> program;
};

TEST_F(StartedMinimized, RunsOnlyWhenRestoredFromTheTaskbar) {
  HWND application = Start();
  ASSERT_NE(application, nullptr);
  EXPECT_TRUE(IsIconic(application));

  Sleep(1500);
  EXPECT_TRUE(program->Running());
  EXPECT_FALSE(IsFile(marker));
  EXPECT_FALSE(IsFolder(folder / "Logs"));
  HWND form = program->FindTopLevel("TfrmBackup", false);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(IsWindowVisible(form));

  PostMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(program->WaitForExit(kRunTimeout, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  std::vector<std::string> logs = folder.LogFiles();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(ReadBytes(folder / "Logs\\" + logs[0]).find("frmBackup on screen: no\r\n"), 0u);
}

TEST_F(StartedMinimized, ClosedFromTheTaskbarEndsWithoutARun) {
  HWND application = Start();
  ASSERT_NE(application, nullptr);
  PostMessageA(application, WM_SYSCOMMAND, SC_CLOSE, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(program->WaitForExit(kRunTimeout, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(IsFile(marker));
  EXPECT_FALSE(IsFolder(folder / "Logs"));
  EXPECT_FALSE(IsFolder(folder / "copy"));
}

TEST(StartedMaximized, ShowsTheWindowMaximizedAfterAnErrorEnd) {
  QuilloryFolder folder("Quillory.exe", false);
  folder.WriteIni(Ini(QuilloryFolder::WindowStateCommand(), SourceTree(folder)));
  RunningQuillory program(folder, SW_SHOWMAXIMIZED);
  RunningQuillory::Box box = program.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr);
  HWND form = program.FindTopLevel("TfrmBackup", false);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(IsWindowVisible(form));
  PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form) != FALSE; }, 10000));
  EXPECT_TRUE(IsZoomed(form));
  HWND application = program.FindTopLevel("TApplication", true);
  ASSERT_NE(application, nullptr);
  EXPECT_FALSE(IsZoomed(application));
  PostMessageA(form, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(program.WaitForExit(10000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
