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

namespace {

void ReportWarning(unsigned long eventId, const wchar_t* line, std::string_view text) noexcept {
  const ShortAnsiText ansiLine(line);
  WriteEventEntry(kEventSourceName, eventId, WarningEventText(ansiLine.View(), text).View());
}

}  // namespace

void ReportErrorDuringRun(std::string_view boxText) noexcept {
  ReportWarning(QUILLORY_EVENT_ERROR_DURING_RUN, kErrorDuringRunLineText, boxText);
}

void ReportOldLogsKept(std::string_view reason) noexcept {
  ReportWarning(QUILLORY_EVENT_OLD_LOGS_KEPT, kOldLogsKeptLineText, reason);
}
