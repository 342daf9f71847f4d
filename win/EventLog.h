#pragma once

#include <string>

enum class EventType { Information, Warning, Error };

// Writes one entry to the Application event log under the source "Quillory".
// Never throws: a failing call is passed over.
void WriteEventEntry(EventType type, unsigned long eventId, const std::string& text) noexcept;
