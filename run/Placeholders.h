#pragma once

#include <string>
#include <string_view>

// Replaces every occurrence of `placeholder` in `text` by `replacement`,
// matching `upperPlaceholder` against `upperText`, the upper-cased text of the
// same length. Left to right, resuming after each replaced occurrence, never
// looking into what was put in; the unmatched parts keep their own case.
std::string ReplaceUpperMatches(std::string_view text, std::string_view upperText,
                                std::string_view upperPlaceholder, std::string_view replacement);

// The same, with both sides upper-cased by the system's 8-bit upper-casing.
std::string ReplaceIgnoringCase(std::string_view text, std::string_view placeholder,
                                std::string_view replacement);

// A folder between double quotation marks, without one trailing backslash:
// C:\ gives "C:", D:\a\ gives "D:\a".
std::string QuoteFolder(std::string_view folder);
