#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "SavedRecord.h"
#include "run/LogFile.h"
#include "support/LogLinesVector.h"
#include "support/Platform.h"
#include "support/TestSupport.h"
#include "win/Exceptions.h"

namespace {

LogLines Lines(const std::vector<std::string>& lines) {
  LogLines log;
  for (const std::string& line : lines) log.Add(line);
  return log;
}

// A scratch folder standing in for the program folder, with its backslash.
struct ProgramFolderStandIn {
  ScratchFolder scratch;
  std::string folder = scratch.Path() + "\\";
};

const SYSTEMTIME kSomeTime = Time(2026, 3, 7, 9, 5, 4);

TEST(LogFileName, TwelveDigitsOfLocalTime) {
  const struct {
    SYSTEMTIME time;
    const char* stamp;
  } cases[] = {
      {Time(2026, 3, 7, 9, 5, 4), "260307090504"},
      {Time(2009, 1, 2, 3, 4, 5), "090102030405"},
      {Time(2000, 12, 31, 23, 59, 59), "001231235959"},
      {Time(1999, 10, 10, 0, 0, 0), "991010000000"},
      {Time(2101, 11, 30, 12, 30, 45), "011130123045"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogFileName("C:\\Prog\\", c.time).View(),
              std::string("C:\\Prog\\Logs\\") + c.stamp + ".log");
  }
}

TEST(SaveRunLog, WritesEveryLineWithCrLfUnderTheClocksName) {
  ProgramFolderStandIn program;
  LogLines log = Lines({"eins", "", "zwei  drei ", "\xe4\xf6\xfc\xdf\t\x01", "letzte"});
  SaveRunLog(program.folder, log, FixedClock(kSomeTime));
  EXPECT_EQ(FileNames(program.folder + "Logs\\*"), std::vector<std::string>{"260307090504.log"});
  EXPECT_EQ(ReadBytes(program.folder + "Logs\\260307090504.log"),
            "eins\r\n\r\nzwei  drei \r\n\xe4\xf6\xfc\xdf\t\x01\r\nletzte\r\n");
}

TEST(SaveRunLog, ContentIsExactlyTheLines) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {"no lines: empty file", {}, ""},
      {"a blank line", {" "}, " \r\n"},
      {"the missing-folder lines",
       {" ", "*** FATAL ERROR ******  Sourcedirectory not found", " "},
       " \r\n*** FATAL ERROR ******  Sourcedirectory not found\r\n \r\n"},
      {"one empty line", {""}, "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolderStandIn program;
    SaveRunLog(program.folder, Lines(c.lines), FixedClock(kSomeTime));
    std::string file = program.folder + "Logs\\260307090504.log";
    ASSERT_TRUE(IsFile(file));
    EXPECT_EQ(ReadBytes(file), c.bytes);
  }
}

// The file is written block by block: lines and their CR LF that cross a
// block's edge come out whole, in the blocks of the program (the 5.7 MB span
// two) and in small blocks of an odd size.
TEST(SaveRunLog, LogOfManyBlocksIsWrittenWholeByteForByte) {
  std::string expected;
  for (int i = 0; i < 100000; ++i)
    expected += "Zeile " + std::to_string(i) + std::string(50, 'x') + "\r\n";
  for (size_t blockBytes : {LogLines::kBlockBytes, size_t{4093}}) {
    SCOPED_TRACE("block " + std::to_string(blockBytes));
    ProgramFolderStandIn program;
    LogLines log(blockBytes);
    for (int i = 0; i < 100000; ++i) log.Add("Zeile " + std::to_string(i) + std::string(50, 'x'));
    ASSERT_GT(log.PieceCount(), 1u);
    SaveRunLog(program.folder, log, FixedClock(kSomeTime));
    EXPECT_TRUE(ReadBytes(program.folder + "Logs\\260307090504.log") == expected);
  }
}

TEST(SaveRunLog, CreatesTheLogsFolderOnFirstUseAndReusesIt) {
  ProgramFolderStandIn program;
  ASSERT_FALSE(IsFolder(program.folder + "Logs"));
  SaveRunLog(program.folder, Lines({"a"}), FixedClock(Time(2026, 1, 1, 0, 0, 1)));
  EXPECT_TRUE(IsFolder(program.folder + "Logs"));
  SaveRunLog(program.folder, Lines({"b"}), FixedClock(Time(2026, 1, 1, 0, 0, 2)));
  EXPECT_EQ(ReadBytes(program.folder + "Logs\\260101000001.log"), "a\r\n");
  EXPECT_EQ(ReadBytes(program.folder + "Logs\\260101000002.log"), "b\r\n");
}

TEST(SaveRunLog, SecondSaveInTheSameSecondReplacesTheFirst) {
  ProgramFolderStandIn program;
  SaveRunLog(program.folder, Lines({"the first run wrote a longer log", "of two lines"}),
             FixedClock(kSomeTime));
  SaveRunLog(program.folder, Lines({"second"}), FixedClock(kSomeTime));
  EXPECT_EQ(FileNames(program.folder + "Logs\\*"), std::vector<std::string>{"260307090504.log"});
  EXPECT_EQ(ReadBytes(program.folder + "Logs\\260307090504.log"), "second\r\n");
}

