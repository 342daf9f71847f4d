#pragma once

#include <windows.h>

#include <string>

// The line the copy tool prints after robocopy has ended, so that the log
// holds robocopy's verdict: "robocopy exit code 1: files were copied". It
// names the meaning of each documented bit of the code, or says that the code
// is none of robocopy's.
std::string RobocopyExitCodeLine(DWORD code);

// True when the code says that a copy failed: bit 8 (some files or folders
// could not be copied) or bit 16 (a serious error, nothing was copied).
bool IsFailedCopy(DWORD code);
