#pragma once

#include <cstddef>
#include <string_view>

// The time stamp that begins the name of every file the program writes in
// Logs: yymmddhhnnss.
inline constexpr size_t kTimeStampDigits = 12;

// Whether `name`, a name in Logs without its folder, is one of the
// program's own files there: yymmddhhnnss.log, yymmddhhnnss.error.txt,
// yymmddhhnnss-N.error.txt (N from 2, no leading zero), or a save's
// temporary file, yymmddhhnnss.<pid>.log.partial or
// yymmddhhnnss.<pid>.error.partial. Matched exactly, letter case too, as the
// program writes them.
bool IsProgramLogFileName(std::string_view name) noexcept;
