#pragma once

#include <windows.h>
#include <commctrl.h>

// A child control of a form: a window of a system class, destroyed together
// with its parent. The form it is added to hands it its notifications and
// colour requests (TForm::AddControl).
class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  HWND Handle() const noexcept { return window_; }
  // The height the control keeps when its form lines it up along an edge.
  int Height() const noexcept { return height_; }

  void SetFont(HFONT font);
  void SetBounds(int left, int top, int width, int height);

  // WM_COMMAND notifications that the control sends to its parent.
  virtual void Notify(WORD) {}
  // WM_CTLCOLOR* of the control: the brush to paint with, null for the default.
  virtual HBRUSH Colors(HDC) { return nullptr; }

 protected:
  // Creates the control window; raises EOSError.
  Control(const char* className, const char* text, DWORD style, DWORD exStyle, HWND parent,
          int left, int top, int width, int height);

  // Puts `procedure` in front of the control's own window procedure; it ends
  // with DefSubclassProc. Removed again when the control goes.
  void Subclass(SUBCLASSPROC procedure);

 private:
  HWND window_;
  int height_;
  SUBCLASSPROC subclass_ = nullptr;
};
