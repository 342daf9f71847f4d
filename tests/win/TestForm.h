#pragma once

#include <functional>

#include "win/Form.h"
#include "win/StatusBar.h"

// A form of the tests: 400 by 300 at 96 DPI, a status bar along its bottom,
// and a hook for the view's preparation.
class TestForm final : public TForm {
 public:
  explicit TestForm(FormHost& host)
      : TForm(host, {"QuilloryTestForm", "Test form", 400, 300, "MS Sans Serif", -11}),
        StatusBar1(Handle(), 19) {
    AddControl(StatusBar1, Align::Bottom);
  }

  TStatusBar StatusBar1;
  std::function<void(OnScreen)> OnPrepareDisplay;
  using TForm::OnScreen;

 protected:
  void PrepareDisplay(OnScreen time) override {
    if (OnPrepareDisplay) OnPrepareDisplay(time);
  }
};
