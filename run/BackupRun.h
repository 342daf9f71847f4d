#pragma once

#include <string>

#include "run/ChildLeftRunning.h"
#include "run/Clock.h"
#include "run/LogLines.h"
#include "run/Weekday.h"
#include "win/IniFile.h"
#include "win/MessagePump.h"

// What a backup run takes from the program around it.
struct RunContext {
  const std::string& programFolder;  // ends in a backslash; holds robocopy.exe
  const TIniFile& config;
  LogLines& lines;
  MessagePump& pump;
  const Clock& clock;
  const WeekdayNames& weekdays;
  // Where a command goes that an error ended the run in the middle of.
  ChildLeftRunning& leftRunning;
};

// What a complete run hands back.
struct CompletedRun {
  std::string logFile;   // the full name of the log file saved
  std::string keepLogs;  // KeepLogs of "Configuration" as the run's start read it
};

// One backup run: the "ExecuteBefore" and "ExecuteAfter" commands, one copy
// per existing source folder of "Directories", then the saved log. Every
// failure is an exception that ends the run where it is, with no log saved.
// Closing the main window afterwards is the caller's part, and so is the
// deletion of old logs (KeepLogsAfterRun) that the returned value of
// KeepLogs asks for, once the run's end is settled.
CompletedRun BackupRun(const RunContext& context);
