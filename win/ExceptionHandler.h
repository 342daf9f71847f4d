#pragma once

#include <string>

// Where an exception ends up that must not cross a window procedure or the
// show event: the application shows it in the error box.
class ExceptionHandler {
 public:
  virtual void HandleException(const std::string& message) noexcept = 0;

 protected:
  ~ExceptionHandler() = default;
};

// The message of the exception being handled; call it only inside a catch
// block. Exceptions from outside the program (std::bad_alloc, say) give their
// what() text.
std::string CurrentExceptionMessage();
