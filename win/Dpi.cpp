#include "win/Dpi.h"

#include <windows.h>

#include "win/Exceptions.h"

SystemDpi::SystemDpi() {
  HDC screen = GetDC(nullptr);
  if (!screen) RaiseGdiFailure();
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
}

int SystemDpi::Scale(int pixelsAt96) const {
  return MulDiv(pixelsAt96, dpi_, 96);
}
