#include "run/PipeReader.h"

#include <string_view>

DWORD PipeReader::Waiting() const {
  // A failed look counts as nothing waiting: the child's status, not the
  // pipe, decides when the command is over.
  DWORD waiting = 0;
  if (!PeekNamedPipe(pipe_, nullptr, 0, nullptr, &waiting, nullptr)) return 0;
  return waiting;
}

DWORD PipeReader::Read(DWORD wanted, LogLines& lines) {
  if (wanted > buffer_.size()) buffer_.resize(wanted);
  DWORD got = 0;
  if (!ReadFile(pipe_, buffer_.data(), wanted, &got, nullptr)) got = 0;
  splitter_.Feed(std::string_view(buffer_.data(), got), lines);
  return got;
}

size_t PipeReader::ReadWaiting(LogLines& lines) {
  DWORD waiting = Waiting();
  if (waiting == 0) return 0;
  if (waiting > buffer_.size()) buffer_.resize(waiting);
  return Read(static_cast<DWORD>(buffer_.size()), lines);
}

void PipeReader::DrainWaiting(LogLines& lines) {
  DWORD left = Waiting();
  while (left > 0) {
    DWORD got = Read(left, lines);
    // A read that takes nothing although bytes were seen means the pipe
    // broke; another attempt would only block.
    if (got == 0) return;
    left -= got;
  }
}
