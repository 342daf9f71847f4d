#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "run/Clock.h"
#include "run/LogLines.h"
#include "win/FixedPath.h"

// programFolder + "Logs\" + yymmddhhnnss + ".log" for the given local time,
// in a buffer of its own.
FixedPath LogFileName(std::string_view programFolder, const SYSTEMTIME& time) noexcept;

// programFolder + "Logs\" + yymmddhhnnss + ".error.txt" for the given local
// time, and yymmddhhnnss-N.error.txt for the Nth record of that second from
// 2 on: an ending that no pattern for the logs of complete runs takes. In a
// buffer of its own: the record is named when the heap may have no room.
FixedPath ErrorRecordName(std::string_view programFolder, const SYSTEMTIME& time,
                          unsigned number) noexcept;

// Saves the lines as the run's log file in programFolder + "Logs", named by
// the clock's local time: written piece by piece as the lines hold it, with
// no copy, under a partial name (yymmddhhnnss.<process id>.log.partial),
// flushed to the disk, then renamed to LogFileName, replacing a file of that
// name. Returns the log's name. Raises EFCreateError when the file cannot be
// created (its text names the log's name), EWriteError when it cannot be
// written or flushed completely (what was written stays under the partial
// name), and EFCreateError when the rename is refused (FileSaveErrorText;
// the whole text stays under the partial name).
std::string SaveRunLog(const std::string& programFolder, const LogLines& lines, const Clock& clock);

// Saves what a failed run printed so far, and the error box's text after it,
// in programFolder + "Logs": every line held with CR LF, a line still open as
// a line of its own, then `boxText` and CR LF. Written piece by piece from the
// lines, with no copy, under a partial name
// (yymmddhhnnss.<process id>.error.partial), flushed, then renamed to the
// first ErrorRecordName of the clock's second that no file or folder has yet,
// so it never replaces another record. Returns its name, or an empty one when
// it could not be written whole or renamed (a full disk, Logs a file): what
// was written of it is deleted again, and nothing is thrown, since the record
// belongs to an error being reported. Takes nothing from the heap: memory may
// have run out.
FixedPath SaveErrorRecord(const std::string& programFolder, const LogLines& lines,
                          const Clock& clock, std::string_view boxText) noexcept;
