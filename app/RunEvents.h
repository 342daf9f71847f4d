#pragma once

#include <string_view>

// The Application event log entries of a run's end, where admins and their
// monitoring look. None ever fails a run.

// Information: a complete run, with its log file.
void ReportRunCompleted(std::string_view logFile) noexcept;
// Error: an error end, with the error box's text, the record of the output
// so far (none when it could not be written) and the command still running
// (none when empty).
void ReportRunFailed(std::string_view boxText, std::string_view recordFile,
                     std::string_view runningCommand) noexcept;
// Warning: an error that does not end the run (before it or while it goes
// on), with the error box's text.
void ReportErrorDuringRun(std::string_view boxText) noexcept;
// Warning: after a complete run, old logs that KeepLogs asked to delete
// stayed, with the reason.
void ReportOldLogsKept(std::string_view reason) noexcept;
