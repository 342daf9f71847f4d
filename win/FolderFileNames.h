#pragma once

#include <string>
#include <vector>

// The long names of the files in `folder` (ending in a backslash), folders
// left out, in the order the system lists them, which is no order at all:
// one listing of the whole folder. Empty for a folder without files. Raises
// EOSError when the folder cannot be listed.
std::vector<std::string> FolderFileNames(const std::string& folder);
