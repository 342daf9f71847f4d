#pragma once

#include <optional>
#include <string>
#include <string_view>

// The most files that KeepLogs in "Configuration" may keep.
inline constexpr unsigned kMostKeptLogs = 1000000;

// The number of the program's files in Logs that a complete run keeps, from
// the value of KeepLogs: decimal digits only, blanks around them allowed, 1
// to kMostKeptLogs. No value, an empty one or 0 give 0: everything stays.
// Nothing for any other value (a sign, letters, a number past the range).
std::optional<unsigned> KeepLogsCount(std::string_view value) noexcept;

// Deletes in programFolder + "Logs" the program's own files
// (IsProgramLogFileName) beyond the newest `keep` (at least 1), of which
// `ownLog`, the name of the run's log without its folder, is one, and never
// deleted. Newest by the time stamp the name begins with, then by the whole
// name. Folders and files of other names are never touched, nor a save's
// temporary file of a process that still runs (another run's save in
// progress), which is not counted either. A file that cannot be deleted
// stays and the others still go. Returns the reason for a warning: the first
// file that stayed, or the folder that could not be listed, with the
// system's text; empty when all went.
std::string KeepNewestLogs(const std::string& programFolder, std::string_view ownLog,
                           unsigned keep);

// The last step of a complete run, after its log `logFile` (its full name)
// is saved: KeepNewestLogs by `keepLogs`, the value of KeepLogs that the run
// read at its start. Returns the reason for the warning entry: the value
// that is no such number (nothing deleted), or what KeepNewestLogs returns;
// empty when there is nothing to tell. Never throws: the backup is complete
// whatever happens to the old logs.
std::string KeepLogsAfterRun(const std::string& programFolder, std::string_view logFile,
                             std::string_view keepLogs) noexcept;
