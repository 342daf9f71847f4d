#include "win/ModulePath.h"

#include <windows.h>

std::string ExecutablePath() {
  // GetModuleFileNameA cuts silently when the buffer is too small, and a
  // full buffer may hold a cut path without its NUL (Windows XP): grow it
  // until the path fits, up to the longest path the system has.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size() - 1 || path.size() >= 32768) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}
