#include "copytool/SystemRobocopy.h"

#include <windows.h>

#include "win/Exceptions.h"

namespace {

// A folder from one of the calls that fill a buffer and, given too small a
// one, answer the size they need (with the terminating NUL).
std::string FolderFrom(UINT(WINAPI* query)(LPSTR, UINT)) {
  std::string folder(MAX_PATH, '\0');
  for (;;) {
    UINT length = query(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0) RaiseLastOSError();
    if (length < folder.size()) {
      folder.resize(length);
      break;
    }
    folder.resize(length);
  }
  // Only a root such as "C:\" ends in a backslash.
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

std::string SystemRobocopyPath() {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64)) RaiseLastOSError();
  if (wow64) {
    // This 32-bit program on 64-bit Windows: System32 would be redirected to
    // SysWOW64. Sysnative is the one name that reaches the 64-bit system
    // folder, the robocopy a command prompt starts. GetWindowsDirectory would
    // give a folder of the user's own on a terminal server.
    return FolderFrom(&GetSystemWindowsDirectoryA) + "Sysnative\\robocopy.exe";
  }
  return FolderFrom(&GetSystemDirectoryA) + "robocopy.exe";
}
