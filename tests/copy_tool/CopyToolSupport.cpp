#include "copy_tool/CopyToolSupport.h"

#include <windows.h>

#include <stdexcept>

std::string SystemRobocopy() {
  char folder[MAX_PATH];
  UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder, length) + "\\robocopy.exe";
}

SystemRobocopyAway::SystemRobocopyAway() : robocopy_(SystemRobocopy()), away_(robocopy_ + ".away") {
  if (!MoveFileExA(robocopy_.c_str(), away_.c_str(), MOVEFILE_REPLACE_EXISTING))
    throw std::runtime_error("cannot move " + robocopy_ + " away");
}

SystemRobocopyAway::~SystemRobocopyAway() {
  MoveFileExA(away_.c_str(), robocopy_.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string MissingRobocopyLine() {
  // Wine's text for error 2, without its period, in the prefix's locale.
  return "Quillory copy tool: cannot run C:\\windows\\system32\\robocopy.exe: File not found "
         "(system error 2)\r\n";
}
