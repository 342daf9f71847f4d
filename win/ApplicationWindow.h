#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "win/ErrorBox.h"
#include "win/ExceptionHandler.h"
#include "win/MessagePump.h"
#include "win/Window.h"

// The application window: on screen only as the taskbar entry (it has no
// size, and its caption is the application title), and the owner of the main
// form, which therefore has no taskbar button of its own. Because the form is
// an owned window, minimizing is done here for both, and so is the start as a
// minimized entry. The error boxes are its own too.
class ApplicationWindow final : public Window {
 public:
  // `application` is terminated by the entry's close; `errors` takes what the
  // window procedure catches.
  ApplicationWindow(MessagePump& application, ExceptionHandler& errors, std::string title);

  // The window that minimizing hides and restoring shows again.
  void SetMainForm(HWND form) noexcept { mainForm_ = form; }

  // Shows the taskbar entry.
  void Show();
  // Shows only the minimized taskbar entry; `whenRestored` runs from the
  // message loop once the user restores it.
  void ShowMinimized(std::function<void()> whenRestored);
  // Minimizes the taskbar entry and hides the main form until it is restored.
  void Minimize();

  // The error box: the text, the title as caption, this window as owner.
  void ShowError(const ErrorBoxText& text) noexcept;
  // Hands the message to the application's handler once the message being
  // handled has returned: the message is kept and a reminder posted to this
  // window. Without memory to keep it, the handler gets the out-of-memory
  // text, which is then what the failure was.
  void ShowErrorLater(std::string_view message) noexcept;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Restored();

  MessagePump& application_;
  std::string title_;
  HWND mainForm_ = nullptr;
  bool formHidden_ = false;
  std::function<void()> whenRestored_;
  std::deque<std::string> laterErrors_;
  // Errors that came when no memory was left to keep their text.
  size_t laterOutOfMemory_ = 0;
};
