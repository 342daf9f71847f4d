#pragma once

#include <string>

#include "win/Control.h"
#include "win/GdiObject.h"

// A multi-line text view without word wrap and without scroll bars, in its
// own colours, with no limit of its own on the length of its text. Tab moves
// the focus on instead of going into the text.
class TMemo final : public Control {
 public:
  TMemo(HWND parent, COLORREF background, COLORREF text);

  // Replaces the whole text in one call and puts the caret after its end,
  // which it scrolls into view.
  void SetText(const std::string& text);
  // The rows of text the view has room for, one more for a row in part.
  int Rows() const;

  HBRUSH Colors(HDC context) override;

 private:
  OwnedBrush background_;
  COLORREF backgroundColor_;
  COLORREF textColor_;
};
