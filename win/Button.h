#pragma once

#include <functional>

#include "win/Control.h"

// A push button that takes part in Tab moves.
class TButton final : public Control {
 public:
  TButton(HWND parent, const char* caption, int left, int top, int width, int height);

  std::function<void()> OnClick;

  void Notify(WORD code) override;
};
