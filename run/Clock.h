#pragma once

#include <windows.h>

// Where the run takes the local time from; tests hand in their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual SYSTEMTIME LocalTime() const = 0;
};

class SystemClock final : public Clock {
 public:
  SYSTEMTIME LocalTime() const override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
  }
};
