#include "copy_tool/CopyToolSupport.h"

#include <windows.h>

#include <stdexcept>

namespace {

std::string Folder(UINT(WINAPI* query)(LPSTR, UINT)) {
  char folder[MAX_PATH];
  UINT length = query(folder, MAX_PATH);
  return std::string(folder, length);
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

SystemRobocopyAway::SystemRobocopyAway(SystemRobocopies which) {
  const std::string sysnative = Folder(&GetSystemWindowsDirectoryA) + "\\Sysnative\\robocopy.exe";
  if (which == SystemRobocopies::SysnativeOnly && !Exists(sysnative))
    throw std::runtime_error("no " + sysnative + ": not a 32-bit process on 64-bit Windows");
  const std::string ownFolder = Folder(&GetSystemDirectoryA) + "\\robocopy.exe";
  try {
    if (Exists(sysnative)) TakeAway(sysnative);
    if (which == SystemRobocopies::Every && Exists(ownFolder)) TakeAway(ownFolder);
  } catch (...) {
    PutBack();
    throw;
  }
}

void SystemRobocopyAway::TakeAway(const std::string& robocopy) {
  const std::string away = robocopy + ".away";
  if (!MoveFileExA(robocopy.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING))
    throw std::runtime_error("cannot move " + robocopy + " away");
  moved_.emplace_back(robocopy, away);
}

SystemRobocopyAway::~SystemRobocopyAway() {
  PutBack();
}

void SystemRobocopyAway::PutBack() {
  for (const auto& [robocopy, away] : moved_)
    MoveFileExA(away.c_str(), robocopy.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string MissingRobocopyLine() {
  // Wine's text for error 2, without its period, in the prefix's locale. With
  // no robocopy behind Sysnative the copy tool names its own system folder's.
  return "Quillory copy tool: cannot run C:\\windows\\system32\\robocopy.exe: File not found "
         "(system error 2)\r\n";
}
