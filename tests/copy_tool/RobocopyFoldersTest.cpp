// The folders of the copy tool's warning entry: robocopy's first two
// arguments, as the C runtime reads them into argv.
#include "copytool/RobocopyFolders.h"

#include <gtest/gtest.h>

#include "win/CodePageText.h"

namespace {

TEST(FoldersOf, ReadsTheFirstTwoArgumentsAsTheCRuntimeDoes) {
  const struct {
    const wchar_t* arguments;
    const wchar_t* source;
    const wchar_t* destination;
  } cases[] = {
      {LR"( C:\Data D:\Save /E)", LR"(C:\Data)", LR"(D:\Save)"},
      {LR"( "C:\Program Files\Data" "D:\Backup\Montag\Data" /E /R:2)", LR"(C:\Program Files\Data)",
       LR"(D:\Backup\Montag\Data)"},
      {L"\t\tC:\\a\t  D:\\b  ", LR"(C:\a)", LR"(D:\b)"},
      // Two backslashes before a quotation mark give one, and the mark ends
      // the quoted part.
      {LR"( "C:\Data\\" "D:\Save\\")", LR"(C:\Data\)", LR"(D:\Save\)"},
      // One backslash before it makes the mark literal.
      {LR"( "C:\Data\" D:\)", LR"(C:\Data" D:\)", L""},
      {LR"( C:\a\\\"b D:\)", LR"(C:\a\"b)", LR"(D:\)"},
      // Backslashes before anything else stay as they are.
      {LR"( \\server\share\ D:\)", LR"(\\server\share\)", LR"(D:\)"},
      {LR"( "" D:\)", L"", LR"(D:\)"},
      {LR"( "a ""quoted"" name" b)", LR"(a "quoted" name)", L"b"},
      {LR"( C:\Pro" "gram\x D:\)", LR"(C:\Pro gram\x)", LR"(D:\)"},
      {LR"( "C:\open end)", LR"(C:\open end)", L""},
      {L" ", L"", L""},
      {L"", L"", L""},
  };
  for (const auto& row : cases) {
    const RobocopyFolders folders = FoldersOf(row.arguments);
    EXPECT_EQ(folders.source, row.source) << AnsiText(row.arguments);
    EXPECT_EQ(folders.destination, row.destination) << AnsiText(row.arguments);
  }
}

}  // namespace
