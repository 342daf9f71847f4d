#pragma once

#include <windows.h>

// Sole owner of a top-level window: destroys it once, never copies it. Child
// windows need no owner of their own: DestroyWindow takes them with their parent.
class OwnedWindow {
 public:
  OwnedWindow() = default;
  explicit OwnedWindow(HWND window) noexcept : window_(window) {}
  OwnedWindow(OwnedWindow&& other) noexcept : window_(other.Release()) {}
  OwnedWindow& operator=(OwnedWindow&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  ~OwnedWindow() { Reset(); }

  HWND Get() const noexcept { return window_; }
  HWND Release() noexcept {
    HWND window = window_;
    window_ = nullptr;
    return window;
  }
  void Reset(HWND window = nullptr) noexcept {
    if (window_) DestroyWindow(window_);
    window_ = window;
  }

 private:
  HWND window_ = nullptr;
};
