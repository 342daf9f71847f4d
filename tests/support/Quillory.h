#pragma once

// The real Quillory.exe, driven from outside as a user or a scheduler would:
// a program folder laid out for one test, the program started in it (or from
// another current folder), its windows found by its process id, the error box
// read and dismissed, the window that stays after an error end read and
// closed. Every wait has a limit of its own and every message sent into the
// program a timeout, so a program that hangs fails its test instead of
// holding it until CTest gives up.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Platform.h"
#include "support/TestSupport.h"
#include "win/OwnedProcess.h"

// Limits for waiting on the program: generous, since a loaded machine may be
// slow, and far below CTest's timeout of the test.
inline constexpr DWORD kWindowWait = 60000;
inline constexpr DWORD kRunWait = 120000;

// The number of lines a view text says it left out, in its first line
// ("*** N vorherige Zeilen ausgelassen ***"), with `rest` set to the text
// after that line; nothing when the text does not begin with such a line.
std::optional<unsigned long long> LeftOutCount(std::string_view text, std::string_view& rest);

// Lines as the log file holds them: each followed by CR LF.
std::string AsLog(const std::vector<std::string>& lines);
// The lines of such a text; a last line without CR LF is left out.
std::vector<std::string> LinesOf(const std::string& text);
// The text of a system.ini: the lines, each followed by `lineBreak`.
std::string Ini(const std::vector<std::string>& lines, const char* lineBreak = "\r\n");

enum class CopyTool { Beside, Missing };

// A program folder: a copy of the built Quillory.exe, the stand-in copy tool
// as robocopy.exe (unless missing), and whatever system.ini a test writes.
class QuilloryFolder {
 public:
  // In a fresh scratch folder, removed with the object.
  explicit QuilloryFolder(CopyTool copyTool = CopyTool::Beside,
                          const std::string& exeName = "Quillory.exe");
  // In an existing folder, ending in a backslash, that the caller removes.
  explicit QuilloryFolder(const std::string& folder);

  // The folder, ending in a backslash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }
  const std::string& ExeName() const { return exeName_; }

  void WriteIni(const std::string& bytes) const;
  // The names of the log files (*.log) in Logs.
  std::vector<std::string> LogFiles() const;
  // The names of the records of error ends (*.error.txt) in Logs.
  std::vector<std::string> ErrorRecords() const;
  // The content of the only log file; a failure when there is not exactly one.
  std::string OnlyLog() const;
  // The content of the only error record; a failure when there is not
  // exactly one.
  std::string OnlyErrorRecord() const;

 private:
  // The content of the one file of `names` in Logs.
  std::string OnlyFileOf(const std::vector<std::string>& names, const char* kind) const;

  std::unique_ptr<ScratchFolder> scratch_;
  std::string path_;
  std::string exeName_;
};

struct StartOptions {
  std::string currentFolder;  // empty: the program folder
  int showCommand = -1;       // below 0: no show command in the start-up information
  // A hook procedure of program_hooks.dll (tests/hooked) set into the
  // program's window thread before its first instruction runs; none when
  // empty. The hook sees the program's windows from the inside, at the moment
  // something happens.
  int hookType = 0;
  std::string hookProcedure;
  // The start-up information's desktop ("station\desktop", an
  // InvisibleStation's, say); empty: the caller's.
  std::string desktop;
};

// How a program that was seen to its end ended.
struct ProgramEnd {
  bool hung = false;  // still running at the limit, then killed
  DWORD exitCode = 0;
  std::vector<std::string> errorBoxes;  // the text of every error box, in order
  std::string windowText;               // Logger after an error end; empty when not read
  bool closedByTest = false;            // the window stayed open and the test closed it
  int crashDialogs = 0;                 // crash dialogs of a command, closed as a user would
};

// What the test does when the window stays open after an error end.
enum class AfterTheBox {
  ReadAndClose,   // reads Logger and closes the window, as a user would
  CloseUnread,    // closes the window without asking for Logger's text
  WaitForTheEnd,  // touches nothing: the program must end by itself
};

