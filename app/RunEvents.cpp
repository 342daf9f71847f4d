#include "app/RunEvents.h"

#include "events/EventSource.h"
#include "run/RunTexts.h"
#include "win/CodePageText.h"
#include "win/EventLog.h"

void ReportRunCompleted(std::string_view logFile) noexcept {
  try {
    WriteEventEntry(kEventSourceName, QUILLORY_EVENT_RUN_COMPLETED, RunCompletedEventText(logFile));
  } catch (...) {
    // No memory for the text: the run is over all the same.
  }
}

void ReportRunFailed(std::string_view boxText, std::string_view recordFile,
                     std::string_view runningCommand) noexcept {
  try {
    const std::string stillRunning =
        runningCommand.empty() ? std::string()
                               : AnsiText(kCommandStillRunningText) + std::string(runningCommand);
    WriteEventEntry(kEventSourceName, QUILLORY_EVENT_RUN_FAILED,
                    RunFailedEventText(boxText, recordFile, stillRunning));
  } catch (...) {
    // No memory for the text: the box or the exit code still tells.
  }
}

void ReportErrorDuringRun(std::string_view boxText) noexcept {
  try {
    WriteEventEntry(kEventSourceName, QUILLORY_EVENT_ERROR_DURING_RUN,
                    ErrorDuringRunEventText(AnsiText(kErrorDuringRunLineText), boxText));
  } catch (...) {
    // No memory for the text: the box or the run's own end still tells.
  }
}

void ReportOldLogsKept(std::string_view reason) noexcept {
  try {
    WriteEventEntry(kEventSourceName, QUILLORY_EVENT_OLD_LOGS_KEPT,
                    OldLogsKeptEventText(AnsiText(kOldLogsKeptLineText), reason));
  } catch (...) {
    // No memory for the text: the old logs are there to be seen.
  }
}
