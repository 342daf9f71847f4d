#include "win/ErrorBox.h"

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void ShowErrorBox(HWND owner, const std::string& title, const std::string& message) {
  // The answer can only be OK, and a box that cannot be shown has nowhere
  // left to report to.
  MessageBoxA(owner, ErrorBoxText(message).c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}
