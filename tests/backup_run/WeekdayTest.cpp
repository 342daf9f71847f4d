#include <gtest/gtest.h>

#include <windows.h>

#include "run/Weekday.h"

namespace {

// Checks the names against the system's own "dddd" date pattern for each day
// of a known week (2026-12-20 was a Sunday).
TEST(LocaleWeekdayNames, AreTheLongDayNamesOfTheUsersLocaleFromSunday) {
  WeekdayNames names = LocaleWeekdayNames();
  for (WORD day = 0; day < 7; ++day) {
    SYSTEMTIME date{};
    date.wYear = 2026;
    date.wMonth = 12;
    date.wDay = static_cast<WORD>(20 + day);
    char expected[128];
    int length = GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, "dddd", expected, sizeof expected);
    ASSERT_GT(length, 1);
    EXPECT_EQ(names[day], expected) << "day " << day;
    EXPECT_FALSE(names[day].empty());
  }
}

}  // namespace
