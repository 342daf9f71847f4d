#include "run/ChildLeftRunning.h"

#include <utility>

namespace {

// What one read takes; it is dropped at once, so the size only sets how
// often the wait wakes while the command writes.
constexpr DWORD kDropBytes = 16 * 1024;

bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string_view ProgramOfCommandLine(std::string_view commandLine) noexcept {
  size_t begin = 0;
  while (begin < commandLine.size() && IsBlank(commandLine[begin])) ++begin;
  if (begin < commandLine.size() && commandLine[begin] == '"') {
    ++begin;
    const size_t end = commandLine.find('"', begin);
    return commandLine.substr(begin, end == std::string_view::npos ? end : end - begin);
  }
  size_t end = begin;
  while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
  return commandLine.substr(begin, end - begin);
}

void ChildLeftRunning::Take(OwnedProcess process, OwnedHandle output,
                            std::string_view commandLine) noexcept {
  process_ = std::move(process);
  output_ = std::move(output);
  DWORD size = static_cast<DWORD>(program_.size());
  if (QueryFullProcessImageNameA(process_.Process(), 0, program_.data(), &size)) {
    programSize_ = size;
  } else {
    programSize_ = ProgramOfCommandLine(commandLine).copy(program_.data(), program_.size());
  }
}

std::string_view ChildLeftRunning::RunningProgram() const noexcept {
  if (!KernelHandleTraits::Valid(process_.Process())) return {};
  // A look that fails counts as running: the entry then names a command
  // that may have ended, rather than keep quiet about one that runs.
  if (WaitForSingleObject(process_.Process(), 0) == WAIT_OBJECT_0) return {};
  return std::string_view(program_.data(), programSize_);
}

void ChildLeftRunning::WaitForEnd() noexcept {
  if (!KernelHandleTraits::Valid(process_.Process())) return;
  // Manual reset: ReadFile resets it when it starts a read.
  const OwnedHandle readDone(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  // Without the event nothing can be read: a closed pipe at least makes the
  // command's writes fail instead of wait.
  if (!readDone) output_.Reset();
  char dropped[kDropBytes];
  OVERLAPPED overlapped{};
  bool reading = false;
  for (;;) {
    if (!reading && output_) {
      overlapped = OVERLAPPED{};
      overlapped.hEvent = readDone.Get();
      // One that completes at once has signalled the event too. One that
      // fails (every write end closed) leaves only the command to wait for.
      reading = ReadFile(output_.Get(), dropped, sizeof dropped, nullptr, &overlapped) ||
                GetLastError() == ERROR_IO_PENDING;
    }
    const HANDLE events[] = {process_.Process(), readDone.Get()};
    // The command first: its end wins over output that came at the same time.
    const DWORD woke = WaitForMultipleObjects(reading ? 2 : 1, events, FALSE, INFINITE);
    if (woke != WAIT_OBJECT_0 + 1) break;
    reading = false;
  }
  if (reading) {
    // The buffer and the OVERLAPPED go with this call: the system must be
    // done with both first.
    CancelIoEx(output_.Get(), &overlapped);
    DWORD got = 0;
    GetOverlappedResult(output_.Get(), &overlapped, &got, TRUE);
  }
  LetGo();
}

void ChildLeftRunning::LetGo() noexcept {
  process_ = OwnedProcess();
  output_.Reset();
  programSize_ = 0;
}
