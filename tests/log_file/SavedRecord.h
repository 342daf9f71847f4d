#pragma once

#include <string>
#include <string_view>

#include "run/LogFile.h"

// SaveErrorRecord's name as a string, "" for none.
inline std::string SavedRecord(const std::string& programFolder, const LogLines& lines,
                               const Clock& clock, std::string_view boxText) {
  return std::string(SaveErrorRecord(programFolder, lines, clock, boxText).View());
}

// The name a save of this process writes under before its file is whole:
// yymmddhhnnss.<process id> and `ending` (".log.partial", ".error.partial").
inline std::string PartialName(const std::string& stamp, const char* ending) {
  return stamp + "." + std::to_string(GetCurrentProcessId()) + ending;
}
