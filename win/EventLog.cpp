#include "win/EventLog.h"

#include <windows.h>

#include "win/UniqueResource.h"

namespace {

struct EventSourceTraits {
  using Type = HANDLE;
  static bool Valid(HANDLE source) noexcept { return source != nullptr; }
  static void Close(HANDLE source) noexcept { DeregisterEventSource(source); }
};

using OwnedEventSource = UniqueResource<EventSourceTraits>;

WORD ReportType(EventType type) noexcept {
  switch (type) {
    case EventType::Warning:
      return EVENTLOG_WARNING_TYPE;
    case EventType::Error:
      return EVENTLOG_ERROR_TYPE;
    case EventType::Information:
      break;
  }
  return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

void WriteEventEntry(EventType type, unsigned long eventId, const std::string& text) noexcept {
  // No EOSError here: the entry is a report about the run, and a log that
  // is full, a source an admin may not use or a missing event log service
  // must not end or change the run it reports.
  const OwnedEventSource source(RegisterEventSourceA(nullptr, "Quillory"));
  if (!source) return;
  // Unregistered, the source still works: Windows keeps the string inside the
  // entry, and Event Viewer shows it beside a note that the message is missing.
  const char* strings[] = {text.c_str()};
  ReportEventA(source.Get(), ReportType(type), 0, eventId, nullptr, 1, 0, strings, nullptr);
}
