#include "run/Placeholders.h"

#include <windows.h>

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  // Byte by byte in place: the upper-cased text keeps the length, so positions
  // found in it are positions in the original.
  if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  return upper;
}

}  // namespace

std::string ReplaceIgnoringCase(std::string_view text, std::string_view placeholder,
                                std::string_view replacement) {
  return ReplaceUpperMatches(text, Upper(text), Upper(placeholder), replacement);
}
