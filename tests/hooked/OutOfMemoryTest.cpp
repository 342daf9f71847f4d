// A run that prints more than the program has memory for. A hook takes all
// of the program's address space but 128 MiB before its first window, so a
// command of a gigabyte runs it out of memory in seconds, as a run of a few
// gigabytes does with all of it (scripts/reliability.sh has that row).
// Another hook fails one allocation of a window procedure, which has no run
// around it to give memory back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "fixtures/BulkLines.h"
#include "support/Quillory.h"

namespace {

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

  HWND config = FindWindowExA(ChildrenOf(form)[0], nullptr, "Button", nullptr);
  ASSERT_NE(config, nullptr);
  PostMessageA(config, BM_CLICK, 0, 0);
  RunningQuillory::Box memory = program.WaitForErrorBox(20000);
  ASSERT_NE(memory.window, nullptr)
      << "no box for the failed allocation; the program "
      << (program.Running() ? "runs" : "ended with " + std::to_string(program.ExitCode()));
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

}  // namespace
