#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Wide text in a code page. A character outside the code page becomes the
// code page's stand-in.
std::string ToCodePage(const std::wstring& text, UINT codePage);

// The same for the system's ANSI code page, the program's code page for its
// texts and its log.
inline std::string AnsiText(const std::wstring& text) {
  return ToCodePage(text, CP_ACP);
}

// Text in a code page as wide text, the way back.
std::wstring FromCodePage(const std::string& text, UINT codePage);

// The same for the system's ANSI code page.
inline std::wstring WideText(const std::string& text) {
  return FromCodePage(text, CP_ACP);
}

// A short fixed text, wide, in the system's ANSI code page, in a buffer of
// its own: for what is written when the heap may have no room at all. One
// that does not fit gives nothing.
class ShortAnsiText {
 public:
  explicit ShortAnsiText(std::wstring_view text) noexcept;
  ShortAnsiText(const ShortAnsiText&) = delete;
  ShortAnsiText& operator=(const ShortAnsiText&) = delete;
  std::string_view View() const noexcept { return std::string_view(chars_, size_); }

 private:
  char chars_[256];
  size_t size_ = 0;
};
