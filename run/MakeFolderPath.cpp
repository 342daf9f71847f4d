#include "run/MakeFolderPath.h"

#include <windows.h>

#include "win/Exceptions.h"
#include "win/PathText.h"

namespace {

bool IsExistingFolder(const std::string& path) {
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too.
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool MakeFolderPath(const std::string& path) {
  if (path.empty()) throw EInOutError("Verzeichnis kann nicht erstellt werden");
  std::string folder = path;
  if (folder.back() == '\\') folder.pop_back();
  if (folder.size() < 3 || IsExistingFolder(folder)) return true;
  std::string parent = FolderPart(folder);
  if (parent == folder) return true;
  // A relative first name has an empty folder part; the recursion raises on it.
  return MakeFolderPath(parent) && CreateDirectoryA(folder.c_str(), nullptr) != FALSE;
}
