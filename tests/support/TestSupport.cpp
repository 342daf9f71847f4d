#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/Platform.h"
#include "win/CodePageText.h"
#include "win/CodePageText.h"
#include "win/ModulePath.h"
#include "win/OwnedHandle.h"
#include "win/OwnedProcess.h"
#include "win/PathText.h"

ScratchFolder::ScratchFolder() {
  char temp[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, temp);
  std::string base(temp, length);
  if (!base.empty() && base.back() == '\\') base.pop_back();
  static unsigned counter = 0;
  for (;;) {
    path_ = base + "\\qtest-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount()) + "-" + std::to_string(++counter);
    if (CreateDirectoryA(path_.c_str(), nullptr)) return;
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      throw std::runtime_error("cannot create scratch folder " + path_);
  }
}

ScratchFolder::~ScratchFolder() {
  RemoveTree(path_);
}

void RemoveTree(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    SetFileAttributesA(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name != "." && name != "..") RemoveTree(path + "\\" + name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(path.c_str());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  std::optional<std::string> bytes = TryReadBytes(path);
  if (!bytes) throw std::runtime_error("cannot open " + path);
  return *bytes;
}

std::optional<std::string> TryReadBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

std::vector<std::string> FileNames(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(entry.cFileName);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return names;
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CopyFileOrFail(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
    throw std::runtime_error("cannot copy " + from + " to " + to);
}

std::string BinFolder() {
  return FolderPart(ExecutablePath());
}

std::string FixtureProgram(const std::string& name) {
  return BinFolder() + name + ".exe";
}

std::string FixtureCommand(const std::string& name, const std::string& arguments) {
  std::string line = "\"" + FixtureProgram(name) + "\"";
  return arguments.empty() ? line : line + " " + arguments;
}

ProcessResult RunToEnd(const std::string& commandLine, const std::string& folder) {
  // What CreateProcessA does with an ANSI command line.
  return RunToEnd(WideText(commandLine), folder);
}

ProcessResult RunToEnd(const std::wstring& commandLine, const std::string& folder,
                       const std::function<void(HANDLE process)>& beforeItRuns) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  OwnedHandle readEnd, writeEnd;
  if (!CreatePipe(readEnd.Put(), writeEnd.Put(), &inherit, 0))
    throw std::runtime_error("CreatePipe");
  SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
  OwnedHandle nul(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = nul.Get();
  startup.hStdOutput = writeEnd.Get();
  startup.hStdError = writeEnd.Get();
  OwnedProcess process;
  PROCESS_INFORMATION* started = process.Put();
  std::wstring mutableLine = commandLine;
  const std::wstring current = WideText(folder);
  const DWORD flags = CREATE_NO_WINDOW | (beforeItRuns ? CREATE_SUSPENDED : 0);
  BOOL ok = CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                           folder.empty() ? nullptr : current.c_str(), &startup, started);
  // Only the child holds the write end now, so the reads end with it.
  writeEnd.Reset();
  nul.Reset();
  if (!ok) throw std::runtime_error("cannot start " + AnsiText(commandLine));
  if (beforeItRuns) {
    try {
      beforeItRuns(process.Process());
    } catch (...) {
      TerminateProcess(process.Process(), 99);
      throw;
    }
    ResumeThread(started->hThread);
  }
  ProcessResult result{0, {}};
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(readEnd.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
    result.output.append(buffer, got);
  WaitForSingleObject(process.Process(), INFINITE);
  GetExitCodeProcess(process.Process(), &result.exitCode);
  return result;
}

bool FitsTheAnsiCodePage(const std::wstring& text) {
  BOOL lost = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                      nullptr, 0, nullptr, &lost);
  return !lost;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start > ms) return false;
    Sleep(20);
  }
}

size_t OpenHandleCount() {
  size_t count = 0;
  for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

namespace {

constexpr ULONGLONG kThirteenHours = 13ull * 3600 * 10000000;

ULONGLONG AsNumber(const FILETIME& time) {
  return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// The local time less UTC, in 100 ns units, from two readings a moment apart.
LONGLONG LocalLessUtc() {
  FILETIME utc;
  GetSystemTimeAsFileTime(&utc);
  SYSTEMTIME local;
  GetLocalTime(&local);
  FILETIME localTime;
  SystemTimeToFileTime(&local, &localTime);
  return static_cast<LONGLONG>(AsNumber(localTime) - AsNumber(utc));
}

// A minute: more than the moment between the two readings.
constexpr LONGLONG kOneMinute = 600000000LL;

}  // namespace

bool LocalTimeIsUtcPlus13() {
  const LONGLONG difference = LocalLessUtc() - static_cast<LONGLONG>(kThirteenHours);
  return difference > -kOneMinute && difference < kOneMinute;
}

SYSTEMTIME NowAtUtcPlus13() {
  FILETIME utc;
  GetSystemTimeAsFileTime(&utc);
  const ULONGLONG shifted = AsNumber(utc) + kThirteenHours;
  FILETIME time{static_cast<DWORD>(shifted), static_cast<DWORD>(shifted >> 32)};
  SYSTEMTIME now;
  FileTimeToSystemTime(&time, &now);
  return now;
}

bool LocalTimeIsApartFromUtc() {
  const LONGLONG difference = LocalLessUtc();
  return difference >= kOneMinute || difference <= -kOneMinute;
}

SYSTEMTIME LocalNowFromUtc() {
  if (UnderWine()) return NowAtUtcPlus13();
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  SYSTEMTIME local = utc;
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  return local;
}
