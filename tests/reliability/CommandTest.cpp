// Commands that misbehave, run through the whole program: each row writes a
// system.ini, runs Quillory.exe to its end and checks what it collected.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"

namespace {

// The escapes of write_chunks for every byte value from `first` to `last`.
std::string EscapedBytes(int first, int last) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int byte = first; byte <= last; ++byte) {
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

std::string Bytes(int first, int last) {
  std::string bytes;
  for (int byte = first; byte <= last; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

struct CommandCase {
  const char* name;
  // Prepares the program folder (ending in a backslash) and returns the
  // row's system.ini.
  std::function<std::string(const std::string& folder)> setUp;
  // Checks the end, the log and the folder.
  std::function<void(const ProgramUnderTest&, const ProgramEnd&)> check;
  DWORD timeoutMs = 60000;
};

void PrintTo(const CommandCase& row, std::ostream* out) {
  *out << row.name;
}

// A complete run: no error box, exactly one log with these bytes.
void ExpectLog(const ProgramUnderTest& program, const ProgramEnd& end, const std::string& log) {
  EXPECT_EQ(end.errorBox, "");
  std::string saved = program.OnlyLog();
  EXPECT_EQ(saved.size(), log.size()) << kLostMark;
  EXPECT_TRUE(saved == log) << kLostMark << " the log differs from what the commands wrote"
                            << (log.size() < 1000 ? ": " + saved : std::string());
}

// An error end: the box with the operating-system error, no log, and the
// window showing every line collected before the error.
void ExpectSystemError(const ProgramUnderTest& program, const ProgramEnd& end,
                       const std::string& collected) {
  EXPECT_EQ(end.errorBox.rfind("Systemfehler.  Code: ", 0), 0u) << end.errorBox;
  EXPECT_TRUE(program.LogFiles().empty());
  EXPECT_EQ(end.windowText, collected) << kLostMark;
}

// Left unquoted on command lines (the scratch folder holds no blank): a value
// that begins and ends with a quotation mark loses both.
std::string Marker(const std::string& folder) {
  return folder + "marker.txt";
}

const CommandCase kCommandCases[] = {
    {"OutputOf50MBWithoutALineBreak",
     [](const std::string&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("write_unbroken", "52428800")});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       std::string line(52428800, ' ');
       for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('A' + i % 26);
       ExpectLog(program, end, line + "\r\n");
     },
     180000},
    {"AllByteValuesOnStdoutAndStderr",
     [](const std::string&) {
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("write_chunks", "out:" + EscapedBytes(0, 127) +
                                                             " err:" + EscapedBytes(128, 255))});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       // NUL is dropped, LF and CR each end a line; every other byte stays.
       ExpectLog(program, end, AsLog({Bytes(1, 9), Bytes(11, 12), Bytes(14, 255)}));
     }},
    {"ChildClosesItsStdoutEarlyAndRunsOn",
     [](const std::string& folder) {
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("close_stdout", "1500 " + Marker(folder)),
                   "b=cmd /c if exist \"" + Marker(folder) +
                       "\" (echo marker there) else (echo "
                       "marker missing)"});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       // The next command starts only after the child has ended.
       ExpectLog(program, end, AsLog({"closing stdout", "marker there"}));
       EXPECT_GE(end.milliseconds, 1500u);
     }},
    {"GrandchildOutlivesTheChildAndKeepsWriting",
     [](const std::string&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("spawn_grandchild", "60 500"),
                   "b=" + FixtureCommand("exit_with", "0")});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       EXPECT_EQ(end.errorBox, "");
       // The run goes on when the child ends, long before the grandchild's
       // thirty seconds of writing are over.
       EXPECT_LT(end.milliseconds, 20000u) << kHangMark;
       // Whatever of the grandchild arrived before the child's end was
       // collected, in order, in whole lines.
       std::vector<std::string> lines = LinesOf(program.OnlyLog());
       ASSERT_GE(lines.size(), 2u);
       EXPECT_EQ(lines.front(), "parent: started grandchild");
       EXPECT_EQ(lines.back(), "exiting with 0");
       for (size_t i = 1; i + 1 < lines.size(); ++i)
         EXPECT_EQ(lines[i], "grandchild: line " + std::to_string(i - 1)) << kLostMark;
     }},
    {"ChildEndsWithExitCode259",
     [](const std::string&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "259"),
                   "b=" + FixtureCommand("exit_with", "259 300")});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       ExpectLog(program, end, AsLog({"exiting with 259", "exiting with 259"}));
     }},
    {"ChildCrashes",
     [](const std::string&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("crash"),
                   "b=" + FixtureCommand("print_error_mode")});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       // The run goes on after the crash. Commands inherit the error mode
       // that keeps the system's crash dialog away (SEM_NOGPFAULTERRORBOX);
       // Wine passes no error mode on, and its debugger shows a dialog of its
       // own and keeps the crashed command until the dialog is closed. Closed
       // as a user would, it writes its report into the command's output.
       EXPECT_EQ(end.errorBox, "");
       std::vector<std::string> lines = LinesOf(program.OnlyLog());
       ASSERT_GE(lines.size(), 2u);
       EXPECT_EQ(lines.front(), "about to crash") << kLostMark;
       EXPECT_EQ(lines.back().rfind("error mode ", 0), 0u) << kLostMark << lines.back();
       // Wine answers to wine_get_version; Windows passes the mode on.
       if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) {
         EXPECT_EQ(lines.back(), "error mode 3");
       }
       std::cout << "crash dialogs closed: " << end.crashDialogs << ", " << lines.size() - 2
                 << " lines of the debugger's report, child's " << lines.back() << "\n";
     }},
    {"CommandAsksAQuestion",
     [](const std::string&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("read_stdin", "10000"),
                   "b=cmd /c set /p answer=Weiter?", "c=" + FixtureCommand("exit_with", "0")});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       ExpectLog(program, end, AsLog({"stdin: 0 bytes, end of file", "Weiter?", "exiting with 0"}));
     }},
    {"CommandNamesAFolder",
     [](const std::string& folder) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "0"),
                   "b=" + folder.substr(0, folder.size() - 1)});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       ExpectSystemError(program, end, AsLog({"exiting with 0"}));
     }},
    {"EmptyCommand",
     [](const std::string&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "0"), "b="});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       ExpectSystemError(program, end, AsLog({"exiting with 0"}));
     }},
    {"CopyToolCommandLineLongerThanTheSystemAccepts",
     [](const std::string& folder) {
       // 2,047 characters of template, nearly all of them placeholders that
       // each become the quoted source folder of over 200 characters.
       std::string source = folder + std::string(200, 's');
       if (!CreateDirectoryA(source.c_str(), nullptr)) ADD_FAILURE() << source;
       std::string parameters;
       while (parameters.size() + 11 <= 2047) parameters += "@sourcedir ";
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "0"), "[Directories]",
                   source + "=" + folder + "copy", "[Configuration]", "Parameters=" + parameters});
     },
     [](const ProgramUnderTest& program, const ProgramEnd& end) {
       ExpectSystemError(program, end, AsLog({"exiting with 0"}));
     }},
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, EndAsExpectedWithNothingLost) {
  const CommandCase& row = GetParam();
  ProgramUnderTest program;
  program.WriteIni(row.setUp(program.Path()));
  ProgramEnd end = program.Run(row.timeoutMs);
  ExpectNoHangOrCrash(end);
  row.check(program, end);
}

INSTANTIATE_TEST_SUITE_P(Reliability, Commands, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
