#include "win/IniFile.h"

#include <windows.h>

#include <memory>

std::vector<std::string> TIniFile::SectionKeys(const std::string& section) const {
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
  char buffer[kValueBufferSize];
  DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                          kValueBufferSize, fileName_.c_str());
  return std::string(buffer, length);
}
