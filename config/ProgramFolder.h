#pragma once

#include <string>

// The folder part of a path: everything up to and including its last backslash
// or colon, always ending in one backslash ("C:\Tools\bk.exe" gives "C:\Tools\").
std::string FolderOfPath(const std::string& path);

// The folder of this process's executable, whatever the current folder is.
std::string ExecutableFolder();
