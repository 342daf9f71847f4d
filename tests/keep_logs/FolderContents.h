#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "support/TestSupport.h"

// What stands for a folder among the contents.
inline constexpr char kFolderMark[] = "<folder>";

// Everything under `folder` (no trailing backslash): each file's path below
// it with its bytes, each folder's with kFolderMark, the folders' contents
// too.
inline void AddContents(const std::string& folder, const std::string& below,
                        std::map<std::string, std::string>& contents) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      contents[below + name] = kFolderMark;
      AddContents(folder + "\\" + name, below + name + "\\", contents);
    } else {
      contents[below + name] = TryReadBytes(folder + "\\" + name).value_or("<unreadable>");
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

inline std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  AddContents(folder, "", contents);
  return contents;
}

// Each file of `names` in `folder` with its own name as its bytes, so that a
// file that comes back changed is seen.
inline void WriteNamed(const std::string& folder, std::initializer_list<std::string> names) {
  for (const std::string& name : names) WriteBytes(folder + "\\" + name, "bytes of " + name);
}
