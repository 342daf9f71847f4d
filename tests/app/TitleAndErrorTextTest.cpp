#include <gtest/gtest.h>

#include "win/ApplicationTitle.h"
#include "win/ErrorBox.h"

namespace {

TEST(ApplicationTitle, IsTheNameBeforeItsFirstPeriodWithLaterLettersLowered) {
  struct Case {
    const char* path;
    const char* title;
  };
  const Case cases[] = {
      {"C:\\Tools\\Quillory.exe", "Quillory"},
      {"C:\\Tools\\SaveAll.exe", "Saveall"},
      {"C:\\Tools\\Nightly.Copy.exe", "Nightly"},
      {"C:\\Tools\\BACKUP.EXE", "Backup"},
      {"C:\\Tools\\bk.exe", "bk"},
      {"C:\\Tools.v2\\NoExtension", "Noextension"},
      {"C:\\a\\X.exe", "X"},
      {"C:\\a\\.hidden.exe", ""},
      {"Relative.exe", "Relative"},
      {"C:\\a\\\xC4RGER.exe", "\xC4rger"},  // Ä kept, R G E R lowered in code page 1252
      {"C:\\a\\S\xC4GE.exe", "S\xE4ge"},    // a later Ä becomes ä
  };
  for (const Case& c : cases) EXPECT_EQ(ApplicationTitleFromPath(c.path), c.title) << c.path;
}

TEST(ErrorBoxText, AddsAPeriodOnlyAfterACharacterAbovePeriod) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"Systemfehler.  Code: 2.\r\nFile not found", "Systemfehler.  Code: 2.\r\nFile not found."},
      {"Verzeichnis kann nicht erstellt werden", "Verzeichnis kann nicht erstellt werden."},
      {"Ends with a period.", "Ends with a period."},
      {"Ends with a blank ", "Ends with a blank "},
      {"Ends with a line break\n", "Ends with a line break\n"},
      {"Ends with a hyphen -", "Ends with a hyphen -"},  // code 45
      {"Ends with a slash /", "Ends with a slash /."},   // code 47
      {"Ends with a digit 0", "Ends with a digit 0."},
      {"Ends with a quote \"", "Ends with a quote \""},  // code 34
      {"Umlaut \xE4", "Umlaut \xE4."},                   // codes above 127 count as above 46
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.message).View(), c.shown) << c.message;
}

}  // namespace
