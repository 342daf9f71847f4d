#pragma once

#include <string_view>

// The message of the exception being handled, valid while its catch block
// runs; call it only there. It needs no memory: the text lies in the
// exception, or is fixed. A failed allocation (std::bad_alloc) says that
// memory ran out; other exceptions from outside the program give their
// what() text.
std::string_view CurrentExceptionMessage() noexcept;

// Where an exception ends up that must not cross a window procedure or the
// show event: the application shows it in the error box.
class ExceptionHandler {
 public:
  // Shows the error box now.
  virtual void HandleException(std::string_view message) noexcept = 0;
  // Keeps the message and shows the error box once the message being handled
  // has returned, from the message loop: a window procedure must not open a
  // modal box, with a message loop of its own, in the middle of a message
  // (WM_SIZE, say).
  virtual void HandleExceptionLater(std::string_view message) noexcept = 0;

  // Runs `work`; an exception from it is shown now and goes no further.
  template <class Work>
  void Guarded(Work&& work) noexcept {
    try {
      work();
    } catch (...) {
      HandleException(CurrentExceptionMessage());
    }
  }

 protected:
  ~ExceptionHandler() = default;
};
