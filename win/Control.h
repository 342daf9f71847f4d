#pragma once

#include <windows.h>
#include <commctrl.h>

// A child control of a form: a window of a system class, destroyed together
// with its parent. The object finds itself again from its window through a
// window property, for the notifications that reach the parent.
class TControl {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl();

  HWND Handle() const noexcept { return window_; }
  // The height the control keeps when its form lines it up along an edge.
  int Height() const noexcept { return height_; }

  void SetFont(HFONT font);
  void SetBounds(int left, int top, int width, int height);

  // The control of this program behind a window, or null.
  static TControl* FromHandle(HWND window) noexcept;

  // WM_COMMAND notifications that the control sends to its parent.
  virtual void Notify(WORD) {}
  // WM_CTLCOLOR* of the control: the brush to paint with, null for the default.
  virtual HBRUSH Colors(HDC) { return nullptr; }

 protected:
  // Creates the control window; raises EOSError.
  TControl(const char* className, const char* text, DWORD style, DWORD exStyle, HWND parent,
           int left, int top, int width, int height);

  // Puts `procedure` in front of the control's own window procedure; it ends
  // with DefSubclassProc. Removed again when the control goes.
  void Subclass(SUBCLASSPROC procedure);

 private:
  HWND window_;
  int height_;
  SUBCLASSPROC subclass_ = nullptr;
};
