// KeepLogs through the real program: what a complete run leaves in Logs,
// what an error end leaves, the warning entry (ID 6) for a value that is no
// number, for a file that stays and for memory that runs out, each with ID 1
// and exit code 0. A hook records the entries (events.txt), since Wine keeps
// no event log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "FolderContents.h"
#include "hooked/HookState.h"
#include "hooked/HookedRun.h"
#include "support/InvisibleStation.h"
#include "support/Platform.h"
#include "support/Quillory.h"
#include "win/OwnedHandle.h"

namespace {

// A complete run of two lines, with `keepLogs` as a line of [Configuration]
// (none when empty).
void WriteCompleteIni(const QuilloryFolder& folder, const std::string& keepLogs) {
  std::vector<std::string> lines = {"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"),
                                    "[Configuration]"};
  if (!keepLogs.empty()) lines.push_back(keepLogs);
  folder.WriteIni(Ini(lines));
}

// A run that fails after two lines: its copy finds no robocopy.exe.
void WriteFailingIni(const QuilloryFolder& folder, const std::string& keepLogs) {
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  folder.WriteIni(Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"),
                       "[Directories]", folder / "src=" + folder / "copy", "[Configuration]",
                       "Parameters=@sourcedir @myDestinationdir", keepLogs}));
}

std::string LogsOf(const QuilloryFolder& folder) {
  return folder / "Logs";
}

// The one name in `after` that `before` has not.
std::string NewName(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
  std::string found;
  for (const auto& entry : after) {
    if (before.count(entry.first) == 0) {
      EXPECT_TRUE(found.empty()) << "new: " << found << " and " << entry.first;
      found = entry.first;
    }
  }
  return found;
}

std::string WarningEntry(const std::string& reason) {
  return "Event 2 0x80000006\r\nAlte Protokolle wurden nicht gel" + AnsiText(L"\u00f6") +
         "scht, die Sicherung selbst ist abgeschlossen:\r\n" + reason + "\r\n";
}

// The program attended on the desktop to its end.
ProgramEnd RunOnTheDesktop(const QuilloryFolder& folder) {
  RunningQuillory program(folder, Options("RecordEvents", ""));
  return program.SeeToTheEnd();
}

// A complete run on the desktop, which ends by itself with no box and exit
// code 0: what `logs` holds after it, and the name of the run's own log there
// (empty when not exactly one file is new).
struct CompleteRun {
  std::map<std::string, std::string> after;
  std::string own;
};
CompleteRun SeeACompleteRun(const QuilloryFolder& folder, const std::string& logs,
                            const std::map<std::string, std::string>& before) {
  const ProgramEnd end = RunOnTheDesktop(folder);
  EXPECT_FALSE(end.hung);
  EXPECT_EQ(end.exitCode, 0u);
  EXPECT_TRUE(end.errorBoxes.empty());
  CompleteRun run{Contents(logs), {}};
  run.own = NewName(before, run.after);
  return run;
}

// Old files of the program, of every form, and files of other names and a
// folder of a log's name, which no run touches.
constexpr const char* kOldOfTheProgram[] = {"200101000000.log",
                                            "210101000000.error.txt",
                                            "210101000000-2.error.txt",
                                            "220101000000.4711.log.partial",
                                            "220101000000.815.error.partial",
                                            "230101000000-12.error.txt",
                                            "240101000000.log",
                                            "260101000000-2.error.txt",
                                            "260101000000.77.error.partial",
                                            "260101000000.log"};
constexpr const char* kOthers[] = {"keep.log",
                                   "notes.txt",
                                   "2601010000.log",
                                   "260101000000.txt",
                                   "260101000000.log.bak",
                                   "260101000000-1.error.txt",
                                   "2601010000001.log",
                                   "260101000000.log.partial"};

void WriteMixedLogs(const QuilloryFolder& folder) {
  const std::string logs = LogsOf(folder);
  CreateDirectoryA(logs.c_str(), nullptr);
  for (const char* name : kOldOfTheProgram) WriteNamed(logs, {name});
  for (const char* name : kOthers) WriteNamed(logs, {name});
  CreateDirectoryA((logs + "\\250101000000.log").c_str(), nullptr);
  WriteNamed(logs, {"250101000000.log\\200101000000.log"});
}

