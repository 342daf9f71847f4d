// FolderPart on any bytes: a prefix of the path that ends at its last
// backslash or colon, and nothing when there is neither.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "win/PathText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view path(reinterpret_cast<const char*>(data), size);
  std::string part = FolderPart(path);
  std::string_view rest = path.substr(part.size());
  Check(path.substr(0, part.size()) == part, "the folder part is a prefix of the path");
  Check(rest.find_first_of("\\:") == std::string_view::npos,
        "no backslash or colon after the folder part");
  Check(part.empty() == (path.find_first_of("\\:") == std::string_view::npos),
        "empty exactly when the path has no backslash or colon");
  Check(part.empty() || part.back() == '\\' || part.back() == ':',
        "the folder part ends in a backslash or colon");
  return 0;
}
