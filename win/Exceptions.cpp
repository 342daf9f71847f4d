#include "win/Exceptions.h"

#include "win/Texts.h"

EOSError::EOSError(DWORD code)
    : Exception(code == 0 ? std::string(kOSErrorWithoutCodeText)
                          : OSErrorText(code, SysErrorMessage(code))),
      code_(code) {}

std::string SysErrorMessage(DWORD code) {
  char buffer[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, length);
  while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ')) {
    text.pop_back();
  }
  return text;
}

void RaiseLastOSError() {
  // Read first: constructing the exception makes calls that may reset it.
  DWORD code = GetLastError();
  throw EOSError(code);
}

void RaiseGdiFailure() {
  throw EOSError(ERROR_NOT_ENOUGH_MEMORY);
}
