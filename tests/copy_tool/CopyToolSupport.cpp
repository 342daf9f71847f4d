#include "copy_tool/CopyToolSupport.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "support/TestSupport.h"
#include "win/CodePageText.h"
#include "win/OwnedHandle.h"
#include "support/OwnedModule.h"

namespace {

std::string Folder(UINT(WINAPI* query)(LPSTR, UINT)) {
  char folder[MAX_PATH];
  UINT length = query(folder, MAX_PATH);
  return std::string(folder, length);
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

SystemRobocopyAway::SystemRobocopyAway(SystemRobocopies which) {
  const std::string sysnative = Folder(&GetSystemWindowsDirectoryA) + "\\Sysnative\\robocopy.exe";
  if (which == SystemRobocopies::SysnativeOnly && !Exists(sysnative))
    throw std::runtime_error("no " + sysnative + ": not a 32-bit process on 64-bit Windows");
  const std::string ownFolder = Folder(&GetSystemDirectoryA) + "\\robocopy.exe";
  try {
    if (Exists(sysnative)) TakeAway(sysnative);
    if (which == SystemRobocopies::Every && Exists(ownFolder)) TakeAway(ownFolder);
  } catch (...) {
    PutBack();
    throw;
  }
}

void SystemRobocopyAway::TakeAway(const std::string& robocopy) {
  const std::string away = robocopy + ".away";
  if (!MoveFileExA(robocopy.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING))
    throw std::runtime_error("cannot move " + robocopy + " away");
  moved_.emplace_back(robocopy, away);
}

SystemRobocopyAway::~SystemRobocopyAway() {
  PutBack();
}

void SystemRobocopyAway::PutBack() {
  for (const auto& [robocopy, away] : moved_)
    MoveFileExA(away.c_str(), robocopy.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string MissingRobocopyLine() {
  // Wine's text for error 2, without its period, in the prefix's locale. With
  // no robocopy behind Sysnative the copy tool names its own system folder's.
  return "Quillory copy tool: cannot run C:\\windows\\system32\\robocopy.exe: File not found "
         "(system error 2)\r\n";
}

namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": error " + std::to_string(GetLastError()));
}

// Runs `start(parameter)` on a new thread in `process` and returns the
// thread's exit code.
DWORD CallIn(HANDLE process, LPTHREAD_START_ROUTINE start, void* parameter) {
  OwnedHandle thread(CreateRemoteThread(process, nullptr, 0, start, parameter, 0, nullptr));
  if (!thread) Fail("CreateRemoteThread");
  DWORD result = 0;
  if (WaitForSingleObject(thread.Get(), 30000) != WAIT_OBJECT_0 ||
      !GetExitCodeThread(thread.Get(), &result)) {
    Fail("the thread in the copy tool did not end");
  }
  return result;
}

}  // namespace

DWORD CallHookIn(HANDLE process, const char* routine, void* parameter) {
  const std::wstring dll = WideText(BinFolder() + "copy_tool_hooks.dll");
  const SIZE_T bytes = (dll.size() + 1) * sizeof(wchar_t);
  // Freed with the process.
  void* path = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!path || !WriteProcessMemory(process, path, dll.c_str(), bytes, nullptr))
    Fail("cannot write the DLL's path into the copy tool");
  // kernel32.dll lies at the same address in every process of the system,
  // so its LoadLibraryW is where it is here.
  const auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryW")));
  // The thread's exit code is the module's address: a 32-bit process.
  const DWORD there = CallIn(process, load, path);
  if (there == 0) throw std::runtime_error("the copy tool cannot load copy_tool_hooks.dll");
  // The routine lies as far from the DLL's start there as here.
  const OwnedModule here(LoadLibraryW(dll.c_str()));
  const FARPROC found = here ? GetProcAddress(here.Get(), routine) : nullptr;
  if (!found) Fail(std::string("no ") + routine + " in copy_tool_hooks.dll");
  const ULONG_PTR offset =
      reinterpret_cast<ULONG_PTR>(found) - reinterpret_cast<ULONG_PTR>(here.Get());
  return CallIn(process, reinterpret_cast<LPTHREAD_START_ROUTINE>(there + offset), parameter);
}
