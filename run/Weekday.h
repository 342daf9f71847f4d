#pragma once

#include <array>
#include <string>

// The seven long day names, indexed like SYSTEMTIME::wDayOfWeek (0 = Sunday).
using WeekdayNames = std::array<std::string, 7>;

// The user's locale's day names, read once at program start; a name the
// system does not give is taken from the German names (kGermanDayNames).
WeekdayNames LocaleWeekdayNames();
