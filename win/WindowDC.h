#pragma once

#include <windows.h>

#include "win/UniqueResource.h"

// The device context of a window's client area, or of the screen for no
// window, as GetDC gives it: ReleaseDC needs the window it came from, so the
// owner holds both.
struct WindowDCTraits {
  struct Type {
    HWND window;
    HDC context;
  };
  static bool Valid(const Type& dc) noexcept { return dc.context != nullptr; }
  static void Close(const Type& dc) noexcept { ReleaseDC(dc.window, dc.context); }
};

using OwnedWindowDC = UniqueResource<WindowDCTraits>;

// GetDC of the window (nullptr: the screen); raises as every failed GDI call
// does.
OwnedWindowDC WindowDC(HWND window);
