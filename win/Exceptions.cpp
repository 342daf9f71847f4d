#include "win/Exceptions.h"

namespace {

std::string OSErrorText(DWORD code) {
  if (code == 0) return "Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen";
  return "Systemfehler.  Code: " + std::to_string(code) + ".\r\n" + SysErrorMessage(code);
}

}  // namespace

EOSError::EOSError(DWORD code) : Exception(OSErrorText(code)), code_(code) {}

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
