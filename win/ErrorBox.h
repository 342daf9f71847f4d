#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The text the error box shows for an exception's message: a period is added
// when the last character's code is above that of "." (46); a message ending
// in ".", a blank, a line break or another character up to 46 stays as it is.
// It is made without the heap for any message of ordinary length, so that a
// box after a failed allocation needs no memory; a longer one that cannot be
// copied is cut.
class ErrorBoxText {
 public:
  explicit ErrorBoxText(std::string_view message) noexcept;
  ErrorBoxText(const ErrorBoxText&) = delete;
  ErrorBoxText& operator=(const ErrorBoxText&) = delete;

  const char* c_str() const noexcept { return text_; }
  std::string_view View() const noexcept { return {text_, size_}; }

 private:
  char fixed_[512];
  std::string long_;
  const char* text_ = fixed_;
  size_t size_ = 0;
};

// The error box: the text as above, the application title as caption, a stop
// icon and an OK button, owned by `owner`. Returns when it is dismissed.
void ShowErrorBox(HWND owner, const char* title, const ErrorBoxText& text) noexcept;
