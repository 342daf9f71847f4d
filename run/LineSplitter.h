#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "run/LogLines.h"

// Splits a child's output into log lines as it arrives, one read at a time.
// LF, CR and CR LF each end one line; NUL bytes are dropped; every other byte
// is kept as written. A read may end anywhere, even between the CR and the LF
// of one break, so the unfinished line and a pending CR carry over to the
// next read.
class LineSplitter {
 public:
  // Takes the bytes of one read, continuing the carried line. Runs of plain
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
        if (end == size) {
          carried_.append(bytes.data() + at, end - at);
          return;
        }
      }
      std::string_view run = bytes.substr(at, end - at);
      const char special = bytes[end];
      if (special == '\0') {
        // A NUL is dropped, but it still parts a CR from a following LF:
        // UTF-16 "CR 0 LF 0" is two breaks.
        carried_.append(run);
        afterCr_ = false;
      } else if (special == '\n' && afterCr_) {
        afterCr_ = false;
      } else {
        EndLine(run, lines);
        afterCr_ = special == '\r';
      }
      at = end + 1;
    }
  }

  // Appends the carried line, if it is not empty, once no more bytes come.
  void Finish(LogLines& lines) {
    if (!carried_.empty()) lines.Add(carried_);
    carried_.clear();
    afterCr_ = false;
  }

 private:
  // Most bytes are above CR, so one comparison settles them.
  static bool IsSpecial(char c) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= '\r' && (byte == '\0' || byte == '\n' || byte == '\r');
  }

  // Appends the carried line followed by `run`, without copying `run` into
  // the carried line when nothing was carried (the usual case).
  void EndLine(std::string_view run, LogLines& lines) {
    if (carried_.empty()) {
      lines.Add(run);
      return;
    }
    carried_.append(run);
    lines.Add(carried_);
    carried_.clear();
  }

  std::string carried_;
  // The last byte taken was a CR, so an LF straight after it ends no line.
  bool afterCr_ = false;
};