// The test runs with a local time 13 hours ahead of UTC under Wine (TZ, see
// CMakeLists.txt), in the machine's zone on Windows, so a name from UTC time
// would fall outside the window.
TEST(SaveRunLog, NameComesFromTheSystemsLocalTime) {
  if (UnderWine()) {
    ASSERT_TRUE(LocalTimeIsUtcPlus13()) << "TZ=QLT-13 is not in force";
  } else if (!LocalTimeIsApartFromUtc()) {
    GTEST_SKIP() << "this Windows keeps its local time at UTC, so a name from UTC time would not "
                    "show";
  }
  ProgramFolderStandIn program;
  SYSTEMTIME before = LocalNowFromUtc();
  SaveRunLog(program.folder, Lines({"x"}), SystemClock());
  SYSTEMTIME after = LocalNowFromUtc();
  std::vector<std::string> names = FileNames(program.folder + "Logs\\*");
  ASSERT_EQ(names.size(), 1u);
  std::string name = program.folder + "Logs\\" + names[0];
  // Within one century the names sort as the times do.
  EXPECT_GE(name, LogFileName(program.folder, before).View());
  EXPECT_LE(name, LogFileName(program.folder, after).View());
}

// `code`: the system's error code, whose text the message carries.
void ExpectCreateError(const std::string& programFolder, DWORD code) {
  const std::string text = SystemErrorText(code);
  std::string name(LogFileName(programFolder, kSomeTime).View());
  auto save = [&] {
    try {
      SaveRunLog(programFolder, Lines({"x"}), FixedClock(kSomeTime));
      ADD_FAILURE() << "no EFCreateError";
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(), "Datei \"" + name + "\" kann nicht erstellt werden. " + text);
    }
  };
  // The first C++ throw in a process opens two handles for good (the unwinder
  // under Wine); a leak of the save would show on the second failure.
  save();
  size_t handles = OpenHandleCount();
  save();
  EXPECT_EQ(OpenHandleCount(), handles);
}

TEST(SaveRunLog, LogsBeingAFileGivesTheCreateError) {
  ProgramFolderStandIn program;
  WriteBytes(program.folder + "Logs", "not a folder");
  ExpectCreateError(program.folder, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(ReadBytes(program.folder + "Logs"), "not a folder");
}

// A log whose name cannot be given to it: the save error names the log and
// the system's reason, what was there stays as it was, and the whole log
// waits under its partial name, where no reader takes it for a night's log.
TEST(SaveRunLog, RefusedRenameGivesTheSaveErrorAndKeepsTheWholeLogUnderItsPartialName) {
  const struct {
    const char* what;
    // Makes the log's name refuse the log; returns what undoes it.
    std::function<std::function<void()>(const std::string& name)> refuse;
    DWORD code;
    // What stands under the name afterwards: the folder, or the held file
    // with its bytes.
    bool folderStays;
  } cases[] = {
      {"a folder of the name",
       [](const std::string& name) {
         EXPECT_TRUE(CreateDirectoryA(name.c_str(), nullptr));
         return [] {};
       },
       ERROR_ACCESS_DENIED, true},
      {"a file of the name open elsewhere without sharing",
       [](const std::string& name) {
         WriteBytes(name, "kept");
         HANDLE held =
             CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         EXPECT_NE(held, INVALID_HANDLE_VALUE);
         return [held] { CloseHandle(held); };
       },
       ERROR_ACCESS_DENIED, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolderStandIn program;
    const std::string logs = program.folder + "Logs\\";
    ASSERT_TRUE(CreateDirectoryA(logs.c_str(), nullptr));
    const std::string name(LogFileName(program.folder, kSomeTime).View());
    const std::function<void()> undo = c.refuse(name);
    try {
      SaveRunLog(program.folder, Lines({"eins", "zwei"}), FixedClock(kSomeTime));
      ADD_FAILURE() << "no EFCreateError";
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(),
                "Datei \"" + name + "\" kann nicht gespeichert werden. " + SystemErrorText(c.code));
    }
    undo();
    EXPECT_EQ(ReadBytes(logs + PartialName("260307090504", ".log.partial")), "eins\r\nzwei\r\n");
    if (c.folderStays) {
      EXPECT_TRUE(IsFolder(name));
    } else {
      EXPECT_FALSE(IsFolder(name));
      EXPECT_EQ(ReadBytes(name), "kept");
    }
  }
}

// A file left under the partial name by a process of the same id that was
// ended during its save is replaced, never mixed into the new log.
TEST(SaveRunLog, LeftoverUnderThePartialNameIsReplacedWhole) {
  ProgramFolderStandIn program;
  const std::string logs = program.folder + "Logs\\";
  ASSERT_TRUE(CreateDirectoryA(logs.c_str(), nullptr));
  WriteBytes(logs + PartialName("260307090504", ".log.partial"),
             "a leftover far longer than the new log\r\n");
  SaveRunLog(program.folder, Lines({"neu"}), FixedClock(kSomeTime));
  EXPECT_EQ(FileNames(logs + "*"), std::vector<std::string>{"260307090504.log"});
  EXPECT_EQ(ReadBytes(logs + "260307090504.log"), "neu\r\n");
}

// The record of an error end, from a store of small blocks so that lines and
// the open line cross block ends.
TEST(SaveErrorRecord, HoldsEveryLineTheOpenLineAndTheBoxsText) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string open;
    std::string expected;
  } cases[] = {
      {"no lines", {}, "", "Zu wenig Arbeitsspeicher.\r\n"},
      {"lines",
       {"eins", "", "zwei drei"},
       "",
       "eins\r\n\r\nzwei drei\r\nZu wenig Arbeitsspeicher.\r\n"},
      {"an open line",
       {"eins"},
       "halb geschrieben",
       "eins\r\nhalb geschrieben\r\nZu wenig Arbeitsspeicher.\r\n"},
      {"only an open line", {}, "x", "x\r\nZu wenig Arbeitsspeicher.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolderStandIn program;
    LogLines log(3);
    for (const std::string& line : c.lines) log.Add(line);
    log.Append(c.open);
    const std::string name =
        SavedRecord(program.folder, log, FixedClock(kSomeTime), "Zu wenig Arbeitsspeicher.");
    EXPECT_EQ(name, program.folder + "Logs\\260307090504.error.txt");
    EXPECT_EQ(ReadBytes(name), c.expected);
    // No log, as a failed run has none, and nothing under a partial name.
    EXPECT_EQ(FileNames(program.folder + "Logs\\*"),
              std::vector<std::string>{"260307090504.error.txt"});
  }
}

