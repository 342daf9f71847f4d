// A line "=value" in a section: an entry with an empty key name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Platform.h"
#include "support/TestSupport.h"
#include "win/IniFile.h"

namespace {

TEST(IniKeys, AnEmptyKeyNameIsSkippedAndTheNamesAfterItStillCome) {
  ScratchFolder folder;
  const std::string file = folder / "system.ini";
  WriteBytes(file, "[ExecuteBefore]\r\nfirst=a\r\n=orphan value\r\nsecond=b\r\nthird=c\r\n");

  // Wine's service hands the empty name on as it is: a NUL right after the
  // NUL of "first", which reads as the end of a NUL-separated list. What
  // Windows' does is not known; the keys must come either way.
  char raw[64] = "";
  DWORD length =
      GetPrivateProfileStringA("ExecuteBefore", nullptr, "", raw, sizeof raw, file.c_str());
  if (UnderWine()) {
    ASSERT_EQ(std::string(raw, length), std::string("first\0\0second\0third\0", 20));
  }

  TIniFile ini(file);
  EXPECT_EQ(ini.SectionKeys("ExecuteBefore"),
            (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace
