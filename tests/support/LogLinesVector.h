#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/LogLines.h"

// The lines one by one, read back from the text: no line holds CR or LF, so
// every CR LF ends exactly one line.
inline std::vector<std::string> ToVector(const LogLines& lines) {
  std::vector<std::string> result;
  std::string_view text = lines.Text();
  for (size_t end; (end = text.find("\r\n")) != std::string_view::npos; text.remove_prefix(end + 2))
    result.emplace_back(text.substr(0, end));
  return result;
}
