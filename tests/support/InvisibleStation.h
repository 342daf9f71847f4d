#pragma once

#include <windows.h>

#include <string>

// A window station without the visible flag, with a desktop "Default" in it,
// as Windows gives a task that runs "whether the user is logged on or not":
// nobody sees its windows, and a message box there waits for ever. Start a
// program in it with its Desktop() as the start-up information's desktop.
class InvisibleStation {
 public:
  InvisibleStation();
  ~InvisibleStation();
  InvisibleStation(const InvisibleStation&) = delete;
  InvisibleStation& operator=(const InvisibleStation&) = delete;

  // "<station>\Default".
  const std::string& Desktop() const { return desktop_; }

 private:
  HWINSTA station_ = nullptr;
  HDESK defaultDesktop_ = nullptr;
  std::string desktop_;
};
