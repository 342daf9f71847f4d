#pragma once

#include <windows.h>

#include <string>

// Asks the shell to open a file with its "open" verb (ShellExecuteA, no
// parameters, no working folder, SW_SHOWNORMAL), with `owner` as the owner of
// anything the shell shows. What the shell makes of it is not examined.
void ShellOpen(HWND owner, const std::string& file);
