#include "ErrorBoxWatcher.h"

#include <stdexcept>

namespace {

// A hook procedure has no context of its own; one watcher at a time.
ErrorBoxWatcher* watching = nullptr;
std::vector<ErrorBoxWatcher::Box>* seen = nullptr;

std::string TextOfWindow(HWND window) {
  char text[1024] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace

ErrorBoxWatcher::ErrorBoxWatcher()
    : hook_(SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterMessage, nullptr, GetCurrentThreadId())) {
  if (!hook_) throw std::runtime_error("cannot watch for message boxes");
  watching = this;
  seen = &boxes_;
}

ErrorBoxWatcher::~ErrorBoxWatcher() {
  UnhookWindowsHookEx(hook_);
  watching = nullptr;
  seen = nullptr;
}

LRESULT CALLBACK ErrorBoxWatcher::AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  char className[16] = "";
  if (code == HC_ACTION && message->message == WM_INITDIALOG && seen &&
      GetClassNameA(message->hwnd, className, sizeof className) &&
      lstrcmpA(className, "#32770") == 0) {
    // MessageBox keeps its text in the static control with the id 0xFFFF.
    seen->push_back({TextOfWindow(message->hwnd), TextOfWindow(GetDlgItem(message->hwnd, 0xFFFF)),
                     GetWindow(message->hwnd, GW_OWNER)});
    PostMessageA(message->hwnd, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
