#include "win/ToolBar.h"

#include <commctrl.h>

namespace {

// Controls inside the toolbar send their WM_COMMAND to the toolbar, their
// parent; the form must get them, to hand them on to the control.
LRESULT CALLBACK ForwardCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  if (message == WM_COMMAND && lParam != 0) {
    return SendMessageA(GetParent(window), message, wParam, lParam);
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// CCS_NORESIZE and CCS_NOPARENTALIGN: a toolbar otherwise sizes and places
// itself at every WM_SIZE and ignores the height it was given.
// WS_EX_CONTROLPARENT lets Tab walk into the controls it holds.
TToolBar::TToolBar(HWND parent, int height)
    : Control(TOOLBARCLASSNAMEA, "",
              WS_CLIPCHILDREN | TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER |
                  CCS_TOP,
              WS_EX_CONTROLPARENT, parent, 0, 0, 0, height) {
  SendMessageA(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  Subclass(&ForwardCommands);
}
