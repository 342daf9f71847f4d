#include "app/RunEvents.h"

#include "events/EventSource.h"
#include "run/RunTexts.h"
#include "win/CodePageText.h"
#include "win/EventLog.h"

// No step makes an allocation: an error end writes its entry also when the
// heap has no room left at all.

void ReportRunCompleted(std::string_view logFile) noexcept {
  WriteEventEntry(kEventSourceName, QUILLORY_EVENT_RUN_COMPLETED,
                  RunCompletedEventText(logFile).View());
}

void ReportRunFailed(std::string_view boxText, std::string_view recordFile,
                     std::string_view runningProgram) noexcept {
  const ShortAnsiText stillRunning(kCommandStillRunningText);
  WriteEventEntry(
      kEventSourceName, QUILLORY_EVENT_RUN_FAILED,
      RunFailedEventText(boxText, recordFile, stillRunning.View(), runningProgram).View());
}

void ReportErrorDuringRun(std::string_view boxText) noexcept {
  const ShortAnsiText line(kErrorDuringRunLineText);
  WriteEventEntry(kEventSourceName, QUILLORY_EVENT_ERROR_DURING_RUN,
                  ErrorDuringRunEventText(line.View(), boxText).View());
}

void ReportOldLogsKept(std::string_view reason) noexcept {
  const ShortAnsiText line(kOldLogsKeptLineText);
  WriteEventEntry(kEventSourceName, QUILLORY_EVENT_OLD_LOGS_KEPT,
                  OldLogsKeptEventText(line.View(), reason).View());
}
