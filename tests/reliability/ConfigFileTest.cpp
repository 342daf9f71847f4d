// A system.ini as a user may leave it, run through the whole program. Every
// row expects a literal outcome. Where the finer reading rules are the
// profile service's own (repeated sections, lines without "=", encodings),
// the row also asks the service what it reads, beside the literal check, so
// that a change of the service shows as such. The literal outcomes of those
// rules are Wine's; where Windows' are not known, the row expects on Windows
// that the run follows what the service reads, and notes what that is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Rows.h"

namespace {

using Lines = std::vector<std::string>;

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

// The key names of a section as the profile service gives them, asked with
// a buffer far larger than the program's.
Lines ServiceKeys(const std::string& file, const char* section) {
  std::vector<char> buffer(4 << 20);
  DWORD length = GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                          static_cast<DWORD>(buffer.size()), file.c_str());
  Lines keys;
  for (DWORD at = 0; at < length;) {
    std::string key(buffer.data() + at);
    at += static_cast<DWORD>(key.size()) + 1;
    keys.push_back(key);
  }
  return keys;
}

const char kMissingLine[] = "*** FATAL ERROR ******  Sourcedirectory not found";

Lines Repeated(const Lines& lines, size_t times) {
  Lines all;
  for (size_t i = 0; i < times; ++i) all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

struct ConfigCase {
  const char* name;
  // Prepares the program folder and returns the row's system.ini; an empty
  // text leaves the folder without one.
  std::function<std::string(const QuilloryFolder&)> file;
  std::function<void(const QuilloryFolder&, const ProgramEnd&)> check;
};

void PrintTo(const ConfigCase& row, std::ostream* out) {
  *out << row.name;
}

// A complete run with exactly this log.
std::function<void(const QuilloryFolder&, const ProgramEnd&)> Log(Lines lines) {
  return [lines](const QuilloryFolder& folder, const ProgramEnd& end) {
    ExpectLog(folder, end, lines);
  };
}

// The same, and the profile service lists exactly these "ExecuteBefore" keys.
std::function<void(const QuilloryFolder&, const ProgramEnd&)> LogAndServiceKeys(Lines lines,
                                                                                Lines keys) {
  return [lines, keys](const QuilloryFolder& folder, const ProgramEnd& end) {
    ExpectLog(folder, end, lines);
    EXPECT_EQ(ServiceKeys(folder / "system.ini", "ExecuteBefore"), keys);
  };
}

// What the "ExecuteBefore" entries of the service's reading print, each an
// exit_with command: "exiting with" and the number its command line ends in.
Lines ServiceOutput(const std::string& file) {
  Lines lines;
  for (const std::string& key : ServiceKeys(file, "ExecuteBefore")) {
    char value[2048];
    DWORD length = GetPrivateProfileStringA("ExecuteBefore", key.c_str(), "", value, sizeof value,
                                            file.c_str());
    const std::string command(value, length);
    lines.push_back("exiting with " + command.substr(command.rfind(' ') + 1));
  }
  return lines;
}

// A reading rule of the service whose outcome is known for Wine alone:
// LogAndServiceKeys under Wine; on Windows, a complete run whose log is what
// the entries that the service reads print, with a note of the keys.
std::function<void(const QuilloryFolder&, const ProgramEnd&)> WineRule(Lines lines, Lines keys) {
  return [lines, keys](const QuilloryFolder& folder, const ProgramEnd& end) {
    if (UnderWine()) {
      LogAndServiceKeys(lines, keys)(folder, end);
      return;
    }
    std::string read;
    for (const std::string& key : ServiceKeys(folder / "system.ini", "ExecuteBefore"))
      read += " " + key;
    Note("Windows' profile service reads the keys:" + read);
    ExpectLog(folder, end, ServiceOutput(folder / "system.ini"));
  };
}

// Source folders relative to the current folder (the program folder), of 31
// characters: 32 bytes with the NUL that ends each in the key list, so that
// 16,384 bytes hold 511 names whole and 30 characters of the 512th before the
// two closing NULs.
std::string FolderName(int i) {
  return "f" + std::to_string(100000 + i) + std::string(24, 'x');
}

const ConfigCase kConfigCases[] = {
    {"BinaryGarbage", [](const QuilloryFolder&) { return Garbage(64 * 1024); }, Log({})},
    {"BinaryGarbageBeforeASection",
     [](const QuilloryFolder&) {
       return Garbage(64 * 1024) + "\r\n" + Ini({"[ExecuteBefore]", "a=" + Exit(1)});
     },
     WineRule({"exiting with 1"}, {"a"})},
    {"FiveMegabytesOfText",
     [](const QuilloryFolder&) {
       std::string text = "[Notes]\r\n";
       for (int i = 0; text.size() < 5 * 1024 * 1024; ++i)
         text += "note" + std::to_string(i) + "=" + std::string(60, 'n') + "\r\n";
       return text + Ini({"[ExecuteBefore]", "a=" + Exit(5)});
     },
     Log({"exiting with 5"})},
    {"TenThousandFolderPairs",
     [](const QuilloryFolder& folder) {
       // The 512th name, cut to its first 30 characters, is a folder that
       // exists; a key of that name further down gives it a destination.
       std::string cut = FolderName(511).substr(0, 30);
       EXPECT_TRUE(CreateDirectoryA((folder / cut).c_str(), nullptr)) << cut;
       WriteBytes(folder / cut + "\\data.txt", "data");
       Lines lines{"[Directories]"};
       for (int i = 0; i < 10000; ++i) lines.push_back(FolderName(i) + "=" + folder / "x");
       lines.push_back(cut + "=" + folder / "copy");
       lines.insert(lines.end(), {"[Configuration]", "Parameters=@sourcedir @myDestinationdir"});
       return Ini(lines);
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       Lines lines = Repeated({" ", kMissingLine, " "}, 511);
       lines.insert(lines.end(),
                    {"Quillory stand-in copy tool (not robocopy): copies a folder tree for tests",
                     "Command line: \"" + folder / "robocopy.exe\" \"" +
                         FolderName(511).substr(0, 30) + "\" \"" + folder / "copy\"",
                     "\t    New File           4\tdata.txt", "Files copied: 1, failed: 0"});
       ExpectLog(folder, end, lines);
       EXPECT_EQ(ReadBytes(folder / "copy\\data.txt"), "data");
     }},
    {"NoLineBreakAtTheEnd", [](const QuilloryFolder&) { return "[ExecuteBefore]\r\na=" + Exit(7); },
     Log({"exiting with 7"})},
    // Windows' profile service is known to take the mark for part of the
    // first line, which hides the first section; the row expects that there,
    // in the test package.
    {"Utf8ByteOrderMarkBeforeTheFirstSection",
     [](const QuilloryFolder&) {
       return "\xEF\xBB\xBF" + Ini({"[ExecuteBefore]", "a=" + Exit(8), "[Other]", "x=1"});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       if (UnderWine()) {
         LogAndServiceKeys({"exiting with 8"}, {"a"})(folder, end);
       } else {
         LogAndServiceKeys({}, {})(folder, end);
       }
     }},
    {"Utf16WithByteOrderMark",
     [](const QuilloryFolder&) {
       return Utf16(Ini({"[ExecuteBefore]", "a=" + Exit(9)}));
     },
     Log({"exiting with 9"})},
    {"LinesEndedByCrAlone",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + Exit(10), "b=" + Exit(11)}, "\r");
     },
     WineRule({"exiting with 10", "exiting with 11"}, {"a", "b"})},
    {"SameSectionTwice",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + Exit(12), "[Other]", "x=1", "[ExecuteBefore]",
                   "b=" + Exit(13)});
     },
     WineRule({"exiting with 12"}, {"a"})},
    {"SameKeyTwice",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + Exit(14), "b=" + Exit(15), "a=" + Exit(16)});
     },
     // Every entry of a repeated key gives the first one's command.
     WineRule({"exiting with 14", "exiting with 15", "exiting with 14"}, {"a", "b", "a"})},
    {"LinesWithoutEquals",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + Exit(17), "just some words", "b=" + Exit(18)});
     },
     WineRule({"exiting with 17", "exiting with 18"}, {"a", "b"})},
    {"ValueOf100000Characters",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("print_command_line", std::string(100000, 'v'))});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       // The fixture's quoted path, a blank, and as many v as fill 2,047.
       std::string path = FixtureCommand("print_command_line");
       ExpectLog(folder, end,
                 {"length 2047", path + " " + std::string(2047 - path.size() - 1, 'v')});
     }},
    {"NoFile", [](const QuilloryFolder&) { return std::string(); }, Log({})},
    // A folder where the file should be: something is there but cannot be
    // read, so the run ends in an error that names it, before any command.
    {"FolderNamedSystemIni",
     [](const QuilloryFolder& folder) {
       EXPECT_TRUE(CreateDirectoryA((folder / "system.ini").c_str(), nullptr));
       return std::string();
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectErrorEnd(folder, end, CannotOpenText(folder / "system.ini", ERROR_ACCESS_DENIED) + ".",
                      {});
       EXPECT_EQ(folder.ErrorRecords().size(), 1u);
     }},
    // A command that adds an entry to "ExecuteAfter": that key list is read
    // after the "ExecuteBefore" commands, so the entry runs in this run.
    {"CommandAddsAnExecuteAfterEntry",
     [](const QuilloryFolder& folder) {
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("append_line",
                                         folder / "system.ini" + " z=cmd /c echo added entry ran"),
                   "[ExecuteAfter]", "y=" + Exit(20)});
     },
     Log({"appended: z=cmd /c echo added entry ran", "exiting with 20", "added entry ran"})},
    // A folder pair added by a command: the folder list was read before the
    // commands, so the pair is not copied in this run.
    {"CommandAddsAFolderPair",
     [](const QuilloryFolder& folder) {
       CreateDirectoryA((folder / "source").c_str(), nullptr);
       WriteBytes(folder / "source\\data.txt", "data");
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("append_line", folder / "system.ini " +
                                                            folder / "source=" + folder / "copy"),
                   "[Configuration]", "Parameters=@sourcedir @myDestinationdir", "[Directories]"});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectLog(folder, end, {"appended: " + folder / "source=" + folder / "copy"});
       EXPECT_FALSE(IsFolder(folder / "copy"));
     }},
    // Placeholders stand only in destinations and the Parameters template:
    // a command gets them as written.
    {"PlaceholdersInACommandPassUnchanged",
     [](const QuilloryFolder&) {
       return Ini(
           {"[ExecuteBefore]",
            "a=" + FixtureCommand("print_command_line", "@sourcedir @myDestinationdir @Weekday")});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       std::string line =
           FixtureCommand("print_command_line", "@sourcedir @myDestinationdir @Weekday");
       ExpectLog(folder, end, {"length " + std::to_string(line.size()), line});
     }},
    // Key names keep their quotation marks: a quoted source folder is not
    // found, even though the folder exists.
    {"QuotedFolderKeyOfAnExistingFolder",
     [](const QuilloryFolder& folder) {
       CreateDirectoryA((folder / "source").c_str(), nullptr);
       WriteBytes(folder / "source\\data.txt", "data");
       return Ini({"[Directories]", "\"" + folder / "source\"=" + folder / "copy",
                   "[Configuration]", "Parameters=@sourcedir @myDestinationdir"});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectLog(folder, end, {" ", kMissingLine, " "});
       EXPECT_FALSE(IsFolder(folder / "copy"));
     }},
};

