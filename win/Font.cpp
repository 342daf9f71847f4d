#include "win/Font.h"

#include <windows.h>

#include "win/Exceptions.h"

OwnedFont CreateScaledFont(const std::string& face, int heightAt96, const SystemDpi& dpi) {
  HFONT font = CreateFontA(dpi.Scale(heightAt96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (!font) RaiseGdiFailure();
  return OwnedFont(font);
}
