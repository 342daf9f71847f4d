#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"

// Markers in failure messages that scripts/reliability.sh counts: a row that
// lost collected output, and a program that hung or crashed.
inline constexpr const char* kLostMark = "[lost output]";
inline constexpr const char* kHangMark = "[hang]";
inline constexpr const char* kCrashMark = "[crash]";

// How the program ended.
struct ProgramEnd {
  bool hung = false;  // still running at the timeout, then killed
  DWORD exitCode = 0;
  std::string errorBox;    // the error box's text; empty when none came up
  std::string windowText;  // the view's text after an error end
  DWORD milliseconds = 0;  // from start to end of the process
  int crashDialogs = 0;    // crash dialogs of a command, closed as a user would
};

// A program folder in a scratch folder: a copy of the built Quillory.exe, the
// stand-in copy tool as robocopy.exe, and whatever system.ini a row writes.
class ProgramUnderTest {
 public:
  ProgramUnderTest();
  explicit ProgramUnderTest(const std::string& folder);

  // The folder, ending in a backslash.
  const std::string& Path() const { return path_; }

  void WriteIni(const std::string& bytes) const;
  std::vector<std::string> LogFiles() const;
  // The content of the only log file; a failure when there is not exactly one.
  std::string OnlyLog() const;

  // Starts the program in its folder and sees it to its end: an error box is
  // read and dismissed, the window that stays open afterwards is read and
  // closed, a crash dialog of a command is closed. `eachPoll` is called every 20 ms while the
  // process runs. A program still running after `timeoutMs` is killed and counts as hung; whatever
  // it started and left running is killed with it.
  ProgramEnd Run(DWORD timeoutMs = 60000,
                 const std::function<void(DWORD processId)>& eachPoll = {}) const;

 private:
  std::unique_ptr<ScratchFolder> scratch_;
  std::string path_;
};

// The command line that starts fixture NAME.exe from the bin folder.
std::string FixtureCommand(const std::string& name, const std::string& arguments = "");

// Lines as the log file holds them: each followed by CR LF.
std::string AsLog(const std::vector<std::string>& lines);
// The lines of such a text.
std::vector<std::string> LinesOf(const std::string& log);
// The text of a system.ini: the lines, each followed by `lineBreak`.
std::string Ini(const std::vector<std::string>& lines, const char* lineBreak = "\r\n");

// A visible top-level window of the process with this class, or null.
HWND TopLevelOf(DWORD processId, const char* className);

// Wine's debugger shows a dialog for a crashed program whatever its error
// mode, and the crashed program lives until the dialog is closed. Closes
// every such dialog in the display, as a user would; true if there was one.
bool CloseCrashDialogs();

// Checks the common end of a row: no hang, exit code 0.
void ExpectNoHangOrCrash(const ProgramEnd& end);
