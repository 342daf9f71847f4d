#include "config/ProgramFolder.h"

#include <windows.h>

#include "win/PathText.h"

std::string FolderOfPath(const std::string& path) {
  std::string folder = FolderPart(path);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

std::string ExecutableFolder() {
  // GetModuleFileNameA cuts silently when the buffer is too small: grow it.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size() || path.size() >= 32768) {
      path.resize(length);
      return FolderOfPath(path);
    }
    path.resize(path.size() * 2);
  }
}
