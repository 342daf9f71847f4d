#include "win/Control.h"

#include <commctrl.h>

#include "win/Exceptions.h"

namespace {

constexpr const char* kControlProperty = "Quillory.Control";

}  // namespace

TControl::TControl(const char* className, const char* text, DWORD style, DWORD exStyle, HWND parent,
                   int left, int top, int width, int height)
    : window_(CreateWindowExA(exStyle, className, text, style | WS_CHILD | WS_VISIBLE, left, top,
                              width, height, parent, nullptr, GetModuleHandleA(nullptr), nullptr)),
      height_(height) {
  if (!window_) RaiseLastOSError();
  if (!SetPropA(window_, kControlProperty, this)) RaiseLastOSError();
}

TControl::~TControl() {
  if (subclass_) RemoveWindowSubclass(window_, subclass_, 0);
  // Properties must be gone before the window is destroyed, or they leak.
  RemovePropA(window_, kControlProperty);
}

TControl* TControl::FromHandle(HWND window) noexcept {
  return window ? static_cast<TControl*>(GetPropA(window, kControlProperty)) : nullptr;
}

void TControl::SetFont(HFONT font) {
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (!MoveWindow(window_, left, top, width, height, TRUE)) RaiseLastOSError();
}

void TControl::Subclass(SUBCLASSPROC procedure) {
  if (!SetWindowSubclass(window_, procedure, 0, reinterpret_cast<DWORD_PTR>(this))) {
    RaiseLastOSError();
  }
  subclass_ = procedure;
}
