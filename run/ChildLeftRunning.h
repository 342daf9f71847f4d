#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "win/OwnedHandle.h"
#include "win/OwnedProcess.h"

// The program part of a command line, as CreateProcess reads it: the first
// token, without its quotes when it is quoted.
std::string_view ProgramOfCommandLine(std::string_view commandLine) noexcept;

// The command that runs now, which an error may end the run in the middle
// of. RunCaptured hands over its process, our end of its output pipe and its
// command line as soon as it has started, and lets it go when it has ended;
// an error end finds it here. The command is never stopped: where nobody can
// see the program, the error end waits for it before the program ends, so
// that a scheduled task is not over while the copy tool and its robocopy
// still write into the destination; where somebody can, it is let go at
// once, as it always was.
class ChildLeftRunning {
 public:
  ChildLeftRunning() = default;
  ChildLeftRunning(const ChildLeftRunning&) = delete;
  ChildLeftRunning& operator=(const ChildLeftRunning&) = delete;

  // Takes the command over, in place of one held before, and keeps the path
  // of its program (the system's answer, or else the program part of
  // `commandLine`), never its arguments: an entry that names the command is
  // readable by every local user, and arguments may hold a password. Needs
  // no memory: a failed allocation may be what ended the run.
  void Take(OwnedProcess process, OwnedHandle output, std::string_view commandLine) noexcept;

  // The command's process, for the wait for its end; none when none is held.
  HANDLE Process() const noexcept { return process_.Process(); }

  // The path of the program of the command held, while it still runs; empty
  // when none is held or it has ended.
  std::string_view RunningProgram() const noexcept;

  // Until the command has ended, reads its output and drops it: a command
  // whose pipe is full waits in its write, and would never end. Answers the
  // messages sent to the thread's windows meanwhile, as any wait of the
  // system does, since a command that sends one waits for the answer;
  // posted messages stay queued for the message loop. Then lets it go.
  // Returns at once when none is held; a wait that fails ends the waiting,
  // and the program ends as it would have without it.
  void WaitForEnd() noexcept;

  // Closes the handles; a command that still runs runs on, and its writes
  // fail from now on instead of waiting for a reader.
  void LetGo() noexcept;

 private:
  // WaitForEnd is under way, answering messages.
  bool waiting_ = false;
  OwnedProcess process_;
  OwnedHandle output_;
  // The longest path that Windows has, in a buffer of the object's own.
  std::array<char, 32768> program_;
  size_t programSize_ = 0;
};
