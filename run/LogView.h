#pragma once

// What the window's view takes of the log lines, in one place: the view
// form of a line, and what is kept of the lines after an error end.
#include <cstddef>

#include "run/LogLines.h"

// Wine's edit control analyses every line it shows as a whole, with some 28
// bytes of memory a character, and fails on a line of 50 MB (Wine 10 then
// crashes in its own code): a line of the view holds its first 4,096 bytes,
// some forty times the view's width, and a mark that counts the bytes it
// leaves out.
inline constexpr size_t kViewLineBytes = 4096;

// After an error end the view holds the lines so far in their view form, up
// to 50,000 lines in 4 MiB: Wine's edit control takes some 20 us a line under
// Wine 8 and 35 to 80 under Wine 10, and 2.5 bytes of memory a byte, so the
// window is there a second or two after the error box. The log lines keep no
// more than that once the run has failed (KeepViewAfterErrorEnd), which gives
// the memory of a run that filled it back to the error box and the window.
inline constexpr size_t kViewBytes = 4 * 1024 * 1024;
inline constexpr size_t kViewLines = 50000;

static_assert(kViewBytes / (kViewLineBytes + 2) < LogLines::kMostCutLines,
              "the log lines keep every cut line that the view's budget holds");

inline void KeepViewAfterErrorEnd(LogLines& lines) noexcept {
  lines.KeepLast(kViewBytes, kViewLines, kViewLineBytes);
}
