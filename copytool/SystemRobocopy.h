#pragma once

#include <string>

// The full path of Windows' own robocopy.exe, the 64-bit one on 64-bit
// Windows: SysnativeRobocopy() where a robocopy.exe lies there, else
// SystemFolderRobocopy(). Throws EOSError when the folders cannot be found
// out.
std::wstring SystemRobocopyPath();

// robocopy.exe in <Windows>\Sysnative. Only a 32-bit program on 64-bit
// Windows sees that folder: it is the one name that reaches the 64-bit system
// folder past the redirection of System32 to SysWOW64.
std::wstring SysnativeRobocopy();

// robocopy.exe in the system folder as this program sees it: System32, which
// for a 32-bit program on 64-bit Windows is SysWOW64.
std::wstring SystemFolderRobocopy();
