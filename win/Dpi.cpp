#include "win/Dpi.h"

#include <windows.h>

#include "win/WindowDC.h"

SystemDpi::SystemDpi() {
  OwnedWindowDC screen = WindowDC(nullptr);
  dpi_ = GetDeviceCaps(screen.Get().context, LOGPIXELSY);
}

int SystemDpi::Scale(int pixelsAt96) const {
  return MulDiv(pixelsAt96, dpi_, 96);
}
