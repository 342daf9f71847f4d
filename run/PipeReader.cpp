#include "run/PipeReader.h"

#include <string_view>

#include "win/Exceptions.h"

PipeReader::PipeReader(HANDLE pipe) : pipe_(pipe) {
  // Manual reset: ReadFile itself resets it when it starts a read.
  done_.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!done_) RaiseLastOSError();
}

PipeReader::~PipeReader() {
  DWORD got = 0;
  CancelPending(got);
}

DWORD PipeReader::Waiting() const {
  // A failed look counts as nothing waiting: the child's status, not the
  // pipe, decides when the command is over.
  DWORD waiting = 0;
  if (!PeekNamedPipe(pipe_, nullptr, 0, nullptr, &waiting, nullptr)) return 0;
  return waiting;
}

bool PipeReader::StartRead(DWORD& got, DWORD wanted) {
  const DWORD size = wanted == 0 ? static_cast<DWORD>(buffer_.size()) : wanted;
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = done_.Get();
  got = 0;
  // A read that fails leaves nothing pending, and no more output is read
  // before the end. One that completes at once has also signalled the event;
  // its count is taken from the OVERLAPPED, as ReadFile's own count is not
  // to be trusted for an overlapped read.
  if (!ReadFile(pipe_, buffer_.data(), size, nullptr, &overlapped_)) {
    pending_ = GetLastError() == ERROR_IO_PENDING;
    return false;
  }
  pending_ = true;
  return GetOverlappedResult(pipe_, &overlapped_, &got, FALSE) != FALSE;
}

void PipeReader::Take(DWORD got, LogLines& lines) {
  splitter_.Feed(std::string_view(buffer_.data(), got), lines);
  // A full buffer means that more may be waiting than it holds.
  if (got == buffer_.size()) {
    const DWORD waiting = Waiting();
    if (waiting > buffer_.size()) buffer_.resize(waiting);
  }
}

void PipeReader::TakeCompleted(LogLines& lines) {
  if (!pending_) return;
  DWORD got = 0;
  if (!GetOverlappedResult(pipe_, &overlapped_, &got, FALSE)) {
    if (GetLastError() == ERROR_IO_INCOMPLETE) return;
    // The pipe broke: nothing more will come through it.
    pending_ = false;
    return;
  }
  pending_ = false;
  Take(got, lines);
  // While data is waiting, each read completes at once and is taken here,
  // which spares the wait and the message look a round trip each. Bounded,
  // so that a child that writes without pause cannot keep the caller from
  // its messages: the read started last stays for the next call, its event
  // signalled when it has completed.
  for (int reads = 1;; ++reads) {
    // Also after 0 bytes: a child's empty write completes a read with nothing.
    if (!StartRead(got) || reads == kMostReadsPerCall) return;
    pending_ = false;
    Take(got, lines);
  }
}

bool PipeReader::CancelPending(DWORD& got) noexcept {
  if (!pending_) return false;
  pending_ = false;
  // Either the cancel ends the read, or the read has already taken data;
  // waiting for it tells which, and after it the system is done with the
  // buffer and the OVERLAPPED.
  CancelIoEx(pipe_, &overlapped_);
  return GetOverlappedResult(pipe_, &overlapped_, &got, TRUE) != FALSE;
}

void PipeReader::DrainWaiting(LogLines& lines) {
  DWORD got = 0;
  if (CancelPending(got)) Take(got, lines);
  DWORD left = Waiting();
  while (left > 0) {
    if (left > buffer_.size()) buffer_.resize(left);
    // The bytes are waiting, so the read ends at once.
    if (!StartRead(got, left) &&
        (!pending_ || !GetOverlappedResult(pipe_, &overlapped_, &got, TRUE)))
      got = 0;
    pending_ = false;
    // A read that takes nothing although bytes were seen means the pipe
    // broke; another attempt would find the same.
    if (got == 0) return;
    splitter_.Feed(std::string_view(buffer_.data(), got), lines);
    left -= got;
  }
}
