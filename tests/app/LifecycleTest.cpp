// The program's lifecycle, driven from outside as a user or a scheduler would:
// real program folders, the real Quillory.exe, its windows in the display.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "support/Quillory.h"

namespace {

using Lines = std::vector<std::string>;

// A source tree "src" and the [Directories] line that copies it to "copy".
std::string SourceTree(const QuilloryFolder& folder) {
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  CreateDirectoryA((folder / "src\\sub").c_str(), nullptr);
  WriteBytes(folder / "src\\a.txt", "alpha");
  WriteBytes(folder / "src\\sub\\b.txt", "beta");
  return folder / "src=" + folder / "copy\r\n";
}

std::string Ini(const std::string& before, const std::string& directories) {
  return "[ExecuteBefore]\r\n1=" + before + "\r\n[Directories]\r\n" + directories +
         "[Configuration]\r\nParameters=@sourcedir @myDestinationdir /E\r\n";
}

// The window_state fixture; with a marker it says when it runs, with a go
// file it waits for it.
std::string WindowState(const std::string& marker = "", const std::string& go = "") {
  std::string arguments = marker.empty() ? "" : marker + (go.empty() ? "" : " " + go);
  return FixtureCommand("window_state", arguments);
}

const char kLinesBeforeTheError[] =
    "frmBackup on screen: no\r\n"
    "taskbar entry minimized: no\r\n"
    "Sample output of a command before the copies\r\n"
    "C:\\Data\\report.txt  1234 bytes\r\n"
    " \r\n"
    "*** FATAL ERROR ******  Sourcedirectory not found\r\n"
    " \r\n";

void CloseAndExpectTheEnd(RunningQuillory& program, HWND form) {
  PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit());
  EXPECT_EQ(program.ExitCode(), 0u);
}

TEST(Lifecycle, CompleteRunEndsByItselfWithOneLogAndNoWindowOnScreenDuringTheRun) {
  QuilloryFolder folder;
  folder.WriteIni(Ini(WindowState(), SourceTree(folder)));
  RunningQuillory program(folder);
  ASSERT_TRUE(program.WaitForExit(kRunWait));
  EXPECT_EQ(program.ExitCode(), 0u);
  std::vector<std::string> logs = folder.LogFiles();
  ASSERT_EQ(logs.size(), 1u);
  Lines lines = LinesOf(ReadBytes(folder / "Logs\\" + logs[0]));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
            (Lines{"frmBackup on screen: no", "taskbar entry minimized: no"}));
  EXPECT_EQ(lines.back(), "Files copied: 2, failed: 0");
  EXPECT_EQ(ReadBytes(folder / "copy\\sub\\b.txt"), "beta");
}

std::string Stamp(const SYSTEMTIME& t) {
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02u%02u%02u%02u%02u%02u", t.wYear % 100u, unsigned{t.wMonth},
                unsigned{t.wDay}, unsigned{t.wHour}, unsigned{t.wMinute}, unsigned{t.wSecond});
  return stamp;
}

// The program inherits the zone of the test (13 hours ahead of UTC under
// Wine, the machine's on Windows), so a name from UTC time would fall outside
// the window.
TEST(Lifecycle, LogIsNamedByTheLocalTimeOfTheSave) {
  if (UnderWine()) {
    ASSERT_TRUE(LocalTimeIsUtcPlus13()) << "TZ=QLT-13 is not in force";
  } else if (!LocalTimeIsApartFromUtc()) {
    GTEST_SKIP() << "this Windows keeps its local time at UTC, so a log named by UTC time would "
                    "not show";
  }
  QuilloryFolder folder;
  const std::string before = Stamp(LocalNowFromUtc());
  RunningQuillory program(folder);
  ASSERT_TRUE(program.WaitForExit(kRunWait));
  const std::string after = Stamp(LocalNowFromUtc());
  std::vector<std::string> logs = folder.LogFiles();
  ASSERT_EQ(logs.size(), 1u);
  // Within one century the names sort as the times do.
  EXPECT_GE(logs[0], before + ".log");
  EXPECT_LE(logs[0], after + ".log");
  EXPECT_EQ(logs[0].size(), 16u);
}

