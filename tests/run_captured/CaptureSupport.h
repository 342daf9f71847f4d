#pragma once

#include <string>
#include <vector>

#include "run/LogLines.h"
#include "run/RunCaptured.h"
#include "support/LogLinesVector.h"
#include "support/TestSupport.h"

// Ends every process started from this one when a call is still running
// after `ms`, so that a command that would wait for ever fails its test
// instead of holding it until CTest's timeout. It works through the pump of
// RunCaptured: the timer's message wakes its wait and is dispatched there,
// and the next look finds the child ended.
class Watchdog {
 public:
  explicit Watchdog(DWORD ms);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // True when the limit passed and the children were ended.
  bool Fired() const;

 private:
  UINT_PTR timer_;
};

// Runs a command through RunCaptured with a plain pump, under a watchdog of
// four minutes (below CTest's five), and returns its lines; a failure when
// the watchdog fired.
std::vector<std::string> Capture(const std::string& commandLine);
