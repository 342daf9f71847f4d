#pragma once

// What the runs of the real program with a hook of program_hooks.dll share:
// a run that fails after two lines, the start on the desktop or in a window
// station of the test, the end that comes by itself, and the program's event
// log entries, which a hook records (events.txt) since Wine keeps no event
// log.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/Platform.h"
#include "support/Quillory.h"
#include "support/TestSupport.h"
#include "win/CodePageText.h"

// A command that prints two lines, then a source that exists, whose copy
// finds no robocopy.exe when the folder has none.
inline void WriteFailingIni(const QuilloryFolder& folder) {
  CreateDirectoryA((folder / "src").c_str(), nullptr);
  folder.WriteIni(Ini({"[ExecuteBefore]", "1=" + FixtureCommand("write_lines", "2 20"),
                       "[Directories]", folder / "src=" + folder / "copy", "[Configuration]",
                       "Parameters=@sourcedir @myDestinationdir"}));
}

// What write_lines 2 20 prints, as a log holds it.
inline constexpr char kTwoLines[] = "00000000 aaaaaaaaa\r\n00000001 bbbbbbbbb\r\n";

// The entries in the order written, each "Event <type> <id>" CR LF, then its
// text and CR LF.
inline std::string Events(const QuilloryFolder& folder) {
  return TryReadBytes(folder / "events.txt").value_or("");
}

inline std::string CompletedEntry(const std::string& log) {
  return "Event 4 0x40000001\r\nSicherung abgeschlossen. Protokoll: " + log + "\r\n";
}

// The error entry: the box's text, the record's full name (or "nicht
// gespeichert") and the program of the command still running, if any.
inline std::string ErrorEntry(const std::string& boxText, const std::string& record,
                              const std::string& runningProgram = "") {
  std::string entry = "Event 1 0xC0000002\r\nSicherung mit Fehler beendet.\r\n" + boxText +
                      "\r\nAusgabe bis zum Fehler: " + record + "\r\n";
  if (!runningProgram.empty())
    entry += "Befehl l" + AnsiText(L"\u00e4") + "uft noch: " + runningProgram + "\r\n";
  return entry;
}

// A password as an admin's command line carries it (net use ... /user:backup
// Secret123, a database dump with -pSecret123): it must reach no entry.
inline constexpr char kPassword[] = "Secret123";

// The warning entry, its umlauts in the ANSI code page as the program writes
// them.
inline std::string ErrorDuringRunEntry(const std::string& boxText) {
  return "Event 2 0x80000005\r\nFehler w" + AnsiText(L"\u00e4") +
         "hrend der Sicherung, die Sicherung l" + AnsiText(L"\u00e4") + "uft weiter:\r\n" +
         boxText + "\r\n";
}

// Windows takes a hook only from a thread of the program's own desktop,
// which the test's is not when the program runs in a station of its own:
// there the runs go without one, and their entries are checked under Wine.
inline bool HooksReach(const std::string& desktop) {
  return desktop.empty() || UnderWine();
}

// The program started on `desktop` (the test's own when empty) with the hook
// where it reaches.
inline StartOptions Options(const std::string& hook, const std::string& desktop,
                            int showCommand = -1, int hookType = WH_CBT) {
  StartOptions options;
  if (HooksReach(desktop)) {
    options.hookType = hookType;
    options.hookProcedure = hook;
  }
  options.desktop = desktop;
  options.showCommand = showCommand;
  return options;
}

// Ends by itself: a run that waited for somebody would still be there.
inline void ExpectEndWithin(RunningQuillory& program, DWORD ms, DWORD exitCode) {
  ASSERT_TRUE(program.WaitForExit(ms)) << "still running after " << ms << " ms";
  EXPECT_EQ(program.ExitCode(), exitCode);
}
