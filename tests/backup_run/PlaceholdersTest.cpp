#include <gtest/gtest.h>

#include "run/Placeholders.h"

namespace {

TEST(ReplaceIgnoringCase, ReplacesEveryOccurrenceLeftToRight) {
  struct Case {
    const char* text;
    const char* placeholder;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"X:\\Save\\@WEEKDAY\\@weekday", "@Weekday", "Montag", "X:\\Save\\Montag\\Montag"},
      {"aBc@WeekDayDeF", "@Weekday", "Montag", "aBcMontagDeF"},
      {"no placeholder", "@Weekday", "Montag", "no placeholder"},
      {"", "@sourcedir", "\"C:\"", ""},
      {"@sourcedir", "@sourcedir", "", ""},
      // What is put in is never searched again.
      {"@a", "@a", "@a@a", "@a@a"},
      {"@SOURCEDIR/@sourcedir", "@sourcedir", "[@sourcedir]", "[@sourcedir]/[@sourcedir]"},
      // Resumes after the replaced occurrence: no overlapping match.
      {"@@@", "@@", "x", "x@"},
      // The system's 8-bit upper-casing, not ASCII only.
      {"D:\\\xe4rger\\@WOCHE", "\xc4RGER", "x", "D:\\x\\@WOCHE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceIgnoringCase(c.text, c.placeholder, c.replacement), c.expected) << c.text;
  }
}

TEST(QuoteFolder, EnclosesInQuotationMarksWithoutOneTrailingBackslash) {
  struct Case {
    const char* folder;
    const char* quoted;
  } cases[] = {
      {"C:\\", "\"C:\""},
      {"D:\\Backup\\Montag", "\"D:\\Backup\\Montag\""},
      {"D:\\Backup\\\\", "\"D:\\Backup\\\""},
      {"", "\"\""},
      {"\\", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteFolder(c.folder), c.quoted) << c.folder;
}

}  // namespace
