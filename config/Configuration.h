#pragma once

#include <memory>
#include <string>

#include "win/IniFile.h"

// The program folder and its configuration file, the program's module-level
// state: fixed by ConfigurationStartUp before anything else of the program
// runs, and living until the process ends.
extern std::string ProgramFolder;
extern std::unique_ptr<TIniFile> ConfigIni;

inline constexpr const char* kConfigFileName = "system.ini";

// Fixes ProgramFolder and sets up ConfigIni on ProgramFolder + "system.ini".
// Nothing is read here; the file need not exist.
void ConfigurationStartUp();

// Empties ProgramFolder at shut-down; ConfigIni stays until the process ends.
void ConfigurationShutDown();
