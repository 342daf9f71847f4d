// Destinations, sources and program folders out of the ordinary, through the
// whole program. A destination that cannot be created is the copy tool's to
// report; a log that cannot be saved ends the run with the error box, and the
// window keeps every line collected.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Rows.h"

namespace {

using Lines = std::vector<std::string>;

const char kCopyToolLine[] =
    "Quillory stand-in copy tool (not robocopy): copies a folder tree for tests";

// A source folder with one file, copied to `destination`.
std::string CopyIni(const QuilloryFolder& folder, const std::string& destination) {
  CreateDirectoryA((folder / "source").c_str(), nullptr);
  WriteBytes(folder / "source\\data.txt", "data");
  return Ini({"[Directories]", folder / "source=" + destination, "[Configuration]",
              "Parameters=@sourcedir @myDestinationdir"});
}

std::string CommandLine(const QuilloryFolder& folder, const std::string& destination) {
  return "Command line: \"" + folder / "robocopy.exe\" \"" + folder / "source\" \"" + destination +
         "\"";
}

struct DestinationCase {
  const char* name;
  // Prepares the program folder; returns the destination.
  std::function<std::string(const QuilloryFolder&)> setUp;
  // The copy tool's line for data.txt.
  const char* fileLine;
  bool copied;
};

void PrintTo(const DestinationCase& row, std::ostream* out) {
  *out << row.name;
}

// The first drive letter from K: on with nothing mapped to it, as "K:": in
// the test prefix only C:, Z: and the test disks exist.
std::string MissingDrive() {
  for (char letter = 'K'; letter <= 'Z'; ++letter) {
    const std::string drive = std::string(1, letter) + ":";
    if (GetDriveTypeA((drive + "\\").c_str()) == DRIVE_NO_ROOT_DIR) return drive;
  }
  ADD_FAILURE() << "every drive letter from K: on is taken";
  return "K:";
}

const DestinationCase kDestinationCases[] = {
    {"OnAMissingDrive", [](const QuilloryFolder&) { return MissingDrive() + "\\Backup\\Daily"; },
     "\t    FAILED (3)\tdata.txt", false},
    // Wine refuses folder names of more than 260 characters through the
    // ANSI calls; Windows without long-path support does the same.
    {"LongerThan260Characters",
     [](const QuilloryFolder& folder) {
       std::string destination = folder / "long";
       while (destination.size() <= 300) destination += "\\" + std::string(40, 'd');
       return destination;
     },
     "\t    FAILED (3)\tdata.txt", false},
    // The read-only attribute of a folder keeps nothing out of it on Windows,
    // and Wine follows; a file system mounted read-only is a row of
    // scripts/reliability.sh.
    {"InAFolderMarkedReadOnly",
     [](const QuilloryFolder& folder) {
       EXPECT_TRUE(CreateDirectoryA((folder / "locked").c_str(), nullptr));
       EXPECT_TRUE(SetFileAttributesA((folder / "locked").c_str(), FILE_ATTRIBUTE_READONLY));
       return folder / "locked\\copy";
     },
     "\t    New File           4\tdata.txt", true},
    {"ExistingAsAFile",
     [](const QuilloryFolder& folder) {
       WriteBytes(folder / "taken", "a file");
       return folder / "taken";
     },
     "\t    FAILED (3)\tdata.txt", false},
};

class Destination : public ::testing::TestWithParam<DestinationCase> {};

// A destination that cannot be made is not the run's to report: the run is
// complete, and the copy tool's output says what became of the copy.
TEST_P(Destination, IsCopiedOrReportedByTheCopyTool) {
  const DestinationCase& row = GetParam();
  QuilloryFolder folder;
  std::string destination = row.setUp(folder);
  folder.WriteIni(CopyIni(folder, destination));
  ProgramEnd end = RunRow(folder);
  ExpectLog(folder, end,
            {kCopyToolLine, CommandLine(folder, destination), row.fileLine,
             row.copied ? "Files copied: 1, failed: 0" : "Files copied: 0, failed: 1"});
  EXPECT_EQ(IsFile(destination + "\\data.txt"), row.copied);
  if (std::string(row.name) == "ExistingAsAFile") {
    EXPECT_EQ(ReadBytes(destination), "a file");
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, Destination, ::testing::ValuesIn(kDestinationCases),
                         [](const ::testing::TestParamInfo<DestinationCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(Source, ThatIsAFileIsReportedAsMissing) {
  QuilloryFolder folder;
  WriteBytes(folder / "plain.txt", "a file");
  folder.WriteIni(Ini({"[Directories]", folder / "plain.txt=" + folder / "copy"}));
  ProgramEnd end = RunRow(folder);
  ExpectLog(folder, end, {" ", "*** FATAL ERROR ******  Sourcedirectory not found", " "});
  EXPECT_FALSE(IsFolder(folder / "copy"));
}

// Blanks and letters beyond ASCII (code page 1252) in the program's own
// folder: the copy tool's path is quoted, the log goes beside the program.
TEST(ProgramFolder, WithBlanksAndUmlautsRunsAndCopies) {
  ScratchFolder scratch;
  std::string path = scratch / "Sicherung f\xFCr B\xFCro\\";
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  QuilloryFolder folder(path);
  folder.WriteIni(CopyIni(folder, folder / "Kopie"));
  ProgramEnd end = RunRow(folder);
  ExpectLog(folder, end,
            {kCopyToolLine, CommandLine(folder, folder / "Kopie"),
             "\t    New File           4\tdata.txt", "Files copied: 1, failed: 0"});
  EXPECT_EQ(ReadBytes(folder / "Kopie\\data.txt"), "data");
}

// "@Weekday" in a destination becomes the name the system gives for today
// in the user's language (English under the scripts' C.UTF-8 locale).
TEST(Weekday, InADestinationIsTodaysNameFromTheSystem) {
  QuilloryFolder folder;
  auto today = [] {
    char name[64] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, "dddd", name, sizeof name);
    return std::string(name);
  };
  folder.WriteIni(CopyIni(folder, folder / "Backup\\@Weekday\\Data"));
  const std::string before = today();
  ProgramEnd end = RunRow(folder);
  const std::string after = today();
  // A run that passes midnight may take either day.
  std::string day = IsFolder(folder / "Backup\\" + after) ? after : before;
  Note("weekday: " + day);
  ExpectLog(folder, end,
            {kCopyToolLine, CommandLine(folder, folder / "Backup\\" + day + "\\Data"),
             "\t    New File           4\tdata.txt", "Files copied: 1, failed: 0"});
  EXPECT_EQ(ReadBytes(folder / "Backup\\" + day + "\\Data\\data.txt"), "data");
  EXPECT_EQ(FileNames(folder / "Backup\\*"), Lines{});  // only the day's folder, no file
}

TEST(LogFolder, ExistingAsAFileEndsWithTheCreateErrorAndKeepsTheLines) {
  QuilloryFolder folder;
  WriteBytes(folder / "Logs", "not a folder");
  folder.WriteIni(Ini({"[ExecuteBefore]", "a=" + FixtureCommand("write_lines", "50 40"),
                       "b=" + FixtureCommand("exit_with", "0")}));
  ProgramEnd end = RunRow(folder);
  // The name is the time of the save: twelve digits between two fixed parts.
  ASSERT_EQ(end.errorBoxes.size(), 1u);
  const std::string& box = end.errorBoxes[0];
  const std::string head = "Datei \"" + folder / "Logs\\";
  const std::string tail =
      ".log\" kann nicht erstellt werden. " + SystemErrorText(ERROR_PATH_NOT_FOUND) + ".";
  ASSERT_EQ(box.size(), head.size() + 12 + tail.size()) << box;
  EXPECT_EQ(box.substr(0, head.size()), head);
  EXPECT_EQ(box.find_first_not_of("0123456789", head.size()), head.size() + 12) << box;
  EXPECT_EQ(box.substr(head.size() + 12), tail);
  EXPECT_EQ(ReadBytes(folder / "Logs"), "not a folder");
  Lines lines;
  for (int i = 0; i < 50; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%08d ", i);
    lines.push_back(number + std::string(40 - 9 - 2, static_cast<char>('a' + i % 26)));
  }
  lines.push_back("exiting with 0");
  ExpectKept(end.windowText, lines);
}

// Two programs started together in one folder save their logs in the same
// second under the same name: the later replaces the earlier, whole. Both
// wait in their command until the test gives the go, the first at the start
// of a second, the second once the first one's log is there.
TEST(LogFile, TwoRunsInTheSameSecondLeaveTheLaterRunsLogWhole) {
  QuilloryFolder folder;
  const std::string handshake = folder / "handshake";
  ASSERT_TRUE(CreateDirectoryA(handshake.c_str(), nullptr));
  folder.WriteIni(Ini({"[ExecuteBefore]", "a=" + FixtureCommand("wait_for_go", handshake)}));
  auto linesOf = [](const std::string& id) {
    return Lines{"process " + id + " waiting for go", "process " + id + " got go"};
  };
  for (int attempt = 1; attempt <= 5; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    RemoveTree(folder / "Logs");
    RemoveTree(handshake);
    ASSERT_TRUE(CreateDirectoryA(handshake.c_str(), nullptr));
    RunningQuillory first(folder), second(folder);
    ASSERT_TRUE(
        WaitUntil([&] { return FileNames(handshake + "\\started-*").size() == 2; }, kWindowWait));
    // The process ids of the two commands.
    std::vector<std::string> started = FileNames(handshake + "\\started-*");
    const std::string firstId = started[0].substr(8), secondId = started[1].substr(8);
    SYSTEMTIME now;
    for (GetLocalTime(&now); now.wMilliseconds > 100; GetLocalTime(&now)) Sleep(5);
    WriteBytes(handshake + "\\go-" + firstId, "");
    ASSERT_TRUE(WaitUntil(
        [&] {
          // The log shows under its name only once it is whole.
          std::vector<std::string> names = folder.LogFiles();
          return names.size() == 1 &&
                 TryReadBytes(folder / "Logs\\" + names[0]) == AsLog(linesOf(firstId));
        },
        kWindowWait));
    WriteBytes(handshake + "\\go-" + secondId, "");
    std::vector<ProgramEnd> ends = RunningQuillory::SeeToTheEnd({&first, &second});
    for (const ProgramEnd& end : ends) {
      ExpectNoHangOrCrash(end);
      EXPECT_EQ(end.errorBoxes, Lines{}) << "a run did not save its log";
    }
    if (folder.LogFiles().size() != 1) continue;  // the saves fell into two seconds
    Note("same second at attempt " + std::to_string(attempt));
    ExpectKept(folder.OnlyLog(), linesOf(secondId));
    return;
  }
  FAIL() << "the two runs never saved in the same second";
}

}  // namespace
