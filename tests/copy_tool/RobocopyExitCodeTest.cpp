// The copy tool's last line: robocopy's exit code with the meaning of each
// of its bits, as Microsoft documents them.
#include "copytool/RobocopyExitCode.h"

#include <gtest/gtest.h>

namespace {

TEST(RobocopyExitCodeLine, NamesTheMeaningOfEveryBitInOrder) {
  const struct {
    DWORD code;
    const char* line;
  } cases[] = {
      {0, "robocopy exit code 0: no files were copied, nothing to do"},
      {1, "robocopy exit code 1: files were copied"},
      {2, "robocopy exit code 2: extra files or folders in the destination"},
      {3, "robocopy exit code 3: files were copied; extra files or folders in the destination"},
      {4, "robocopy exit code 4: mismatched files or folders"},
      {7,
       "robocopy exit code 7: files were copied; extra files or folders in the destination; "
       "mismatched files or folders"},
      {8, "robocopy exit code 8: some files or folders could not be copied"},
      {9, "robocopy exit code 9: files were copied; some files or folders could not be copied"},
      {16, "robocopy exit code 16: serious error, nothing was copied"},
      {24,
       "robocopy exit code 24: some files or folders could not be copied; serious error, nothing "
       "was copied"},
      {31,
       "robocopy exit code 31: files were copied; extra files or folders in the destination; "
       "mismatched files or folders; some files or folders could not be copied; serious error, "
       "nothing was copied"},
      {32, "robocopy exit code 32: not one of robocopy's codes (0x00000020)"},
      {0xC0000005, "robocopy exit code 3221225477: not one of robocopy's codes (0xC0000005)"},
  };
  for (const auto& row : cases) EXPECT_EQ(RobocopyExitCodeLine(row.code), row.line) << row.code;
}

}  // namespace
