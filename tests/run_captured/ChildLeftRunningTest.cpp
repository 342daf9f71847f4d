// A command that an error ended the run in the middle of: RunCaptured hands
// it over instead of closing it, and the error end either waits for its end,
// reading and dropping what it prints, or lets it go, running on.
#include "run/ChildLeftRunning.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "CaptureSupport.h"
#include "win/OwnedHandle.h"
#include "win/OwnedProcess.h"

namespace {

// Four times the output pipe: a command that nobody reads waits in a write
// long before it has printed that much.
constexpr unsigned kBytesAfterTheError = 256 * 1024;

// Throws from inside RunCaptured's loop at its first timer message once the
// command's first line is in, as a failed allocation or a failed wait does
// while the command runs.
class ThrowingPump : public MessagePump {
 public:
  explicit ThrowingPump(const LogLines& lines)
      : lines_(lines), timer_(SetTimer(nullptr, 0, 10, nullptr)) {}
  ~ThrowingPump() override { KillTimer(nullptr, timer_); }

 protected:
  bool PreTranslate(MSG& message) override {
    if (message.message == WM_TIMER && message.wParam == timer_ && lines_.Count() > 0)
      throw std::runtime_error("probe");
    return false;
  }

 private:
  const LogLines& lines_;
  UINT_PTR timer_;
};

// Ends a process that still runs after `ms`: a wait that does not drain the
// command's output would otherwise hold the test until CTest gives up.
class EndAfter {
 public:
  EndAfter(HANDLE process, DWORD ms) : process_(process) {
    CreateTimerQueueTimer(&timer_, nullptr, &End, this, ms, 0, WT_EXECUTEONLYONCE);
  }
  ~EndAfter() { DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE); }
  EndAfter(const EndAfter&) = delete;
  EndAfter& operator=(const EndAfter&) = delete;
  bool Fired() const { return fired_; }

 private:
  static void CALLBACK End(void* self, BOOLEAN) {
    auto* limit = static_cast<EndAfter*>(self);
    limit->fired_ = true;
    TerminateProcess(limit->process_, 99);
  }

  HANDLE process_;
  HANDLE timer_ = nullptr;
  std::atomic<bool> fired_{false};
};

// The command in `scratch` that prints until it gets the go there.
std::string PrintUntilGo(const ScratchFolder& scratch) {
  return FixtureCommand("print_until_go",
                        scratch.Path() + " " + std::to_string(kBytesAfterTheError) + " 60000");
}

void RunUntilTheError(const std::string& command, ChildLeftRunning& leftRunning) {
  LogLines lines;
  ThrowingPump pump(lines);
  EXPECT_THROW(RunCaptured(command, lines, pump, leftRunning), std::runtime_error);
}

// The test's own handle of print_until_go, by the id it put in its file.
OwnedHandle StartedProcess(const ScratchFolder& scratch) {
  const std::vector<std::string> started = FileNames(scratch / "started-*");
  if (started.size() != 1) return OwnedHandle();
  const DWORD id = std::stoul(started[0].substr(std::string("started-").size()));
  return OwnedHandle(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
}

// What print_until_go said at its end: "written=N failed=0|1".
std::string EndReport(const ScratchFolder& scratch) {
  const std::vector<std::string> ended = FileNames(scratch / "ended-*");
  return ended.size() == 1 ? ReadBytes(scratch / ended[0]) : "<no report>";
}

// N of that report; 0 when there is none.
unsigned long long Written(const std::string& report) {
  const size_t at = report.find("written=");
  return at == std::string::npos ? 0 : std::strtoull(report.c_str() + at + 8, nullptr, 10);
}

// Given the go only once the wait has begun, the command is read from all
// the while: it prints four pipes' worth, ends, and only then the wait
// returns.
TEST(ChildLeftRunning, AnErrorWhileTheCommandRunsHandsItOverAndTheWaitDrainsItToItsEnd) {
  ScratchFolder scratch;
  const std::string command = PrintUntilGo(scratch);
  ChildLeftRunning leftRunning;
  RunUntilTheError(command, leftRunning);
  EXPECT_EQ(leftRunning.RunningProgram(), FixtureProgram("print_until_go"));
  OwnedHandle process = StartedProcess(scratch);
  ASSERT_TRUE(process);
  ASSERT_EQ(WaitForSingleObject(process.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  WriteBytes(scratch / "go", "");
  {
    EndAfter limit(process.Get(), 60000);
    leftRunning.WaitForEnd();
    EXPECT_FALSE(limit.Fired()) << "the command was not read and waited in its write";
  }
  EXPECT_EQ(WaitForSingleObject(process.Get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
  const std::string report = EndReport(scratch);
  EXPECT_NE(report.find(" failed=0"), std::string::npos) << report;
  EXPECT_GE(Written(report), kBytesAfterTheError) << report;
  EXPECT_EQ(leftRunning.RunningProgram(), "");
}

// A command that closes its output and runs on: nothing is left to read,
// and the wait still lasts until its end.
TEST(ChildLeftRunning, ACommandWithItsOutputClosedIsStillWaitedFor) {
  ScratchFolder scratch;
  const std::string marker = scratch / "ended";
  const std::string command = FixtureCommand("close_stdout", "1500 " + marker);
  ChildLeftRunning leftRunning;
  RunUntilTheError(command, leftRunning);
  EXPECT_EQ(leftRunning.RunningProgram(), FixtureProgram("close_stdout"));
  leftRunning.WaitForEnd();
  EXPECT_TRUE(IsFile(marker));
  EXPECT_EQ(leftRunning.RunningProgram(), "");
}

// Where somebody can see the program: the handles close, the command is not
// stopped, and its writes fail from then on. The first round's throw opens
// handles for good (the unwinder under Wine); the second counts.
TEST(ChildLeftRunning, LetGoClosesTheHandlesAndTheCommandRunsOnWithItsWritesFailing) {
  for (int round = 0; round < 2; ++round) {
    ScratchFolder scratch;
    ChildLeftRunning leftRunning;
    const size_t before = OpenHandleCount();
    RunUntilTheError(PrintUntilGo(scratch), leftRunning);
    OwnedHandle process = StartedProcess(scratch);
    ASSERT_TRUE(process);
    leftRunning.LetGo();
    if (round == 1) {
      EXPECT_EQ(OpenHandleCount(), before + 1) << "only the test's own handle";
    }
    EXPECT_EQ(leftRunning.RunningProgram(), "");
    EXPECT_EQ(WaitForSingleObject(process.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the command was stopped";
    WriteBytes(scratch / "go", "");
    ASSERT_EQ(WaitForSingleObject(process.Get(), 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_NE(EndReport(scratch).find(" failed=1"), std::string::npos) << EndReport(scratch);
  }
}

// Only a command that still runs is named, and only such a one waited for.
TEST(ChildLeftRunning, NoneOrOneThatHasEndedIsNeitherNamedNorWaitedFor) {
  ChildLeftRunning none;
  EXPECT_EQ(none.RunningProgram(), "");
  none.WaitForEnd();

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string command = FixtureCommand("exit_with", "0");
  OwnedProcess started;
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, started.Put()));
  ASSERT_EQ(WaitForSingleObject(started.Process(), 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  ChildLeftRunning ended;
  ended.Take(std::move(started), OwnedHandle(), command);
  EXPECT_EQ(ended.RunningProgram(), "");
  ended.WaitForEnd();
  EXPECT_EQ(ended.RunningProgram(), "");
}

}  // namespace
