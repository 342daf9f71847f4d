#include "win/WindowDC.h"

#include "win/Exceptions.h"

OwnedWindowDC WindowDC(HWND window) {
  OwnedWindowDC dc(WindowDCTraits::Type{window, GetDC(window)});
  if (!dc) RaiseGdiFailure();
  return dc;
}
