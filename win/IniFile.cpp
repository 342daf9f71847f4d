#include "win/IniFile.h"

#include <windows.h>

#include <memory>

#include "win/Exceptions.h"
#include "win/OwnedHandle.h"
#include "win/Texts.h"

void TIniFile::CheckReadable() const {
  // Opened as a reader opens it, letting others read, write and delete it:
  // an editor or a command that has it open and shares it is no error. The
  // reading itself stays with the service and its rules.
  const OwnedHandle file(CreateFileA(fileName_.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) return;
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return;
  // The file-open error of the framework's file streams, not an EOSError:
  // its text names the file, which an admin must find, before the system's
  // reason, which carries what the code would say.
  throw EFOpenError(FileOpenErrorText(fileName_, SysErrorMessage(code)));
}

std::vector<std::string> TIniFile::SectionKeys(const std::string& section) const {
  CheckReadable();
  auto buffer = std::make_unique<char[]>(kKeyListBufferSize);
  // The names come back NUL-separated; the returned length tells where they
  // end, so a cut last name is still taken and an empty name ends nothing.
  DWORD length = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.get(),
                                          kKeyListBufferSize, fileName_.c_str());
  std::vector<std::string> keys;
  DWORD start = 0;
  for (DWORD i = 0; i <= length && i < kKeyListBufferSize; ++i) {
    if (i == length || buffer[i] == '\0') {
      if (i > start) keys.emplace_back(buffer.get() + start, i - start);
      start = i + 1;
    }
  }
  return keys;
}

std::string TIniFile::KeyValue(const std::string& section, const std::string& key) const {
  CheckReadable();
  char buffer[kValueBufferSize];
  DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                          kValueBufferSize, fileName_.c_str());
  return std::string(buffer, length);
}
