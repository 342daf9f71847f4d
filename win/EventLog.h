#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

#include "win/EventStringLimit.h"

// How much of `text` an entry keeps: all of it within kEventStringLimit; else as
// much as leaves room for kEventCutMark, never half a double-byte character of
// `codePage`.
size_t EventStringKept(std::string_view text, UINT codePage) noexcept;
// The same for wide text, never half a surrogate pair.
size_t EventStringKept(std::wstring_view text) noexcept;

// Writes one entry to the Application event log under `source`. `eventId` is
// the full message ID of the source's message table, severity bits included,
// so that Event Viewer finds the entry's message there; its severity is the
// entry's type. The text, in the ANSI code page, is cut to the limit with the
// mark; it is copied on the stack, never on the heap. Never throws, never
// fails what it reports on: a failing call is passed over.
void WriteEventEntry(const char* source, unsigned long eventId, std::string_view text) noexcept;

// The same with wide text (ReportEventW), so that a name outside the ANSI
// code page shows as written, not as "?".
void WriteEventEntry(const wchar_t* source, unsigned long eventId, std::wstring_view text) noexcept;
