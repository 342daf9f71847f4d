#include "win/ErrorBox.h"

#include <cstring>

namespace {

bool NeedsPeriod(std::string_view message) noexcept {
  return !message.empty() && static_cast<unsigned char>(message.back()) > '.';
}

}  // namespace

ErrorBoxText::ErrorBoxText(std::string_view message) noexcept {
  const bool period = NeedsPeriod(message);
  if (message.size() + 2 > sizeof fixed_) {
    try {
      long_.reserve(message.size() + 1);
      long_.assign(message);
      if (period) long_ += '.';
      text_ = long_.c_str();
      size_ = long_.size();
      return;
    } catch (...) {
      // No memory for a copy: the box shows the start of the message.
      message = message.substr(0, sizeof fixed_ - 1);
    }
  }
  std::memcpy(fixed_, message.data(), message.size());
  size_ = message.size();
  if (period && size_ + 1 < sizeof fixed_) fixed_[size_++] = '.';
  fixed_[size_] = '\0';
}

void ShowErrorBox(HWND owner, const char* title, const ErrorBoxText& text) noexcept {
  // The answer can only be OK, and a box that cannot be shown has nowhere
  // left to report to.
  MessageBoxA(owner, text.c_str(), title, MB_OK | MB_ICONSTOP);
}
