// Loaded by a test into the copy tool before the tool's first instruction
// runs (the tool started suspended, LoadLibraryW on a thread of the test's
// making in it). FailAllocationsFrom then replaces the tool's imports of the
// C runtime's allocators and of one call of Windows: from the moment that
// call returns, every allocation of the tool fails, as when its memory has
// run out, at a point that the test chooses and that no timing moves. The
// C runtime's own allocations inside msvcrt.dll go on, as they do for the
// fixed lines of a real exhaustion. RecordEntries instead records the tool's
// event log entries whole.
#include <windows.h>

#include "copy_tool/hooks/FailingAllocations.h"
#include "support/ImportReplacement.h"

namespace {

bool failing = false;

using MallocFunction = void*(__cdecl*)(size_t);
using CallocFunction = void*(__cdecl*)(size_t, size_t);
using ReallocFunction = void*(__cdecl*)(void*, size_t);
MallocFunction realMalloc = nullptr;
CallocFunction realCalloc = nullptr;
ReallocFunction realRealloc = nullptr;

void* __cdecl FailingMalloc(size_t size) {
  return failing ? nullptr : realMalloc(size);
}

void* __cdecl FailingCalloc(size_t count, size_t size) {
  return failing ? nullptr : realCalloc(count, size);
}

void* __cdecl FailingRealloc(void* block, size_t size) {
  return failing ? nullptr : realRealloc(block, size);
}

using GetSystemWindowsDirectoryWFunction = UINT(WINAPI*)(LPWSTR, UINT);
GetSystemWindowsDirectoryWFunction realGetSystemWindowsDirectoryW = nullptr;

UINT WINAPI FailAfterGetSystemWindowsDirectoryW(LPWSTR buffer, UINT size) {
  const UINT length = realGetSystemWindowsDirectoryW(buffer, size);
  failing = true;
  return length;
}

using GetExitCodeProcessFunction = BOOL(WINAPI*)(HANDLE, LPDWORD);
GetExitCodeProcessFunction realGetExitCodeProcess = nullptr;

BOOL WINAPI FailAfterGetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  const BOOL answered = realGetExitCodeProcess(process, exitCode);
  failing = true;
  return answered;
}

using ReportEventWFunction = BOOL(WINAPI*)(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCWSTR*,
                                           LPVOID);
ReportEventWFunction realReportEventW = nullptr;

// Each entry goes into events.txt beside the tool as "Event <type> <id in
// hex>" CR LF, then its strings in UTF-8, each followed by CR LF; then on to
// the system, whose debug channel shows only the start of a long string.
BOOL WINAPI RecordReportEventW(HANDLE source, WORD type, WORD category, DWORD id, PSID user,
                               WORD count, DWORD dataSize, LPCWSTR* strings, LPVOID data) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  while (length > 0 && path[length - 1] != L'\\') --length;
  lstrcpyW(path + length, L"events.txt");
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    char head[64];
    const int headLength =
        wsprintfA(head, "Event %u 0x%08lX\r\n", unsigned{type}, static_cast<unsigned long>(id));
    DWORD written = 0;
    WriteFile(file, head, static_cast<DWORD>(headLength), &written, nullptr);
    for (WORD i = 0; i < count; ++i) {
      const int size =
          WideCharToMultiByte(CP_UTF8, 0, strings[i], -1, nullptr, 0, nullptr, nullptr);
      char* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(size)));
      if (!text) break;
      WideCharToMultiByte(CP_UTF8, 0, strings[i], -1, text, size, nullptr, nullptr);
      WriteFile(file, text, static_cast<DWORD>(size - 1), &written, nullptr);
      WriteFile(file, "\r\n", 2, &written, nullptr);
      HeapFree(GetProcessHeap(), 0, text);
    }
    CloseHandle(file);
  }
  return realReportEventW(source, type, category, id, user, count, dataSize, strings, data);
}

// Replaces `function` of kernel32.dll by `replacement` and keeps the real one
// in `real`; true when the tool imports it.
template <typename Function>
bool ReplaceKernelCall(const char* function, Function replacement, Function& real) {
  real = ReplaceImportOf("kernel32.dll", function, replacement);
  return real != nullptr;
}

}  // namespace

// A thread's start routine: 1 when the tool's entries are recorded from now
// on (RecordReportEventW), 0 when it imports no ReportEventW.
extern "C" __declspec(dllexport) DWORD WINAPI RecordEntries(void*) {
  realReportEventW = ReplaceImportOf("advapi32.dll", "ReportEventW", &RecordReportEventW);
  return realReportEventW ? 1 : 0;
}

// A thread's start routine: 1 when the allocators and the call of `moment`
// are replaced, 0 when the tool imports one of them not.
extern "C" __declspec(dllexport) DWORD WINAPI FailAllocationsFrom(void* moment) {
  realMalloc = ReplaceImportOf("msvcrt.dll", "malloc", &FailingMalloc);
  realCalloc = ReplaceImportOf("msvcrt.dll", "calloc", &FailingCalloc);
  realRealloc = ReplaceImportOf("msvcrt.dll", "realloc", &FailingRealloc);
  if (!realMalloc || !realCalloc || !realRealloc) return 0;
  switch (static_cast<FailingFrom>(reinterpret_cast<ULONG_PTR>(moment))) {
    case FailingFrom::RobocopysPath:
      return ReplaceKernelCall("GetSystemWindowsDirectoryW", &FailAfterGetSystemWindowsDirectoryW,
                               realGetSystemWindowsDirectoryW);
    case FailingFrom::RobocopysEnd:
      return ReplaceKernelCall("GetExitCodeProcess", &FailAfterGetExitCodeProcess,
                               realGetExitCodeProcess);
  }
  return 0;
}
