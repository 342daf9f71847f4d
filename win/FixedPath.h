#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

// A path built in a buffer of its own, for the work that must take nothing
// from the heap (the record of an error end, when the heap may be used up).
// It holds any path the ANSI file calls take (MAX_PATH with its NUL) and a
// file name's worth more; a path that does not fit is marked cut, and names no
// file the ANSI calls could open.
class FixedPath {
 public:
  static constexpr size_t kCapacity = MAX_PATH + 64;

  FixedPath& Append(std::string_view text) noexcept {
    if (cut_ || text.size() >= kCapacity - length_) {
      cut_ = true;
      return *this;
    }
    for (char c : text) text_[length_++] = c;
    text_[length_] = '\0';
    return *this;
  }
  // `number` in decimal, with leading zeros up to `digits`.
  FixedPath& AppendDecimal(unsigned long number, unsigned digits = 1) noexcept {
    char reversed[16];
    unsigned count = 0;
    do {
      reversed[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while ((number > 0 || count < digits) && count < sizeof reversed);
    char forward[16];
    for (unsigned i = 0; i < count; ++i) forward[i] = reversed[count - 1 - i];
    return Append(std::string_view(forward, count));
  }

  bool Cut() const noexcept { return cut_; }
  bool Empty() const noexcept { return length_ == 0; }
  const char* CStr() const noexcept { return text_; }
  // What it holds: for a cut path, the part that fitted.
  std::string_view View() const noexcept { return std::string_view(text_, length_); }

 private:
  char text_[kCapacity] = {};
  size_t length_ = 0;
  bool cut_ = false;
};
