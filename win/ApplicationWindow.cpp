#include "win/ApplicationWindow.h"

#include <utility>

#include "win/Exceptions.h"
#include "win/Texts.h"

namespace {

// Posted to itself: the entry was restored and a deferred show is waiting.
// The form is shown from the loop, not inside WM_SIZE.
constexpr UINT kRestoredShow = WM_APP + 1;
// Posted to itself: error boxes are waiting.
constexpr UINT kShowLaterErrors = WM_APP + 2;

}  // namespace

ApplicationWindow::ApplicationWindow(MessagePump& application, ExceptionHandler& errors,
                                     std::string title)
    : Window(errors), application_(application), title_(std::move(title)) {
  RegisterWindowClass("TApplication", nullptr, LoadIconA(nullptr, IDI_APPLICATION));
  CreateHandle("TApplication", title_.c_str(),
               WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
               nullptr);
  int left = GetSystemMetrics(SM_CXSCREEN) / 2;
  int top = GetSystemMetrics(SM_CYSCREEN) / 2;
  if (!SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE)) {
    RaiseLastOSError();
  }
}

void ApplicationWindow::Show() {
  // SetWindowPos, not ShowWindow: the first ShowWindow of a process may take
  // the start-up show command in place of its own.
  if (!SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                    SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
    RaiseLastOSError();
  }
}

void ApplicationWindow::ShowMinimized(std::function<void()> whenRestored) {
  whenRestored_ = std::move(whenRestored);
  ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
}

void ApplicationWindow::Minimize() {
  // An owned window minimized on its own lies as a small caption on the
  // desktop, so the entry is minimized in its place. Windows hides owned
  // windows with their minimized owner, Wine does not: the form is hidden
  // here and shown again on restore.
  ShowWindow(Handle(), SW_MINIMIZE);
  if (mainForm_ && IsWindowVisible(mainForm_)) {
    formHidden_ = true;
    ShowWindow(mainForm_, SW_HIDE);
  }
}

void ApplicationWindow::Restored() {
  if (formHidden_) {
    formHidden_ = false;
    ShowWindow(mainForm_, SW_SHOW);
  }
  if (whenRestored_ && !PostMessageA(Handle(), kRestoredShow, 0, 0)) RaiseLastOSError();
}

void ApplicationWindow::ShowError(const ErrorBoxText& text) noexcept {
  ShowErrorBox(Handle(), title_.c_str(), text);
}

void ApplicationWindow::ShowErrorLater(std::string_view message) noexcept {
  // A failed allocation is kept as a count, with no memory of its own; so is
  // an error whose text there is no memory to keep.
  bool kept = message.data() != kOutOfMemoryText;
  if (kept) {
    try {
      laterErrors_.emplace_back(message);
    } catch (...) {
      kept = false;
    }
  }
  if (!kept) ++laterOutOfMemory_;
  // A reminder that cannot be posted (a full queue) would lose the message:
  // handled now is better than never.
  if (!PostMessageA(Handle(), kShowLaterErrors, 0, 0)) {
    if (kept) {
      laterErrors_.pop_back();
    } else {
      --laterOutOfMemory_;
    }
    Errors().HandleException(kept ? message : std::string_view(kOutOfMemoryText));
  }
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The taskbar entry's close: terminate, but destroy no window while
      // work on this thread may still be using it.
      application_.Terminate();
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        Minimize();
        return 0;
      }
      break;
    case WM_SIZE:
      if (wParam == SIZE_RESTORED) Restored();
      break;
    case kRestoredShow:
      if (whenRestored_) std::exchange(whenRestored_, nullptr)();
      return 0;
    case kShowLaterErrors:
      // One reminder per message; a box may bring further errors and their
      // reminders while it is open.
      if (laterOutOfMemory_ > 0) {
        --laterOutOfMemory_;
        Errors().HandleException(kOutOfMemoryText);
      } else if (!laterErrors_.empty()) {
        std::string text = std::move(laterErrors_.front());
        laterErrors_.pop_front();
        Errors().HandleException(text);
      }
      return 0;
  }
  return DefaultHandling(message, wParam, lParam);
}
