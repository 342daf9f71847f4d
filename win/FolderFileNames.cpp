#include "win/FolderFileNames.h"

#include <windows.h>

#include "win/Exceptions.h"
#include "win/UniqueResource.h"

namespace {

struct FindTraits {
  using Type = HANDLE;
  static bool Valid(HANDLE find) noexcept {
    return find != nullptr && find != INVALID_HANDLE_VALUE;
  }
  static void Close(HANDLE find) noexcept { FindClose(find); }
};

}  // namespace

std::vector<std::string> FolderFileNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  // "*" and no other pattern: the system matches a pattern against the short
  // 8.3 names as well, so a caller matches cFileName itself. FindExInfoBasic
  // spares the system the short names.
  UniqueResource<FindTraits> find(FindFirstFileExA((folder + "*").c_str(), FindExInfoBasic, &entry,
                                                   FindExSearchNameMatch, nullptr,
                                                   FIND_FIRST_EX_LARGE_FETCH));
  if (!find) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return names;
    RaiseLastOSError();
  }
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      names.emplace_back(entry.cFileName);
  } while (FindNextFileA(find.Get(), &entry));
  if (GetLastError() != ERROR_NO_MORE_FILES) RaiseLastOSError();
  return names;
}
