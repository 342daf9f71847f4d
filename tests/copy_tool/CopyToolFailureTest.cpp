// The copy tool when something fails after robocopy has started: the test
// holds the stand-in at its start (/HOLD), acts on the copy tool from
// outside, and lets the stand-in go on. Each failure ends the tool with 16
// and one line on standard error that names it.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <future>
#include <string>
#include <vector>

#include "support/Platform.h"
#include "support/TestSupport.h"
#include "win/OwnedHandle.h"

namespace {

const char kNeedsTheStandin[] = "needs the stand-in as the system's robocopy, which /HOLD holds";

// The copy tool as robocopy.exe in a folder of its own, started on a source
// folder with a file, with the stand-in held until Go().
class HeldRun {
 public:
  HeldRun() {
    CopyFileOrFail(BinFolder() + "copy_tool.exe", tool_ / "robocopy.exe");
    CreateDirectoryA((tool_ / "src").c_str(), nullptr);
    WriteBytes(tool_ / "src\\a.txt", "alpha");
    const std::string command = "\"" + tool_ / "robocopy.exe" + "\" \"" + tool_ / "src" + "\" \"" +
                                tool_ / "dst" + "\" /E /HOLD:" + hold_.Path();
    result_ = std::async(std::launch::async, [command] { return RunToEnd(command); });
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;
  // Never leaves the stand-in waiting for its 120 s.
  ~HeldRun() {
    if (result_.valid()) Finish();
  }

  // The stand-in's process ID, once it holds; 0 when it never came.
  DWORD RobocopyId() {
    std::vector<std::string> started;
    WaitUntil([&] { return !(started = FileNames(hold_ / "started-*")).empty(); }, 60000);
    return started.empty() ? 0 : std::stoul(started[0].substr(std::string("started-").size()));
  }

  ProcessResult Finish() {
    WriteBytes(hold_ / "go", "");
    return result_.get();
  }

 private:
  ScratchFolder tool_;
  ScratchFolder hold_;
  std::future<ProcessResult> result_;
};

// The process that started process `child`; 0 when it is not found.
DWORD ParentOf(DWORD child) {
  OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.Get(), &entry); more;
       more = Process32Next(snapshot.Get(), &entry)) {
    if (entry.th32ProcessID == child) return entry.th32ParentProcessID;
  }
  return 0;
}

// Closes every handle that `owner` holds to process `target`, found by
// trying the small handle values; returns how many it closed.
int CloseHandlesTo(HANDLE owner, DWORD target) {
  int closed = 0;
  for (ULONG_PTR value = 4; value < 0x4000; value += 4) {
    HANDLE source = reinterpret_cast<HANDLE>(value);
    OwnedHandle copy;
    if (!DuplicateHandle(owner, source, GetCurrentProcess(), copy.Put(), 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      continue;
    }
    if (GetProcessId(copy.Get()) != target) continue;
    // Closed in the owner; the copy that comes here closes with this scope.
    OwnedHandle closing;
    if (DuplicateHandle(owner, source, GetCurrentProcess(), closing.Put(), 0, FALSE,
                        DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS)) {
      ++closed;
    }
  }
  return closed;
}

OwnedHandle OpenCopyTool(HeldRun& run) {
  const DWORD robocopy = run.RobocopyId();
  EXPECT_NE(robocopy, 0u) << "the stand-in did not start";
  const DWORD tool = ParentOf(robocopy);
  EXPECT_NE(tool, 0u) << "no parent of the stand-in";
  return OwnedHandle(OpenProcess(PROCESS_ALL_ACCESS, FALSE, tool));
}

ULONG_PTR MallocAddress() {
  return reinterpret_cast<ULONG_PTR>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "malloc"));
}

// The copy tool's C runtime is the one of this test program, at the same
// address.
bool SameRuntimeIn(HANDLE process) {
  MEMORY_BASIC_INFORMATION region;
  return VirtualQueryEx(process, reinterpret_cast<void*>(MallocAddress()), &region,
                        sizeof region) != 0 &&
         region.Type == MEM_IMAGE && region.AllocationBase == GetModuleHandleA("msvcrt.dll");
}

