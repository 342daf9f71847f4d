#include "win/Window.h"

#include "win/Exceptions.h"

void Window::RegisterWindowClass(const char* className, HBRUSH background, HICON icon) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExA(instance, className, &windowClass)) return;
  windowClass.lpfnWndProc = &Window::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  if (!RegisterClassExA(&windowClass)) RaiseLastOSError();
}

Window::~Window() {
  DestroyHandle();
}

void Window::DestroyHandle() noexcept {
  // Unbind first: DestroyWindow still sends WM_DESTROY and more, and the
  // derived part of this object is already gone.
  if (Handle()) SetWindowLongPtrA(Handle(), GWLP_USERDATA, 0);
  window_.Reset();
}

void Window::CreateHandle(const char* className, const char* caption, DWORD style, DWORD exStyle,
                          int width, int height, HWND owner) {
  // CreateWindowExA sets no last error when a hook refuses the window: such
  // a refusal carries code 0, not what an earlier call left behind.
  SetLastError(0);
  HWND window = CreateWindowExA(exStyle, className, caption, style, 0, 0, width, height, owner,
                                nullptr, GetModuleHandleA(nullptr), this);
  if (!window) {
    // WM_NCCREATE may have bound a window that the system destroyed again.
    window_.Release();
    RaiseLastOSError();
  }
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(message, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(Handle(), message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_.Reset(window);
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  LRESULT result = 0;
  // No exception may unwind through the system's code that called us.
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    self->errors_.HandleExceptionLater(CurrentExceptionMessage());
  }
  if (message == WM_NCDESTROY) {
    // The window's last message, whoever destroys it (DestroyWindow of its
    // owner, say): the handle is dead from here.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->window_.Release();
  }
  return result;
}
