#include "copy_tool/CopyToolSupport.h"

#include <windows.h>

#include <stdexcept>

#include "app/QuilloryProcess.h"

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
  // The system's text as the copy tool quotes it: without its period and
  // line break.
  std::string text = SystemText(ERROR_FILE_NOT_FOUND);
  while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' '))
    text.pop_back();
  return "Quillory copy tool: cannot run C:\\windows\\system32\\robocopy.exe: " + text +
         " (system error 2)\r\n";
}
