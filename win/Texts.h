#pragma once

// The texts of the framework's errors, all in one place (the run's and the
// view's are in run/RunTexts.h). They are German whatever the language of the
// system, as the framework the program was designed on shows them; the
// system's own texts (the message for an error code) come from the system.
#include <string>
#include <string_view>

#include "win/CodePageText.h"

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

// EFCreateError: a file written whole under another name could not be given
// its own (a folder of that name, a file of it that is read-only or open
// elsewhere): its full path in double quotation marks, then the system's text
// for the error.
inline std::string FileSaveErrorText(std::string_view file, std::string_view systemText) {
  return "Datei \"" + std::string(file) + "\" kann nicht gespeichert werden. " +
         std::string(systemText);
}

// EFOpenError: a file that is there could not be opened; the file's full
// path in double quotation marks, then the system's text for the error. Its
// one letter outside ASCII in the system's ANSI code page, as the system's
// text is.
inline std::string FileOpenErrorText(std::string_view file, std::string_view systemText) {
  return "Datei \"" + std::string(file) + "\"" + AnsiText(L" kann nicht ge\u00f6ffnet werden. ") +
         std::string(systemText);
}

// EWriteError: a file could not be written completely.
inline constexpr char kWriteErrorText[] = "Stream-Schreibfehler";

// An exception that is neither one of the program's nor a standard one.
inline constexpr char kUnknownExceptionText[] = "Unbekannte Ausnahme";

// A failed allocation: the C++ library's own text is English and names a type.
inline constexpr char kOutOfMemoryText[] = "Zu wenig Arbeitsspeicher";
