#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

#include "run/LineSplitter.h"
#include "run/LogLines.h"

// Takes what waits in a child's output pipe without ever blocking, and splits
// it into log lines. ReadFile on an anonymous pipe blocks while the pipe is
// empty and some writer still holds it, and the program holds the write end
// itself, so every read is preceded by a look at what is waiting.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe) : pipe_(pipe) {}

  // Reads once, asking for the whole buffer, when anything is waiting.
  // Returns the number of bytes taken, 0 when nothing was waiting.
  size_t ReadWaiting(LogLines& lines);

  // Takes everything that is waiting now, in as many reads as it needs. A
  // grandchild may go on writing after the child has ended; what it writes
  // after the look is left in the pipe, so that it cannot keep the run going.
  void DrainWaiting(LogLines& lines);

  // Appends the carried line once no more output will be read.
  void Finish(LogLines& lines) { splitter_.Finish(lines); }

 private:
  DWORD Waiting() const;
  // Reads at most `wanted` bytes into the buffer. At least one byte must be
  // waiting: on an empty pipe ReadFile blocks.
  DWORD Read(DWORD wanted, LogLines& lines);

  HANDLE pipe_;
  // Grows to the most that was ever waiting at one look, never shrinks.
  std::vector<char> buffer_ = std::vector<char>(1024);
  LineSplitter splitter_;
};
