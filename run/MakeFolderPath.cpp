#include "run/MakeFolderPath.h"

#include <windows.h>

#include "run/ExistingFolder.h"
#include "win/Exceptions.h"
#include "win/PathText.h"
#include "win/Texts.h"

bool MakeFolderPath(const std::string& path) {
  if (path.empty()) throw EInOutError(kCannotCreateFolderText);
  std::string folder = path;
  if (folder.back() == '\\') folder.pop_back();
  if (folder.size() < 3 || IsExistingFolder(folder)) return true;
  std::string parent = FolderPart(folder);
  if (parent == folder) return true;
  // A relative first name has an empty folder part; the recursion raises on it.
  return MakeFolderPath(parent) && CreateDirectoryA(folder.c_str(), nullptr) != FALSE;
}
