#include "run/ExistingFolder.h"

#include <windows.h>

bool IsExistingFolder(const std::string& path) {
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too.
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
