#pragma once

#include <windows.h>

#include <exception>
#include <string>

// The program's exceptions. Every one carries the text the error box shows.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A failed system call, with the last error code at the moment it failed.
class EOSError : public Exception {
 public:
  explicit EOSError(DWORD code);
  DWORD ErrorCode() const noexcept { return code_; }

 private:
  DWORD code_;
};

// Folder creation met an empty path.
class EInOutError : public Exception {
  using Exception::Exception;
};

// A file could not be created.
class EFCreateError : public Exception {
  using Exception::Exception;
};

// A file that is there could not be opened for reading.
class EFOpenError : public Exception {
  using Exception::Exception;
};

// A file could not be written completely.
class EWriteError : public Exception {
  using Exception::Exception;
};

// The system's text for an error code, read through a 256-byte buffer, without
// trailing periods, blanks and line breaks.
std::string SysErrorMessage(DWORD code);

// Throws EOSError with GetLastError(). Call it straight after the failed call
// (or after clean-up that keeps the last error), before anything can reset it.
[[noreturn]] void RaiseLastOSError();

// Throws EOSError with ERROR_NOT_ENOUGH_MEMORY, for a failed GDI call
// (CreateSolidBrush, CreateFontA, GetDC ...): these set no last error, so
// RaiseLastOSError would report whatever code an earlier call left behind.
// With valid arguments they fail when the process has used up its GDI objects
// (about 65,000 under Wine, 10,000 by default on Windows), which is what
// ERROR_NOT_ENOUGH_MEMORY says.
[[noreturn]] void RaiseGdiFailure();
