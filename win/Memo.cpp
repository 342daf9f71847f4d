#include "win/Memo.h"

#include <commctrl.h>

#include <algorithm>

#include "win/Exceptions.h"
#include "win/WindowDC.h"

namespace {

// A multi-line edit asks for every key (DLGC_WANTALLKEYS), so the dialog
// manager would hand it Tab as well; without the flag for Tab, IsDialogMessage
// moves the focus on. Enter and the other keys still go into the text.
LRESULT CALLBACK PassTabOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  if (message == WM_GETDLGCODE) {
    const MSG* key = reinterpret_cast<const MSG*>(lParam);
    if (key && key->wParam == VK_TAB && (key->message == WM_KEYDOWN || key->message == WM_CHAR)) {
      result &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    }
  }
  return result;
}

}  // namespace

TMemo::TMemo(HWND parent, COLORREF background, COLORREF text)
    : Control("EDIT", "",
              WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE, parent, 0, 0, 0, 0),
      background_(CreateSolidBrush(background)),
      backgroundColor_(background),
      textColor_(text) {
  if (!background_) RaiseGdiFailure();
  // A multi-line edit takes no more than 32,767 characters from the user's
  // typing and pasting unless told otherwise (text set with WM_SETTEXT is
  // never cut by that limit); 0 lifts it to what memory allows.
  SendMessageA(Handle(), EM_SETLIMITTEXT, 0, 0);
  Subclass(&PassTabOn);
}

void TMemo::SetText(const std::string& text) {
  if (!SetWindowTextA(Handle(), text.c_str())) RaiseLastOSError();
  LPARAM end = static_cast<LPARAM>(GetWindowTextLengthA(Handle()));
  SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

int TMemo::Rows() const {
  RECT area{};
  SendMessageA(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  // The edit control's line height is the height of its font's characters.
  OwnedWindowDC dc = WindowDC(Handle());
  HDC context = dc.Get().context;
  auto font = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
  HGDIOBJ previous = font ? SelectObject(context, font) : nullptr;
  TEXTMETRICA metrics{};
  BOOL measured = GetTextMetricsA(context, &metrics);
  if (previous) SelectObject(context, previous);
  if (!measured) RaiseGdiFailure();
  return static_cast<int>(std::max(0L, area.bottom - area.top) / std::max(1L, metrics.tmHeight)) +
         1;
}

HBRUSH TMemo::Colors(HDC context) {
  SetTextColor(context, textColor_);
  SetBkColor(context, backgroundColor_);
  return background_.Get();
}