struct TitleCase {
  const char* exeName;
  const char* title;
};

class ErrorEnd : public testing::TestWithParam<TitleCase> {};

// robocopy.exe missing, a missing source before an existing one.
TEST_P(ErrorEnd, ShowsTheBoxThenTheWindowWithTheLinesSoFarAndEndsWhenClosed) {
  QuilloryFolder folder(CopyTool::Missing, GetParam().exeName);
  folder.WriteIni(
      Ini(WindowState(), folder / "missing=" + folder / "nowhere\r\n" + SourceTree(folder)));
  RunningQuillory program(folder);

  RunningQuillory::Box box = program.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.caption, GetParam().title);
  EXPECT_EQ(box.text, FileNotFoundBoxText());
  HWND application = program.TaskbarEntry();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(TextOf(application), GetParam().title);
  EXPECT_EQ(GetWindow(box.window, GW_OWNER), application);
  HWND form = program.Form();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(IsWindowVisible(form)) << "the window came before the error box";
  // The destination of the existing source was made before the copy failed.
  EXPECT_TRUE(IsFolder(folder / "copy"));
  // The record of the failure is there while the box waits: the lines so
  // far, then the box's text.
  EXPECT_EQ(folder.OnlyErrorRecord(), kLinesBeforeTheError + box.text + "\r\n");

  RunningQuillory::Dismiss(box);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form) != FALSE; }, kWindowWait));
  EXPECT_EQ(TextOf(LoggerOf(form)), kLinesBeforeTheError);

  // It stays until the user closes it, and writes no log: a window that
  // closed by itself would end the program within moments.
  EXPECT_FALSE(program.WaitForExit(2000));
  EXPECT_TRUE(folder.LogFiles().empty());
  CloseAndExpectTheEnd(program, form);
  EXPECT_TRUE(folder.LogFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Titles, ErrorEnd,
                         testing::Values(TitleCase{"Quillory.exe", "Quillory"},
                                         TitleCase{"Nightly.Copy.exe", "Nightly"},
                                         TitleCase{"SaveAll.exe", "Saveall"}),
                         [](const testing::TestParamInfo<TitleCase>& param) {
                           return std::string(param.param.title);
                         });

// An error of the run's own making: an empty destination folder.
TEST(ErrorBox, AddsThePeriodToTheFolderCreationError) {
  QuilloryFolder folder;
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  folder.WriteIni(Ini(WindowState(), folder / "src=\r\n"));
  RunningQuillory program(folder);
  RunningQuillory::Box box = program.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, "Verzeichnis kann nicht erstellt werden.");
  EXPECT_EQ(box.caption, "Quillory");
  RunningQuillory::Dismiss(box);
  HWND form = program.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr);
  CloseAndExpectTheEnd(program, form);
  EXPECT_TRUE(folder.LogFiles().empty());
}

// A close request through the taskbar entry while a command runs: the
// command waits for the test's go, so the close is handled inside it.
class CloseDuringRun : public testing::TestWithParam<CopyTool> {};

