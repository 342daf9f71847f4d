#include "app/RunEvents.h"

#include "run/RunTexts.h"
#include "win/EventLog.h"

namespace {

// The message table's identifiers, with its severity bits.
constexpr unsigned long kRunCompletedEvent = 0x40000001;
constexpr unsigned long kRunFailedEvent = 0xC0000002;

}  // namespace

void ReportRunCompleted(std::string_view logFile) noexcept {
  try {
    WriteEventEntry(EventType::Information, kRunCompletedEvent, RunCompletedEventText(logFile));
  } catch (...) {
    // No memory for the text: the run is over all the same.
  }
}

void ReportRunFailed(std::string_view boxText, std::string_view recordFile) noexcept {
  try {
    WriteEventEntry(EventType::Error, kRunFailedEvent, RunFailedEventText(boxText, recordFile));
  } catch (...) {
    // No memory for the text: the box or the exit code still tells.
  }
}
