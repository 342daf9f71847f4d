// A run that prints more than the program has memory for. A hook takes all
// of the program's address space but 128 MiB before its first window, so a
// command of a gigabyte runs it out of memory in seconds, as a run of a few
// gigabytes does with all of it (scripts/reliability.sh has that row).
// Another hook fails one allocation of a window procedure, which has no run
// around it to give memory back. And memory that runs out twice, as hooks
// play it: the first time in a window procedure while the run goes on, the
// second in the run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HookState.h"
#include "HookedRun.h"
#include "fixtures/BulkLines.h"
#include "support/InvisibleStation.h"
#include "support/Quillory.h"

namespace {

// Presses Config in the window that stays after an error end, whose click a
// hook makes an allocation fail at, and waits for the box of that failure;
// a null window when none came.
RunningQuillory::Box PressConfigForTheMemoryBox(const RunningQuillory& program, HWND form) {
  HWND config = FindWindowExA(ChildrenOf(form)[0], nullptr, "Button", nullptr);
  EXPECT_NE(config, nullptr);
  PostMessageA(config, BM_CLICK, 0, 0);
  RunningQuillory::Box memory = program.WaitForErrorBox(20000);
  EXPECT_NE(memory.window, nullptr)
      << "no box for the failed allocation; the program "
      << (program.Running() ? "runs" : "ended with " + std::to_string(program.ExitCode()));
  return memory;
}

TEST(OutOfMemory, EndsWithTheBoxThenTheWindowWhichMovesAndClosesWithExitCodeZero) {
  QuilloryFolder folder;
  folder.WriteIni(Ini({"[ExecuteBefore]", "a=" + FixtureCommand("write_bulk", "1000000000 100"),
                       "b=" + FixtureCommand("exit_with", "0")}));
  StartOptions options;
  options.hookType = WH_CBT;
  options.hookProcedure = "LeaveLittleMemory";
  RunningQuillory program(folder, options);

  RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
  ASSERT_NE(box.window, nullptr) << "no error box; the program "
                                 << (program.Running()
                                         ? "runs"
                                         : "ended with " + std::to_string(program.ExitCode()));
  EXPECT_EQ(box.text, "Zu wenig Arbeitsspeicher.");
  EXPECT_TRUE(folder.LogFiles().empty());
  RunningQuillory::Dismiss(box);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }, kWindowWait)) << "the box stayed";

  HWND form = program.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr) << "the window did not come after the box";
  // The view holds the last 4 MiB of whole lines after the line that counts
  // the earlier ones; the command after the one that filled the memory never
  // ran. The hook recorded it from inside the program as it was shown.
  ASSERT_TRUE(WaitUntil([&] { return IsFile(folder / "view-state.txt"); }, kWindowWait));
  const std::string text = ReadBytes(folder / "view.txt");
  std::string_view lines;
  const std::optional<unsigned long long> leftOut = LeftOutCount(text, lines);
  ASSERT_TRUE(leftOut) << text.substr(0, 200);
  BulkLineCheck view(100, *leftOut);
  view.Take(lines);
  EXPECT_EQ(view.Next() - *leftOut, 4u * 1024 * 1024 / 100);
  EXPECT_EQ(view.Lost(), 0u);
  EXPECT_TRUE(view.EndsInABreak());

  // The program has memory to work with again: the window moves, and it
  // closes with no second box.
  RECT before{};
  ASSERT_TRUE(GetWindowRect(form, &before));
  ASSERT_TRUE(SetWindowPos(form, nullptr, before.left + 40, before.top + 30, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS));
  RECT after{};
  EXPECT_TRUE(WaitUntil(
      [&] {
        return GetWindowRect(form, &after) && after.left == before.left + 40 &&
               after.top == before.top + 30;
      },
      kWindowWait))
      << "the window did not move";
  PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit()) << "the program did not end once its window was closed";
  EXPECT_EQ(program.ExitCode(), 0u);
  EXPECT_TRUE(folder.LogFiles().empty());
}

