#include <gtest/gtest.h>

#include "config/ProgramFolder.h"
#include "support/TestSupport.h"

namespace {

TEST(ProgramFolderOf, TakesEverythingUpToTheLastBackslashOrColon) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:\\Tools\\Backup\\bk.exe", "C:\\Tools\\Backup\\"},
      {"C:\\bk.exe", "C:\\"},
      {"C:bk.exe", "C:\\"},
      {"\\\\server\\share\\bk.exe", "\\\\server\\share\\"},
      {"C:\\Tools\\", "C:\\Tools\\"},
      {"bk.exe", "\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramFolderOf(c.path), c.folder) << c.path;
}

TEST(ExecutableFolder, IsTheExecutablesFolderWhateverTheCurrentFolder) {
  ScratchFolder elsewhere;
  std::string fixture = BinFolder() + "print_program_folder.exe";
  ProcessResult fromElsewhere = RunToEnd("\"" + fixture + "\"", elsewhere.Path());
  EXPECT_EQ(fromElsewhere.output, BinFolder());
  ProcessResult fromC = RunToEnd("\"" + fixture + "\"", "C:\\");
  EXPECT_EQ(fromC.output, BinFolder());
}

}  // namespace
