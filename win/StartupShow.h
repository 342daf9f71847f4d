#pragma once

#include <windows.h>

// The show command the process was started with: the show-window value of its
// start-up information when one is given, otherwise SW_SHOWDEFAULT.
inline int StartupShowCommand() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}
