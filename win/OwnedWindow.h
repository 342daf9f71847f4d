#pragma once

#include <windows.h>

#include "win/UniqueResource.h"

// A top-level window. Child windows need no owner of their own:
// DestroyWindow takes them with their parent.
struct WindowTraits {
  using Type = HWND;
  static bool Valid(HWND window) noexcept { return window != nullptr; }
  static void Close(HWND window) noexcept { DestroyWindow(window); }
};

using OwnedWindow = UniqueResource<WindowTraits>;
