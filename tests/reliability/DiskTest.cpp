// Disks that refuse to be written: a small file system filled up under the
// program folder, and a file system mounted read-only as the destination.
// Both need root to mount; scripts/reliability.sh makes them and names
// them in QUILLORY_RELIABILITY_FULL_DISK and QUILLORY_RELIABILITY_READ_ONLY.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"

namespace {

std::string Drive(const char* variable) {
  char value[16];
  DWORD length = GetEnvironmentVariableA(variable, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

ULONGLONG FreeBytes(const std::string& root) {
  ULARGE_INTEGER available{}, total{}, free{};
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) ADD_FAILURE() << root;
  return available.QuadPart;
}

// The log does not fit: the run ends with the write error, the file stays as
// far as it was written, and the window holds every line. One row for no
// room at all and for room for a part, one after the other on one disk.
TEST(FullDisk, WhileTheLogIsWrittenEndsWithTheWriteErrorAndKeepsTheLines) {
  std::string drive = Drive("QUILLORY_RELIABILITY_FULL_DISK");
  if (drive.empty()) GTEST_SKIP() << "needs the small disk that scripts/reliability.sh mounts";
  for (ULONGLONG leave : {ULONGLONG{0}, ULONGLONG{4096}}) {
    SCOPED_TRACE("bytes left free: " + std::to_string(leave));
    std::string folder = drive + "\\run-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(leave) + "\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ProgramUnderTest program(folder);
    // 2,000 lines of 100 bytes: far more than the free space left below.
    program.WriteIni("[ExecuteBefore]\r\na=" + FixtureCommand("write_lines", "2000 100") + "\r\n");
    ASSERT_TRUE(CreateDirectoryA((folder + "Logs").c_str(), nullptr));
    ULONGLONG free = FreeBytes(drive + "\\");
    ASSERT_GE(free, leave);
    WriteBytes(folder + "filler", std::string(static_cast<size_t>(free - leave), 'f'));
    ASSERT_EQ(FreeBytes(drive + "\\"), leave);

    ProgramEnd end = program.Run();
    std::vector<std::string> names = program.LogFiles();
    std::string saved = names.size() == 1 ? ReadBytes(folder + "Logs\\" + names[0]) : "";
    RemoveTree(folder);
    ExpectNoHangOrCrash(end);
    EXPECT_EQ(end.errorBox, "Stream-Schreibfehler.");
    std::vector<std::string> lines = LinesOf(end.windowText);
    ASSERT_EQ(lines.size(), 2000u) << kLostMark;
    EXPECT_EQ(lines[1999].substr(0, 9), "00001999 ") << kLostMark;
    // The file that was created stays, holding the start of the log.
    ASSERT_EQ(names.size(), 1u);
    std::cout << "log file kept with " << saved.size() << " of " << end.windowText.size()
              << " bytes\n";
    EXPECT_LT(saved.size(), end.windowText.size());
    EXPECT_EQ(end.windowText.compare(0, saved.size(), saved), 0) << "the kept file is no start";
  }
}

TEST(ReadOnlyDisk, AsTheDestinationIsReportedByTheCopyTool) {
  std::string drive = Drive("QUILLORY_RELIABILITY_READ_ONLY");
  if (drive.empty()) GTEST_SKIP() << "needs the read-only disk that scripts/reliability.sh mounts";
  ProgramUnderTest program;
  std::string source = program.Path() + "source";
  ASSERT_TRUE(CreateDirectoryA(source.c_str(), nullptr));
  WriteBytes(source + "\\data.txt", "data");
  std::string destination = drive + "\\Backup\\Daily";
  program.WriteIni("[Directories]\r\n" + source + "=" + destination +
                   "\r\n[Configuration]\r\nParameters=@sourcedir @myDestinationdir\r\n");
  ProgramEnd end = program.Run();
  ExpectNoHangOrCrash(end);
  EXPECT_EQ(end.errorBox, "");
  std::vector<std::string> lines = LinesOf(program.OnlyLog());
  ASSERT_EQ(lines.size(), 4u) << kLostMark;
  std::cout << "copy tool: " << lines[2] << "\n";
  EXPECT_EQ(lines[2].rfind("\t    FAILED (", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "Files copied: 0, failed: 1");
}

}  // namespace
