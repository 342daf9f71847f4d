#include "win/EventLog.h"

#include <windows.h>

void WriteEventEntry(EventType type, unsigned long eventId, const std::string& text) noexcept {
  HANDLE source = RegisterEventSourceA(nullptr, "Quillory");
  if (!source) return;
  const WORD kind = type == EventType::Error     ? EVENTLOG_ERROR_TYPE
                    : type == EventType::Warning ? EVENTLOG_WARNING_TYPE
                                                 : EVENTLOG_INFORMATION_TYPE;
  const char* strings[] = {text.c_str()};
  ReportEventA(source, kind, 0, eventId, nullptr, 1, 0, strings, nullptr);
  DeregisterEventSource(source);
}
