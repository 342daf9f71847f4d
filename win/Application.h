#pragma once

#include <memory>
#include <string>
#include <utility>

#include "win/ExceptionHandler.h"
#include "win/Form.h"
#include "win/MessagePump.h"
#include "win/Window.h"

// The application object: a hidden-sized application window that carries
// the taskbar entry (its caption is the application title) and owns the main
// form, the message loop, the message pump and the error box.
class TApplication final : public MessagePump, public ExceptionHandler {
 public:
  // Initialises the common controls and creates the application window.
  TApplication();
  // Destroys the forms, then the application window: only after the loop.
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates the main form, hidden. A form that cannot be made is reported in
  // the error box, and Run then ends at once.
  template <class Form, class... Args>
  void CreateForm(Args&&... args) {
    Guarded([&] { mainForm_ = std::make_unique<Form>(*this, std::forward<Args>(args)...); });
  }

  // Shows the main form by the start-up show command, then runs the message
  // loop until the application is told to end.
  void Run();

  // Posts the quit message; the loop, or a pump, takes it and ends.
  void Terminate();
  // True once Terminate was called or a quit message was taken.
  bool Terminating() const noexcept { return quitPosted_ || Terminated(); }

  // Minimizes the taskbar entry and hides the main form with it.
  void Minimize();

  const std::string& Title() const noexcept { return title_; }
  HWND Handle() const noexcept;

  // The error box, owned by the application window.
  void HandleException(const std::string& message) noexcept override;

 protected:
  bool PreTranslate(MSG& message) override;

 private:
  class ApplicationWindow;
  void ShowMainForm(int showCommand);
  void RestoredFromTaskbar();

  std::string title_;
  std::unique_ptr<ApplicationWindow> window_;
  std::unique_ptr<TForm> mainForm_;
  bool quitPosted_ = false;
  bool showPending_ = false;
  bool formHidden_ = false;
};
