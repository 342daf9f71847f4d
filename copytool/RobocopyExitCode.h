#pragma once

#include <windows.h>

#include <string>

// The line the copy tool prints after robocopy has ended, so that the log
// holds robocopy's verdict: "robocopy exit code 1: files were copied". The
// code is a sum of bits, each with its documented meaning, named in this
// order: 1 files were copied, 2 extra files or folders in the destination, 4
// mismatched files or folders, 8 some could not be copied, 16 a serious error
// that copied nothing; 0 means that nothing needed copying. A code with a bit
// above these is none of robocopy's and is said to be so.
std::string RobocopyExitCodeLine(DWORD code);
