#include "win/ApplicationTitle.h"

#include <windows.h>

#include "win/ModulePath.h"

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
  std::string ansi = ExecutablePath();
  OemToCharBuffA(ansi.data(), ansi.data(), static_cast<DWORD>(ansi.size()));
  return ApplicationTitleFromPath(ansi);
}
