#pragma once

#include <cstddef>
#include <string_view>

// The longest string that an event log entry takes: ReportEvent fails for
// one of more characters, and the whole entry would be lost.
inline constexpr size_t kEventStringLimit = 31839;

// What ends a string that was cut to that limit. ASCII, so that it reads the
// same in every code page and in wide text, one character for each byte.
inline constexpr std::string_view kEventCutMark = " *** abgeschnitten ***";
