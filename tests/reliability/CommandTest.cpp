// Commands that misbehave, run through the whole program: each row writes a
// system.ini, runs Quillory.exe to its end and checks what it collected.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Rows.h"

namespace {

using Lines = std::vector<std::string>;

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
  // Prepares the program folder and returns the row's system.ini.
  std::function<std::string(const QuilloryFolder&)> setUp;
  // Checks the end, the log and the folder.
  std::function<void(const QuilloryFolder&, const ProgramEnd&)> check;
  DWORD limitMs = kRunWait;
};

void PrintTo(const CommandCase& row, std::ostream* out) {
  *out << row.name;
}

// The error box for a code, with the system's text for it (support/Platform.h).
std::string ErrorBox(DWORD code) {
  return "Systemfehler.  Code: " + std::to_string(code) + ".\r\n" + SystemErrorText(code) + ".";
}

const CommandCase kCommandCases[] = {
    {"OutputOf50MBWithoutALineBreak",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("write_unbroken", "52428800")});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       std::string line(52428800, ' ');
       for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('A' + i % 26);
       ExpectLog(folder, end, {line});
     },
     240000},
    {"AllByteValuesOnStdoutAndStderr",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("write_chunks", "out:" + EscapedBytes(0, 127) +
                                                             " err:" + EscapedBytes(128, 255))});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       // NUL is dropped, LF and CR each end a line; every other byte stays.
       ExpectLog(folder, end, {Bytes(1, 9), Bytes(11, 12), Bytes(14, 255)});
     }},
    {"ChildClosesItsStdoutEarlyAndRunsOn",
     [](const QuilloryFolder& folder) {
       // Unquoted: the scratch folder holds no blank, and a value that begins
       // and ends with a quotation mark would lose both.
       std::string marker = folder / "marker.txt";
       return Ini(
           {"[ExecuteBefore]", "a=" + FixtureCommand("close_stdout", "1500 " + marker),
            "b=cmd /c if exist \"" + marker + "\" (echo marker there) else (echo marker missing)"});
     },
     // The next command starts only after the child has ended.
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectLog(folder, end, {"closing stdout", "marker there"});
     }},
    {"GrandchildOutlivesTheChildAndKeepsWriting",
     [](const QuilloryFolder& folder) {
       // The child ends 2 s after the first line of its grandchild, which
       // writes a line every 0.5 s for 240 s, twice the row's limit: a run
       // that waited for it would be killed as hung.
       return Ini({"[ExecuteBefore]",
                   "a=" + FixtureCommand("spawn_grandchild", folder / "report.txt 480 500 2000"),
                   "b=" + FixtureCommand("exit_with", "0")});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       EXPECT_EQ(end.errorBoxes, Lines{});
       // Whatever of the grandchild arrived before the child's end was
       // collected, in order, in whole lines.
       Lines kept = LinesOf(folder.OnlyLog());
       ASSERT_GE(kept.size(), 2u);
       Lines expected{"parent: started grandchild"};
       for (size_t i = 1; i + 1 < kept.size(); ++i)
         expected.push_back("grandchild: line " + std::to_string(i - 1));
       expected.push_back("exiting with 0");
       ExpectKept(AsLog(kept), expected);
       Note("grandchild lines collected: " + std::to_string(kept.size() - 2));
       // It was still writing when the program had closed the pipe.
       std::optional<std::string> said;
       EXPECT_TRUE(
           WaitUntil([&] { return (said = TryReadBytes(folder / "report.txt")) && !said->empty(); },
                     kWindowWait));
       EXPECT_EQ(said.value_or("").rfind("write failed at line ", 0), 0u) << said.value_or("");
     }},
    {"ChildEndsWithExitCode259",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "259"),
                   "b=" + FixtureCommand("exit_with", "259 300")});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectLog(folder, end, {"exiting with 259", "exiting with 259"});
     }},
    {"ChildCrashes",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("crash"),
                   "b=" + FixtureCommand("print_error_mode")});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       // The run goes on after the crash. On Windows commands inherit the
       // error mode that keeps the system's crash dialog away; Wine passes
       // no error mode on, and its debugger writes its report into the
       // command's output, after its dialog where it shows one. Wine 10's
       // debugger says first that it attached, Wine 8's begins with the
       // exception.
       EXPECT_EQ(end.errorBoxes, Lines{});
       Lines kept = LinesOf(folder.OnlyLog());
       const Lines ours{"about to crash", UnderWine() ? "error mode 0" : "error mode 3"};
       if (!UnderWine()) {
         // No report and no dialog: the crash of a command shows only in
         // what it printed before.
         ExpectKept(AsLog(kept), ours);
         return;
       }
       ExpectKept(AsLog(kept.size() >= 2 ? Lines{kept.front(), kept.back()} : kept), ours);
       const size_t exception = WineMajorVersion() >= 10 ? 2 : 1;
       ASSERT_GE(kept.size(), exception + 2);
       if (exception == 2) {
         EXPECT_EQ(kept[1].rfind("WineDbg attached to pid ", 0), 0u) << kept[1];
       }
       const char kReport[] = "Unhandled exception: page fault on write access to 0x00400000";
       EXPECT_EQ(kept[exception].rfind(kReport, 0), 0u) << kept[exception];
       Note(std::to_string(kept.size() - 2) + " lines of the debugger's report");
     }},
    {"CommandAsksAQuestion",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("read_stdin", "10000"),
                   "b=cmd /c set /p answer=Weiter?", "c=cmd /c pause",
                   "d=" + FixtureCommand("exit_with", "0")});
     },
     // Standard input is open and empty: each sees its end at once. A
     // command that waited for an answer would hold the run until the
     // row's limit.
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectLog(folder, end,
                 {"stdin: 0 bytes, end of file", "Weiter?", PauseText(), "exiting with 0"});
     }},
    {"CommandNamesAFolder",
     [](const QuilloryFolder& folder) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "0"),
                   "b=" + folder.Path().substr(0, folder.Path().size() - 1)});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectErrorEnd(folder, end, ErrorBox(ERROR_FILE_NOT_FOUND), {"exiting with 0"});
     }},
    {"EmptyCommand",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "0"), "b="});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectErrorEnd(folder, end, ErrorBox(ERROR_FILE_NOT_FOUND), {"exiting with 0"});
     }},
    {"CopyToolCommandLineLongerThanTheSystemAccepts",
     [](const QuilloryFolder& folder) {
       // 2,047 characters of template, nearly all of them placeholders that
       // each become the quoted source folder of over 200 characters.
       std::string source = folder / std::string(200, 's');
       EXPECT_TRUE(CreateDirectoryA(source.c_str(), nullptr)) << source;
       std::string parameters;
       while (parameters.size() + 11 <= 2047) parameters += "@sourcedir ";
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("exit_with", "0"), "[Directories]",
                   source + "=" + folder / "copy", "[Configuration]", "Parameters=" + parameters});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       // Wine's code; Windows' for a command line it refuses is not
       // documented.
       ExpectErrorEnd(folder, end, ErrorBox(ERROR_INVALID_PARAMETER), {"exiting with 0"});
     }},
    // How the child is started: it inherits the program's current folder
    // (here the program folder), gets the standard handles and a hidden
    // window (flags 0x101, SW_HIDE) and a console of its own.
    {"ChildIsStartedHiddenOnAConsoleOfItsOwn",
     [](const QuilloryFolder&) {
       return Ini({"[ExecuteBefore]", "a=" + FixtureCommand("print_start")});
     },
     [](const QuilloryFolder& folder, const ProgramEnd& end) {
       ExpectLog(folder, end,
                 {"current folder: " + folder.Path().substr(0, folder.Path().size() - 1),
                  "start flags: 0x101", "show window: 0", "console processes: 1",
                  "console window visible: no"});
     }},
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, EndAsExpectedWithNothingLost) {
  const CommandCase& row = GetParam();
  QuilloryFolder folder;
  folder.WriteIni(row.setUp(folder));
  RunningQuillory program(folder);
  ProgramEnd end = program.SeeToTheEnd(row.limitMs);
  ExpectNoHangOrCrash(end);
  // While the program's job still holds whatever the run left running.
  row.check(folder, end);
}

INSTANTIATE_TEST_SUITE_P(Reliability, Commands, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
