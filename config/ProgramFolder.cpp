#include "config/ProgramFolder.h"

#include "win/ModulePath.h"
#include "win/PathText.h"

std::string ProgramFolderOf(const std::string& executablePath) {
  std::string folder = FolderPart(executablePath);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

std::string ExecutableFolder() {
  return ProgramFolderOf(ExecutablePath());
}
