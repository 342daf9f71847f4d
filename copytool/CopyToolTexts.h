#pragma once

// The copy tool's texts, all in one place. Its lines go into Quillory's log
// beside robocopy's own output and its exit-code line, in English as those
// are; its event log entries are German, as Quillory's texts are. The fixed
// lines need no memory: they are what the tool writes when it has none.
#include <string>
#include <string_view>

// Standard error, when robocopy (here "Windows' robocopy" while its path is
// not known yet) cannot be started: "Quillory copy tool: cannot run
// C:\windows\system32\robocopy.exe: File not found (system error 2)".
inline constexpr char kUnknownRobocopyText[] = "Windows' robocopy";
inline std::string CannotRunLine(std::string_view robocopy, std::string_view systemText,
                                 unsigned long code) {
  return "Quillory copy tool: cannot run " + std::string(robocopy) + ": " +
         std::string(systemText) + " (system error " + std::to_string(code) + ")";
}

// Standard error, when robocopy was started but its end or its exit code
// cannot be had.
inline std::string WaitFailedLine(std::string_view systemText, unsigned long code) {
  return "Quillory copy tool: the wait for robocopy failed: " + std::string(systemText) +
         " (system error " + std::to_string(code) + ")";
}

// Standard error, for a failure of the tool's own.
inline constexpr char kOutOfMemoryLine[] = "Quillory copy tool: out of memory";
// Followed by the failure's own description.
inline constexpr char kFailedLine[] = "Quillory copy tool: failed: ";
inline constexpr char kUnknownFailureLine[] = "Quillory copy tool: failed for an unknown reason";

// The first line of each error entry; the line on standard error follows.
inline constexpr char kCannotStartEntryText[] = "robocopy kann nicht gestartet werden.";
inline constexpr char kWaitFailedEntryText[] = "Das Warten auf robocopy ist fehlgeschlagen.";
inline constexpr char kOwnFailureEntryText[] = "Das Kopierwerkzeug ist fehlgeschlagen.";

// The warning entry for a copy that robocopy reports as failed: a first
// line, robocopy's exit-code line, and the two folders.
inline std::string CopyIncompleteEntryText(std::string_view exitCodeLine, std::string_view source,
                                           std::string_view destination) {
  return "robocopy hat nicht alles kopiert.\r\n" + std::string(exitCodeLine) +
         "\r\nQuelle: " + std::string(source) + "\r\nZiel: " + std::string(destination);
}
