#pragma once

#include <cstddef>
#include <string_view>

// Where the last `count` lines of `text` begin, for a text of lines that each
// end in LF or CR LF (the last may end in neither): 0 when it has no more
// lines than that, the end of the text for 0 lines. Looks back over those
// lines only, so it costs the same however long the text is.
inline size_t StartOfLastLines(std::string_view text, size_t count) {
  if (count == 0) return text.size();
  size_t end = text.size();
  // The break after the last line is part of that line.
  if (end > 0 && text[end - 1] == '\n') --end;
  while (end > 0) {
    size_t lineBreak = text.rfind('\n', end - 1);
    if (lineBreak == std::string_view::npos) return 0;
    if (--count == 0) return lineBreak + 1;
    end = lineBreak;
  }
  return 0;
}
