// Output by the gigabyte, through the whole program: a copy tool that lists
// ten million files, a command that never breaks its line, and one that
// prints more than a 32-bit program can hold. Each row moves gigabytes
// through a pipe under Wine and holds them in memory, minutes of work for a
// two-core machine, so only scripts/reliability.sh runs them (it sets
// QUILLORY_RELIABILITY_LARGE); elsewhere they skip and say so.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Rows.h"
#include "fixtures/BulkLines.h"

namespace {

constexpr unsigned long long kGiB = 1024ull * 1024 * 1024;
// Lines of 100 bytes with their CR LF, as a copy tool's listing.
constexpr size_t kLineBytes = 100;
// Under Wine 10 a pipe moves a gigabyte in minutes, not seconds.
constexpr DWORD kLargeRunWait = 1500000;

bool LargeRowsWanted() {
  char value[8];
  return GetEnvironmentVariableA("QUILLORY_RELIABILITY_LARGE", value, sizeof value) > 0;
}

constexpr char kNotWanted[] = "gigabytes of output: run by scripts/reliability.sh";

// Hands the file to `take` in pieces of 4 MiB, so that no test holds a
// gigabyte.
void ReadPieces(const std::string& path, const std::function<void(std::string_view)>& take) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  std::string buffer(4 * 1024 * 1024, '\0');
  DWORD got = 0;
  while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
    take(std::string_view(buffer.data(), got));
  CloseHandle(file);
}

std::string OnlyLogPath(const QuilloryFolder& folder) {
  std::vector<std::string> names = folder.LogFiles();
  EXPECT_EQ(names.size(), 1u) << "log files";
  return names.size() == 1 ? folder / "Logs\\" + names[0] : std::string();
}

TEST(LargeOutput, OneGibibyteOfLinesIsSavedWhole) {
  if (!LargeRowsWanted()) GTEST_SKIP() << kNotWanted;
  const unsigned long long lines = kGiB / kLineBytes;
  QuilloryFolder folder;
  folder.WriteIni(
      Ini({"[ExecuteBefore]",
           "a=" + FixtureCommand("write_bulk", std::to_string(lines * kLineBytes) + " 100")}));
  ProgramEnd end = RunRow(folder, kLargeRunWait);
  EXPECT_EQ(end.errorBoxes, std::vector<std::string>{});
  BulkLineCheck log(kLineBytes);
  ReadPieces(OnlyLogPath(folder), [&](std::string_view piece) { log.Take(piece); });
  CountLost(log.Lost() + (lines > log.Next() ? lines - log.Next() : 0));
  EXPECT_EQ(log.Next(), lines);
  EXPECT_EQ(log.Lost(), 0u);
  EXPECT_TRUE(log.EndsInABreak());
  Note(std::to_string(log.Next()) + " lines in the log");
}

TEST(LargeOutput, HalfAGibibyteAsOneLineIsSavedWhole) {
  if (!LargeRowsWanted()) GTEST_SKIP() << kNotWanted;
  const unsigned long long bytes = kGiB / 2;
  QuilloryFolder folder;
  folder.WriteIni(
      Ini({"[ExecuteBefore]", "a=" + FixtureCommand("write_unbroken", std::to_string(bytes))}));
  ProgramEnd end = RunRow(folder, kLargeRunWait);
  EXPECT_EQ(end.errorBoxes, std::vector<std::string>{});
  // Byte i of the line is 'A' + i % 26, then CR LF ends the file.
  unsigned long long at = 0, wrong = 0;
  ReadPieces(OnlyLogPath(folder), [&](std::string_view piece) {
    for (char c : piece) {
      const char expected = at < bytes ? static_cast<char>('A' + at % 26) : "\r\n"[at - bytes];
      wrong += at >= bytes + 2 || c != expected;
      ++at;
    }
  });
  CountLost(wrong > 0 || at != bytes + 2);
  EXPECT_EQ(at, bytes + 2) << "bytes in the log";
  EXPECT_EQ(wrong, 0u) << "bytes not as written";
}

// The program holds some 4 GB under Wine; a run that prints more ends with
// the error box for the lack of memory, then the window with the last lines
// that the view takes, after the line that counts those left out.
TEST(LargeOutput, MoreThanMemoryHoldsEndsWithTheBoxAndTheWindow) {
  if (!LargeRowsWanted()) GTEST_SKIP() << kNotWanted;
  QuilloryFolder folder;
  folder.WriteIni(Ini(
      {"[ExecuteBefore]", "a=" + FixtureCommand("write_bulk", std::to_string(6 * kGiB) + " 100")}));
  // The view's 4 MiB are read inside the program by a hook as the window is
  // shown: Wine 10 carries no more than 1 MiB of a message between processes.
  StartOptions options;
  options.hookType = WH_CALLWNDPROCRET;
  options.hookProcedure = "RecordViewWhenShown";
  RunningQuillory program(folder, options);
  // The window is closed unread: under Wine 10 a question for the length of
  // a view of some MiB from another process is lost, and the asker waits
  // for ever, whatever its timeout.
  ProgramEnd end = program.SeeToTheEnd(kLargeRunWait, AfterTheBox::CloseUnread);
  ExpectNoHangOrCrash(end);
  EXPECT_EQ(end.errorBoxes, std::vector<std::string>{"Zu wenig Arbeitsspeicher."});
  EXPECT_EQ(folder.LogFiles(), std::vector<std::string>{});
  EXPECT_TRUE(end.closedByTest) << "the window did not stay after the box";

  // The view takes 4 MiB of lines: whole lines of 100 bytes, the earlier
  // ones all left out.
  ASSERT_TRUE(IsFile(folder / "view.txt")) << "the window was never on screen";
  const std::string text = ReadBytes(folder / "view.txt");
  std::string_view lines;
  const std::optional<unsigned long long> leftOut = LeftOutCount(text, lines);
  ASSERT_TRUE(leftOut) << text.substr(0, 200);
  BulkLineCheck view(kLineBytes, *leftOut);
  view.Take(lines);
  CountLost(view.Lost());
  EXPECT_EQ(view.Next() - *leftOut, 4u * 1024 * 1024 / kLineBytes);
  EXPECT_EQ(view.Lost(), 0u);
  EXPECT_TRUE(view.EndsInABreak());
  Note(std::to_string(*leftOut) + " lines left out, " + std::to_string(view.Next() - *leftOut) +
       " in the window, " + std::to_string(view.Next() * kLineBytes) +
       " bytes held before the end");
}

}  // namespace
