#include "win/Application.h"

#include <commctrl.h>

#include "win/ApplicationTitle.h"
#include "win/Exceptions.h"
#include "win/StartupShow.h"

TApplication::TApplication() : window_(*this, *this, ApplicationTitle()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

void TApplication::Run() {
  if (!mainForm_) return;
  int showCommand = StartupShowCommand();
  if (showCommand == SW_SHOWMINNOACTIVE) {
    // Only the minimized taskbar entry; the form and its show event wait
    // until the entry is restored.
    window_.ShowMinimized([this] { ShowMainForm(SW_SHOWNORMAL); });
  } else {
    Guarded([this] { window_.Show(); });
    ShowMainForm(showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  // Until the quit message is taken: here, or by a pump during the show event.
  while (!QuitTaken()) {
    MSG message;
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) break;
    if (got == -1) {
      // Only a bad window handle or pointer makes GetMessage fail; looping on
      // would fail again.
      HandleException(EOSError(GetLastError()).Message());
      break;
    }
    Dispatch(message);
  }
}

void TApplication::ShowMainForm(int showCommand) {
  if (mainForm_ && !mainForm_->Shown()) mainForm_->Show(showCommand);
}

void TApplication::HandleException(const std::string& message) noexcept {
  window_.ShowError(message);
}

void TApplication::HandleExceptionLater(const std::string& message) noexcept {
  window_.ShowErrorLater(message);
}

bool TApplication::PreTranslate(MSG& message) {
  // Tab and Shift+Tab between the form's controls, as in a dialog.
  return mainForm_ && IsDialogMessageA(mainForm_->Handle(), &message);
}
