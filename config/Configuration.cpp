#include "config/Configuration.h"

#include "config/ProgramFolder.h"

std::string ProgramFolder;
std::unique_ptr<TIniFile> ConfigIni;

void ConfigurationStartUp() {
  ProgramFolder = ExecutableFolder();
  ConfigIni = std::make_unique<TIniFile>(ProgramFolder + kConfigFileName);
}

void ConfigurationShutDown() { ProgramFolder.clear(); }
