// What Logger holds and shows at the moment the window is first on screen,
// recorded from inside the program by a hook in its window thread.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "HookState.h"
#include "fixtures/BulkLines.h"
#include "support/Quillory.h"

namespace {

// Started with the hook that records the view at the first message after the
// main window is shown.
StartOptions RecordingTheView() {
  StartOptions options;
  options.hookType = WH_CALLWNDPROCRET;
  options.hookProcedure = "RecordViewWhenShown";
  return options;
}

// An ExecuteBefore command printing `count` lines of 40 bytes with CR LF:
// line i is i in 8 digits, a blank, and 29 times the letter 'a' + i % 26.
std::string PrintLines(int count) {
  return "[ExecuteBefore]\r\n1=\"" + BinFolder() + "write_lines.exe\" " + std::to_string(count) +
         " 40\r\n";
}

struct View {
  std::string text;
  std::string state;
  long Value(const char* name) const { return std::stol("0" + StateValue(state, name)); }
};

// Waits for the hook's record: it is written while the window is shown.
View RecordedView(const QuilloryFolder& folder) {
  EXPECT_TRUE(WaitUntil([&] { return IsFile(folder / "view-state.txt"); }, kWindowWait))
      << "the window was never on screen";
  return {ReadBytes(folder / "view.txt"), ReadBytes(folder / "view-state.txt")};
}

void ExpectCaretAfterTheText(const View& view) {
  std::string end = std::to_string(view.text.size());
  EXPECT_EQ(StateValue(view.state, "selection"), end + " " + end) << view.state;
}

TEST(ViewWhenShown, AfterACompleteRunHoldsTheLastLinesAndShowsTheEndWithTheCaretAfterIt) {
  QuilloryFolder folder;
  folder.WriteIni(PrintLines(5000));
  RunningQuillory program(folder, RecordingTheView());
  ASSERT_TRUE(program.WaitForExit(kRunWait));
  EXPECT_EQ(program.ExitCode(), 0u);
  std::string log = folder.OnlyLog();
  ASSERT_EQ(log.size(), 5000u * 40u);
  View view = RecordedView(folder);

  // The view holds whole lines from the end of the log, the last one too.
  const std::string lastLine = "00004999 " + std::string(29, 'h') + "\r\n";
  ASSERT_GE(view.text.size(), lastLine.size()) << view.state;
  EXPECT_EQ(view.text.substr(view.text.size() - lastLine.size()), lastLine);
  EXPECT_EQ(view.text.size() % 40, 0u);
  EXPECT_EQ(log.substr(log.size() - view.text.size()), view.text);
  ExpectCaretAfterTheText(view);

  // The last line is on screen, and the lines above it fill the view's rows
  // but for the caret's own; the view holds no more lines than it has rows,
  // one more for a row in part.
  const long top = view.Value("viewTop"), bottom = view.Value("viewBottom");
  const long lineHeight = view.Value("lineHeight");
  ASSERT_GT(lineHeight, 0) << view.state;
  const long rows = (bottom - top) / lineHeight;
  ASSERT_GT(rows, 5) << view.state;
  const long lastLineTop = view.Value("lastLineTop");
  EXPECT_GE(lastLineTop, top) << view.state;
  EXPECT_LE(lastLineTop + lineHeight, bottom) << view.state;
  const long textLines = static_cast<long>(view.text.size() / 40);
  const long linesOnScreen = textLines - view.Value("firstVisibleLine");
  EXPECT_EQ(linesOnScreen, rows - 1) << view.state;
  EXPECT_LE(textLines, rows + 1) << view.state;
}

TEST(ViewWhenShown, AfterACompleteRunWithFewerLinesThanRowsHoldsThemAll) {
  QuilloryFolder folder;
  folder.WriteIni(PrintLines(3));
  RunningQuillory program(folder, RecordingTheView());
  ASSERT_TRUE(program.WaitForExit(kRunWait));
  EXPECT_EQ(program.ExitCode(), 0u);
  View view = RecordedView(folder);
  EXPECT_EQ(view.text, "00000000 " + std::string(29, 'a') + "\r\n" + "00000001 " +
                           std::string(29, 'b') + "\r\n" + "00000002 " + std::string(29, 'c') +
                           "\r\n");
  EXPECT_EQ(view.text, folder.OnlyLog());
  EXPECT_EQ(view.Value("firstVisibleLine"), 0);
  ExpectCaretAfterTheText(view);
}

// A line of a megabyte at the end: the view holds its first 4,096 bytes, as
// much as Wine's edit control takes at ease, and the mark that counts the
// rest; the log holds all of it.
TEST(ViewWhenShown, AfterACompleteRunHoldsTheFirstBytesOfALongLastLine) {
  QuilloryFolder folder;
  folder.WriteIni("[ExecuteBefore]\r\n1=\"" + BinFolder() + "write_lines.exe\" 3 40\r\n2=\"" +
                  BinFolder() + "write_unbroken.exe\" 1000000\r\n");
  RunningQuillory program(folder, RecordingTheView());
  ASSERT_TRUE(program.WaitForExit(kRunWait));
  EXPECT_EQ(program.ExitCode(), 0u);
  const std::string log = folder.OnlyLog();
  ASSERT_EQ(log.size(), 3u * 40u + 1000000u + 2u);
  View view = RecordedView(folder);
  EXPECT_EQ(view.text, log.substr(0, 3 * 40) + log.substr(3 * 40, 4096) +
                           " *** 995904 Bytes dieser Zeile ausgelassen ***\r\n");
  ExpectCaretAfterTheText(view);
}

// After an error end the window stays until it is closed; the program then
// ends with 0.
void CloseTheWindowAndExpectExitZero(RunningQuillory& program) {
  HWND form = program.WaitForTopLevel("TfrmBackup", true);
  ASSERT_NE(form, nullptr) << "the window did not stay after the box";
  PostMessageA(form, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit());
  EXPECT_EQ(program.ExitCode(), 0u);
}

// robocopy.exe missing beside the program: the window stays after the box.
TEST(ViewWhenShown, AfterAnErrorEndHoldsEveryLineSoFar) {
  QuilloryFolder folder(CopyTool::Missing);
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  folder.WriteIni(PrintLines(5000) + "[Directories]\r\n" + folder / "src" + "=" + folder / "copy" +
                  "\r\n");
  RunningQuillory program(folder, RecordingTheView());
  RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
  ASSERT_NE(box.window, nullptr);
  EXPECT_FALSE(IsFile(folder / "view-state.txt")) << "the window came before the error box";
  RunningQuillory::Dismiss(box);
  View view = RecordedView(folder);

  ASSERT_EQ(view.text.size(), 5000u * 40u) << view.state;
  EXPECT_EQ(view.text.substr(0, 40), "00000000 " + std::string(29, 'a') + "\r\n");
  EXPECT_EQ(view.text.substr(view.text.size() - 40), "00004999 " + std::string(29, 'h') + "\r\n");
  ExpectCaretAfterTheText(view);

  CloseTheWindowAndExpectExitZero(program);
  EXPECT_TRUE(folder.LogFiles().empty());
}

struct LeftOutCase {
  const char* name;
  unsigned long long lines;
  size_t lineBytes;  // with CR LF
  unsigned long long leftOut;
  const char* firstLine;
};

// More lines than the view takes after an error end: 50,000 lines in 4 MiB.
// It holds the last that fit, after a line that counts the others.
TEST(ViewWhenShown, AfterAnErrorEndWithMoreThanTheViewTakesHoldsTheLastLinesAfterTheCount) {
  const LeftOutCase cases[] = {
      // 4 MiB hold 41,943 lines of 100 bytes.
      {"the bytes decide", 50000, 100, 8057, "*** 8057 vorherige Zeilen ausgelassen ***"},
      {"the number decides", 50001, 12, 1, "*** 1 vorherige Zeile ausgelassen ***"},
  };
  for (const LeftOutCase& c : cases) {
    SCOPED_TRACE(c.name);
    QuilloryFolder folder(CopyTool::Missing);
    CreateDirectoryA((folder / "src").c_str(), nullptr);
    folder.WriteIni("[ExecuteBefore]\r\n1=\"" + BinFolder() + "write_bulk.exe\" " +
                    std::to_string(c.lines * c.lineBytes) + " " + std::to_string(c.lineBytes) +
                    "\r\n[Directories]\r\n" + folder / "src" + "=" + folder / "copy" + "\r\n");
    RunningQuillory program(folder, RecordingTheView());
    RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
    ASSERT_NE(box.window, nullptr);
    RunningQuillory::Dismiss(box);
    View view = RecordedView(folder);

    const std::string first = std::string(c.firstLine) + "\r\n";
    ASSERT_EQ(view.text.substr(0, first.size()), first);
    BulkLineCheck lines(c.lineBytes, c.leftOut);
    lines.Take(std::string_view(view.text).substr(first.size()));
    EXPECT_EQ(lines.Next(), c.lines);
    EXPECT_EQ(lines.Lost(), 0u);
    EXPECT_TRUE(lines.EndsInABreak());
    ExpectCaretAfterTheText(view);

    CloseTheWindowAndExpectExitZero(program);
  }
}

struct CutLineCase {
  const char* name;
  unsigned long long linesBefore;  // of 100 bytes with CR LF
  unsigned long long leftOut;
};

// 5 MiB without a break, then a command that does not exist: after the box
// the view holds the line's first 4,096 bytes and the mark that counts the
// rest, after as many of the lines before as the view's 4 MiB still hold,
// and the line that counts the others.
TEST(ViewWhenShown, AfterAnErrorEndHoldsTheFirstBytesOfALongLastLineAndItsMark) {
  constexpr unsigned long long kLine = 5 * 1024 * 1024;
  const CutLineCase cases[] = {
      {"the line alone", 0, 0},
      // Its view form takes 4,096 + 47 + 2 bytes; 41,901 lines of 100 fill the
      // rest of the 4 MiB.
      {"after more lines than the view holds", 50000, 50000 - 41901},
  };
  for (const CutLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    QuilloryFolder folder;
    std::string commands = "[ExecuteBefore]\r\n";
    if (c.linesBefore > 0)
      commands +=
          "1=" + FixtureCommand("write_bulk", std::to_string(c.linesBefore * 100) + " 100") +
          "\r\n";
    commands += "2=" + FixtureCommand("write_unbroken", std::to_string(kLine)) + "\r\n3=\"" +
                BinFolder() + "no_such_program.exe\"\r\n";
    folder.WriteIni(commands);
    RunningQuillory program(folder, RecordingTheView());
    RunningQuillory::Box box = program.WaitForErrorBox(kRunWait);
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.text.substr(0, 23), "Systemfehler.  Code: 2.") << box.text;
    RunningQuillory::Dismiss(box);
    View view = RecordedView(folder);

    std::string line;
    for (size_t i = 0; i < 4096; ++i) line += static_cast<char>('A' + i % 26);
    const std::string last = line + " *** 5238784 Bytes dieser Zeile ausgelassen ***\r\n";
    ASSERT_GE(view.text.size(), last.size()) << view.state;
    EXPECT_EQ(view.text.substr(view.text.size() - last.size()), last);
    std::string_view before = std::string_view(view.text).substr(0, view.text.size() - last.size());
    if (c.leftOut == 0) {
      EXPECT_EQ(before, "");
    } else {
      std::string_view lines;
      const std::optional<unsigned long long> leftOut = LeftOutCount(before, lines);
      ASSERT_TRUE(leftOut) << view.text.substr(0, 200);
      EXPECT_EQ(*leftOut, c.leftOut);
      BulkLineCheck check(100, c.leftOut);
      check.Take(lines);
      EXPECT_EQ(check.Next(), c.linesBefore);
      EXPECT_EQ(check.Lost(), 0u);
      EXPECT_TRUE(check.EndsInABreak());
    }
    ExpectCaretAfterTheText(view);
    CloseTheWindowAndExpectExitZero(program);
  }
}

}  // namespace
