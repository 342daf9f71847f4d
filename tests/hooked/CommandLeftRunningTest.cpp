// A command still running at an error end, through the real program: the
// run's wait for its second command fails (a hook) while that command goes
// on printing until the test gives it the go. Nobody there, the program
// writes its record and its entry (which names the command's program, not
// the password among its arguments), then reads the command's output until the
// command ends, and only then ends itself; on the desktop the box comes at
// once and the command is let go. A hook records the entries (events.txt)
// and the boxes (boxes.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HookState.h"
#include "HookedRun.h"
#include "support/InvisibleStation.h"
#include "support/Platform.h"
#include "support/Quillory.h"

namespace {

// Four times the output pipe: a command that nobody reads waits in a write
// long before it has printed that much.
constexpr unsigned kBytesAfterTheError = 256 * 1024;

// The folder of go and of the command's files: the program folder, without
// its backslash.
std::string GoFolder(const QuilloryFolder& folder) {
  return folder.Path().substr(0, folder.Path().size() - 1);
}

// Two lines, then the command that prints until the go, with a password
// among its arguments (which the command passes over).
void WriteIni(const QuilloryFolder& folder) {
  const std::string command = FixtureCommand(
      "print_until_go", GoFolder(folder) + " " + std::to_string(kBytesAfterTheError) +
                            " 90000 /user:backup " + kPassword);
  folder.WriteIni(
      Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"), "2=" + command}));
}

// The entry names the command by its program's path alone.
std::string Program() {
  return FixtureProgram("print_until_go");
}

// What the failed wait shows: the operating-system error that the hook sets.
std::string FailedWaitBoxText() {
  return "Systemfehler.  Code: 6.\r\n" + SystemErrorText(ERROR_INVALID_HANDLE) + ".";
}

// What print_until_go said at its end: "written=N failed=0|1"; "" before.
std::string EndReport(const QuilloryFolder& folder) {
  const std::vector<std::string> ended = FileNames(folder / "ended-*");
  return ended.size() == 1 ? ReadBytes(folder / ended[0]) : "";
}

// Gives send_to_program its go and waits until it has found the program's
// windows and every send of it has returned.
void GoAndWaitForTheSends(const QuilloryFolder& folder) {
  WriteBytes(folder / "go", "");
  ASSERT_TRUE(WaitUntil([&] { return FileNames(folder / "sending-*").size() == 1; }, 30000))
      << "the command found no window to send to";
  ASSERT_TRUE(WaitUntil([&] { return !EndReport(folder).empty(); }, 30000))
      << "the command's sends were not answered";
}

// N of that report.
unsigned long long Written(const std::string& report) {
  const size_t at = report.find("written=");
  return at == std::string::npos ? 0 : std::strtoull(report.c_str() + at + 8, nullptr, 10);
}

// Nobody there: the record and the entry come while the command runs; the
// program is still there as long as the command is; given the go, the
// command prints four pipes' worth more, which the program reads, and ends;
// then the program ends with exit code 1.
TEST(CommandLeftRunning, NobodyThereIsWaitedForWithItsOutputReadAndNamedInTheEntry) {
  InvisibleStation station;
  if (!HooksReach(station.Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  QuilloryFolder folder;
  WriteIni(folder);
  RunningQuillory program(folder, Options("FailWaitOfSecondCommand", station.Desktop()));
  ASSERT_TRUE(WaitUntil([&] { return !Events(folder).empty(); }, kRunWait)) << "no entry";
  EXPECT_FALSE(program.WaitForExit(2000)) << "ended while the command ran";
  ASSERT_EQ(folder.ErrorRecords().size(), 1u);
  EXPECT_EQ(folder.OnlyErrorRecord(), kTwoLines + FailedWaitBoxText() + "\r\n");
  EXPECT_EQ(Events(folder), ErrorEntry(FailedWaitBoxText(),
                                       folder / "Logs\\" + folder.ErrorRecords()[0], Program()));
  EXPECT_EQ(Events(folder).find(kPassword), std::string::npos);
  EXPECT_EQ(EndReport(folder), "");
  EXPECT_EQ(FileNames(folder / "started-*").size(), 1u);

  WriteBytes(folder / "go", "");
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, kRunWait, 1));
  const std::string report = EndReport(folder);
  EXPECT_NE(report.find(" failed=0"), std::string::npos) << "[" << report << "]";
  EXPECT_GE(Written(report), kBytesAfterTheError) << report;
  EXPECT_TRUE(folder.LogFiles().empty());
  EXPECT_EQ(folder.ErrorRecords().size(), 1u);
}

// Nobody there, the command left running sends to the program's windows
// with no timeout, as broadcasts of installers and environment tools do: the
// close of the main window and of the taskbar entry, the end of the session
// among them. The wait answers every one, so the command's sends return and
// it ends; then the program ends with exit code 1, and none of the messages
// brought a box, a second record or a second entry.
TEST(CommandLeftRunning, NobodyThereWhatItSendsIsAnsweredAndNothingEndsTwice) {
  InvisibleStation station;
  if (!HooksReach(station.Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  QuilloryFolder folder;
  const std::string command = FixtureCommand("send_to_program", GoFolder(folder));
  folder.WriteIni(
      Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"), "2=" + command}));
  RunningQuillory program(folder, Options("FailWaitOfSecondCommand", station.Desktop()));
  ASSERT_TRUE(WaitUntil([&] { return !Events(folder).empty(); }, kRunWait)) << "no entry";
  EXPECT_FALSE(program.WaitForExit(1000)) << "ended while the command ran";

  ASSERT_NO_FATAL_FAILURE(GoAndWaitForTheSends(folder));
  // Four to the main window, two to the taskbar entry, then the setting to
  // both at least.
  const std::string report = EndReport(folder);
  ASSERT_EQ(report.rfind("sent=", 0), 0u) << report;
  EXPECT_GE(std::strtoul(report.c_str() + 5, nullptr, 10), 8u) << report;
  // Seconds: nothing is left to wait for.
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, 20000, 1));
  EXPECT_TRUE(folder.LogFiles().empty());
  ASSERT_EQ(folder.ErrorRecords().size(), 1u);
  EXPECT_EQ(folder.OnlyErrorRecord(), kTwoLines + FailedWaitBoxText() + "\r\n");
  EXPECT_EQ(Events(folder),
            ErrorEntry(FailedWaitBoxText(), folder / "Logs\\" + folder.ErrorRecords()[0],
                       FixtureProgram("send_to_program")));
  EXPECT_FALSE(TryReadBytes(folder / "boxes.txt").has_value()) << "a box came";
}

// The same where the end comes from the new handler: the memory runs out a
// second time with none held again (the hooks' starvation, then a full
// address space), while the command prints. The wait answers inside the
// failed allocation, and the end stays the one end: its record, one ID 2
// after the first failure's ID 5, exit code 1, no box.
TEST(CommandLeftRunning, NobodyThereAtTheNewHandlersEndWhatItSendsIsAnswered) {
  InvisibleStation station;
  if (!HooksReach(station.Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  QuilloryFolder folder;
  const std::string command = FixtureCommand("send_to_program", GoFolder(folder) + " 8000000");
  folder.WriteIni(
      Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"),
           "2=" + FixtureCommand("message_to_form", "config"),
           "3=" + FixtureCommand("message_to_form", std::to_string(kFillAddressSpaceMessage)),
           "4=" + command}));
  RunningQuillory program(folder, Options("StarveWhenAskedWithNoRoomForAReserve", station.Desktop(),
                                          -1, WH_CALLWNDPROC));
  ASSERT_TRUE(
      WaitUntil([&] { return Events(folder).find("0xC0000002") != std::string::npos; }, kRunWait))
      << "no error entry";
  EXPECT_FALSE(program.WaitForExit(1000)) << "ended while the command ran";

  ASSERT_NO_FATAL_FAILURE(GoAndWaitForTheSends(folder));
  // Seconds: nothing is left to wait for.
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, 20000, 1));
  EXPECT_TRUE(folder.LogFiles().empty());
  ASSERT_EQ(folder.ErrorRecords().size(), 1u);
  EXPECT_EQ(Events(folder), ErrorDuringRunEntry("Zu wenig Arbeitsspeicher.") +
                                ErrorEntry("Zu wenig Arbeitsspeicher.",
                                           folder / "Logs\\" + folder.ErrorRecords()[0],
                                           FixtureProgram("send_to_program")));
  EXPECT_FALSE(TryReadBytes(folder / "boxes.txt").has_value()) << "a box came";
  // No memory could be held again after the first failure: the end came from
  // the new handler.
  EXPECT_TRUE(IsFile(folder / "refused-reserves.txt"));
}

// On the desktop: the box comes while the command runs, the entry names it,
// the window shows the lines so far, and closed, the program ends with 0,
// the command still running. Given the go, the command finds its output
// closed.
TEST(CommandLeftRunning, OnTheDesktopIsLetGoAndTheBoxComesAtOnce) {
  QuilloryFolder folder;
  WriteIni(folder);
  RunningQuillory program(folder, Options("FailWaitOfSecondCommand", ""));
  RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, FailedWaitBoxText());
  EXPECT_EQ(EndReport(folder), "") << "the command had ended";
  ASSERT_EQ(folder.ErrorRecords().size(), 1u);
  EXPECT_EQ(folder.OnlyErrorRecord(), kTwoLines + box.text + "\r\n");
  EXPECT_EQ(Events(folder),
            ErrorEntry(box.text, folder / "Logs\\" + folder.ErrorRecords()[0], Program()));
  EXPECT_EQ(Events(folder).find(kPassword), std::string::npos);
  RunningQuillory::Dismiss(box);
  HWND form = program.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(TextOf(LoggerOf(form)), kTwoLines);
  PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, kWindowWait, 0));
  EXPECT_EQ(EndReport(folder), "") << "the program waited for the command";

  WriteBytes(folder / "go", "");
  ASSERT_TRUE(WaitUntil([&] { return !EndReport(folder).empty(); }, kRunWait));
  EXPECT_NE(EndReport(folder).find(" failed=1"), std::string::npos) << EndReport(folder);
}

}  // namespace
