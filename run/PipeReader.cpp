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

void PipeReader::StartRead(DWORD wanted) {
  const DWORD size = wanted == 0 ? static_cast<DWORD>(buffer_.size()) : wanted;
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = done_.Get();
  // A read that completes at once still signals the event and is taken like
  // one that completes later. A read that fails leaves nothing pending, and
  // no more output is read before the end.
  pending_ = ReadFile(pipe_, buffer_.data(), size, nullptr, &overlapped_) ||
             GetLastError() == ERROR_IO_PENDING;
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
  // Also after 0 bytes: a child's empty write completes a read with nothing.
  StartRead();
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
    StartRead(left);
    // The bytes are waiting, so the read ends at once.
    if (!pending_ || !GetOverlappedResult(pipe_, &overlapped_, &got, TRUE)) got = 0;
    pending_ = false;
    // A read that takes nothing although bytes were seen means the pipe
    // broke; another attempt would find the same.
    if (got == 0) return;
    splitter_.Feed(std::string_view(buffer_.data(), got), lines);
    left -= got;
  }
}
