#pragma once

#include <windows.h>

#include "win/UniqueResource.h"

// A kernel handle. NULL and INVALID_HANDLE_VALUE both mean "no handle",
// because Win32 uses either.
struct KernelHandleTraits {
  using Type = HANDLE;
  static bool Valid(HANDLE handle) noexcept {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
  }
  static void Close(HANDLE handle) noexcept { CloseHandle(handle); }
};

using OwnedHandle = UniqueResource<KernelHandleTraits>;
