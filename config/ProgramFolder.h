#pragma once

#include <string>

// The program folder of an executable at `executablePath`: its folder part
// (FolderPart: up to and including the last backslash or colon) with one
// backslash appended when it does not end in one, so that every name can be
// put straight behind it ("C:\Tools\bk.exe" gives "C:\Tools\", "C:bk.exe"
// gives "C:\").
std::string ProgramFolderOf(const std::string& executablePath);

// The program folder of this process, whatever the current folder is.
std::string ExecutableFolder();
