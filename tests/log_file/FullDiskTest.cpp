#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedClock.h"
#include "SavedRecord.h"
#include "run/LogFile.h"
#include "support/TestSupport.h"
#include "win/Exceptions.h"

namespace {

// The drive that scripts/test.sh maps to a small tmpfs when it runs as root,
// such as "Q:"; empty when there is none.
std::string FullDiskDrive() {
  char value[16];
  DWORD length = GetEnvironmentVariableA("QUILLORY_FULL_DISK", value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

ULONGLONG FreeBytes(const std::string& root) {
  ULARGE_INTEGER available{}, total{}, free{};
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) ADD_FAILURE() << root;
  return available.QuadPart;
}

ULONGLONG TotalBytes(const std::string& root) {
  ULARGE_INTEGER available{}, total{}, free{};
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) ADD_FAILURE() << root;
  return total.QuadPart;
}

// Lines of the run, in blocks of `blockBytes`.
LogLines RunLines(size_t blockBytes) {
  LogLines log(blockBytes);
  for (int i = 0; i < 1000; ++i) log.Add("Zeile " + std::to_string(i) + " der Sicherung");
  return log;
}

// A log file and an error record of whatever size on the full disk: no log
// and no record that is not whole, under any name of theirs. The
// tmpfs counts whole pages, so leaving 0 or 4096 bytes free makes the first
// write fail outright or take part of the text. One test, since both fill
// the one disk.
TEST(SaveRunLogFullDisk, StopsWithTheWriteErrorAndKeepsWhatFitUnderThePartialName) {
  std::string drive = FullDiskDrive();
  if (drive.empty()) {
    GTEST_SKIP() << "no small disk: scripts/test.sh maps a 64 KB tmpfs as QUILLORY_FULL_DISK "
                    "only when it runs as root";
  }
  std::string root = drive + "\\";
  ASSERT_LT(TotalBytes(root), 1024u * 1024u) << root << " is not the small test disk";

  // Blocks of 1,000 bytes: the disk fills up in the middle of a later piece,
  // whose part that fits stays in the file.
  const LogLines log = RunLines(1000);
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "Zeile " + std::to_string(i) + " der Sicherung\r\n";
  ASSERT_GT(text.size(), 3u * 4096u);
  // For the record, blocks of 4,000 bytes: with a page free its first write
  // fits whole and the second fails.
  const LogLines record = RunLines(4000);

  // The first C++ throw in a process opens two handles for good (the unwinder
  // under Wine); throw once so that the counts below see only the save.
  try {
    throw EWriteError("warm-up");
  } catch (const EWriteError&) {
  }

  for (ULONGLONG leave : {ULONGLONG{0}, ULONGLONG{4096}}) {
    SCOPED_TRACE("bytes left free: " + std::to_string(leave));
    std::string folder = root + "run-" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "Logs").c_str(), nullptr));
    ULONGLONG free = FreeBytes(root);
    ASSERT_GE(free, leave);
    WriteBytes(folder + "filler", std::string(static_cast<size_t>(free - leave), 'f'));
    ASSERT_EQ(FreeBytes(root), leave);

    const FixedClock clock(Time(2026, 12, 21, 10));
    size_t handles = OpenHandleCount();
    try {
      SaveRunLog(folder, log, clock);
      ADD_FAILURE() << "no EWriteError";
    } catch (const EWriteError& error) {
      EXPECT_EQ(error.Message(), "Stream-Schreibfehler");
    }
    EXPECT_EQ(OpenHandleCount(), handles);

    // No log: what fit stays under the partial name, the start of the log.
    EXPECT_EQ(FileNames(folder + "Logs\\*.log"), std::vector<std::string>{});
    std::string name = folder + "Logs\\" + PartialName("261221100000", ".log.partial");
    std::string kept = ReadBytes(name);
    EXPECT_EQ(kept.size(), leave);
    EXPECT_EQ(kept, text.substr(0, kept.size()));
    // Closed: it opens again without sharing.
    HANDLE again = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    if (again != INVALID_HANDLE_VALUE) CloseHandle(again);

    // The record of the error end that follows, with the log's room free
    // again: no name, nothing thrown, no handle left open, and no file, so
    // the page that its first write took is free again too.
    ASSERT_TRUE(DeleteFileA(name.c_str()));
    ASSERT_EQ(FreeBytes(root), leave);
    EXPECT_EQ(SavedRecord(folder, record, clock, "Stream-Schreibfehler."), "");
    EXPECT_EQ(OpenHandleCount(), handles);
    EXPECT_EQ(FileNames(folder + "Logs\\*"), std::vector<std::string>{});
    EXPECT_EQ(FreeBytes(root), leave);
    RemoveTree(folder.substr(0, folder.size() - 1));
  }
}

}  // namespace
