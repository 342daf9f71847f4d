#pragma once

#include <windows.h>

#include "win/ExceptionHandler.h"
#include "win/OwnedWindow.h"

// A top-level window bound to this object from WM_NCCREATE, so that even the
// first messages reach HandleMessage, to WM_NCDESTROY, its last: whoever
// destroys the window, the object is left with no handle to a dead one.
class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const noexcept { return window_.Get(); }

  // Registers a window class of this module whose windows hand every message
  // to their Window object. Registering a class twice is harmless. (Not
  // named RegisterClass: windows.h turns that name into RegisterClassA.)
  static void RegisterWindowClass(const char* className, HBRUSH background, HICON icon);

 protected:
  explicit Window(ExceptionHandler& errors) noexcept : errors_(errors) {}
  virtual ~Window();

  // Creates the window, hidden, of a class from RegisterWindowClass; raises
  // EOSError.
  void CreateHandle(const char* className, const char* caption, DWORD style, DWORD exStyle,
                    int width, int height, HWND owner);

  // Unbinds and destroys the window; for destructors that must destroy it
  // before their own members go.
  void DestroyHandle() noexcept;

  // Where this window's errors go.
  ExceptionHandler& Errors() const noexcept { return errors_; }

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  ExceptionHandler& errors_;
  OwnedWindow window_;
};
