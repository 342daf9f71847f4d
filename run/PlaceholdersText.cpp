// The parts of placeholder handling that need no system call, so that they can
// be built and fuzzed anywhere.
#include "run/Placeholders.h"

std::string ReplaceUpperMatches(std::string_view text, std::string_view upperText,
                                std::string_view upperPlaceholder, std::string_view replacement) {
  if (upperPlaceholder.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  for (size_t at; (at = upperText.find(upperPlaceholder, from)) != std::string_view::npos;) {
    result.append(text.substr(from, at - from));
    result.append(replacement);
    from = at + upperPlaceholder.size();
  }
  result.append(text.substr(from));
  return result;
}

std::string QuoteFolder(std::string_view folder) {
  if (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  std::string quoted;
  quoted.reserve(folder.size() + 2);
  quoted += '"';
  quoted.append(folder);
  quoted += '"';
  return quoted;
}
