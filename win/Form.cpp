#include "win/Form.h"

#include <algorithm>

#include "win/Application.h"
#include "win/Exceptions.h"
#include "win/Font.h"

TForm::TForm(TApplication& application, const FormDefinition& definition)
    : Window(application), application_(application) {
  AddFont(definition.fontFace, definition.fontHeight);
  RegisterClass(definition.className, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));  // IDI_APPLICATION
  // Owned by the application window: no taskbar button of its own.
  CreateHandle(definition.className, definition.caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
               WS_EX_CONTROLPARENT, dpi_.Scale(definition.width), dpi_.Scale(definition.height),
               application.Handle());
}

// The window goes before the fonts its controls still hold.
TForm::~TForm() {
  DestroyHandle();
}

HFONT TForm::AddFont(const char* face, int heightAt96) {
  fonts_.push_back(CreateScaledFont(face, heightAt96, dpi_));
  return fonts_.back().Get();
}

void TForm::Show(int showCommand) {
  if (!shown_) {
    shown_ = true;
    application_.Guarded([this] {
      if (OnShow) OnShow();
    });
    application_.Guarded([this] {
      if (!application_.Terminating()) PrepareDisplay();
      CenterOnScreen();
    });
  }
  ShowWindow(Handle(), showCommand);
}

void TForm::Close() {
  application_.Terminate();
}

void TForm::AlignControl(TControl& control, Align align) {
  aligned_.push_back({&control, align});
  AlignControls();
}

void TForm::AlignControls() {
  RECT client;
  if (!GetClientRect(Handle(), &client)) RaiseLastOSError();
  int top = 0;
  int bottom = client.bottom;
  for (const Aligned& item : aligned_) {
    int height = item.control->Height();
    if (item.align == Align::Top) {
      item.control->SetBounds(0, top, client.right, height);
      top += height;
    } else if (item.align == Align::Bottom) {
      bottom -= height;
      item.control->SetBounds(0, bottom, client.right, height);
    }
  }
  for (const Aligned& item : aligned_) {
    if (item.align == Align::Client) {
      item.control->SetBounds(0, top, client.right, std::max(0, bottom - top));
    }
  }
}

void TForm::CenterOnScreen() {
  RECT bounds;
  if (!GetWindowRect(Handle(), &bounds)) RaiseLastOSError();
  int width = bounds.right - bounds.left;
  int height = bounds.bottom - bounds.top;
  int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  if (!SetWindowPos(Handle(), nullptr, left, top, 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
    RaiseLastOSError();
  }
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // DefWindowProc would destroy the window, which a running backup
      // still writes to.
      Close();
      return 0;
    case WM_SIZE:
      AlignControls();
      return 0;
    case WM_SYSCOMMAND:
      // An owned window minimized on its own lies as a small caption on the
      // desktop; the taskbar entry is minimized instead, and it hides the form.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        application_.Minimize();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
      }
      break;
    case WM_SETFOCUS: {
      // A plain window keeps the focus to itself; give it to the control
      // that had it last, or the first one Tab reaches.
      HWND target = lastFocus_ && IsWindow(lastFocus_)
                        ? lastFocus_
                        : GetNextDlgTabItem(Handle(), nullptr, FALSE);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_COMMAND:
      if (TControl* control = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
        control->Notify(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (TControl* control = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
        if (HBRUSH brush = control->Colors(reinterpret_cast<HDC>(wParam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      break;
  }
  return DefaultHandling(message, wParam, lParam);
}
