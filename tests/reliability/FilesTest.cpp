// Destinations and log folders that cannot be written, through the whole
// program. A destination that cannot be created is the copy tool's to
// report; a log that cannot be saved ends the run with the error box, and
// the window keeps every line collected.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramUnderTest.h"

namespace {

// A source folder with one file, copied to `destination`.
std::string CopyIni(const ProgramUnderTest& program, const std::string& destination) {
  std::string source = program.Path() + "source";
  CreateDirectoryA(source.c_str(), nullptr);
  WriteBytes(source + "\\data.txt", "data");
  return Ini({"[Directories]", source + "=" + destination, "[Configuration]",
              "Parameters=@sourcedir @myDestinationdir"});
}

// The run is complete, and its log is the copy tool's report of a copy that
// failed for want of the destination.
void ExpectCopyFailureReported(const ProgramUnderTest& program, const ProgramEnd& end,
                               const std::string& destination) {
  EXPECT_EQ(end.errorBox, "");
  std::vector<std::string> lines = LinesOf(program.OnlyLog());
  ASSERT_EQ(lines.size(), 4u) << kLostMark;
  EXPECT_EQ(lines[0], "Quillory stand-in copy tool (not robocopy): copies a folder tree for tests");
  EXPECT_EQ(lines[1], "Command line: \"" + program.Path() + "robocopy.exe\" \"" + program.Path() +
                          "source\" \"" + destination + "\"");
  EXPECT_EQ(lines[2].rfind("\t    FAILED (", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "Files copied: 0, failed: 1");
}

enum class Outcome { Copied, Refused, EitherOne };

struct DestinationCase {
  const char* name;
  // Prepares the program folder (ending in a backslash); returns the
  // destination.
  std::function<std::string(const std::string& folder)> setUp;
  Outcome outcome;
};

void PrintTo(const DestinationCase& row, std::ostream* out) {
  *out << row.name;
}

const DestinationCase kDestinationCases[] = {
    {"OnAMissingDrive",
     [](const std::string&) {
       // No drive K: in the test prefix: only C:, Z: and the test disks exist.
       EXPECT_EQ(GetDriveTypeA("K:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
       return std::string("K:\\Backup\\Daily");
     },
     Outcome::Refused},
    {"LongerThan260Characters",
     [](const std::string& folder) {
       std::string destination = folder + "long";
       while (destination.size() <= 300) destination += "\\" + std::string(40, 'd');
       return destination;
     },
     Outcome::EitherOne},
    // The read-only attribute of a folder keeps nothing out of it on Windows,
    // and Wine follows; a file system mounted read-only is a row of
    // scripts/reliability.sh.
    {"InAFolderMarkedReadOnly",
     [](const std::string& folder) {
       std::string locked = folder + "locked";
       EXPECT_TRUE(CreateDirectoryA(locked.c_str(), nullptr));
       EXPECT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
       return locked + "\\copy";
     },
     Outcome::Copied},
    {"ExistingAsAFile",
     [](const std::string& folder) {
       WriteBytes(folder + "taken", "a file");
       return folder + "taken";
     },
     Outcome::Refused},
};

class Destination : public ::testing::TestWithParam<DestinationCase> {};

// A destination that cannot be made is not the run's to report: the run is
// complete, and the copy tool's output says what became of the copy.
TEST_P(Destination, IsCopiedOrReportedByTheCopyTool) {
  const DestinationCase& row = GetParam();
  ProgramUnderTest program;
  std::string destination = row.setUp(program.Path());
  program.WriteIni(CopyIni(program, destination));
  ProgramEnd end = program.Run();
  ExpectNoHangOrCrash(end);
  bool copied = IsFile(destination + "\\data.txt");
  std::cout << "the copy tool " << (copied ? "copied" : "was refused") << "\n";
  Outcome outcome = row.outcome;
  if (outcome == Outcome::EitherOne) outcome = copied ? Outcome::Copied : Outcome::Refused;
  if (outcome == Outcome::Copied) {
    EXPECT_EQ(end.errorBox, "");
    std::vector<std::string> lines = LinesOf(program.OnlyLog());
    ASSERT_EQ(lines.size(), 4u) << kLostMark;
    EXPECT_EQ(lines[3], "Files copied: 1, failed: 0");
    EXPECT_TRUE(copied);
  } else {
    ExpectCopyFailureReported(program, end, destination);
    EXPECT_FALSE(copied);
  }
  // A file in the destination's place is left as it was.
  if (IsFile(destination)) {
    EXPECT_EQ(ReadBytes(destination), "a file");
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, Destination, ::testing::ValuesIn(kDestinationCases),
                         [](const ::testing::TestParamInfo<DestinationCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(Source, ThatIsAFileIsReportedAsMissing) {
  ProgramUnderTest program;
  std::string source = program.Path() + "plain.txt";
  WriteBytes(source, "a file");
  program.WriteIni(Ini({"[Directories]", source + "=" + program.Path() + "copy"}));
  ProgramEnd end = program.Run();
  ExpectNoHangOrCrash(end);
  EXPECT_EQ(end.errorBox, "");
  EXPECT_EQ(program.OnlyLog(),
            AsLog({" ", "*** FATAL ERROR ******  Sourcedirectory not found", " "}));
  EXPECT_FALSE(IsFolder(program.Path() + "copy"));
}

// Blanks and letters beyond ASCII (code page 1252) in the program's own
// folder: the copy tool's path is quoted, the log goes beside the program.
TEST(ProgramFolder, WithBlanksAndUmlautsRunsAndCopies) {
  ScratchFolder scratch;
  std::string folder = scratch.Path() + "\\Sicherung f\xFCr B\xFCro\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ProgramUnderTest program(folder);
  program.WriteIni(CopyIni(program, folder + "Kopie"));
  ProgramEnd end = program.Run();
  ExpectNoHangOrCrash(end);
  EXPECT_EQ(end.errorBox, "");
  std::vector<std::string> lines = LinesOf(program.OnlyLog());
  ASSERT_EQ(lines.size(), 4u) << kLostMark;
  EXPECT_EQ(lines[1], "Command line: \"" + folder + "robocopy.exe\" \"" + folder + "source\" \"" +
                          folder + "Kopie\"");
  EXPECT_EQ(lines[3], "Files copied: 1, failed: 0");
  EXPECT_EQ(ReadBytes(folder + "Kopie\\data.txt"), "data");
}

TEST(LogFolder, ExistingAsAFileEndsWithTheCreateErrorAndKeepsTheLines) {
  ProgramUnderTest program;
  WriteBytes(program.Path() + "Logs", "not a folder");
  program.WriteIni(Ini({"[ExecuteBefore]", "a=" + FixtureCommand("write_lines", "50 40"),
                        "b=" + FixtureCommand("exit_with", "0")}));
  ProgramEnd end = program.Run();
  ExpectNoHangOrCrash(end);
  std::string prefix = "Datei \"" + program.Path() + "Logs\\";
  EXPECT_EQ(end.errorBox.rfind(prefix, 0), 0u) << end.errorBox;
  EXPECT_NE(end.errorBox.find(".log\" kann nicht erstellt werden. "), std::string::npos)
      << end.errorBox;
  EXPECT_EQ(ReadBytes(program.Path() + "Logs"), "not a folder");
  std::vector<std::string> lines = LinesOf(end.windowText);
  ASSERT_EQ(lines.size(), 51u) << kLostMark;
  EXPECT_EQ(lines[49].substr(0, 9), "00000049 ") << kLostMark;
  EXPECT_EQ(lines[50], "exiting with 0") << kLostMark;
}

// Two programs started together in one folder save their logs in the same
// second under the same name: the later replaces the earlier, whole.
TEST(LogFile, TwoRunsInTheSameSecondLeaveOneWholeLog) {
  ProgramUnderTest program;
  program.WriteIni(Ini({"[ExecuteBefore]", "a=cmd /c echo run %RANDOM%%RANDOM%%RANDOM%"}));
  for (int attempt = 0; attempt < 5; ++attempt) {
    ProgramEnd ends[2];
    std::thread other([&] { ends[1] = program.Run(); });
    ends[0] = program.Run();
    other.join();
    for (const ProgramEnd& end : ends) {
      ExpectNoHangOrCrash(end);
      EXPECT_EQ(end.errorBox, "") << "a run did not save its log";
    }
    std::vector<std::string> names = program.LogFiles();
    for (const std::string& name : names) {
      std::string log = ReadBytes(program.Path() + "Logs\\" + name);
      std::vector<std::string> lines = LinesOf(log);
      ASSERT_EQ(lines.size(), 1u) << kLostMark << log;
      EXPECT_EQ(lines[0].rfind("run ", 0), 0u) << kLostMark << log;
      EXPECT_EQ(log.size(), lines[0].size() + 2) << kLostMark;
    }
    if (names.size() == 1) {
      std::cout << "same second after " << attempt + 1 << " attempts\n";
      return;
    }
    RemoveTree(program.Path() + "Logs");
  }
  GTEST_SKIP() << "the two runs never saved in the same second";
}

}  // namespace