class ConfigFile : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFile, RunEndsAsTheFileSaysWithNothingLost) {
  const ConfigCase& row = GetParam();
  QuilloryFolder folder;
  std::string text = row.file(folder);
  if (!text.empty()) folder.WriteIni(text);
  ProgramEnd end = RunRow(folder);
  row.check(folder, end);
}

INSTANTIATE_TEST_SUITE_P(Reliability, ConfigFile, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& param) {
                           return std::string(param.param.name);
                         });

// The file held open by another program that lets nobody read it (an editor
// in the middle of saving): the profile service would read it as a missing
// file, an empty run reported complete. The run ends in an error that names
// the file instead, and its command never runs.
TEST(ConfigFileLocked, EndsInAnErrorThatNamesTheFile) {
  QuilloryFolder folder;
  folder.WriteIni(Ini({"[ExecuteBefore]", "a=" + Exit(19)}));
  HANDLE lock = CreateFileA((folder / "system.ini").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  ProgramEnd end = RunRow(folder);
  CloseHandle(lock);
  ExpectErrorEnd(folder, end, CannotOpenText(folder / "system.ini", ERROR_SHARING_VIOLATION) + ".",
                 {});
  EXPECT_EQ(folder.ErrorRecords().size(), 1u);
}

}  // namespace
