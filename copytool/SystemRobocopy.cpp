#include "copytool/SystemRobocopy.h"

#include <windows.h>

#include "win/Exceptions.h"

namespace {

// A folder from one of the calls that fill a buffer and, given too small a
// one, answer the size they need (with the terminating NUL).
std::wstring FolderFrom(UINT(WINAPI* query)(LPWSTR, UINT)) {
  std::wstring folder(MAX_PATH, L'\0');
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
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

bool IsExistingFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring SysnativeRobocopy() {
  // GetWindowsDirectory would give a folder of the user's own on a terminal
  // server.
  return FolderFrom(&GetSystemWindowsDirectoryW) + L"Sysnative\\robocopy.exe";
}

std::wstring SystemFolderRobocopy() {
  return FolderFrom(&GetSystemDirectoryW) + L"robocopy.exe";
}

std::wstring SystemRobocopyPath() {
  // Chosen by what exists rather than by IsWow64Process, whose documentation
  // is not consistent about an x86 program on ARM64 Windows: Sysnative is
  // there wherever this program's System32 is redirected.
  const std::wstring native = SysnativeRobocopy();
  return IsExistingFile(native) ? native : SystemFolderRobocopy();
}
