/*
 * Collects what one gtest row measures in a single shared record and prints it as one tagged line
 * when the test ends. The listener clears the record at each test's start, the functions below add
 * to it while the test runs, and the listener's end handler writes it out. A row usually calls
 * RunRow, which notes hangs and crashes, and then passes the returned end to ExpectLog or
 * ExpectErrorEnd. Both compare text through ExpectKept, which also counts the lost lines.
 */
#include "Rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

struct Row {
  size_t lost = 0;
  bool hung = false;
  bool crashed = false;
  std::string notes;
};

Row row;

// Prints the row's line when it ends; a skipped row has none.
class RowPrinter : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { row = Row{}; }
  void OnTestEnd(const testing::TestInfo& info) override {
    if (info.result()->Skipped()) return;
    std::cout << "reliability-row: lost=" << row.lost << " hung=" << (row.hung ? "yes" : "no")
              << " crashed=" << (row.crashed ? "yes" : "no") << " |" << row.notes << std::endl;
  }
};

// The initialiser runs for its side effect, before the tests start. gtest takes ownership of the
// appended listener and deletes it.
const bool kPrinterAdded = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new RowPrinter);
  return true;
}();

// Expected lines missing from the kept ones, each looked for after the one
// found before it.
size_t MissingLines(const std::vector<std::string>& expected,
                    const std::vector<std::string>& kept) {
  size_t missing = 0;
  auto from = kept.begin();
  for (const std::string& line : expected) {
    auto found = std::find(from, kept.end(), line);
    if (found == kept.end()) {
      // `from` stays put after a miss, so one lost line doesn't make the following ones count too:
      // expected a, b, c against kept a, c gives 1. Extra kept lines are passed over.
      ++missing;
    } else {
      from = found + 1;
    }
  }
  return missing;
}

}  // namespace

void CountLost(size_t lines) {
  row.lost += lines;
}

void Note(const std::string& text) {
  row.notes += " " + text + ";";
}

void ExpectNoHangOrCrash(const ProgramEnd& end) {
  // Or-ed, so a row that runs the program several times keeps an earlier hang or crash. A killed
  // program counts as hung, not also as crashed.
  row.hung = row.hung || end.hung;
  row.crashed = row.crashed || (!end.hung && end.exitCode != 0);
  EXPECT_FALSE(end.hung) << "the program was still running at the row's limit and was killed";
  EXPECT_EQ(end.exitCode, 0u) << "the program's exit code";
  if (end.crashDialogs > 0) Note("crash dialogs closed: " + std::to_string(end.crashDialogs));
  for (const std::string& box : end.errorBoxes) {
    std::string shown = box;
    // The tagged line has to stay a single line, so a box text "a\r\nb" is noted as "a / b".
    for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, " / ");
    Note("error box: " + shown);
  }
}

ProgramEnd RunRow(const QuilloryFolder& folder, DWORD ms, AfterTheBox after) {
  RunningQuillory program(folder);
  ProgramEnd end = program.SeeToTheEnd(ms, after);
  ExpectNoHangOrCrash(end);
  return end;
}

void ExpectKept(const std::string& kept, const std::vector<std::string>& expected) {
  const std::string wanted = AsLog(expected);
  const size_t missing = MissingLines(expected, LinesOf(kept));
  row.lost += missing;
  // Whole texts only when short: one row keeps 50 MB.
  if (wanted.size() + kept.size() < 4000) {
    EXPECT_EQ(kept, wanted);
  } else if (kept != wanted) {
    std::vector<std::string> lines = LinesOf(kept);
    size_t at = 0;
    while (at < lines.size() && at < expected.size() && lines[at] == expected[at]) ++at;
    // `at` counts from 0 and may lie one past the end of the shorter list, which is shown as none.
    auto shown = [](const std::vector<std::string>& all, size_t i) {
      return i < all.size() ? "\"" + all[i].substr(0, 200) + "\"" : std::string("none");
    };
    ADD_FAILURE() << "kept " << kept.size() << " bytes, expected " << wanted.size() << "; "
                  << missing << " of " << expected.size() << " lines missing; line " << at << " is "
                  << shown(lines, at) << ", expected " << shown(expected, at);
  }
}

void ExpectLog(const QuilloryFolder& folder, const ProgramEnd& end,
               const std::vector<std::string>& lines) {
  EXPECT_EQ(end.errorBoxes, std::vector<std::string>{});
  ExpectKept(folder.OnlyLog(), lines);
}

void ExpectErrorEnd(const QuilloryFolder& folder, const ProgramEnd& end, const std::string& box,
                    const std::vector<std::string>& lines) {
  EXPECT_EQ(end.errorBoxes, std::vector<std::string>{box});
  EXPECT_EQ(folder.LogFiles(), std::vector<std::string>{});
  ExpectKept(end.windowText, lines);
}
