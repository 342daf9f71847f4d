#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A fresh folder under the Windows temp folder, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's full path, without a trailing backslash.
  const std::string& Path() const { return path_; }
  // Path() + "\" + name.
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// The bytes of a file; nothing when it is missing or held without sharing.
std::optional<std::string> TryReadBytes(const std::string& path);
bool IsFolder(const std::string& path);
// The names of the files (not folders) that match a pattern such as "C:\x\*.log".
std::vector<std::string> FileNames(const std::string& pattern);
bool IsFile(const std::string& path);
void RemoveTree(const std::string& path);
void CopyFileOrFail(const std::string& from, const std::string& to);

// The folder of the running test program, ending in a backslash; the fixtures
// and the program are built beside it.
std::string BinFolder();
// The command line that starts fixture NAME.exe from the bin folder.
std::string FixtureCommand(const std::string& name, const std::string& arguments = "");
// The full path of that fixture's program.
std::string FixtureProgram(const std::string& name);

// Runs a command line to its end and returns what it wrote to stdout and
// stderr together. An empty folder means the caller's current folder.
struct ProcessResult {
  DWORD exitCode;
  std::string output;
};
ProcessResult RunToEnd(const std::string& commandLine, const std::string& folder = "");
// The same for a wide command line, which may hold names outside the ANSI
// code page. `beforeItRuns`, when given, gets the process while it is still
// suspended, before its first instruction; what it throws ends the process.
ProcessResult RunToEnd(const std::wstring& commandLine, const std::string& folder = "",
                       const std::function<void(HANDLE process)>& beforeItRuns = nullptr);

// Tests that need local time apart from UTC run with TZ=QLT-13 (see their
// CMakeLists.txt): Wine takes the zone from TZ, and programs they start
// inherit it. True when this process's local time is 13 hours ahead of UTC.
bool LocalTimeIsUtcPlus13();
// Now in that zone, reckoned from UTC time, not from the local time.
SYSTEMTIME NowAtUtcPlus13();
// On Windows TZ is nothing to the system: the tests take the machine's own
// zone. True when the local time is a minute or more apart from UTC.
bool LocalTimeIsApartFromUtc();
// Now in the local zone, reckoned from UTC time: NowAtUtcPlus13() under
// Wine, by the zone Windows has on Windows.
SYSTEMTIME LocalNowFromUtc();

// True when the ANSI code page holds every character of `text`, which then
// passes through the ANSI calls unchanged.
bool FitsTheAnsiCodePage(const std::wstring& text);

// Polls `condition` every 20 ms for up to `ms`; true once it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD ms);

// The number of handles open in this process, found by probing every handle
// value: Wine's GetProcessHandleCount always answers 0.
size_t OpenHandleCount();
