#pragma once

#include <string>

// Entries in the Application event log under the source "Quillory", the
// place where admins and their monitoring watch unattended runs. Each ID is
// the full message ID of win/EventMessages.mc, severity bits included, so
// that Event Viewer finds the entry's message ("%1": the entry's text) in
// the program's message table; Event Viewer shows the low 16 bits, 1 to 4.
inline constexpr unsigned long kRunCompleteEventId = 0x40000001;     // information
inline constexpr unsigned long kRunFailedEventId = 0xC0000002;       // error
inline constexpr unsigned long kCopyIncompleteEventId = 0x80000003;  // warning
inline constexpr unsigned long kCopyToolFailedEventId = 0xC0000004;  // error

enum class EventType { Information, Warning, Error };

// Writes one entry; never throws, never fails a run: a failing call is
// passed over.
void WriteEventEntry(EventType type, unsigned long eventId, const std::string& text) noexcept;
