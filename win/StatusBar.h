#pragma once

#include "win/Control.h"

// A status bar with a size grip and no panels, laid out by the form.
class TStatusBar final : public Control {
 public:
  TStatusBar(HWND parent, int height);
};
