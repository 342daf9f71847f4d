#pragma once

#include "win/Control.h"

// A toolbar that hosts child controls of its own (the toolbar window is their
// parent), laid out by the form rather than by itself.
class TToolBar final : public Control {
 public:
  TToolBar(HWND parent, int height);
};
