// QuoteFolder on any bytes: the folder between two quotation marks, with at
// most one trailing backslash removed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "run/Placeholders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view folder(reinterpret_cast<const char*>(data), size);
  std::string quoted = QuoteFolder(folder);
  Check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"',
        "enclosed in quotation marks");
  std::string_view inner = std::string_view(quoted).substr(1, quoted.size() - 2);
  bool trailing = !folder.empty() && folder.back() == '\\';
  Check(inner.size() + (trailing ? 1 : 0) == folder.size(),
        "only one trailing backslash, and only a backslash, is removed");
  Check(folder.substr(0, inner.size()) == inner, "the rest of the folder is kept as it is");
  return 0;
}
