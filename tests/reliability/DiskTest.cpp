// Disks that refuse to be written: a small file system filled up under the
// program folder, and a file system mounted read-only as the destination.
// Both need root to mount; scripts/reliability.sh makes them and names
// them in QUILLORY_RELIABILITY_FULL_DISK and QUILLORY_RELIABILITY_READ_ONLY.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rows.h"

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

// The log does not fit: the run ends with the write error, no .log, what was
// written stays under the partial name, and the window holds every line. One row for no
// room at all and for room for a part, one after the other on one disk.
TEST(FullDisk, WhileTheLogIsWrittenEndsWithTheWriteErrorAndKeepsTheLines) {
  std::string drive = Drive("QUILLORY_RELIABILITY_FULL_DISK");
  if (drive.empty()) GTEST_SKIP() << "needs the small disk that scripts/reliability.sh mounts";
  for (ULONGLONG leave : {ULONGLONG{0}, ULONGLONG{4096}}) {
    SCOPED_TRACE("bytes left free: " + std::to_string(leave));
    std::string path = drive + "\\run-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(leave) + "\\";
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    QuilloryFolder folder(path);
    // 2,000 lines of 100 bytes: far more than the free space left below.
    folder.WriteIni(Ini({"[ExecuteBefore]", "a=" + FixtureCommand("write_lines", "2000 100")}));
    ASSERT_TRUE(CreateDirectoryA((folder / "Logs").c_str(), nullptr));
    ULONGLONG free = FreeBytes(drive + "\\");
    ASSERT_GE(free, leave);
    WriteBytes(folder / "filler", std::string(static_cast<size_t>(free - leave), 'f'));
    ASSERT_EQ(FreeBytes(drive + "\\"), leave);

    ProgramEnd end = RunRow(folder);
    const std::vector<std::string> logs = folder.LogFiles();
    const std::vector<std::string> records = folder.ErrorRecords();
    const std::vector<std::string> partial = FileNames(folder / "Logs\\*.log.partial");
    std::string kept = partial.size() == 1 ? ReadBytes(folder / "Logs\\" + partial[0]) : "";
    RemoveTree(path);
    EXPECT_EQ(end.errorBoxes, std::vector<std::string>{"Stream-Schreibfehler."});
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "%08d ", i);
      lines.push_back(number + std::string(100 - 9 - 2, static_cast<char>('a' + i % 26)));
    }
    ExpectKept(end.windowText, lines);
    // No log, and no record on the full disk: what fitted of the log stays
    // under its partial name, the start of the log.
    EXPECT_EQ(logs, std::vector<std::string>{});
    EXPECT_EQ(records, std::vector<std::string>{});
    ASSERT_EQ(partial.size(), 1u);
    Note("no .log; the partial file kept with " + std::to_string(kept.size()) + " bytes");
    EXPECT_EQ(kept.size(), leave);
    EXPECT_EQ(kept, AsLog(lines).substr(0, static_cast<size_t>(leave)));
  }
}

TEST(ReadOnlyDisk, AsTheDestinationIsReportedByTheCopyTool) {
  std::string drive = Drive("QUILLORY_RELIABILITY_READ_ONLY");
  if (drive.empty()) GTEST_SKIP() << "needs the read-only disk that scripts/reliability.sh mounts";
  QuilloryFolder folder;
  ASSERT_TRUE(CreateDirectoryA((folder / "source").c_str(), nullptr));
  WriteBytes(folder / "source\\data.txt", "data");
  std::string destination = drive + "\\Backup\\Daily";
  folder.WriteIni(Ini({"[Directories]", folder / "source=" + destination, "[Configuration]",
                       "Parameters=@sourcedir @myDestinationdir"}));
  ProgramEnd end = RunRow(folder);
  ExpectLog(folder, end,
            {"Quillory stand-in copy tool (not robocopy): copies a folder tree for tests",
             "Command line: \"" + folder / "robocopy.exe\" \"" + folder / "source\" \"" +
                 destination + "\"",
             "\t    FAILED (3)\tdata.txt", "Files copied: 0, failed: 1"});
}

}  // namespace
