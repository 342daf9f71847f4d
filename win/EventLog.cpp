#include "win/EventLog.h"

#include <array>

#include "win/UniqueResource.h"

namespace {

struct EventSourceTraits {
  using Type = HANDLE;
  static bool Valid(HANDLE source) noexcept { return source != nullptr; }
  static void Close(HANDLE source) noexcept { DeregisterEventSource(source); }
};

using OwnedEventSource = UniqueResource<EventSourceTraits>;

// The top two bits of a message ID: 1 informational, 2 warning, 3 error.
WORD EntryType(unsigned long eventId) noexcept {
  switch (eventId >> 30) {
    case 2:
      return EVENTLOG_WARNING_TYPE;
    case 3:
      return EVENTLOG_ERROR_TYPE;
  }
  return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

size_t EventStringKept(std::string_view text, UINT codePage) noexcept {
  if (text.size() <= kEventStringLimit) return text.size();
  const size_t room = kEventStringLimit - kEventCutMark.size();
  size_t kept = 0;
  while (kept < room) {
    const size_t next = kept + (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[kept])) ? 2 : 1);
    if (next > room) break;
    kept = next;
  }
  return kept;
}

size_t EventStringKept(std::wstring_view text) noexcept {
  if (text.size() <= kEventStringLimit) return text.size();
  size_t kept = kEventStringLimit - kEventCutMark.size();
  if (text[kept - 1] >= 0xD800 && text[kept - 1] <= 0xDBFF) --kept;
  return kept;
}

// No EOSError in either: the entry is a report, and a log that is full, a
// source an admin may not use or a missing event log service must not end or
// change what it reports on. Unregistered, the source still works: Windows
// keeps the string inside the entry, and Event Viewer shows it beside a note
// that the message is missing.

void WriteEventEntry(const char* source, unsigned long eventId, std::string_view text) noexcept {
  // On the stack: an error end may write its entry with no heap left.
  std::array<char, kEventStringLimit + 1> string;
  const size_t kept = EventStringKept(text, CP_ACP);
  text.copy(string.data(), kept);
  const std::string_view mark = kept < text.size() ? kEventCutMark : std::string_view();
  mark.copy(string.data() + kept, mark.size());
  string[kept + mark.size()] = '\0';
  const OwnedEventSource handle(RegisterEventSourceA(nullptr, source));
  if (!handle) return;
  const char* strings[] = {string.data()};
  ReportEventA(handle.Get(), EntryType(eventId), 0, eventId, nullptr, 1, 0, strings, nullptr);
}

void WriteEventEntry(const wchar_t* source, unsigned long eventId,
                     std::wstring_view text) noexcept {
  std::array<wchar_t, kEventStringLimit + 1> string;
  const size_t kept = EventStringKept(text);
  text.copy(string.data(), kept);
  const std::string_view mark = kept < text.size() ? kEventCutMark : std::string_view();
  for (size_t i = 0; i < mark.size(); ++i) string[kept + i] = static_cast<wchar_t>(mark[i]);
  string[kept + mark.size()] = L'\0';
  const OwnedEventSource handle(RegisterEventSourceW(nullptr, source));
  if (!handle) return;
  const wchar_t* strings[] = {string.data()};
  ReportEventW(handle.Get(), EntryType(eventId), 0, eventId, nullptr, 1, 0, strings, nullptr);
}
