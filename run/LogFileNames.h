#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The time stamp that begins the name of every file the program writes in
// Logs: yymmddhhnnss.
inline constexpr size_t kTimeStampDigits = 12;

// The endings of those files: a complete run's log, an error end's record
// (after -N from the second record of a second on), and what a save of
// either writes before the file is whole (after .<pid>), which neither
// *.log nor *.error.txt takes, also not through the short 8.3 name, whose
// extension is then PAR.
inline constexpr std::string_view kLogEnding = ".log";
inline constexpr std::string_view kErrorRecordEnding = ".error.txt";
inline constexpr std::string_view kLogPartialEnding = ".log.partial";
inline constexpr std::string_view kErrorRecordPartialEnding = ".error.partial";

// Whether `name`, a name in Logs without its folder, is one of the
// program's own files there: yymmddhhnnss.log, yymmddhhnnss.error.txt,
// yymmddhhnnss-N.error.txt (N from 2, no leading zero), or a save's
// temporary file, yymmddhhnnss.<pid>.log.partial or
// yymmddhhnnss.<pid>.error.partial. Matched exactly, letter case too, as the
// program writes them.
bool IsProgramLogFileName(std::string_view name) noexcept;

// The process id in the name of a save's temporary file,
// yymmddhhnnss.<pid>.log.partial or yymmddhhnnss.<pid>.error.partial;
// nothing for any other name and for digits that no process id can have.
std::optional<unsigned long> PartialFileProcessId(std::string_view name) noexcept;
