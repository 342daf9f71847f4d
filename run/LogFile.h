#pragma once

#include <windows.h>

#include <string>

#include "run/Clock.h"
#include "run/LogLines.h"

// programFolder + "Logs\" + yymmddhhnnss + ".log" for the given local time.
std::string LogFileName(const std::string& programFolder, const SYSTEMTIME& time);

// Saves the lines as the run's log file in programFolder + "Logs", named by the
// clock's local time, replacing a file of the same name; the text is written
// piece by piece as the lines hold it, with no copy. Raises EFCreateError
// when the file cannot be created and EWriteError when it cannot be written
// completely (the file then stays as far as it was written).
void SaveRunLog(const std::string& programFolder, const LogLines& lines, const Clock& clock);
