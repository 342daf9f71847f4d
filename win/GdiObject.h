#pragma once

#include <windows.h>

#include "win/UniqueResource.h"

// A GDI object the program created (font, brush). Stock objects need no
// owner: DeleteObject leaves them alone.
template <class Handle>
struct GdiObjectTraits {
  using Type = Handle;
  static bool Valid(Handle object) noexcept { return object != nullptr; }
  static void Close(Handle object) noexcept { DeleteObject(object); }
};

using OwnedFont = UniqueResource<GdiObjectTraits<HFONT>>;
using OwnedBrush = UniqueResource<GdiObjectTraits<HBRUSH>>;