TEST(ErrorRecordName, TheFirstOfASecondPlainTheOthersNumbered) {
  const struct {
    unsigned number;
    const char* name;
  } cases[] = {
      {1, "C:\\Prog\\Logs\\260307090504.error.txt"},
      {2, "C:\\Prog\\Logs\\260307090504-2.error.txt"},
      {3, "C:\\Prog\\Logs\\260307090504-3.error.txt"},
      {12, "C:\\Prog\\Logs\\260307090504-12.error.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorRecordName("C:\\Prog\\", kSomeTime, c.number).View(), c.name);
}

// A record never takes the place of another, made in the same second by
// another run (or by a clock set back): it takes the first free number, and
// what was there stays as it was.
TEST(SaveErrorRecord, NamesTakenGiveTheNextNumberAndStayAsTheyWere) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    const char* expected;
  } cases[] = {
      {"the plain name", {"260307090504.error.txt"}, {}, "260307090504-2.error.txt"},
      {"the plain name and -2",
       {"260307090504.error.txt", "260307090504-2.error.txt"},
       {},
       "260307090504-3.error.txt"},
      {"a folder of the plain name", {}, {"260307090504.error.txt"}, "260307090504-2.error.txt"},
      {"-2 alone", {"260307090504-2.error.txt"}, {}, "260307090504.error.txt"},
      {"the log of the second", {"260307090504.log"}, {}, "260307090504.error.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolderStandIn program;
    const std::string logs = program.folder + "Logs\\";
    ASSERT_TRUE(CreateDirectoryA(logs.c_str(), nullptr));
    for (const std::string& file : c.files) WriteBytes(logs + file, "earlier: " + file);
    for (const std::string& folder : c.folders)
      ASSERT_TRUE(CreateDirectoryA((logs + folder).c_str(), nullptr));
    const std::string name =
        SavedRecord(program.folder, Lines({"eins"}), FixedClock(kSomeTime), "Fehler.");
    EXPECT_EQ(name, logs + c.expected);
    EXPECT_EQ(ReadBytes(logs + c.expected), "eins\r\nFehler.\r\n");
    for (const std::string& file : c.files) EXPECT_EQ(ReadBytes(logs + file), "earlier: " + file);
    for (const std::string& folder : c.folders) EXPECT_TRUE(IsFolder(logs + folder));
    EXPECT_EQ(FileNames(logs + "*").size(), c.files.size() + 1);
  }
}

// A record open elsewhere without sharing is still another record's name.
TEST(SaveErrorRecord, RecordHeldOpenElsewhereIsPassedOver) {
  ProgramFolderStandIn program;
  const std::string logs = program.folder + "Logs\\";
  ASSERT_TRUE(CreateDirectoryA(logs.c_str(), nullptr));
  WriteBytes(logs + "260307090504.error.txt", "held");
  HANDLE held = CreateFileA((logs + "260307090504.error.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SavedRecord(program.folder, Lines({"a"}), FixedClock(kSomeTime), "Fehler."),
            logs + "260307090504-2.error.txt");
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(logs + "260307090504.error.txt"), "held");
}

// A record that cannot be written says so by its empty name, and nothing is
// thrown: it is the trace of an error that is reported already.
TEST(SaveErrorRecord, LogsBeingAFileGivesNoName) {
  ProgramFolderStandIn program;
  WriteBytes(program.folder + "Logs", "");
  EXPECT_EQ(SavedRecord(program.folder, Lines({"a"}), FixedClock(kSomeTime), "Fehler."), "");
}

}  // namespace