// The program started from its folder, in a job of its own: whatever it
// starts and leaves running ends with the object.
class RunningQuillory {
 public:
  explicit RunningQuillory(const QuilloryFolder& folder, const StartOptions& options = {});
  ~RunningQuillory();
  RunningQuillory(const RunningQuillory&) = delete;
  RunningQuillory& operator=(const RunningQuillory&) = delete;

  DWORD ProcessId() const { return processId_; }
  DWORD ThreadId() const { return threadId_; }

  // True when the process ended within `ms`; its exit code is then ExitCode().
  bool WaitForExit(DWORD ms = kWindowWait);
  DWORD ExitCode() const;
  bool Running() const;
  // Ends the program from outside as taskkill /F or Task Scheduler's time
  // limit does, its commands not included, and waits for its end.
  void Terminate();

  // The first top-level window of the process with this class, or null.
  HWND FindTopLevel(const char* className, bool visibleOnly) const;
  HWND WaitForTopLevel(const char* className, bool visibleOnly, DWORD ms = kWindowWait) const;
  // The taskbar entry (the application's window) and the main window.
  HWND TaskbarEntry() const { return FindTopLevel("TApplication", false); }
  HWND Form() const { return FindTopLevel("TfrmBackup", false); }

  struct Box {
    HWND window = nullptr;
    std::string caption;
    std::string text;
  };
  // Waits for the error box; a null window when none came within `ms`.
  Box WaitForErrorBox(DWORD ms = kWindowWait) const;
  // Presses OK.
  static void Dismiss(const Box& box);

  // Attends the program until it ends, as a user watching it would: closes
  // a crash dialog of a command, reads and dismisses each error box, then
  // reads the window that stays open and, as told, closes it. `eachLook`
  // runs at every look (every 20 ms). A program still running after `ms` is
  // killed and counts as hung.
  ProgramEnd SeeToTheEnd(DWORD ms = kRunWait, AfterTheBox after = AfterTheBox::ReadAndClose,
                         const std::function<void()>& eachLook = {});
  // The same for several programs at once, on this one thread.
  static std::vector<ProgramEnd> SeeToTheEnd(const std::vector<RunningQuillory*>& programs,
                                             DWORD ms = kRunWait);

 private:
  // Wine's debugger shows a dialog for a crashed command whatever its error
  // mode, and the command lives until the dialog is closed. Closes such a
  // dialog of this program's commands, as a user would; true if there was
  // one.
  bool CloseCrashDialogs() const;
  // Sets the hook of StartOptions into the suspended program; a failure
  // ends it and throws.
  void SetHook(int type, const std::string& procedure);
  // One look; false once the program has ended.
  bool Attend(AfterTheBox after, ProgramEnd& end);

  OwnedProcess process_;
  DWORD processId_ = 0;
  DWORD threadId_ = 0;
  HANDLE job_ = nullptr;
  HMODULE hooks_ = nullptr;
  HHOOK hook_ = nullptr;
  HWND dismissed_ = nullptr;
  enum class Stage { Running, BoxDismissed, WindowRead } stage_ = Stage::Running;
};

// The error box's text for a command or robocopy.exe that is not there:
// the operating-system error of code 2.
std::string FileNotFoundBoxText();

// The error text for a file that is there but cannot be opened: its full
// name and the system's reason for `code`, the umlaut in the ANSI code page.
// The box shows it with a period after it.
std::string CannotOpenText(const std::string& file, DWORD code);

// Text of a window of another process through WM_GETTEXT, which the system
// carries across processes (GetWindowText would not ask an edit control);
// "<no answer>" when the window does not answer within its timeout, and
// "<N characters>" for a text of kMostTextAcrossProcesses or more, which a
// hook of program_hooks.dll reads inside the program instead
// (RecordViewWhenShown).
inline constexpr size_t kMostTextAcrossProcesses = 1024 * 1024 - 1;
std::string TextOf(HWND window);
// The view of a main window.
HWND LoggerOf(HWND form);
std::string ClassOf(HWND window);
// The window's children in their z-order, which is the Tab order.
std::vector<HWND> ChildrenOf(HWND window);
// A rectangle of a child in its parent's client coordinates.
RECT RectInParent(HWND child);
// A message sent into the program and answered within a few seconds; false
// when the program did not answer.
bool SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                     DWORD_PTR* result = nullptr);
