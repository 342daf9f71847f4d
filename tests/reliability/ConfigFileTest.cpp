// A system.ini as a user may leave it, run through the whole program. Where
// the finer reading rules are the profile service's own (repeated sections
// and keys, lines without "=", encodings), the row asks the service itself
// what the file holds and expects the run to do exactly that.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"

namespace {

std::string Exit(int code) {
  return FixtureCommand("exit_with", std::to_string(code));
}

// Bytes that look like nothing: a fixed sequence, so every run sees the same.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 23);
  }
  return bytes;
}

std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// The profile service asked directly, with buffers far larger than the
// program's, so that only the service's rules decide.
std::vector<std::string> ServiceKeys(const std::string& file, const char* section) {
  std::vector<char> buffer(4 << 20);
  DWORD length = GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                          static_cast<DWORD>(buffer.size()), file.c_str());
  std::vector<std::string> keys;
  for (DWORD at = 0; at < length;) {
    std::string key(buffer.data() + at);
    at += static_cast<DWORD>(key.size()) + 1;
    keys.push_back(key);
  }
  return keys;
}

std::string ServiceValue(const std::string& file, const char* section, const std::string& key) {
  std::vector<char> buffer(1 << 20);
  DWORD length = GetPrivateProfileStringA(section, key.c_str(), "", buffer.data(),
                                          static_cast<DWORD>(buffer.size()), file.c_str());
  return std::string(buffer.data(), length);
}

// What a run of this file does by the service's reading: each "ExecuteBefore"
// value, cut to 2,047 characters, runs; an exit_with command prints its line,
// an empty one cannot be started and ends the run with the system error.
void ExpectRunAsTheServiceReadsIt(const ProgramUnderTest& program, const ProgramEnd& end) {
  std::string file = program.Path() + "system.ini";
  std::vector<std::string> keys = ServiceKeys(file, "ExecuteBefore");
  std::vector<std::string> lines;
  bool failed = false;
  std::cout << "service keys of ExecuteBefore:";
  for (const std::string& key : keys) {
    std::string value = ServiceValue(file, "ExecuteBefore", key).substr(0, 2047);
    std::cout << " [" << key << "]";
    if (value.empty()) {
      failed = true;
      break;
    }
    std::string prefix = Exit(0);
    prefix.pop_back();
    ASSERT_EQ(value.rfind(prefix, 0), 0u) << "not a command of the row: " << value;
    lines.push_back("exiting with " + value.substr(prefix.size()));
  }
  std::cout << (failed ? ", an empty command ends the run" : "") << "\n";
  if (failed) {
    EXPECT_EQ(end.errorBox.rfind("Systemfehler.  Code: ", 0), 0u) << end.errorBox;
    EXPECT_TRUE(program.LogFiles().empty());
    EXPECT_EQ(end.windowText, AsLog(lines)) << kLostMark;
  } else {
    EXPECT_EQ(end.errorBox, "");
    EXPECT_EQ(program.OnlyLog(), AsLog(lines)) << kLostMark;
  }
}

// A complete run with exactly this log.
std::function<void(const ProgramUnderTest&, const ProgramEnd&)> Log(
    std::vector<std::string> lines) {
  return [lines](const ProgramUnderTest& program, const ProgramEnd& end) {
    EXPECT_EQ(end.errorBox, "");
    EXPECT_EQ(program.OnlyLog(), AsLog(lines)) << kLostMark;
  };
}

struct ConfigCase {
  const char* name;
  std::function<std::string()> file;
  std::function<void(const ProgramUnderTest&, const ProgramEnd&)> check;
};

void PrintTo(const ConfigCase& row, std::ostream* out) {
  *out << row.name;
}

const std::string kMissing = "C:\\quillory-missing\\";

