// Both ways of renaming a finished file into place, as the system answers
// them: a name that is taken refuses a rename that must not replace with
// the code that the error record takes for "try the next number", and a
// replacing rename leaves the new file alone under the name. The rename by
// name is the way on a file system that refuses the one through the handle,
// which none here does, so it is shown here on its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "win/OwnedHandle.h"
#include "win/RenameFile.h"

namespace {

struct RenameWay {
  const char* name;
  // Renames the file `from`, which holds "new", to `to`.
  std::function<DWORD(const std::string& from, const std::string& to, bool replace)> rename;
};

const RenameWay kWays[] = {
    {"through the handle",
     [](const std::string& from, const std::string& to, bool replace) {
       OwnedHandle file(CreateFileA(from.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
       EXPECT_TRUE(file);
       return RenameOpenFile(file.Get(), to.c_str(), replace);
     }},
    {"by name", [](const std::string& from, const std::string& to,
                   bool replace) { return RenameClosedFile(from.c_str(), to.c_str(), replace); }},
};

TEST(RenameFile, ReplacesOnlyWhenToldAndAnswersATakenName) {
  for (const RenameWay& way : kWays) {
    SCOPED_TRACE(way.name);
    ScratchFolder scratch;
    const std::string from = scratch.Path() + "\\a.partial";
    const std::string to = scratch.Path() + "\\a.log";
    WriteBytes(from, "new");
    WriteBytes(to, "old");

    const DWORD taken = way.rename(from, to, false);
    EXPECT_TRUE(taken == ERROR_ALREADY_EXISTS || taken == ERROR_FILE_EXISTS) << taken;
    EXPECT_EQ(ReadBytes(to), "old");
    EXPECT_EQ(ReadBytes(from), "new");

    EXPECT_EQ(way.rename(from, to, true), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(ReadBytes(to), "new");
    EXPECT_EQ(FileNames(scratch.Path() + "\\*"), std::vector<std::string>{"a.log"});

    WriteBytes(from, "newer");
    const std::string free = scratch.Path() + "\\b.log";
    EXPECT_EQ(way.rename(from, free, false), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(ReadBytes(free), "newer");
    EXPECT_FALSE(IsFile(from));
  }
}

}  // namespace
