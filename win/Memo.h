#pragma once

#include <string>

#include "win/Control.h"
#include "win/GdiObject.h"

// A multi-line text view without word wrap and without scroll bars, in its
// own colours, with no limit of its own on the length of its text. Tab moves
// the focus on instead of going into the text.
class TMemo final : public TControl {
 public:
  TMemo(HWND parent, COLORREF background, COLORREF text);

  // Replaces the whole text in one call and shows its end.
  void SetText(const std::string& text);

  HBRUSH Colors(HDC context) override;

 private:
  OwnedBrush background_;
  COLORREF backgroundColor_;
  COLORREF textColor_;
};