// Exactly the newest three of the program's files stay: the run's own and,
// of the same second, ".log" and ".77.error.partial" before "-2.error.txt".
TEST(KeepLogs, LeavesTheNewestOfTheProgramsFilesAndEverythingElseAsItWas) {
  QuilloryFolder folder;
  WriteMixedLogs(folder);
  WriteCompleteIni(folder, "KeepLogs=3");
  const std::map<std::string, std::string> before = Contents(LogsOf(folder));
  const auto [after, own] = SeeACompleteRun(folder, LogsOf(folder), before);
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(after.at(own), kTwoLines);
  std::map<std::string, std::string> expected = before;
  for (const char* name : kOldOfTheProgram) {
    if (std::string(name) != "260101000000.log" &&
        std::string(name) != "260101000000.77.error.partial")
      expected.erase(name);
  }
  expected[own] = kTwoLines;
  EXPECT_EQ(after, expected);
  EXPECT_EQ(Events(folder), CompletedEntry(LogsOf(folder) + "\\" + own));
}

struct ValueCase {
  const char* name;
  const char* line;    // in [Configuration]; none when empty
  size_t oldKept;      // of the five old logs, the newest that stay
  const char* warned;  // the value the warning names; none when empty
};

class KeepLogsValue : public testing::TestWithParam<ValueCase> {};

TEST_P(KeepLogsValue, DeletesAsItSaysOrNothingWithAWarning) {
  QuilloryFolder folder;
  const std::string logs = LogsOf(folder);
  CreateDirectoryA(logs.c_str(), nullptr);
  const std::vector<std::string> old = {"250101000000.log", "240101000000.log", "230101000000.log",
                                        "220101000000.log", "210101000000.log"};
  for (const std::string& name : old) WriteNamed(logs, {name});
  WriteCompleteIni(folder, GetParam().line);
  const std::map<std::string, std::string> before = Contents(logs);
  const auto [after, own] = SeeACompleteRun(folder, logs, before);
  ASSERT_FALSE(own.empty());
  std::map<std::string, std::string> expected = before;
  for (size_t i = GetParam().oldKept; i < old.size(); ++i) expected.erase(old[i]);
  expected[own] = kTwoLines;
  EXPECT_EQ(after, expected);
  const std::string completed = CompletedEntry(logs + "\\" + own);
  const std::string warned = GetParam().warned;
  EXPECT_EQ(
      Events(folder),
      warned.empty()
          ? completed
          : WarningEntry("KeepLogs=" + warned + " ist keine Zahl von 1 bis 1000000.") + completed);
}

INSTANTIATE_TEST_SUITE_P(
    Values, KeepLogsValue,
    testing::Values(ValueCase{"NoKey", "", 5, ""}, ValueCase{"Empty", "KeepLogs=", 5, ""},
                    ValueCase{"Zero", "KeepLogs=0", 5, ""},
                    ValueCase{"BlanksAround", "KeepLogs=  2  ", 1, ""},
                    ValueCase{"LeadingZeros", "keeplogs=003", 2, ""},
                    ValueCase{"AMillion", "KeepLogs=1000000", 5, ""},
                    ValueCase{"Letters", "KeepLogs=abc", 5, "abc"},
                    ValueCase{"Minus", "KeepLogs=-5", 5, "-5"},
                    ValueCase{"Plus", "KeepLogs=+3", 5, "+3"},
                    ValueCase{"PastTheRange", "KeepLogs=1000001", 5, "1000001"},
                    ValueCase{"TwoNumbers", "KeepLogs=3 4", 5, "3 4"}),
    [](const testing::TestParamInfo<ValueCase>& param) { return std::string(param.param.name); });

// Read once, with the folder list: a command of the run that sets KeepLogs
// changes the next run, not its own.
TEST(KeepLogs, IsReadAtTheRunsStart) {
  QuilloryFolder folder;
  const std::string logs = LogsOf(folder);
  CreateDirectoryA(logs.c_str(), nullptr);
  WriteNamed(logs, {"210101000000.log", "220101000000.log"});
  // [Configuration] last, so that the appended line lands in it.
  folder.WriteIni(Ini({"[ExecuteBefore]",
                       "a=" + FixtureCommand("append_line", folder / "system.ini KeepLogs=1"),
                       "[Configuration]"}));
  const std::map<std::string, std::string> before = Contents(logs);
  ASSERT_EQ(RunOnTheDesktop(folder).exitCode, 0u);
  const std::map<std::string, std::string> afterFirst = Contents(logs);
  const std::string first = NewName(before, afterFirst);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(afterFirst.at(first), "appended: KeepLogs=1\r\n");
  EXPECT_EQ(afterFirst.size(), 3u);
  // The next run finds the line and keeps its own log alone; same second as
  // the first is no matter, as its log then replaces the first's.
  ASSERT_EQ(RunOnTheDesktop(folder).exitCode, 0u);
  const std::map<std::string, std::string> afterSecond = Contents(logs);
  ASSERT_EQ(afterSecond.size(), 1u);
  EXPECT_GE(afterSecond.begin()->first, first);
}

