#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/Platform.h"
#include "support/Quillory.h"
#include "support/TestSupport.h"
#include "win/Exceptions.h"
#include "win/IniFile.h"
#include "win/OwnedHandle.h"

namespace {

struct ValueCase {
  const char* name;
  const char* fileText;
  const char* section;
  const char* key;
  std::string expected;
};

class IniValue : public testing::TestWithParam<ValueCase> {};

TEST_P(IniValue, ComesBackAsTheServiceReadsIt) {
  ScratchFolder folder;
  WriteBytes(folder / "system.ini", GetParam().fileText);
  TIniFile ini(folder / "system.ini");
  EXPECT_EQ(ini.KeyValue(GetParam().section, GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniValue,
    testing::Values(
        ValueCase{"SectionInOtherCase", "[directories]\r\nC:\\Data=D:\\Save\r\n", "Directories",
                  "C:\\Data", "D:\\Save"},
        ValueCase{"KeyInOtherCase", "[Configuration]\r\nparameters=/MIR\r\n", "Configuration",
                  "Parameters", "/MIR"},
        ValueCase{"DoubleQuotedValue", "[Directories]\r\nC:\\Data=\"D:\\Backup\\@Weekday\"\r\n",
                  "Directories", "C:\\Data", "D:\\Backup\\@Weekday"},
        ValueCase{"SingleQuotedValue", "[Directories]\r\nC:\\Data='D:\\Backup\\@Weekday'\r\n",
                  "Directories", "C:\\Data", "D:\\Backup\\@Weekday"},
        ValueCase{"QuotedKeyIsNotTheBareKey", "[Directories]\r\n\"C:\\Data\"=D:\\Save\r\n",
                  "Directories", "C:\\Data", ""},
        ValueCase{"QuotedProgramAndArgumentLoseOuterMarks",
                  "[ExecuteBefore]\r\n1=\"C:\\Program Files\\x.exe\" \"a b\"\r\n", "ExecuteBefore",
                  "1", "C:\\Program Files\\x.exe\" \"a b"},
        ValueCase{"NoConfigurationSection", "[Directories]\r\nC:\\a=D:\\b\r\n", "Configuration",
                  "Parameters", ""},
        ValueCase{"MissingKey", "[Configuration]\r\nOther=1\r\n", "Configuration", "Parameters",
                  ""}),
    [](const auto& tc) { return tc.param.name; });

TEST(IniLongValue, IsCutToItsFirst2047Characters) {
  ScratchFolder folder;
  WriteBytes(folder / "system.ini", "[S]\r\nk=" + std::string(3000, 'v') + "\r\n");
  TIniFile ini(folder / "system.ini");
  EXPECT_EQ(ini.KeyValue("S", "k"), std::string(2047, 'v'));
}

TEST(IniKeys, ComeInFileOrderAndKeepQuotationMarks) {
  ScratchFolder folder;
  WriteBytes(folder / "system.ini",
             "[Other]\r\nx=1\r\n[DIRECTORIES]\r\nC:\\b=1\r\n\"C:\\a\"=2\r\nC:\\c=3\r\n");
  TIniFile ini(folder / "system.ini");
  EXPECT_EQ(ini.SectionKeys("Directories"),
            (std::vector<std::string>{"C:\\b", "\"C:\\a\"", "C:\\c"}));
  EXPECT_TRUE(ini.SectionKeys("Missing").empty());
}

TEST(IniKeys, MissingFileGivesEmptyListsAndValues) {
  ScratchFolder folder;
  TIniFile ini(folder / "system.ini");
  EXPECT_TRUE(ini.SectionKeys("Directories").empty());
  EXPECT_TRUE(ini.SectionKeys("ExecuteBefore").empty());
  EXPECT_EQ(ini.KeyValue("Configuration", "Parameters"), "");
}

TEST(IniKeys, FileInAMissingFolderGivesEmptyListsAndValues) {
  ScratchFolder folder;
  TIniFile ini(folder / "gone\\system.ini");
  EXPECT_TRUE(ini.SectionKeys("ExecuteBefore").empty());
  EXPECT_EQ(ini.KeyValue("Configuration", "Parameters"), "");
}

// The file held open by another handle, as another program holds it.
OwnedHandle Hold(const std::string& file, DWORD access, DWORD sharing) {
  OwnedHandle held(CreateFileA(file.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(held) << GetLastError();
  return held;
}

// Both reads raise EFOpenError with `text`.
void ExpectOpenError(const TIniFile& ini, const std::string& text) {
  try {
    ini.SectionKeys("ExecuteBefore");
    ADD_FAILURE() << "SectionKeys read the file";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), text);
  }
  try {
    ini.KeyValue("ExecuteBefore", "a");
    ADD_FAILURE() << "KeyValue read the file";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), text);
  }
}

constexpr char kOneCommand[] = "[ExecuteBefore]\r\na=cmd /c echo a\r\n";

// Held without sharing, the service reads the file as missing; the reads
// say why instead, and read it again once it is let go.
TEST(IniUnreadable, HeldOpenWithoutSharingRaisesTheOpenErrorUntilLetGo) {
  ScratchFolder folder;
  const std::string file = folder / "system.ini";
  WriteBytes(file, kOneCommand);
  TIniFile ini(file);
  {
    const OwnedHandle held = Hold(file, GENERIC_READ, 0);
    char raw[64] = "unread";
    EXPECT_EQ(GetPrivateProfileStringA("ExecuteBefore", "a", "", raw, sizeof raw, file.c_str()), 0u)
        << "the service read a file held without sharing: " << raw;
    ExpectOpenError(ini, CannotOpenText(file, ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ini.SectionKeys("ExecuteBefore"), std::vector<std::string>{"a"});
  EXPECT_EQ(ini.KeyValue("ExecuteBefore", "a"), "cmd /c echo a");
}

// An editor or a command that has the file open and lets others read, write
// and delete it keeps nobody from reading it, nor does one that is about to
// rename or delete it.
TEST(IniUnreadable, HeldOpenWithSharingIsRead) {
  ScratchFolder folder;
  const std::string file = folder / "system.ini";
  WriteBytes(file, kOneCommand);
  TIniFile ini(file);
  constexpr DWORD kAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const OwnedHandle writer = Hold(file, GENERIC_READ | GENERIC_WRITE, kAll);
  const OwnedHandle deleter = Hold(file, DELETE, kAll);
  EXPECT_EQ(ini.SectionKeys("ExecuteBefore"), std::vector<std::string>{"a"});
  EXPECT_EQ(ini.KeyValue("ExecuteBefore", "a"), "cmd /c echo a");
}

TEST(IniUnreadable, AFolderOfThatNameRaisesTheOpenError) {
  ScratchFolder folder;
  const std::string file = folder / "system.ini";
  ASSERT_TRUE(CreateDirectoryA(file.c_str(), nullptr));
  ExpectOpenError(TIniFile(file), CannotOpenText(file, ERROR_ACCESS_DENIED));
}

TEST(IniKeys, ChangeBetweenTwoReadsIsSeen) {
  ScratchFolder folder;
  TIniFile ini(folder / "system.ini");
  WriteBytes(folder / "system.ini", "[Configuration]\r\nParameters=first\r\n[D]\r\na=1\r\n");
  EXPECT_EQ(ini.KeyValue("Configuration", "Parameters"), "first");
  EXPECT_EQ(ini.SectionKeys("D").size(), 1u);
  WriteBytes(folder / "system.ini",
             "[Configuration]\r\nParameters=second\r\n[D]\r\na=1\r\nb=2\r\n");
  EXPECT_EQ(ini.KeyValue("Configuration", "Parameters"), "second");
  EXPECT_EQ(ini.SectionKeys("D"), (std::vector<std::string>{"a", "b"}));
}

TEST(IniKeys, NamesBeyondTheListBufferAreNotSeenAndTheLastIsCut) {
  // 1,000 names of 19 characters plus their NUL fill 20,000 bytes: only
  // 16,382 bytes of names fit before the closing NUL pair.
  ScratchFolder folder;
  std::string text = "[Directories]\r\n";
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "C:\\folder\\num%06d", i);
    names.push_back(name);
    text += names.back() + "=D:\\x\r\n";
  }
  WriteBytes(folder / "system.ini", text);
  TIniFile ini(folder / "system.ini");
  std::vector<std::string> keys = ini.SectionKeys("Directories");
  const size_t whole = 16382 / 20;  // names that fit with their NUL
  ASSERT_EQ(keys.size(), whole + 1);
  for (size_t i = 0; i < whole; ++i) ASSERT_EQ(keys[i], names[i]) << i;
  EXPECT_EQ(keys.back(), names[whole].substr(0, 16382 - whole * 20));
}

// A line "=value" in a section: an entry with an empty key name.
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