// What the C runtime's malloc(size) returns in `process`, called there on a
// thread of its own; 0 also when no thread can be made any more.
ULONG_PTR RemoteMalloc(HANDLE process, size_t size) {
  const auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(MallocAddress());
  // A small stack, so that a thread can still be made when little address
  // space is left: the program's own default reserves a megabyte or more.
  constexpr SIZE_T kStack = 64 * 1024;
  OwnedHandle thread(CreateRemoteThread(process, nullptr, kStack, start,
                                        reinterpret_cast<void*>(size),
                                        STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  DWORD got = 0;
  if (!thread || WaitForSingleObject(thread.Get(), 30000) != WAIT_OBJECT_0 ||
      !GetExitCodeThread(thread.Get(), &got)) {
    return 0;
  }
  return got;
}

// The bytes of `process`'s address space that are free.
unsigned long long FreeBytes(HANDLE process) {
  unsigned long long free = 0;
  MEMORY_BASIC_INFORMATION region;
  for (ULONG_PTR at = 0x10000;
       VirtualQueryEx(process, reinterpret_cast<void*>(at), &region, sizeof region) != 0;
       at = reinterpret_cast<ULONG_PTR>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_FREE) free += region.RegionSize;
  }
  return free;
}

// Reserves every free region of `process`'s address space; returns how many
// there were.
int ReserveWhatIsFree(HANDLE process) {
  int reserved = 0;
  MEMORY_BASIC_INFORMATION region;
  for (ULONG_PTR at = 0x10000;
       VirtualQueryEx(process, reinterpret_cast<void*>(at), &region, sizeof region) != 0;
       at = reinterpret_cast<ULONG_PTR>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_FREE && VirtualAllocEx(process, region.BaseAddress, region.RegionSize,
                                                   MEM_RESERVE, PAGE_NOACCESS)) {
      ++reserved;
    }
  }
  return reserved;
}

// Takes all the memory that `process` could still get: blocks of its C
// runtime's heap, from large to small, for as long as there are any, then
// the address space that is left, so that the heap cannot grow.
// Returns how many bytes its heap gave.
unsigned long long UseUpMemory(HANDLE process) {
  unsigned long long taken = 0;
  for (size_t size = 64 << 20; size >= 8; size /= 4) {
    for (int blocks = 0; blocks < 10000 && RemoteMalloc(process, size) != 0; ++blocks) {
      taken += size;
    }
  }
  // The stacks of the threads above are given back when the system gets to
  // it, which may be after a first look: look again until a look finds
  // nothing free.
  for (int look = 0; look < 50 && ReserveWhatIsFree(process) > 0; ++look) Sleep(50);
  return taken;
}

// Memory runs out in the copy tool while robocopy runs: its next allocation,
// for robocopy's exit-code line, fails.
TEST(CopyToolFailure, OutOfMemoryWritesItsLineAndEndsWith16) {
  if (!UnderWine()) GTEST_SKIP() << kNeedsTheStandin;
  // Wine 10's heap keeps small blocks in groups for each thread: the test's
  // threads cannot take the room left in the tool's own thread's groups, and
  // its next allocation then succeeded in some runs.
  if (WineMajorVersion() >= 10) {
    GTEST_SKIP() << "under Wine 10 the copy tool's own thread keeps heap room that no other "
                    "thread can take";
  }
  HeldRun run;
  OwnedHandle tool = OpenCopyTool(run);
  ASSERT_TRUE(tool) << "cannot open the copy tool";
  ASSERT_TRUE(SameRuntimeIn(tool.Get()));
  const unsigned long long taken = UseUpMemory(tool.Get());
  const unsigned long long free = FreeBytes(tool.Get());
  const ProcessResult result = run.Finish();
  EXPECT_GT(taken, 0u) << "no thread of the test's could allocate in the copy tool";
  EXPECT_EQ(result.exitCode, 16u) << taken << " bytes taken from the copy tool's heap, " << free
                                  << " bytes of address space free\n"
                                  << result.output;
  const std::string line = "Quillory copy tool: out of memory\r\n";
  ASSERT_GE(result.output.size(), line.size()) << result.output;
  EXPECT_EQ(result.output.substr(result.output.size() - line.size()), line) << result.output;
  EXPECT_EQ(result.output.find(line), result.output.size() - line.size()) << "more than once";
  EXPECT_EQ(result.output.find("robocopy exit code"), std::string::npos) << result.output;
}

TEST(CopyToolFailure, AWaitForRobocopyThatFailsSaysSo) {
  if (!UnderWine()) GTEST_SKIP() << kNeedsTheStandin;
  HeldRun run;
  OwnedHandle tool = OpenCopyTool(run);
  ASSERT_TRUE(tool) << "cannot open the copy tool";
  // The tool's wait, or its question for the exit code, then meets a closed
  // handle.
  EXPECT_EQ(CloseHandlesTo(tool.Get(), run.RobocopyId()), 1);
  const ProcessResult result = run.Finish();
  EXPECT_EQ(result.exitCode, 16u) << result.output;
  // The line, once; robocopy's output goes on around it.
  const std::string line =
      "Quillory copy tool: the wait for robocopy failed: " + SystemErrorText(ERROR_INVALID_HANDLE) +
      " (system error 6)\r\n";
  const size_t at = result.output.find(line);
  EXPECT_NE(at, std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(line, at + 1), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("cannot run"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("robocopy exit code"), std::string::npos) << result.output;
}

}  // namespace
