#pragma once

#include <string>

// The full path of this process's executable, as the system reports it
// (GetModuleFileNameA), however long it is. The system always knows its own
// process's module, so this is no failure the program reports: a path the
// system does not give comes back empty. The program folder and the
// application title both start from here.
std::string ExecutablePath();
