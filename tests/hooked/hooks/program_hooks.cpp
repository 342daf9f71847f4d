// Hook procedures that a test sets into the window thread of the real
// Quillory.exe before its first instruction runs (SetWindowsHookExA on the
// suspended thread). The system loads this DLL into the program to call
// them, so they see the program's windows from the inside, at the moment
// something happens: no waiting, no race with the program.
//
// Whatever they record goes into files beside the program's executable, or
// into the folder that QUILLORY_HOOK_FOLDER names (ending in a backslash)
// for a program whose own folder cannot take them: one on a full disk.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hooked/HookState.h"
#include "support/ImportReplacement.h"

namespace {

std::string ProgramFile(const char* name) {
  char folder[MAX_PATH];
  const DWORD given = GetEnvironmentVariableA("QUILLORY_HOOK_FOLDER", folder, MAX_PATH);
  if (given > 0 && given < MAX_PATH) return std::string(folder, given) + name;
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string file(path, length);
  return file.substr(0, file.find_last_of('\\') + 1) + name;
}

// Written under another name and renamed, so that a test that waits for the
// file never reads it half written.
void WriteProgramFile(const char* name, const std::string& bytes) {
  std::string part = ProgramFile(name) + ".part";
  HANDLE file = CreateFileA(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExA(part.c_str(), ProgramFile(name).c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool HasClass(HWND window, const char* className) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return lstrcmpA(name, className) == 0;
}

// The main form's handle, once, in form.txt, for a command of the run
// (message_to_form): in a window station nobody sees, Wine shows a process
// no window of another.
void RecordForm(HWND form) {
  static bool recorded = false;
  if (recorded) return;
  recorded = true;
  WriteProgramFile("form.txt", std::to_string(reinterpret_cast<ULONG_PTR>(form)));
}

// A window about to be created with this class is refused, as a hook may.
LRESULT Refuse(const char* className, int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && HasClass(reinterpret_cast<HWND>(wParam), className)) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int LineTop(HWND edit, int line) {
  LRESULT index = SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
  LRESULT position = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
  return static_cast<short>(HIWORD(position));
}

// What the view holds and shows: its text into view.txt, then the rest as
// name=value lines into view-state.txt.
void RecordView(HWND form) {
  HWND edit = FindWindowExA(form, nullptr, "Edit", nullptr);
  if (!edit) {
    WriteProgramFile("view-state.txt", "no view\r\n");
    return;
  }
  // From the control's own buffer: under Wine 10 one WM_GETTEXT of a text of
  // some MiB, sent from inside a message as this hook is, overruns the stack
  // of Wine's own code and ends the program.
  // The buffer holds 16-bit characters when the control's window procedure
  // is a Unicode one, as that of the common controls' edit is.
  std::string text;
  auto buffer = reinterpret_cast<HLOCAL>(SendMessageA(edit, EM_GETHANDLE, 0, 0));
  if (const void* held = buffer ? LocalLock(buffer) : nullptr) {
    if (IsWindowUnicode(edit)) {
      const auto* wide = static_cast<const wchar_t*>(held);
      const int length = GetWindowTextLengthW(edit);
      text.resize(static_cast<size_t>(length) * 2);
      text.resize(static_cast<size_t>(WideCharToMultiByte(
          CP_ACP, 0, wide, length, text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
    } else {
      text.assign(static_cast<const char*>(held), static_cast<size_t>(GetWindowTextLengthA(edit)));
    }
    LocalUnlock(buffer);
  }
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  RECT area{};
  SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const int lines = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
  std::string state = "length=" + std::to_string(text.size()) + "\r\n";
  state += "selection=" + std::to_string(start) + " " + std::to_string(end) + "\r\n";
  state += "lines=" + std::to_string(lines) + "\r\n";
  state += "firstVisibleLine=" + std::to_string(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0)) +
           "\r\n";
  state += "viewTop=" + std::to_string(area.top) + "\r\n";
  state += "viewBottom=" + std::to_string(area.bottom) + "\r\n";
  // The line above the empty one that the caret sits on when the text ends
  // with a line break, and the one above that, for the line height.
  if (lines >= 3) {
    state += "lastLineTop=" + std::to_string(LineTop(edit, lines - 2)) + "\r\n";
    state += "lineHeight=" + std::to_string(LineTop(edit, lines - 2) - LineTop(edit, lines - 3)) +
             "\r\n";
  }
  WriteProgramFile("view.txt", text);
  WriteProgramFile("view-state.txt", state);
}

bool recorded = false;

void AppendProgramFile(const char* name, const std::string& bytes) {
  HANDLE file = CreateFileA(ProgramFile(name).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

using ReportEventAFunction = BOOL(WINAPI*)(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCSTR*,
                                           LPVOID);
ReportEventAFunction realReportEventA = nullptr;

// Each entry the program writes to the event log goes into events.txt beside
// it as "Event <type> <id in hex>" CR LF, then its strings, each followed by
// CR LF; then on to the system, which keeps no log under Wine.
BOOL WINAPI RecordReportEventA(HANDLE source, WORD type, WORD category, DWORD id, PSID user,
                               WORD count, DWORD dataSize, LPCSTR* strings, LPVOID data) {
  char head[64];
  wsprintfA(head, "Event %u 0x%08lX\r\n", unsigned{type}, static_cast<unsigned long>(id));
  std::string entry = head;
  for (WORD i = 0; i < count; ++i) entry += std::string(strings[i]) + "\r\n";
  AppendProgramFile("events.txt", entry);
  return realReportEventA(source, type, category, id, user, count, dataSize, strings, data);
}

using MallocFunction = void*(__cdecl*)(size_t);
using CallocFunction = void*(__cdecl*)(size_t, size_t);
using ReallocFunction = void*(__cdecl*)(void*, size_t);
MallocFunction realMalloc = nullptr;
CallocFunction realCalloc = nullptr;
ReallocFunction realRealloc = nullptr;
bool failNextAllocation = false;

// How much of the program's address space is left, as the hooks play it.
// Starved: not a byte, so every allocation fails, the C++ runtime's own for
// an exception too. Full: no room for a large block, while small pieces
// still come from the heap's free room. Either lasts until the program gives
// address space back (VirtualFree: its held memory). No memory is really
// taken.
enum class Room { Enough, Full, Starved };
Room room = Room::Enough;
constexpr size_t kLargeAllocation = 64 * 1024;

bool Refused(size_t size) {
  if (room == Room::Starved || (room == Room::Full && size >= kLargeAllocation)) return true;
  if (!failNextAllocation) return false;
  failNextAllocation = false;
  AppendProgramFile("failed-allocations.txt", std::to_string(size) + "\r\n");
  return true;
}

// The next allocation fails, as a large one does when the address space is
// used up, while small ones such as the exception's own still succeed: the
// C++ runtime needs those to throw at all. And as `room` says.
void* __cdecl FailingMalloc(size_t size) {
  return Refused(size) ? nullptr : realMalloc(size);
}

void* __cdecl FailingCalloc(size_t count, size_t size) {
  return Refused(count * size) ? nullptr : realCalloc(count, size);
}

void* __cdecl FailingRealloc(void* block, size_t size) {
  return Refused(size) ? nullptr : realRealloc(block, size);
}

using VirtualAllocFunction = LPVOID(WINAPI*)(LPVOID, SIZE_T, DWORD, DWORD);
using VirtualFreeFunction = BOOL(WINAPI*)(LPVOID, SIZE_T, DWORD);
VirtualAllocFunction realVirtualAlloc = nullptr;
VirtualFreeFunction realVirtualFree = nullptr;
// No address space left for the program to reserve: the memory it holds
// from start-up on, reserved before the hooks came in, is the last.
bool noRoomForAReserve = false;

LPVOID WINAPI RefusingVirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection) {
  if ((type & MEM_RESERVE) && noRoomForAReserve) {
    AppendProgramFile("refused-reserves.txt", std::to_string(size) + "\r\n");
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return realVirtualAlloc(address, size, type, protection);
}

BOOL WINAPI RoomMakingVirtualFree(LPVOID address, SIZE_T size, DWORD type) {
  if (type & MEM_RELEASE) room = Room::Enough;
  return realVirtualFree(address, size, type);
}

using SetWindowPosFunction = BOOL(WINAPI*)(HWND, HWND, int, int, int, int, UINT);
using SetWindowTextAFunction = BOOL(WINAPI*)(HWND, LPCSTR);
SetWindowPosFunction realSetWindowPos = nullptr;
SetWindowTextAFunction realSetWindowTextA = nullptr;
bool failTheCentring = false;
bool failTheTaskbarEntry = false;
bool failTheView = false;

// The calls fail as a system out of memory makes them fail: the main form
// centred, the taskbar entry shown, the view's text set (each such call
// is counted in view-texts.txt, failed or not).
BOOL WINAPI FailingSetWindowPos(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags) {
  if ((failTheCentring && HasClass(window, "TfrmBackup")) ||
      (failTheTaskbarEntry && (flags & SWP_SHOWWINDOW) && HasClass(window, "TApplication"))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return realSetWindowPos(window, after, x, y, cx, cy, flags);
}

BOOL WINAPI FailingSetWindowTextA(HWND window, LPCSTR text) {
  if (HasClass(window, "Edit")) {
    AppendProgramFile("view-texts.txt", std::to_string(lstrlenA(text)) + "\r\n");
    if (failTheView) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
  }
  return realSetWindowTextA(window, text);
}

using MessageBoxAFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
MessageBoxAFunction realMessageBoxA = nullptr;

// Each box the program shows goes into boxes.txt, its text and CR LF,
// however briefly it stays: a quit message already posted ends it at once.
int WINAPI RecordMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  AppendProgramFile("boxes.txt", std::string(text) + "\r\n");
  return realMessageBoxA(owner, text, caption, type);
}

// The path of an open file, or "?" when the system does not give it.
std::string PathOf(HANDLE file) {
  char path[MAX_PATH * 2] = "?";
  GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
  return path;
}

using WriteFileFunction = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
WriteFileFunction realWriteFile = nullptr;
bool failSecondWrite = false;
int writes = 0;
bool stallSecondWriteInLogs = false;
int writesInLogs = 0;

// The program's second WriteFile fails as on a disk that has just become
// full, writing nothing; all others go through. In a run that ends in an
// error the program writes nothing but its error record.
BOOL WINAPI FailingWriteFile(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                             LPOVERLAPPED overlapped) {
  if (failSecondWrite && ++writes == 2) {
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  // The save in Logs stops in its second write, whatever name it writes
  // under, until the program is ended from outside.
  if (stallSecondWriteInLogs && PathOf(file).find("\\Logs\\") != std::string::npos &&
      ++writesInLogs == 2) {
    AppendProgramFile("stalled.txt", PathOf(file) + "\r\n");
    for (;;) Sleep(1000);
  }
  return realWriteFile(file, bytes, size, written, overlapped);
}

using FlushFileBuffersFunction = BOOL(WINAPI*)(HANDLE);
using SetFileInformationByHandleFunction = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID,
                                                         DWORD);
FlushFileBuffersFunction realFlushFileBuffers = nullptr;
SetFileInformationByHandleFunction realSetFileInformationByHandle = nullptr;

// Each flush and each change of a file's information by its handle (a rename
// is class 3) goes into file-calls.txt, with the file's path before the call,
// in the order the program makes them.
BOOL WINAPI RecordFlushFileBuffers(HANDLE file) {
  AppendProgramFile("file-calls.txt", "FlushFileBuffers " + PathOf(file) + "\r\n");
  return realFlushFileBuffers(file);
}

BOOL WINAPI RecordSetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS type,
                                             LPVOID information, DWORD size) {
  AppendProgramFile("file-calls.txt", "SetFileInformationByHandle " +
                                          std::to_string(static_cast<int>(type)) + " " +
                                          PathOf(file) + "\r\n");
  return realSetFileInformationByHandle(file, type, information, size);
}

using MsgWaitFunction = DWORD(WINAPI*)(DWORD, const HANDLE*, DWORD, DWORD, DWORD);
MsgWaitFunction realMsgWait = nullptr;
bool failWaitOfSecondCommand = false;
DWORD firstCommand = 0;

// The run's first wait for its second command fails with
// ERROR_INVALID_HANDLE, while the command runs on. The command is the wait's
// first handle.
DWORD WINAPI FailingMsgWait(DWORD count, const HANDLE* handles, DWORD ms, DWORD wake, DWORD flags) {
  if (failWaitOfSecondCommand && count > 0) {
    const DWORD command = GetProcessId(handles[0]);
    if (firstCommand == 0) firstCommand = command;
    if (command != firstCommand) {
      failWaitOfSecondCommand = false;
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
  }
  return realMsgWait(count, handles, ms, wake, flags);
}

using GetMessageAFunction = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT);
GetMessageAFunction realGetMessageA = nullptr;
bool failNextGetMessage = false;

// The program's next GetMessageA fails as a bad window handle makes it fail,
// taking nothing from the queue; the calls after it go through.
BOOL WINAPI FailingGetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
  if (failNextGetMessage) {
    failNextGetMessage = false;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  return realGetMessageA(message, window, first, last);
}

// Once, inside the program (never in the test that loads this DLL to find
// the procedures): its event log entries are recorded, and its allocations,
// its writes, its waits, its message loop and some of its window calls can
// be made to fail, and its flushes and renames are recorded.
void ReplaceImportsOnce() {
  static bool replaced = false;
  if (replaced) return;
  replaced = true;
  realReportEventA = ReplaceImportOf("advapi32.dll", "ReportEventA", &RecordReportEventA);
  realMalloc = ReplaceImportOf("msvcrt.dll", "malloc", &FailingMalloc);
  realCalloc = ReplaceImportOf("msvcrt.dll", "calloc", &FailingCalloc);
  realRealloc = ReplaceImportOf("msvcrt.dll", "realloc", &FailingRealloc);
  realVirtualAlloc = ReplaceImportOf("kernel32.dll", "VirtualAlloc", &RefusingVirtualAlloc);
  realVirtualFree = ReplaceImportOf("kernel32.dll", "VirtualFree", &RoomMakingVirtualFree);
  realSetWindowPos = ReplaceImportOf("user32.dll", "SetWindowPos", &FailingSetWindowPos);
  realSetWindowTextA = ReplaceImportOf("user32.dll", "SetWindowTextA", &FailingSetWindowTextA);
  realMessageBoxA = ReplaceImportOf("user32.dll", "MessageBoxA", &RecordMessageBoxA);
  realWriteFile = ReplaceImportOf("kernel32.dll", "WriteFile", &FailingWriteFile);
  realFlushFileBuffers =
      ReplaceImportOf("kernel32.dll", "FlushFileBuffers", &RecordFlushFileBuffers);
  realSetFileInformationByHandle = ReplaceImportOf("kernel32.dll", "SetFileInformationByHandle",
                                                   &RecordSetFileInformationByHandle);
  realMsgWait = ReplaceImportOf("user32.dll", "MsgWaitForMultipleObjectsEx", &FailingMsgWait);
  realGetMessageA = ReplaceImportOf("user32.dll", "GetMessageA", &FailingGetMessageA);
}

// Takes the program's address space but `leave` bytes and the pieces under
// 16 MiB, in regions reserved and never committed: the program is left with
// as little room as on a machine whose memory its run has nearly filled, and
// no memory is used for it. What is left lies in pieces of 64 MiB, room for
// blocks of the log lines and for the heap to grow. The small pieces stay
// for Wine's own Unix side, which takes its memory from the same address
// space and cannot use what Windows code has held (Xlib ends the program
// when it finds none).
void TakeAddressSpaceBut(size_t leave) {
  constexpr size_t kPiece = 64 * 1024 * 1024;
  std::vector<void*> kept;
  for (size_t left = 0; left < leave; left += kPiece) {
    if (void* piece = VirtualAlloc(nullptr, kPiece, MEM_RESERVE, PAGE_NOACCESS))
      kept.push_back(piece);
  }
  for (size_t size = size_t{1} << 30; size >= 16 * 1024 * 1024; size /= 2) {
    while (VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) {
    }
  }
  for (void* piece : kept) VirtualFree(piece, 0, MEM_RELEASE);
}

}  // namespace

// WH_CBT: the application window cannot be made.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    RefuseApplicationWindow(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  return Refuse("TApplication", code, wParam, lParam);
}

// WH_CBT: nothing but the program's event log entries, in events.txt.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    RecordEvents(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CALLWNDPROC: the first allocation of the program's handling of a press
// of Config fails (its size goes into failed-allocations.txt); the program's
// entries are recorded as RecordEvents does.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    FailAllocationOnConfigClick(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && HasClass(message->hwnd, "TfrmBackup")) RecordForm(message->hwnd);
  if (code == HC_ACTION && message->message == WM_COMMAND &&
      HIWORD(message->wParam) == BN_CLICKED && HasClass(message->hwnd, "TfrmBackup")) {
    failNextAllocation = true;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the main form cannot be centred, after its run.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    FailTheCentring(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  failTheCentring = true;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the view's text cannot be set, after the run.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    FailTheView(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  failTheView = true;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the taskbar entry cannot be shown, before the run.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    FailTheTaskbarEntry(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  failTheTaskbarEntry = true;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

namespace {

// A press of Config starves the program, and so do the messages of
// HookState.h that a command of its run sends to its main form.
void StarveAsAsked(LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (!HasClass(message->hwnd, "TfrmBackup")) return;
  RecordForm(message->hwnd);
  if ((message->message == WM_COMMAND && HIWORD(message->wParam) == BN_CLICKED) ||
      message->message == kStarveMessage) {
    room = Room::Starved;
  } else if (message->message == kFillAddressSpaceMessage) {
    room = Room::Full;
  }
}

}  // namespace

// WH_CALLWNDPROC: the program's address space runs out as asked (each time
// until the program gives some back).
extern "C" __declspec(dllexport) LRESULT CALLBACK
    StarveWhenAsked(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  if (code == HC_ACTION) StarveAsAsked(lParam);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CALLWNDPROC: the same, and no room for the program to hold memory
// again once it has given it back.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    StarveWhenAskedWithNoRoomForAReserve(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  noRoomForAReserve = true;
  if (code == HC_ACTION) StarveAsAsked(lParam);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the program's second write fails (see FailingWriteFile); the
// entries are recorded as RecordEvents does.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    FailSecondWrite(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  failSecondWrite = true;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the save in Logs stops for good in its second write (see
// FailingWriteFile), its path in stalled.txt, for a test that ends the
// program from outside then; the entries are recorded as RecordEvents does.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    StallSecondWriteInLogs(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  stallSecondWriteInLogs = true;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the run's wait for its second command fails while the command
// runs (see FailingMsgWait); the entries are recorded as RecordEvents does,
// and the main form's handle, for a command that sends to it, in form.txt.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    FailWaitOfSecondCommand(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  static bool armed = false;
  if (!armed) {
    armed = true;
    failWaitOfSecondCommand = true;
  }
  if (code == HCBT_CREATEWND && HasClass(reinterpret_cast<HWND>(wParam), "TfrmBackup")) {
    RecordForm(reinterpret_cast<HWND>(wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the program's first GetMessageA fails (see FailingGetMessageA):
// with the first window made, before the message loop's first call; the
// entries are recorded as RecordEvents does.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    FailFirstGetMessage(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  static bool armed = false;
  if (!armed) {
    armed = true;
    failNextGetMessage = true;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: the main form cannot be made.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    RefuseMainForm(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  return Refuse("TfrmBackup", code, wParam, lParam);
}

// WH_CALLWNDPROCRET: records the view once, after the first message that the
// main form has handled while it is visible (the WM_WINDOWPOSCHANGED of its
// ShowWindow), before anything else can change it.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    RecordViewWhenShown(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && !recorded && HasClass(message->hwnd, "TfrmBackup") &&
      IsWindowVisible(message->hwnd)) {
    recorded = true;
    RecordView(message->hwnd);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CBT: before the program makes its first window, leaves it 128 MiB of
// address space, so that a run which prints more runs out of memory; and
// records the view as RecordViewWhenShown does when the main form is
// activated, as it is shown.
extern "C" __declspec(dllexport) LRESULT CALLBACK
    LeaveLittleMemory(int code, WPARAM wParam, LPARAM lParam) {
  ReplaceImportsOnce();
  static bool taken = false;
  if (!taken) {
    taken = true;
    TakeAddressSpaceBut(128 * 1024 * 1024);
  }
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && !recorded && HasClass(window, "TfrmBackup")) {
    recorded = true;
    RecordView(window);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
