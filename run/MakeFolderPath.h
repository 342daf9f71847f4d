#pragma once

#include <string>

// Creates the folder `path` with all its missing parents. True when it exists
// afterwards by the rule's reckoning; raises EInOutError (kCannotCreateFolderText)
// when it meets an empty path, given or reached on the way up.
bool MakeFolderPath(const std::string& path);
