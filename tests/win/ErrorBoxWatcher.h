#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Sees every message box this thread opens, as soon as its text is in
// place, records it and presses its OK button (posted, so that the box's own
// loop takes it). For as long as it lives.
class ErrorBoxWatcher {
 public:
  struct Box {
    std::string caption;
    std::string text;
    HWND owner;
  };

  ErrorBoxWatcher();
  ~ErrorBoxWatcher();
  ErrorBoxWatcher(const ErrorBoxWatcher&) = delete;
  ErrorBoxWatcher& operator=(const ErrorBoxWatcher&) = delete;

  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam);

  HHOOK hook_;
  std::vector<Box> boxes_;
};