// An allocation of the window procedure that handles a press of Config
// fails: its error reaches the box from the loop with the fixed text, and
// the program goes on as after any error in a window procedure.
TEST(OutOfMemory, InAWindowProcedureShowsItsBoxFromTheLoopAndTheProgramGoesOn) {
  QuilloryFolder folder;
  folder.WriteIni(Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"),
                       "2=" + folder / "no_such_program.exe"}));
  StartOptions options;
  options.hookType = WH_CALLWNDPROC;
  options.hookProcedure = "FailAllocationOnConfigClick";
  RunningQuillory program(folder, options);
  RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
  ASSERT_NE(box.window, nullptr);
  RunningQuillory::Dismiss(box);
  HWND form = program.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }, kWindowWait));

  RunningQuillory::Box memory = PressConfigForTheMemoryBox(program, form);
  ASSERT_NE(memory.window, nullptr);
  EXPECT_EQ(memory.text, "Zu wenig Arbeitsspeicher.");
  EXPECT_EQ(GetWindow(memory.window, GW_OWNER), program.TaskbarEntry());
  RunningQuillory::Dismiss(memory);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(memory.window); }, kWindowWait));
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(TextOf(LoggerOf(form)), "00000000 aaaaaaaaa\r\n00000001 bbbbbbbbb\r\n");
  PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit());
  EXPECT_EQ(program.ExitCode(), 0u);
}

constexpr char kOutOfMemoryBox[] = "Zu wenig Arbeitsspeicher.";

struct TwiceCase {
  const char* name;
  const char* hook;
  // What the run's last command meets: no room at all, or no room for a
  // block of the log lines while small pieces still come.
  unsigned secondRunOut;
  const char* lastFixture;
  const char* lastArguments;
  // Whether the program could hold memory again after the first time.
  bool heldAgain;
};

class OutOfMemoryTwice : public testing::TestWithParam<std::tuple<TwiceCase, bool>> {
 protected:
  const TwiceCase& Case() const { return std::get<0>(GetParam()); }
  bool ByNobody() const { return std::get<1>(GetParam()); }
  std::string Desktop() const { return ByNobody() ? station_.Desktop() : ""; }

  InvisibleStation station_;
};

// Config pressed during the run: its allocation fails, the held memory goes
// back, the box comes and the run goes on. Then the memory runs out again in
// the run: an error end with its traces, once more from the held memory, or
// where none could be held again, the program writes them from the failed
// allocation and ends, with no room at all for any allocation of its own
// too. Never a stack overflow.
TEST_P(OutOfMemoryTwice, EndsTheRunWithItsTracesTheSecondTime) {
  if (!HooksReach(Desktop())) GTEST_SKIP() << "needs a hook in the program's station";
  QuilloryFolder folder;
  folder.WriteIni(
      Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"),
           "2=" + FixtureCommand("message_to_form", "config"),
           "3=" + FixtureCommand("message_to_form", std::to_string(Case().secondRunOut)),
           "4=" + FixtureCommand(Case().lastFixture, Case().lastArguments)}));
  RunningQuillory program(folder, Options(Case().hook, Desktop(), -1, WH_CALLWNDPROC));
  const ProgramEnd end = program.SeeToTheEnd();
  ASSERT_FALSE(end.hung);
  EXPECT_EQ(end.crashDialogs, 0);
  EXPECT_EQ(end.exitCode, ByNobody() ? 1u : 0u);
  EXPECT_EQ(TryReadBytes(folder / "boxes.txt").value_or(""),
            ByNobody() ? "" : std::string(kOutOfMemoryBox) + "\r\n" + kOutOfMemoryBox + "\r\n");

  // The entries first: they tell also where the record is missing.
  EXPECT_TRUE(folder.LogFiles().empty());
  const std::vector<std::string> records = folder.ErrorRecords();
  // With no room at all, the command that asked for it has ended when the
  // next allocation fails; with room for small pieces, the last command
  // prints while a large one finds none, and the entry names its program.
  const std::string stillRunning =
      Case().secondRunOut == kStarveMessage ? "" : FixtureProgram(Case().lastFixture);
  EXPECT_EQ(Events(folder), ErrorDuringRunEntry(kOutOfMemoryBox) +
                                ErrorEntry(kOutOfMemoryBox,
                                           records.size() == 1 ? folder / "Logs\\" + records[0]
                                                               : "nicht gespeichert",
                                           stillRunning));
  EXPECT_EQ(Events(folder).find(kPassword), std::string::npos);

  ASSERT_EQ(records.size(), 1u);
  const std::string record = folder.OnlyErrorRecord();
  const std::string before = "00000000 aaaaaaaaa\r\n00000001 bbbbbbbbb\r\nsent\r\nsent\r\n";
  const std::string box = std::string("\r\n") + kOutOfMemoryBox + "\r\n";
  ASSERT_GE(record.size(), before.size() + box.size() - 2);
  EXPECT_EQ(record.substr(0, before.size()), before);
  EXPECT_EQ(record.substr(record.size() - box.size() + 2), box.substr(2));
  if (Case().secondRunOut == kStarveMessage) {
    EXPECT_EQ(record, before + kOutOfMemoryBox + "\r\n");
  } else {
    // The bulk lines as far as they came before a large allocation (a
    // block of the log lines, the read's buffer) found no room, the open
    // one too, then the box.
    BulkLineCheck lines(100);
    lines.Take(std::string_view(record).substr(before.size(),
                                               record.size() - before.size() - box.size() + 2));
    EXPECT_LE(lines.Lost(), 1u);
    EXPECT_TRUE(lines.EndsInABreak());
  }
  if (Case().heldAgain) {
    // The window stays after the box, with the lines so far.
    if (!ByNobody()) {
      EXPECT_EQ(end.windowText, before);
    }
  } else {
    // No memory could be held again, and the program ended from the failed
    // allocation: no window after the box.
    EXPECT_TRUE(IsFile(folder / "refused-reserves.txt"));
    EXPECT_FALSE(end.closedByTest);
  }
}

