#include "win/Button.h"

TButton::TButton(HWND parent, const char* caption, int left, int top, int width, int height)
    : Control("BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, 0, parent, left, top, width, height) {}

void TButton::Notify(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}
