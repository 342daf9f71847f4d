// The program over many commands and a close request in the middle of one.
#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"
#include "run/RunCaptured.h"
#include "win/Exceptions.h"

namespace {

// Memory the process has committed for itself (heaps, stacks), in bytes,
// summed over its address space: Wine reports no PrivateUsage through
// GetProcessMemoryInfo.
SIZE_T PrivateBytes() {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION region;
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  return total;
}

// One call of each kind: a command that runs and one that cannot start.
// Returns the number of lines the successful one gave.
size_t RunBoth(const std::string& good, const std::string& bad) {
  LogLines lines;
  MessagePump pump;
  RunCaptured(good, lines, pump);
  try {
    RunCaptured(bad, lines, pump);
    ADD_FAILURE() << "a command that does not exist was started";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  return lines.Count();
}

// 1,000 calls, half of them failing, leave the handles and the memory of the
// process where they were after the first few. Handles are counted by
// probing (Wine's GetProcessHandleCount always answers 0).
TEST(RunCapturedMany, LeavesHandlesAndMemoryWhereTheyWere) {
  const std::string good = FixtureCommand("write_lines", "20 64");
  const std::string bad = "\"" + BinFolder() + "no_such_command.exe\" x";
  for (int i = 0; i < 10; ++i) ASSERT_EQ(RunBoth(good, bad), 20u);
  const size_t handles = OpenHandleCount();
  const SIZE_T memory = PrivateBytes();
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(RunBoth(good, bad), 20u) << kLostMark << " call " << i;
  }
  const size_t handlesAfter = OpenHandleCount();
  const SIZE_T memoryAfter = PrivateBytes();
  std::cout << "handles " << handles << " -> " << handlesAfter << ", private bytes " << memory
            << " -> " << memoryAfter << "\n";
  EXPECT_EQ(handlesAfter, handles);
  // A leak of one small block per call would be 1,000 blocks; allow for the
  // heap's own rounding, not for that.
  EXPECT_LT(memoryAfter, memory + 256 * 1024);
}

struct CloseCase {
  const char* name;
  bool commandFails;  // a command after the long one cannot be started
};

void PrintTo(const CloseCase& row, std::ostream* out) {
  *out << row.name;
}

class TaskbarClose : public ::testing::TestWithParam<CloseCase> {};

// The close request marks the application as terminating; the run goes on to
// its end, and then the program ends by itself, after an error end too (the
// error box still comes first).
TEST_P(TaskbarClose, DuringALongCommandLetsTheRunFinish) {
  ProgramUnderTest program;
  std::vector<std::string> ini{"[ExecuteBefore]",
                               "a=" + FixtureCommand("write_lines", "30 40 crlf 100"),
                               "b=" + FixtureCommand("exit_with", "0")};
  if (GetParam().commandFails) ini.push_back("c=\"" + BinFolder() + "no_such_command.exe\" x");
  program.WriteIni(Ini(ini));
  const DWORD begin = GetTickCount();
  bool posted = false;
  ProgramEnd end = program.Run(60000, [&](DWORD processId) {
    if (posted || GetTickCount() - begin < 1500) return;
    // What the taskbar sends when its entry's Close is chosen.
    if (HWND entry = TopLevelOf(processId, "TApplication")) {
      posted = PostMessageA(entry, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
    }
  });
  ASSERT_TRUE(posted);
  ExpectNoHangOrCrash(end);
  std::vector<std::string> expected;
  for (int i = 0; i < 30; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%08d ", i);
    expected.push_back(number + std::string(38 - 9, static_cast<char>('a' + i % 26)));
  }
  expected.push_back("exiting with 0");
  if (GetParam().commandFails) {
    EXPECT_EQ(end.errorBox.rfind("Systemfehler.  Code: 2.", 0), 0u) << end.errorBox;
    EXPECT_TRUE(program.LogFiles().empty());
    // The program ended by itself after the box: its window was never read.
    EXPECT_EQ(end.windowText, "");
  } else {
    EXPECT_EQ(end.errorBox, "");
    EXPECT_EQ(LinesOf(program.OnlyLog()), expected) << kLostMark;
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, TaskbarClose,
                         ::testing::Values(CloseCase{"CompleteRun", false},
                                           CloseCase{"ErrorEnd", true}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