// Memory that runs out with nothing held after the run has ended, while the
// window of its error end is open: an error after the end, with its box,
// and the end's traces stand. No second record, no second error entry, and
// the exit code stays what the error end left (0 on the desktop).
TEST(OutOfMemory, AfterAnErrorEndLeavesNoSecondRecordNorEntryAndKeepsTheExitCode) {
  QuilloryFolder folder;
  folder.WriteIni(Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"),
                       "2=" + folder / "no_such_program.exe"}));
  RunningQuillory program(folder,
                          Options("StarveWhenAskedWithNoRoomForAReserve", "", -1, WH_CALLWNDPROC));
  RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
  ASSERT_NE(box.window, nullptr);
  const std::string errorEnd = box.text;
  RunningQuillory::Dismiss(box);
  HWND form = program.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }, kWindowWait));
  const std::vector<std::string> records = folder.ErrorRecords();
  ASSERT_EQ(records.size(), 1u);
  const std::string entries = ErrorEntry(errorEnd, folder / "Logs\\" + records[0]);
  ASSERT_EQ(Events(folder), entries);

  // A press of Config starves the program (the hook), and no memory could
  // be held again after the error end: its allocation finds nothing to give
  // back, and the program ends from it after the box.
  RunningQuillory::Box memory = PressConfigForTheMemoryBox(program, form);
  ASSERT_NE(memory.window, nullptr);
  EXPECT_EQ(memory.text, kOutOfMemoryBox);
  RunningQuillory::Dismiss(memory);
  ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, kWindowWait, 0));
  EXPECT_TRUE(IsFile(folder / "refused-reserves.txt"));
  EXPECT_EQ(folder.ErrorRecords(), records);
  EXPECT_EQ(Events(folder), entries);
  EXPECT_EQ(ReadBytes(folder / "boxes.txt"), errorEnd + "\r\n" + kOutOfMemoryBox + "\r\n");
  EXPECT_TRUE(folder.LogFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    RunsOut, OutOfMemoryTwice,
    testing::Combine(
        testing::Values(TwiceCase{"HeldAgain", "StarveWhenAsked", kStarveMessage, "write_lines",
                                  "1 20", true},
                        // The last command's arguments hold a password, which no entry
                        // may show.
                        TwiceCase{"NothingHeld", "StarveWhenAskedWithNoRoomForAReserve",
                                  kFillAddressSpaceMessage, "write_bulk",
                                  "8000000 100 65536 -pSecret123", false},
                        TwiceCase{"NothingHeldNoRoomAtAll", "StarveWhenAskedWithNoRoomForAReserve",
                                  kStarveMessage, "write_lines", "1 20", false}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<TwiceCase, bool>>& param) {
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) ? "_SeenByNobody" : "_OnTheDesktop");
    });

}  // namespace
