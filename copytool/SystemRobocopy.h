#pragma once

#include <string>

// The full path of Windows' own robocopy.exe. Throws EOSError when the
// system folder cannot be found out.
std::string SystemRobocopyPath();
