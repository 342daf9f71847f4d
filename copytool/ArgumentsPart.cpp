#include "copytool/ArgumentsPart.h"

std::wstring ArgumentsPart(const std::wstring& commandLine) {
  size_t end = 0;
  if (!commandLine.empty() && commandLine[0] == L'"') {
    // No escapes in a quoted program name: a file name holds no quotation mark.
    end = commandLine.find(L'"', 1);
    end = end == std::wstring::npos ? commandLine.size() : end + 1;
  } else {
    end = commandLine.find_first_of(L" \t");
    if (end == std::wstring::npos) end = commandLine.size();
  }
  return commandLine.substr(end);
}
