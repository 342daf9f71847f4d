#include "run/Weekday.h"

#include <windows.h>

#include "run/RunTexts.h"

WeekdayNames LocaleWeekdayNames() {
  WeekdayNames names;
  for (int day = 0; day < 7; ++day) {
    // The locale numbers its day names from Monday (LOCALE_SDAYNAME1) to
    // Sunday (LOCALE_SDAYNAME7); SYSTEMTIME counts from Sunday.
    LCTYPE type = day == 0 ? LOCALE_SDAYNAME7 : LOCALE_SDAYNAME1 + static_cast<LCTYPE>(day - 1);
    char buffer[128];
    int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
    names[static_cast<size_t>(day)] = length > 1
                                          ? std::string(buffer, static_cast<size_t>(length - 1))
                                          : std::string(kGermanDayNames[day]);
  }
  return names;
}
