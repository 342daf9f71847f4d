#pragma once

// The texts of the run and of its view, all in one place: the lines the run
// adds to the log, what the window's view shows beside the log's lines, and
// the event log entries of a run's end.
// Like the framework's texts (win/Texts.h) they are the same whatever the
// language of the system.
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "win/EventStringLimit.h"

// The run's lines for a source folder that does not exist: this one between
// two lines of a single blank.
inline constexpr char kSourceNotFoundText[] = "*** FATAL ERROR ******  Sourcedirectory not found";
inline constexpr char kBlankLineText[] = " ";

// The view's first line after an error end when it cannot hold every line
// so far: how many earlier lines it leaves out.
inline std::string LeftOutLinesText(size_t count) {
  return "*** " + std::to_string(count) + (count == 1 ? " vorherige Zeile" : " vorherige Zeilen") +
         " ausgelassen ***";
}

// What follows the first bytes of a line that the view cuts: how many bytes
// of the line it leaves out. Built without the heap: the log lines size it
// while they give memory back after a failed allocation.
class CutLineMarkText {
 public:
  explicit CutLineMarkText(size_t leftOutBytes) noexcept {
    Put(" *** ");
    size_ = static_cast<size_t>(
        std::to_chars(bytes_.data() + size_, bytes_.data() + bytes_.size(), leftOutBytes).ptr -
        bytes_.data());
    Put(leftOutBytes == 1 ? " Byte" : " Bytes");
    Put(" dieser Zeile ausgelassen ***");
  }
  std::string_view View() const noexcept { return std::string_view(bytes_.data(), size_); }

 private:
  void Put(std::string_view text) noexcept {
    text.copy(bytes_.data() + size_, text.size());
    size_ += text.size();
  }

  // The words and the 20 digits of the largest count fit.
  std::array<char, 64> bytes_{};
  size_t size_ = 0;
};

// The long day names, indexed like SYSTEMTIME::wDayOfWeek (0 = Sunday), for
// a day the user's locale gives no name for.
inline constexpr const char* kGermanDayNames[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                   "Donnerstag", "Freitag", "Samstag"};

// An event log entry's text, put together in a buffer of its own: an error
// end writes it when the heap may have no room at all. It holds one
// character more than an entry takes, so that the writer sees a text beyond
// the limit and cuts it with its mark; what comes after that is left out.
class EventEntryText {
 public:
  EventEntryText(const EventEntryText&) = delete;
  EventEntryText& operator=(const EventEntryText&) = delete;
  std::string_view View() const noexcept { return std::string_view(chars_.data(), size_); }

 protected:
  EventEntryText() noexcept = default;
  ~EventEntryText() = default;
  void Put(std::string_view text) noexcept {
    size_ += text.copy(chars_.data() + size_, chars_.size() - size_);
  }

 private:
  std::array<char, kEventStringLimit + 1> chars_;
  size_t size_ = 0;
};

// The event log entry of a complete run: where its log is.
class RunCompletedEventText final : public EventEntryText {
 public:
  explicit RunCompletedEventText(std::string_view logFile) noexcept {
    Put("Sicherung abgeschlossen. Protokoll: ");
    Put(logFile);
  }
};

// What comes before the program of a command that an error end left
// running, on a line of the entry. Wide for its one letter outside ASCII:
// the entry has it in the system's ANSI code page, as the program's path is.
inline constexpr wchar_t kCommandStillRunningText[] = L"Befehl l\u00e4uft noch: ";

// The event log entry of an error end: the error box's text, where the
// output so far was saved ("nicht gespeichert" for none), and the line that
// names a command the error left running, if any: kCommandStillRunningText
// in the ANSI code page (`stillRunning`), then the path of the command's
// program, never its arguments, which may hold a password and which every
// local user can read in the Application log. An empty program: none.
class RunFailedEventText final : public EventEntryText {
 public:
  RunFailedEventText(std::string_view boxText, std::string_view recordFile,
                     std::string_view stillRunning, std::string_view program) noexcept {
    Put("Sicherung mit Fehler beendet.\r\n");
    Put(boxText);
    Put("\r\nAusgabe bis zum Fehler: ");
    Put(recordFile.empty() ? std::string_view("nicht gespeichert") : recordFile);
    if (program.empty()) return;
    Put("\r\n");
    Put(stillRunning);
    Put(program);
  }
};

// A warning entry: its line in the ANSI code page (`line`), then what it is
// about. The lines hold umlauts, so they are wide text here.
class WarningEventText final : public EventEntryText {
 public:
  WarningEventText(std::string_view line, std::string_view text) noexcept {
    Put(line);
    Put("\r\n");
    Put(text);
  }
};

// The line of the warning entry of an error that does not end the run, which
// goes on; the error box's text follows it.
inline constexpr wchar_t kErrorDuringRunLineText[] =
    L"Fehler w\u00e4hrend der Sicherung, die Sicherung l\u00e4uft weiter:";

// The line of the warning entry of a complete run whose old logs stay,
// wholly or in part; the reason follows it.
inline constexpr wchar_t kOldLogsKeptLineText[] =
    L"Alte Protokolle wurden nicht gel\u00f6scht, die Sicherung selbst ist abgeschlossen:";

// The reasons of that entry: a value of KeepLogs that is no number of the
// range, so that nothing was deleted; the first file that could not be
// deleted (after "kann nicht gel\u00f6scht werden.", wide for its umlaut, and
// the system's text); the Logs folder that could not be listed.
inline std::string KeepLogsNotANumberText(std::string_view value, unsigned most) {
  return "KeepLogs=" + std::string(value) + " ist keine Zahl von 1 bis " + std::to_string(most) +
         ".";
}
inline constexpr wchar_t kCannotBeDeletedText[] = L"kann nicht gel\u00f6scht werden.";
inline std::string LogNotDeletedText(std::string_view file, std::string_view cannotBeDeleted,
                                     std::string_view systemText) {
  return "Datei \"" + std::string(file) + "\" " + std::string(cannotBeDeleted) + " " +
         std::string(systemText);
}
inline std::string FolderNotListedText(std::string_view folder, std::string_view systemText) {
  return "Verzeichnis \"" + std::string(folder) + "\" kann nicht gelesen werden. " +
         std::string(systemText);
}
