#pragma once

#include <cstddef>
#include <string_view>

#include "run/LogLines.h"

// Splits a child's output into log lines as it arrives, one read at a time.
// LF, CR and CR LF each end one line; NUL bytes are dropped; every other byte
// is kept as written. A read may end anywhere, even between the CR and the LF
// of one break: the unfinished line is the open line of the log lines, which
// takes every read's bytes as they come, however long the line grows, and a
// pending CR carries over to the next read.
class LineSplitter {
 public:
  // Takes the bytes of one read, continuing the open line. Runs of plain
  // bytes are appended in one go: a copy tool can print hundreds of
  // thousands of lines, and byte-wise appends would dominate the run.
  void Feed(std::string_view bytes, LogLines& lines) {
    size_t at = 0;
    const size_t size = bytes.size();
    while (at < size) {
      size_t end = at;
      while (end < size && !IsSpecial(bytes[end])) ++end;
      if (end > at) {
        afterCr_ = false;
        lines.Append(bytes.substr(at, end - at));
        if (end == size) return;
      }
      const char special = bytes[end];
      if (special == '\0') {
        // A NUL is dropped, but it still parts a CR from a following LF:
        // UTF-16 "CR 0 LF 0" is two breaks.
        afterCr_ = false;
      } else if (special == '\n' && afterCr_) {
        afterCr_ = false;
      } else {
        lines.EndLine();
        afterCr_ = special == '\r';
      }
      at = end + 1;
    }
  }

  // Ends the open line, if it holds anything, once no more bytes come.
  void Finish(LogLines& lines) {
    if (lines.LineOpen()) lines.EndLine();
    afterCr_ = false;
  }

 private:
  // Most bytes are above CR, so one comparison settles them.
  static bool IsSpecial(char c) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= '\r' && (byte == '\0' || byte == '\n' || byte == '\r');
  }

  // The last byte taken was a CR, so an LF straight after it ends no line.
  bool afterCr_ = false;
};
