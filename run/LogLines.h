#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
    ends_.push_back(text_.size());
  }

  size_t Count() const noexcept { return ends_.size(); }
  bool Empty() const noexcept { return ends_.empty(); }

  std::string_view operator[](size_t index) const {
    size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - 2 - begin);
  }

  // Every line followed by CR LF, the last one too; empty for no lines.
  const std::string& Text() const noexcept { return text_; }

  std::vector<std::string> ToVector() const {
    std::vector<std::string> lines;
    lines.reserve(Count());
    for (size_t i = 0; i < Count(); ++i) lines.emplace_back((*this)[i]);
    return lines;
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;
};
