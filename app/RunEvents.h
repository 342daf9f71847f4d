#pragma once

#include <string_view>

// The Application event log entries of a run's end, where admins and their
// monitoring look. None ever fails a run, and none needs the heap.

// Information: a complete run, with its log file.
void ReportRunCompleted(std::string_view logFile) noexcept;
// Error: an error end, with the error box's text, the record of the output
// so far (none when it could not be written) and the program of the command
// still running, its path alone (none when empty).
void ReportRunFailed(std::string_view boxText, std::string_view recordFile,
                     std::string_view runningProgram) noexcept;
// Warning: an error that does not end the run (before it or while it goes
// on), with the error box's text.
void ReportErrorDuringRun(std::string_view boxText) noexcept;
// Warning: after a complete run, old logs that KeepLogs asked to delete
// stayed, with the reason.
void ReportOldLogsKept(std::string_view reason) noexcept;
