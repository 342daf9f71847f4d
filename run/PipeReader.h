#pragma once

#include <windows.h>

#include <vector>

#include "run/LineSplitter.h"
#include "run/LogLines.h"
#include "win/OwnedHandle.h"

// Reads a child's output pipe with one overlapped read at a time and splits
// what arrives into log lines. The pipe must have been opened for overlapped
// I/O (OutputPipe); ReadDone() is signalled when the pending read has taken
// data, so the caller can wait for it beside the child and its messages.
class PipeReader {
 public:
  // Raises EOSError when the completion event cannot be made.
  explicit PipeReader(HANDLE pipe);
  // A pending read must end before its buffer and OVERLAPPED are freed: the
  // system writes into both when it completes.
  ~PipeReader();
  // The OVERLAPPED must stay where the pending read was started.
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Starts the first read.
  void Start() {
    DWORD got = 0;
    StartRead(got);
  }

  // True while a read is pending; its event is then worth waiting for.
  bool Reading() const noexcept { return pending_; }
  HANDLE ReadDone() const noexcept { return done_.Get(); }

  // Takes the result of the pending read when it has completed, and starts
  // the next at once: under Wine a write into a pipe with a read pending is
  // cheaper for the child than one that the pipe has to keep. Reads that
  // complete at once are taken too, up to kMostReadsPerCall in all.
  void TakeCompleted(LogLines& lines);

  // Ends the pending read and takes everything that is waiting now, in as
  // many reads as it needs. A grandchild may go on writing after the child
  // has ended; what it writes after the look is left in the pipe, so that it
  // cannot keep the run going.
  void DrainWaiting(LogLines& lines);

  // Appends the carried line once no more output will be read.
  void Finish(LogLines& lines) { splitter_.Finish(lines); }

 private:
  // Reads per TakeCompleted call: enough to drain a burst, few enough that
  // messages are still looked at often while a child writes without pause.
  static constexpr int kMostReadsPerCall = 32;

  DWORD Waiting() const;
  // Starts a read of `wanted` bytes, of the whole buffer when 0. True when
  // it has completed at once, with `got` bytes; it then still counts as
  // pending until it is taken.
  bool StartRead(DWORD& got, DWORD wanted = 0);
  // Splits what a read delivered, and grows the buffer when it came full.
  void Take(DWORD got, LogLines& lines);
  // Cancels the pending read and waits until the system is done with it.
  // False when it had delivered nothing; else `got` holds what it delivered.
  bool CancelPending(DWORD& got) noexcept;

  HANDLE pipe_;
  OwnedHandle done_;
  OVERLAPPED overlapped_{};
  bool pending_ = false;
  // Grows to the most that was ever waiting at one look, never shrinks.
  std::vector<char> buffer_ = std::vector<char>(1024);
  LineSplitter splitter_;
};
