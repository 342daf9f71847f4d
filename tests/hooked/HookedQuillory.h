#pragma once

#include <windows.h>

#include <string>

#include "app/QuilloryProcess.h"

// Quillory.exe in its folder, started suspended, with one hook procedure of
// program_hooks.dll set into its window thread, then let go: the hook is in
// place before the program's first instruction.
class HookedQuillory {
 public:
  HookedQuillory(const QuilloryFolder& folder, int hookType, const char* procedure);
  ~HookedQuillory();
  HookedQuillory(const HookedQuillory&) = delete;
  HookedQuillory& operator=(const HookedQuillory&) = delete;

  // True when the process ended within `ms`; its exit code then in *exitCode.
  bool WaitForExit(DWORD ms, DWORD* exitCode);
  bool Running();

  // Waits up to `ms` for a visible top-level window of the program with this
  // class; null when none came.
  HWND WaitForTopLevel(const char* className, DWORD ms = 20000) const;
  // The error box: waits for it, returns its caption and text.
  RunningQuillory::Box WaitForErrorBox(DWORD ms = 20000) const;

 private:
  PROCESS_INFORMATION process_{};
  HMODULE hooks_ = nullptr;
  HHOOK hook_ = nullptr;
};

// The name=value lines of a file as the hooks write them; "" for a name that
// is not there.
std::string StateValue(const std::string& state, const std::string& name);
