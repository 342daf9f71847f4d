#include "win/Application.h"

#include <commctrl.h>

#include "win/ApplicationTitle.h"
#include "win/ErrorBox.h"
#include "win/Exceptions.h"
#include "win/StartupShow.h"

namespace {

// Posted to itself by the application window when it is restored from the
// taskbar: the main form is shown from the loop, not inside WM_SIZE.
constexpr UINT kShowMainForm = WM_APP + 1;

}  // namespace

class TApplication::ApplicationWindow final : public Window {
 public:
  explicit ApplicationWindow(TApplication& application)
      : Window(application), application_(application) {
    RegisterClass("TApplication", nullptr, LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));
    // No size: on screen it is only the taskbar entry.
    CreateHandle("TApplication", application.Title().c_str(),
                 WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
                 nullptr);
    int left = GetSystemMetrics(SM_CXSCREEN) / 2;
    int top = GetSystemMetrics(SM_CYSCREEN) / 2;
    if (!SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE)) {
      RaiseLastOSError();
    }
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CLOSE:
        // The taskbar entry's close: end the application, but never destroy
        // a window while a run may still be using it.
        application_.Terminate();
        return 0;
      case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
          application_.Minimize();
          return 0;
        }
        break;
      case WM_SIZE:
        if (wParam == SIZE_RESTORED) application_.RestoredFromTaskbar();
        break;
      case kShowMainForm:
        application_.ShowMainForm(SW_SHOWNORMAL);
        return 0;
    }
    return DefaultHandling(message, wParam, lParam);
  }

 private:
  TApplication& application_;
};

TApplication::TApplication() : title_(ApplicationTitle()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  window_ = std::make_unique<ApplicationWindow>(*this);
}

TApplication::~TApplication() {
  mainForm_.reset();
  window_.reset();
}

HWND TApplication::Handle() const noexcept {
  return window_->Handle();
}

void TApplication::Run() {
  if (!mainForm_) return;
  int showCommand = StartupShowCommand();
  if (showCommand == SW_SHOWMINNOACTIVE) {
    // Only the minimized taskbar entry; the form and its show event wait
    // until the entry is restored.
    showPending_ = true;
    ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
  } else {
    // SetWindowPos, not ShowWindow: the first ShowWindow of a process may
    // take the start-up show command in place of its own.
    Guarded([this] {
      if (!SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                        SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
        RaiseLastOSError();
      }
    });
    ShowMainForm(showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  while (!Terminated()) {
    MSG message;
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      MarkTerminated();
    } else if (got == -1) {
      // Only a bad window handle or pointer makes GetMessage fail; looping on
      // would fail again.
      HandleException(EOSError(GetLastError()).Message());
      MarkTerminated();
    } else if (!PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

void TApplication::ShowMainForm(int showCommand) {
  if (mainForm_ && !mainForm_->Shown()) mainForm_->Show(showCommand);
}

void TApplication::RestoredFromTaskbar() {
  if (formHidden_) {
    formHidden_ = false;
    ShowWindow(mainForm_->Handle(), SW_SHOW);
  }
  if (!showPending_) return;
  showPending_ = false;
  if (!PostMessageA(Handle(), kShowMainForm, 0, 0)) RaiseLastOSError();
}

void TApplication::Terminate() {
  if (quitPosted_) return;
  quitPosted_ = true;
  PostQuitMessage(0);
}

void TApplication::Minimize() {
  // Windows hides owned windows with their minimized owner, Wine does not:
  // hide the form here and show it again on restore.
  ShowWindow(Handle(), SW_MINIMIZE);
  if (mainForm_ && IsWindowVisible(mainForm_->Handle())) {
    formHidden_ = true;
    ShowWindow(mainForm_->Handle(), SW_HIDE);
  }
}

void TApplication::HandleException(const std::string& message) noexcept {
  ShowErrorBox(Handle(), title_, message);
}

bool TApplication::PreTranslate(MSG& message) {
  // Tab and Shift+Tab between the form's controls, as in a dialog.
  return mainForm_ && IsDialogMessageA(mainForm_->Handle(), &message);
}
