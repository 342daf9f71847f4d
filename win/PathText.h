#pragma once

#include <string>
#include <string_view>

// The folder part of a path: everything up to and including its last backslash
// or colon; empty when it has neither.
inline std::string FolderPart(std::string_view path) {
  size_t end = path.find_last_of("\\:");
  return end == std::string_view::npos ? std::string() : std::string(path.substr(0, end + 1));
}
