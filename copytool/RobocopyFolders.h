#pragma once

#include <string>

// The source and destination folders of a robocopy command line: its first
// two arguments, read from the arguments part (what follows the program
// name) as the C runtime reads them into argv. An argument that is not
// there is empty.
struct RobocopyFolders {
  std::wstring source;
  std::wstring destination;
};

RobocopyFolders FoldersOf(const std::wstring& arguments);
