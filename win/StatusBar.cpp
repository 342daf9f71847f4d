#include "win/StatusBar.h"

#include <commctrl.h>

// CCS_NORESIZE and CCS_NOPARENTALIGN: a status bar otherwise takes the height
// of its font and moves itself to the bottom at every WM_SIZE.
TStatusBar::TStatusBar(HWND parent, int height)
    : Control(STATUSCLASSNAMEA, "",
              SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | CCS_BOTTOM, 0,
              parent, 0, 0, 0, height) {}
