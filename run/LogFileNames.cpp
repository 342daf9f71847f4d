#include "run/LogFileNames.h"

namespace {

// How many decimal digits `text` begins with.
size_t LeadingDigits(std::string_view text) noexcept {
  size_t count = 0;
  while (count < text.size() && text[count] >= '0' && text[count] <= '9') ++count;
  return count;
}

// Whether `text` begins with `prefix`; it is then taken off.
bool Take(std::string_view& text, std::string_view prefix) noexcept {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

bool IsProgramLogFileName(std::string_view name) noexcept {
  if (LeadingDigits(name) != kTimeStampDigits) return false;
  std::string_view rest = name.substr(kTimeStampDigits);
  if (rest == kLogEnding || rest == kErrorRecordEnding) return true;
  if (Take(rest, "-")) {
    // The second record of a second is -2; ErrorRecordName writes no -1.
    const std::string_view number = rest.substr(0, LeadingDigits(rest));
    if (number.empty() || number[0] == '0' || number == "1") return false;
    return rest.substr(number.size()) == kErrorRecordEnding;
  }
  if (Take(rest, ".")) {
    const size_t pidDigits = LeadingDigits(rest);
    if (pidDigits == 0) return false;
    rest.remove_prefix(pidDigits);
    return rest == kLogPartialEnding || rest == kErrorRecordPartialEnding;
  }
  return false;
}

std::optional<unsigned long> PartialFileProcessId(std::string_view name) noexcept {
  if (LeadingDigits(name) != kTimeStampDigits) return std::nullopt;
  std::string_view rest = name.substr(kTimeStampDigits);
  if (!Take(rest, ".")) return std::nullopt;
  const size_t digits = LeadingDigits(rest);
  if (digits == 0) return std::nullopt;
  unsigned long long id = 0;
  for (char c : rest.substr(0, digits)) {
    id = id * 10 + static_cast<unsigned>(c - '0');
    // A process id has 32 bits.
    if (id > 0xFFFFFFFFull) return std::nullopt;
  }
  rest.remove_prefix(digits);
  if (rest != kLogPartialEnding && rest != kErrorRecordPartialEnding) return std::nullopt;
  return static_cast<unsigned long>(id);
}
