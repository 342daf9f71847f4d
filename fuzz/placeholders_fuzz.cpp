// ReplaceUpperMatches against a plain position-by-position reference, with an
// ASCII upper-casing standing in for the system's: any text, any placeholder,
// any replacement (which may hold the placeholder itself).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "run/Placeholders.h"

namespace {

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

struct Reference {
  std::string result;
  std::vector<std::string> unreplaced;  // the text between the matches
};

Reference Replace(std::string_view text, std::string_view upperPlaceholder,
                  std::string_view replacement) {
  Reference ref;
  if (upperPlaceholder.empty()) {
    ref.result = text;
    ref.unreplaced.emplace_back(text);
    return ref;
  }
  std::string part;
  size_t i = 0;
  while (i < text.size()) {
    if (AsciiUpper(text.substr(i, upperPlaceholder.size())) == upperPlaceholder) {
      ref.result += replacement;
      ref.unreplaced.push_back(part);
      part.clear();
      i += upperPlaceholder.size();
    } else {
      ref.result += text[i];
      part += text[i];
      ++i;
    }
  }
  ref.unreplaced.push_back(part);
  return ref;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::string placeholder = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 12));
  std::string replacement = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 24));
  std::string text = input.ConsumeRemainingBytesAsString();
  std::string upperPlaceholder = AsciiUpper(placeholder);

  std::string result = ReplaceUpperMatches(text, AsciiUpper(text), upperPlaceholder, replacement);
  Reference ref = Replace(text, upperPlaceholder, replacement);
  Check(result == ref.result, "the result equals the reference replacement");
  if (!upperPlaceholder.empty()) {
    for (const std::string& part : ref.unreplaced) {
      Check(AsciiUpper(part).find(upperPlaceholder) == std::string::npos,
            "no placeholder is left in the unreplaced parts");
    }
  }
  size_t matches = ref.unreplaced.size() - 1;
  Check(result.size() + matches * placeholder.size() == text.size() + matches * replacement.size(),
        "every match is swapped for exactly one replacement");
  return 0;
}
