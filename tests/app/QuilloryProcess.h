#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"

// A program folder laid out for one test: a copy of the built Quillory.exe
// under a chosen name, optionally the stand-in copy tool as robocopy.exe, and
// whatever system.ini the test writes.
class QuilloryFolder {
 public:
  explicit QuilloryFolder(const std::string& exeName = "Quillory.exe", bool withCopyTool = true);

  // The folder, ending in a backslash.
  std::string Path() const { return scratch_.Path() + "\\"; }
  std::string operator/(const std::string& name) const { return scratch_ / name; }
  const std::string& ExeName() const { return exeName_; }

  void WriteIni(const std::string& text) const;
  // The files in Logs.
  std::vector<std::string> LogFiles() const;
  // An ExecuteBefore command line for the window_state fixture.
  static std::string WindowStateCommand(const std::string& marker = "", int sleepMs = 0);

 private:
  ScratchFolder scratch_;
  std::string exeName_;
};

// The program started in its folder (which is also its current folder).
class RunningQuillory {
 public:
  // showCommand < 0: no show command in the start-up information.
  explicit RunningQuillory(const QuilloryFolder& folder, int showCommand = -1);
  ~RunningQuillory();
  RunningQuillory(const RunningQuillory&) = delete;
  RunningQuillory& operator=(const RunningQuillory&) = delete;

  DWORD ProcessId() const { return process_.dwProcessId; }
  DWORD ThreadId() const { return process_.dwThreadId; }

  // True when the process ended within `ms`; its exit code then in *exitCode.
  bool WaitForExit(DWORD ms, DWORD* exitCode);
  bool Running();

  // The first top-level window of the process with this class, or null.
  HWND FindTopLevel(const char* className, bool visibleOnly) const;
  // Waits up to `ms` for it.
  HWND WaitForTopLevel(const char* className, bool visibleOnly, DWORD ms = 20000) const;

  // The error box: waits for it, returns its caption and text.
  struct Box {
    HWND window;
    std::string caption;
    std::string text;
  };
  Box WaitForErrorBox(DWORD ms = 20000) const;

 private:
  PROCESS_INFORMATION process_{};
};

// Ends every process that `processId` started and that still runs.
void EndChildrenOf(DWORD processId);

// Polls `condition` every 20 ms for up to `ms`.
bool WaitUntil(const std::function<bool()>& condition, DWORD ms);

// Text of a window of another process (through WM_GETTEXT, which the system
// carries across processes; GetWindowText would not ask an edit control).
std::string TextOf(HWND window);
std::string ClassOf(HWND window);
// The window's children in their z-order, which is the Tab order.
std::vector<HWND> ChildrenOf(HWND window);
// A rectangle of a child in its parent's client coordinates.
RECT RectInParent(HWND child);
// The system's message text for an error code, as FormatMessage gives it.
std::string SystemText(DWORD code);