enum class Held { ReadOnly, Open };

class KeepLogsHeld : public testing::TestWithParam<Held> {};

// One old log that cannot be deleted: the others go, the warning names it
// with the system's reason, and the run is complete.
TEST_P(KeepLogsHeld, FileThatStaysIsNamedAndTheOthersGo) {
  QuilloryFolder folder;
  const std::string logs = LogsOf(folder);
  CreateDirectoryA(logs.c_str(), nullptr);
  WriteNamed(
      logs, {"210101000000.log", "220101000000.log", "230101000000.error.txt", "240101000000.log"});
  const std::string held = logs + "\\220101000000.log";
  OwnedHandle open;
  DWORD reason = 0;
  if (GetParam() == Held::ReadOnly) {
    ASSERT_TRUE(SetFileAttributesA(held.c_str(), FILE_ATTRIBUTE_READONLY));
    reason = ERROR_ACCESS_DENIED;
  } else {
    // As a viewer holds it: reading shared, deleting not.
    open = OwnedHandle(CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(open);
    reason = ERROR_SHARING_VIOLATION;
  }
  WriteCompleteIni(folder, "KeepLogs=1");
  const std::map<std::string, std::string> before = Contents(logs);
  const ProgramEnd end = RunOnTheDesktop(folder);
  open = OwnedHandle();
  SetFileAttributesA(held.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(end.exitCode, 0u);
  EXPECT_TRUE(end.errorBoxes.empty());
  const std::map<std::string, std::string> after = Contents(logs);
  const std::string own = NewName(before, after);
  ASSERT_FALSE(own.empty());
  const std::map<std::string, std::string> expected = {
      {"220101000000.log", before.at("220101000000.log")}, {own, kTwoLines}};
  EXPECT_EQ(after, expected);
  EXPECT_EQ(Events(folder),
            WarningEntry("Datei \"" + held + "\" kann nicht gel" + AnsiText(L"\u00f6") +
                         "scht werden. " + SystemErrorText(reason)) +
                CompletedEntry(logs + "\\" + own));
}

INSTANTIATE_TEST_SUITE_P(Held, KeepLogsHeld, testing::Values(Held::ReadOnly, Held::Open),
                         [](const testing::TestParamInfo<Held>& param) {
                           return std::string(param.param == Held::ReadOnly ? "ReadOnly" : "Open");
                         });

// Another run of the folder still saves its log: a temporary file of a
// process that runs (the test's), held as the save holds it. The run with
// KeepLogs=1 leaves it, with no warning, and deletes the old log.
TEST(KeepLogs, LeavesTheSaveOfAnotherRunThatGoesOn) {
  QuilloryFolder folder;
  const std::string logs = LogsOf(folder);
  CreateDirectoryA(logs.c_str(), nullptr);
  const std::string saving =
      "220101000000." + std::to_string(GetCurrentProcessId()) + ".log.partial";
  WriteNamed(logs, {"210101000000.log", saving});
  const OwnedHandle save(CreateFileA((logs + "\\" + saving).c_str(), GENERIC_WRITE | DELETE, 0,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(save);
  WriteCompleteIni(folder, "KeepLogs=1");
  const std::map<std::string, std::string> before = Contents(logs);
  const auto [after, own] = SeeACompleteRun(folder, logs, before);
  ASSERT_FALSE(own.empty());
  const std::map<std::string, std::string> expected = {{saving, before.at(saving)},
                                                       {own, kTwoLines}};
  EXPECT_EQ(after, expected);
  EXPECT_EQ(Events(folder), CompletedEntry(logs + "\\" + own));
}

struct MemoryCase {
  const char* name;
  const char* hook;
  // Whether the program could hold memory again after an earlier failure of
  // the run (a press of Config that starves it); with nothing held, the
  // program ends from the failed allocation.
  bool heldAgain;
};

class KeepLogsOutOfMemory : public testing::TestWithParam<std::tuple<MemoryCase, bool>> {
 protected:
  const MemoryCase& Case() const { return std::get<0>(GetParam()); }
  bool ByNobody() const { return std::get<1>(GetParam()); }

  InvisibleStation station_;
};

// The run's last command leaves no room for a large block (the hook), and
// the listing of 3,000 old logs needs one: the deletion fails after the log
// is saved. The old logs stay, the warning says why, and the run is complete:
// ID 1 and exit code 0, also when the program ends from the failed
// allocation with nothing held.
TEST_P(KeepLogsOutOfMemory, LeavesTheOldLogsAndTheRunComplete) {
  const std::string desktop = ByNobody() ? station_.Desktop() : "";
  if (!HooksReach(desktop)) GTEST_SKIP() << "needs a hook in the program's station";
  QuilloryFolder folder;
  const std::string logs = LogsOf(folder);
  CreateDirectoryA(logs.c_str(), nullptr);
  char name[32];
  for (unsigned i = 0; i < 3000; ++i) {
    std::snprintf(name, sizeof name, "2001%08u.log", i);
    WriteNamed(logs, {name});
  }
  std::vector<std::string> lines = {"[ExecuteBefore]",
                                    "1=" + FixtureCommand("write_lines", "2 20")};
  if (!Case().heldAgain) lines.push_back("2=" + FixtureCommand("message_to_form", "config"));
  lines.push_back("3=" +
                  FixtureCommand("message_to_form", std::to_string(kFillAddressSpaceMessage)));
  lines.insert(lines.end(), {"[Configuration]", "KeepLogs=1"});
  folder.WriteIni(Ini(lines));
  const std::map<std::string, std::string> before = Contents(logs);

  RunningQuillory program(folder, Options(Case().hook, desktop, -1, WH_CALLWNDPROC));
  const ProgramEnd end = program.SeeToTheEnd();
  ASSERT_FALSE(end.hung);
  EXPECT_EQ(end.exitCode, 0u);
  const std::map<std::string, std::string> after = Contents(logs);
  const std::string own = NewName(before, after);
  ASSERT_FALSE(own.empty());
  const std::string sent = "sent\r\n";
  EXPECT_EQ(after.at(own), kTwoLines + (Case().heldAgain ? sent : sent + sent));
  std::map<std::string, std::string> expected = before;
  expected[own] = after.at(own);
  EXPECT_TRUE(after == expected) << after.size() << " files";

  constexpr char kOutOfMemoryBox[] = "Zu wenig Arbeitsspeicher.";
  const std::string completed =
      WarningEntry("Zu wenig Arbeitsspeicher") + CompletedEntry(logs + "\\" + own);
  if (Case().heldAgain) {
    EXPECT_EQ(Events(folder), completed);
    EXPECT_EQ(TryReadBytes(folder / "boxes.txt").value_or(""), "");
  } else {
    EXPECT_TRUE(IsFile(folder / "refused-reserves.txt"));
    EXPECT_EQ(Events(folder), ErrorDuringRunEntry(kOutOfMemoryBox) + completed);
    // The box of the press and that of the end, where somebody is there.
    const std::string box = std::string(kOutOfMemoryBox) + "\r\n";
    EXPECT_EQ(TryReadBytes(folder / "boxes.txt").value_or(""), ByNobody() ? "" : box + box);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Memory, KeepLogsOutOfMemory,
    testing::Combine(testing::Values(MemoryCase{"HeldAgain", "StarveWhenAsked", true},
                                     MemoryCase{"NothingHeld",
                                                "StarveWhenAskedWithNoRoomForAReserve", false}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<MemoryCase, bool>>& param) {
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) ? "_SeenByNobody" : "_OnTheDesktop");
    });

// The night that failed keeps all the evidence: nothing is deleted, the
// record is added.
TEST(KeepLogs, ErrorEndDeletesNothing) {
  QuilloryFolder folder(CopyTool::Missing);
  WriteMixedLogs(folder);
  WriteFailingIni(folder, "KeepLogs=1");
  const std::map<std::string, std::string> before = Contents(LogsOf(folder));
  const ProgramEnd end = RunOnTheDesktop(folder);
  ASSERT_EQ(end.errorBoxes.size(), 1u);
  EXPECT_EQ(end.errorBoxes[0], FileNotFoundBoxText());
  const std::map<std::string, std::string> after = Contents(LogsOf(folder));
  const std::string record = NewName(before, after);
  EXPECT_NE(record.find(".error.txt"), std::string::npos) << record;
  std::map<std::string, std::string> expected = before;
  expected[record] = kTwoLines + FileNotFoundBoxText() + "\r\n";
  EXPECT_EQ(after, expected);
  EXPECT_EQ(Events(folder), ErrorEntry(FileNotFoundBoxText(), LogsOf(folder) + "\\" + record));
}

// From outside, as Task Scheduler runs it with nobody there: 200 logs, 50
// error files, 10 files of other names and a folder; KeepLogs=100. A night
// that fails deletes nothing; the next complete night leaves the 100 newest
// of the program's files, its own log among them.
TEST(KeepLogsUnattended, ErrorEndKeepsAllThenACompleteRunTheNewestHundred) {
  InvisibleStation station;
  QuilloryFolder folder(CopyTool::Missing);
  const std::string logs = LogsOf(folder);
  CreateDirectoryA(logs.c_str(), nullptr);
  std::vector<std::string> programs;
  char name[64];
  // Logs a day apart from 2020 on, error files among them, some of them in
  // a log's second.
  for (unsigned i = 0; i < 200; ++i) {
    std::snprintf(name, sizeof name, "%02u%02u%02u120000.log", 20 + i / 60, 1 + i / 5 % 12,
                  1 + i % 5);
    programs.push_back(name);
  }
  for (unsigned i = 0; i < 50; ++i) {
    if (i % 2 == 0) {
      std::snprintf(name, sizeof name, "%02u%02u%02u120000.error.txt", 20 + i * 4 / 60,
                    1 + i * 4 / 5 % 12, 1 + i * 4 % 5);
    } else {
      std::snprintf(name, sizeof name, "%02u%02u%02u120000-%u.error.txt", 20 + i * 4 / 60,
                    1 + i * 4 / 5 % 12, 1 + i * 4 % 5, 2 + i % 3);
    }
    programs.push_back(name);
  }
  for (const std::string& program : programs) WriteNamed(logs, {program});
  WriteNamed(logs, {"keep.log", "notes.txt", "2601010000.log", "260101000000.txt",
                    "260101000000.log.bak", "260101000000-1.error.txt", "readme.md",
                    "2601010000001.log", "260101000000.log.partial", "x260101000000.log"});
  CreateDirectoryA((logs + "\\991231235959.log").c_str(), nullptr);
  WriteNamed(logs, {"991231235959.log\\200101000000.log"});
  ASSERT_EQ(Contents(logs).size(), 250u + 10u + 2u);

  WriteFailingIni(folder, "KeepLogs=100");
  const std::map<std::string, std::string> before = Contents(logs);
  {
    RunningQuillory program(folder, Options("RecordEvents", station.Desktop()));
    ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, kRunWait, 1));
  }
  const std::map<std::string, std::string> afterError = Contents(logs);
  const std::string record = NewName(before, afterError);
  ASSERT_NE(record.find(".error.txt"), std::string::npos) << record;
  std::map<std::string, std::string> expected = before;
  expected[record] = kTwoLines + FileNotFoundBoxText() + "\r\n";
  EXPECT_EQ(afterError, expected);

  WriteCompleteIni(folder, "KeepLogs=100");
  {
    RunningQuillory program(folder, Options("RecordEvents", station.Desktop()));
    ASSERT_NO_FATAL_FAILURE(ExpectEndWithin(program, kRunWait, 0));
  }
  const std::map<std::string, std::string> after = Contents(logs);
  const std::string own = NewName(afterError, after);
  ASSERT_FALSE(own.empty());
  programs.push_back(record);
  programs.push_back(own);
  std::sort(programs.begin(), programs.end(), std::greater<>());
  expected = afterError;
  expected[own] = kTwoLines;
  for (size_t i = 100; i < programs.size(); ++i) expected.erase(programs[i]);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(after.size(), 100u + 10u + 2u);
  if (HooksReach(station.Desktop())) {
    EXPECT_EQ(Events(folder), ErrorEntry(FileNotFoundBoxText(), logs + "\\" + record) +
                                  CompletedEntry(logs + "\\" + own));
  }
}

}  // namespace
