#pragma once

#include <memory>
#include <utility>

#include "win/ApplicationWindow.h"
#include "win/Form.h"
#include "win/FormHost.h"

// The application object: the application window with the taskbar entry, the
// main form, the message loop, the message pump and the error box.
class TApplication final : public FormHost {
 public:
  // Initialises the common controls and creates the application window;
  // raises EOSError when it cannot be made.
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates the main form, hidden. A form that cannot be made is reported in
  // the error box, and Run then ends at once.
  template <class Form, class... Args>
  void CreateForm(Args&&... args) {
    Guarded([&] {
      mainForm_ = std::make_unique<Form>(*this, std::forward<Args>(args)...);
      window_.SetMainForm(mainForm_->Handle());
    });
  }

  // Shows the main form by the start-up show command, then runs the message
  // loop until the application is terminated.
  void Run();

  HWND Handle() const noexcept override { return window_.Handle(); }
  void Minimize() override { window_.Minimize(); }

  void HandleException(const std::string& message) noexcept override;
  void HandleExceptionLater(const std::string& message) noexcept override;

 protected:
  bool PreTranslate(MSG& message) override;

 private:
  void ShowMainForm(int showCommand);

  // In this order, so that the form goes before the window that owns it, and
  // both only after the loop.
  ApplicationWindow window_;
  std::unique_ptr<TForm> mainForm_;
};
