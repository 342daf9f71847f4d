#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/LogLines.h"

// The text of the lines held, its pieces put together.
inline std::string AllText(const LogLines& lines) {
  std::string text;
  for (size_t piece = 0; piece < lines.PieceCount(); ++piece) text += lines.Piece(piece);
  return text;
}

// The lines one by one, read back from the text: no line holds CR or LF, so
// every CR LF ends exactly one line.
inline std::vector<std::string> ToVector(const LogLines& lines) {
  std::vector<std::string> result;
  const std::string all = AllText(lines);
  std::string_view text = all;
  for (size_t end; (end = text.find("\r\n")) != std::string_view::npos; text.remove_prefix(end + 2))
    result.emplace_back(text.substr(0, end));
  return result;
}
