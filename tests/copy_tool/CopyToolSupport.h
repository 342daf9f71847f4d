#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// The system's robocopy.exe files that the copy tool may start: the one
// behind Sysnative, which only a 32-bit program on 64-bit Windows sees, and
// the one in its own system folder.
enum class SystemRobocopies { Every, SysnativeOnly };

// The system's robocopy.exe files (in the test prefix the stand-in), taken
// out of their places for the life of the object and then put back. Only
// tests that hold the lock "system_robocopy" may use it.
class SystemRobocopyAway {
 public:
  explicit SystemRobocopyAway(SystemRobocopies which = SystemRobocopies::Every);
  ~SystemRobocopyAway();
  SystemRobocopyAway(const SystemRobocopyAway&) = delete;
  SystemRobocopyAway& operator=(const SystemRobocopyAway&) = delete;

 private:
  void TakeAway(const std::string& robocopy);
  void PutBack();

  std::vector<std::pair<std::string, std::string>> moved_;  // each place, and where it went
};

// The line the copy tool writes, with CR LF, when the system's robocopy is
// missing.
std::string MissingRobocopyLine();

// Loads copy_tool_hooks.dll into the copy tool's suspended `process` and
// calls its exported `routine` with `parameter` on a thread there; returns
// the routine's answer. Throws when the DLL or the routine cannot be had.
DWORD CallHookIn(HANDLE process, const char* routine, void* parameter);
