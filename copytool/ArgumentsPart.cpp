#include "copytool/ArgumentsPart.h"

std::string ArgumentsPart(const std::string& commandLine) {
  size_t end = 0;
  if (!commandLine.empty() && commandLine[0] == '"') {
    // No escapes in a quoted program name: a file name holds no quotation mark.
    end = commandLine.find('"', 1);
    end = end == std::string::npos ? commandLine.size() : end + 1;
  } else {
    end = commandLine.find_first_of(" \t");
    if (end == std::string::npos) end = commandLine.size();
  }
  return commandLine.substr(end);
}