TEST_P(CloseDuringRun, LetsTheRunFinishThenEnds) {
  QuilloryFolder folder(GetParam());
  const std::string marker = folder / "command-started";
  const std::string go = folder / "go";
  folder.WriteIni(Ini(WindowState(marker, go), SourceTree(folder)));
  RunningQuillory program(folder);
  ASSERT_TRUE(WaitUntil([&] { return IsFile(marker); }, kRunWait));
  HWND application = program.FindTopLevel("TApplication", true);
  ASSERT_NE(application, nullptr);
  // Sent, not posted: handled when the call returns.
  EXPECT_TRUE(SendWithTimeout(application, WM_SYSCOMMAND, SC_CLOSE, 0));
  HWND form = program.Form();
  ASSERT_NE(form, nullptr);
  // The command still waits: nothing may end or be destroyed yet.
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(IsWindow(form));
  WriteBytes(go, "");

  if (GetParam() == CopyTool::Missing) {
    RunningQuillory::Box box = program.WaitForErrorBox();
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.text, FileNotFoundBoxText());
    RunningQuillory::Dismiss(box);
  }
  // Nobody closes the window: the program ends by itself.
  ASSERT_TRUE(program.WaitForExit(kRunWait));
  EXPECT_EQ(program.ExitCode(), 0u);
  if (GetParam() == CopyTool::Beside) {
    EXPECT_EQ(folder.LogFiles().size(), 1u);
    EXPECT_EQ(ReadBytes(folder / "copy\\a.txt"), "alpha");
  } else {
    EXPECT_TRUE(folder.LogFiles().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, CloseDuringRun, testing::Values(CopyTool::Beside, CopyTool::Missing),
                         [](const testing::TestParamInfo<CopyTool>& param) {
                           return std::string(param.param == CopyTool::Beside ? "CompleteRun"
                                                                              : "ErrorEnd");
                         });

// A complete run whose first command leaves a marker, started with
// SW_SHOWMINNOACTIVE: the program waits as a minimized taskbar entry.
class StartedMinimized : public testing::Test {
 protected:
  // Returns the taskbar entry's window once the program waits in its loop.
  HWND Start() {
    folder.WriteIni(Ini(WindowState(marker), SourceTree(folder)));
    StartOptions options;
    options.showCommand = SW_SHOWMINNOACTIVE;
    program.emplace(folder, options);
    HWND application = program->WaitForTopLevel("TApplication", true);
    // Answered once the program takes messages, started up and idle.
    if (application) {
      EXPECT_TRUE(SendWithTimeout(application, WM_NULL, 0, 0));
    }
    return application;
  }

  QuilloryFolder folder;
  std::string marker = folder / "command-started";
  std::optional<RunningQuillory> program;
};

TEST_F(StartedMinimized, RunsOnlyWhenRestoredFromTheTaskbar) {
  HWND application = Start();
  ASSERT_NE(application, nullptr);
  EXPECT_TRUE(IsIconic(application));
  EXPECT_TRUE(program->Running());
  EXPECT_FALSE(IsFile(marker));
  EXPECT_FALSE(IsFolder(folder / "Logs"));
  HWND form = program->Form();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(IsWindowVisible(form));

  PostMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(program->WaitForExit(kRunWait));
  EXPECT_EQ(program->ExitCode(), 0u);
  std::vector<std::string> logs = folder.LogFiles();
  ASSERT_EQ(logs.size(), 1u);
  // The command ran after the restore: the taskbar entry was no longer
  // minimized then.
  Lines lines = LinesOf(ReadBytes(folder / "Logs\\" + logs[0]));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
            (Lines{"frmBackup on screen: no", "taskbar entry minimized: no"}));
}

TEST_F(StartedMinimized, ClosedFromTheTaskbarEndsWithoutARun) {
  HWND application = Start();
  ASSERT_NE(application, nullptr);
  PostMessageA(application, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(program->WaitForExit(kRunWait));
  EXPECT_EQ(program->ExitCode(), 0u);
  EXPECT_FALSE(IsFile(marker));
  EXPECT_FALSE(IsFolder(folder / "Logs"));
  EXPECT_FALSE(IsFolder(folder / "copy"));
}

TEST(StartedMaximized, ShowsTheWindowMaximizedAfterAnErrorEnd) {
  QuilloryFolder folder(CopyTool::Missing);
  folder.WriteIni(Ini(WindowState(), SourceTree(folder)));
  StartOptions options;
  options.showCommand = SW_SHOWMAXIMIZED;
  RunningQuillory program(folder, options);
  RunningQuillory::Box box = program.WaitForErrorBox();
  ASSERT_NE(box.window, nullptr);
  HWND form = program.Form();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(IsWindowVisible(form));
  RunningQuillory::Dismiss(box);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form) != FALSE; }, kWindowWait));
  EXPECT_TRUE(IsZoomed(form));
  HWND application = program.FindTopLevel("TApplication", true);
  ASSERT_NE(application, nullptr);
  EXPECT_FALSE(IsZoomed(application));
  CloseAndExpectTheEnd(program, form);
}

}  // namespace