const ConfigCase kConfigCases[] = {
    {"BinaryGarbage", [] { return Garbage(64 * 1024); }, Log({})},
    {"BinaryGarbageBeforeASection",
     [] {
       return Garbage(64 * 1024) + "\r\n" + Ini({"[ExecuteBefore]", "a=" + Exit(1)});
     },
     ExpectRunAsTheServiceReadsIt},
    {"FiveMegabytesOfText",
     [] {
       std::string text = "[Notes]\r\n";
       for (int i = 0; text.size() < 5 * 1024 * 1024; ++i)
         text += "note" + std::to_string(i) + "=" + std::string(60, 'n') + "\r\n";
       return text + Ini({"[ExecuteBefore]", "a=" + Exit(5)});
     },
     Log({"exiting with 5"})},
    {"TenThousandFolderPairs",
     [] {
       std::vector<std::string> lines{"[Directories]"};
       char name[32];
       for (int i = 0; i < 10000; ++i) {
         std::snprintf(name, sizeof name, "folder%05d", i);
         lines.push_back(kMissing + name + "=D:\\Save");
       }
       return Ini(lines);
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       // 32 bytes a name with its NUL: the 16,384-byte list holds 511 whole
       // names and the first 30 characters of one more (the list ends with two
       // NULs), each a missing source folder.
       EXPECT_EQ(end.errorBox, "");
       const std::string triple =
           AsLog({" ", "*** FATAL ERROR ******  Sourcedirectory not found", " "});
       std::string log = program.OnlyLog();
       size_t triples = log.size() / triple.size();
       EXPECT_EQ(triples, 512u) << kLostMark;
       std::string expected;
       for (size_t i = 0; i < triples; ++i) expected += triple;
       EXPECT_TRUE(log == expected) << kLostMark << " the log holds more than the error lines";
     }},
    {"NoLineBreakAtTheEnd", [] { return "[ExecuteBefore]\r\na=" + Exit(7); },
     Log({"exiting with 7"})},
    {"Utf8ByteOrderMarkBeforeTheFirstSection",
     [] {
       return "\xEF\xBB\xBF" + Ini({"[ExecuteBefore]", "a=" + Exit(8), "[Other]", "x=1"});
     },
     ExpectRunAsTheServiceReadsIt},
    {"Utf16WithByteOrderMark",
     [] {
       return Utf16(Ini({"[ExecuteBefore]", "a=" + Exit(9)}));
     },
     Log({"exiting with 9"})},
    {"LinesEndedByCrAlone",
     [] {
       return Ini({"[ExecuteBefore]", "a=" + Exit(10), "b=" + Exit(11)}, "\r");
     },
     ExpectRunAsTheServiceReadsIt},
    {"SameSectionTwice",
     [] {
       return Ini({"[ExecuteBefore]", "a=" + Exit(12), "[Other]", "x=1", "[ExecuteBefore]",
                   "b=" + Exit(13)});
     },
     ExpectRunAsTheServiceReadsIt},
    {"SameKeyTwice",
     [] {
       return Ini({"[ExecuteBefore]", "a=" + Exit(14), "b=" + Exit(15), "a=" + Exit(16)});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       ExpectRunAsTheServiceReadsIt(program, end);
       // Every entry of a repeated key gives the same command.
       EXPECT_EQ(program.OnlyLog().find("exiting with 16"), std::string::npos);
     }},
    {"LinesWithoutEquals",
     [] {
       return Ini({"[ExecuteBefore]", "a=" + Exit(17), "just some words", "b=" + Exit(18)});
     },
     ExpectRunAsTheServiceReadsIt},
    {"ValueOf100000Characters",
     [] {
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("print_command_line", std::string(100000, 'v'))});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       std::string value = FixtureCommand("print_command_line", std::string(100000, 'v'));
       Log({"length 2047", value.substr(0, 2047)})(program, end);
     }},
    {"NoFile", [] { return std::string(); }, Log({})},
};

class ConfigFile : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFile, RunEndsAsTheFileSaysWithNothingLost) {
  const ConfigCase& row = GetParam();
  ProgramUnderTest program;
  std::string text = row.file();
  if (!text.empty()) program.WriteIni(text);
  ProgramEnd end = program.Run(120000);
  ExpectNoHangOrCrash(end);
  std::cout << "run took " << end.milliseconds << " ms\n";
  row.check(program, end);
}

INSTANTIATE_TEST_SUITE_P(Reliability, ConfigFile, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& param) {
                           return std::string(param.param.name);
                         });

// The file held open by another program that lets nobody read it (an editor
// in the middle of saving): it reads as a missing file, so the run is empty
// and ends normally.
TEST(ConfigFileLocked, ReadsAsAMissingFile) {
  ProgramUnderTest program;
  program.WriteIni(Ini({"[ExecuteBefore]", "a=" + Exit(19)}));
  HANDLE lock = CreateFileA((program.Path() + "system.ini").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  ProgramEnd end = program.Run(60000);
  CloseHandle(lock);
  ExpectNoHangOrCrash(end);
  std::cout << "run took " << end.milliseconds << " ms\n";
  EXPECT_EQ(end.errorBox, "");
  EXPECT_EQ(program.OnlyLog(), "");
}

}  // namespace
