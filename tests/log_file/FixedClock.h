#pragma once

#include <windows.h>

#include "run/Clock.h"

// A clock that always says the same local time, so that a test knows the
// names the save gives.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(SYSTEMTIME time) : time_(time) {}
  SYSTEMTIME LocalTime() const override { return time_; }

 private:
  SYSTEMTIME time_;
};

// A local time to the second, late in that second.
inline SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute = 0,
                       WORD second = 0) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = 999;
  return time;
}
