#pragma once

#include <windows.h>

#include "win/Exceptions.h"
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

// For a failed GDI call (CreateSolidBrush, CreateFontA, GetDC ...): these set
// no last error, so RaiseLastOSError would report whatever code an earlier
// call left behind. With valid arguments they fail when the process has used
// up its GDI objects (about 65,000 under Wine, 10,000 by default on Windows),
// which is what ERROR_NOT_ENOUGH_MEMORY says.
[[noreturn]] inline void RaiseGdiFailure() {
  throw EOSError(ERROR_NOT_ENOUGH_MEMORY);
}
