#pragma once

// The texts the program itself shows, all in one place. They are German
// whatever the language of the system, as the framework the program was
// designed on shows them; the system's own texts (the message for an error
// code, the day names of the user's locale) come from the system.
#include <cstddef>
#include <string>
#include <string_view>

// EOSError for a last error code: "Systemfehler.  Code: 5." CR LF and the
// system's text for the code.
inline std::string OSErrorText(unsigned long code, std::string_view systemText) {
  return "Systemfehler.  Code: " + std::to_string(code) + ".\r\n" + std::string(systemText);
}

// EOSError for a failed call that left the last error code at 0.
inline constexpr char kOSErrorWithoutCodeText[] =
    "Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen";

// EInOutError: folder creation met an empty path.
inline constexpr char kCannotCreateFolderText[] = "Verzeichnis kann nicht erstellt werden";

// EFCreateError: the file's full path in double quotation marks, then the
// system's text for the error.
inline std::string FileCreateErrorText(std::string_view file, std::string_view systemText) {
  return "Datei \"" + std::string(file) + "\" kann nicht erstellt werden. " +
         std::string(systemText);
}

// EWriteError: a file could not be written completely.
inline constexpr char kWriteErrorText[] = "Stream-Schreibfehler";

// An exception that is neither one of the program's nor a standard one.
inline constexpr char kUnknownExceptionText[] = "Unbekannte Ausnahme";

// A failed allocation: the C++ library's own text is English and names a type.
inline constexpr char kOutOfMemoryText[] = "Zu wenig Arbeitsspeicher";

// The view's first line after an error end when it cannot hold every line
// so far: how many earlier lines it leaves out.
inline std::string LeftOutLinesText(size_t count) {
  return "*** " + std::to_string(count) + (count == 1 ? " vorherige Zeile" : " vorherige Zeilen") +
         " ausgelassen ***";
}

// The long day names, indexed like SYSTEMTIME::wDayOfWeek (0 = Sunday), for
// a day the user's locale gives no name for.
inline constexpr const char* kGermanDayNames[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                   "Donnerstag", "Freitag", "Samstag"};
