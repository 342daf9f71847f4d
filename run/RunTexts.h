#pragma once

#include <string>
#include <string_view>

// The event log entry of a complete run: where its log is.
inline std::string RunCompletedEventText(std::string_view logFile) {
  return "Sicherung abgeschlossen. Protokoll: " + std::string(logFile);
}

// The event log entry of an error end: the error box's text, and where the
// output so far was saved.
inline std::string RunFailedEventText(std::string_view boxText, std::string_view recordFile) {
  return "Sicherung mit Fehler beendet.\r\n" + std::string(boxText) +
         "\r\nAusgabe bis zum Fehler: " +
         (recordFile.empty() ? std::string("nicht gespeichert") : std::string(recordFile));
}
