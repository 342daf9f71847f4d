#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The log of a run: 8-bit lines without CR or LF, only ever appended at the
// end. They are kept as one text with CR LF after every line, which is already
// the log file's content and the text the view shows, so saving and showing
// a log of any size costs one copy at most.
class LogLines {
 public:
  // Amortised O(1) in the number of lines.
  void Add(std::string_view line) {
    text_.append(line);
    text_.append("\r\n", 2);
    ++count_;
  }

  size_t Count() const noexcept { return count_; }
  bool Empty() const noexcept { return count_ == 0; }

  // Every line followed by CR LF, the last one too; empty for no lines.
  const std::string& Text() const noexcept { return text_; }

 private:
  std::string text_;
  size_t count_ = 0;
};
