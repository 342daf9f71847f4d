#pragma once

#include <windows.h>

#include "win/UniqueResource.h"

// A GDI object (font, brush). Stock objects must not be put in here:
// deleting them is an error.
template <class Handle>
struct GdiObjectTraits {
  using Type = Handle;
  static bool Valid(Handle object) noexcept { return object != nullptr; }
  static void Close(Handle object) noexcept { DeleteObject(object); }
};

using OwnedFont = UniqueResource<GdiObjectTraits<HFONT>>;
using OwnedBrush = UniqueResource<GdiObjectTraits<HBRUSH>>;
