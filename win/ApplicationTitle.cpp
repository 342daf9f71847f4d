#include "win/ApplicationTitle.h"

#include <windows.h>

#include <vector>

#include "win/Exceptions.h"

std::string ApplicationTitleFromPath(const std::string& ansiPath) {
  std::string name = ansiPath.substr(ansiPath.find_last_of('\\') + 1);
  name = name.substr(0, name.find('.'));
  if (name.size() > 1) {
    // CharLowerBuffA lowers by the ANSI code page, so accented letters follow too.
    CharLowerBuffA(name.data() + 1, static_cast<DWORD>(name.size() - 1));
  }
  return name;
}

std::string ApplicationTitle() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) RaiseLastOSError();
    // A full buffer may mean a cut path: Windows XP does not even say so.
    if (length < path.size() - 1) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::string ansi(path.begin(), path.end());
  OemToCharBuffA(ansi.data(), ansi.data(), static_cast<DWORD>(ansi.size()));
  return ApplicationTitleFromPath(ansi);
}
