#include "win/Control.h"

#include "win/Exceptions.h"

namespace {

HWND CreateControlWindow(const char* className, const char* text, DWORD style, DWORD exStyle,
                         HWND parent, int left, int top, int width, int height) {
  // As for every window: a refusal by a hook sets no last error.
  SetLastError(0);
  HWND window = CreateWindowExA(exStyle, className, text, style | WS_CHILD | WS_VISIBLE, left, top,
                                width, height, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) RaiseLastOSError();
  return window;
}

}  // namespace

Control::Control(const char* className, const char* text, DWORD style, DWORD exStyle, HWND parent,
                 int left, int top, int width, int height)
    : window_(
          CreateControlWindow(className, text, style, exStyle, parent, left, top, width, height)),
      height_(height) {}

Control::~Control() {
  if (subclass_) RemoveWindowSubclass(window_, subclass_, 0);
}

void Control::SetFont(HFONT font) {
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (!MoveWindow(window_, left, top, width, height, TRUE)) RaiseLastOSError();
}

void Control::Subclass(SUBCLASSPROC procedure) {
  if (!SetWindowSubclass(window_, procedure, 0, reinterpret_cast<DWORD_PTR>(this))) {
    RaiseLastOSError();
  }
  subclass_ = procedure;
}
