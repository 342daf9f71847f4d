#pragma once

#include <string>

// The application title for an executable's full path, in the ANSI code page:
// the name after the last backslash, cut before its first "." (so
// Nightly.Copy.exe gives Nightly), first character kept, every later letter
// in lower case (SaveAll.exe gives Saveall).
std::string ApplicationTitleFromPath(const std::string& ansiPath);

// The title of this process, from its executable's path. The path is taken as
// OEM text and converted to ANSI first, which leaves a plain ASCII name as it is.
std::string ApplicationTitle();
