#include "run/ChildLeftRunning.h"

#include <utility>

namespace {

// What one read takes; it is dropped at once, so the size only sets how
// often the wait wakes while the command writes.
constexpr DWORD kDropBytes = 16 * 1024;

bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t';
}

// Answers the messages sent to this thread's windows, as any wait of the
// system answers them: a look for sent messages alone hands each to its
// window procedure, and takes nothing from the queue.
void AnswerSentMessages() noexcept {
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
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
  // A wait begun while this one answers a message answers none: only the
  // new handler's end begins one there, for an allocation that failed in
  // that message, and each answer could go one level deeper.
  const bool answer = !waiting_;
  waiting_ = true;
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
    const DWORD count = reading ? 2 : 1;
    // The command first: its end wins over output that came at the same
    // time. A command that sends to the program's windows with no timeout
    // (a broadcast, say) waits until it is answered, so a sent message wakes
    // the wait too; posted ones stay queued.
    const DWORD woke = answer ? MsgWaitForMultipleObjectsEx(count, events, INFINITE, QS_SENDMESSAGE,
                                                            MWMO_INPUTAVAILABLE)
                              : WaitForMultipleObjects(count, events, FALSE, INFINITE);
    if (answer && woke == WAIT_OBJECT_0 + count) {
      AnswerSentMessages();
      continue;
    }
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
  if (answer) waiting_ = false;
}

void ChildLeftRunning::LetGo() noexcept {
  process_ = OwnedProcess();
  output_.Reset();
  programSize_ = 0;
}
