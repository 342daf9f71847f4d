#include "QuilloryProcess.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <stdexcept>

QuilloryFolder::QuilloryFolder(const std::string& exeName, bool withCopyTool) : exeName_(exeName) {
  CopyFileOrFail(BinFolder() + "Quillory.exe", scratch_ / exeName);
  if (withCopyTool) CopyFileOrFail(BinFolder() + "robocopy_standin.exe", scratch_ / "robocopy.exe");
}

void QuilloryFolder::WriteIni(const std::string& text) const {
  WriteBytes(*this / "system.ini", text);
}

std::vector<std::string> QuilloryFolder::LogFiles() const {
  return FileNames(*this / "Logs\\*");
}

std::string QuilloryFolder::WindowStateCommand(const std::string& marker, int sleepMs) {
  std::string command = "\"" + BinFolder() + "window_state.exe\"";
  if (!marker.empty()) command += " \"" + marker + "\" " + std::to_string(sleepMs);
  return command;
}

RunningQuillory::RunningQuillory(const QuilloryFolder& folder, int showCommand) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (showCommand >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
  }
  std::string commandLine = "\"" + folder.Path() + folder.ExeName() + "\"";
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.Path().c_str(), &startup, &process_)) {
    throw std::runtime_error("cannot start " + commandLine);
  }
}

RunningQuillory::~RunningQuillory() {
  // An editor the program opened would hold the test's output open for ever
  // (Wine's processes share the Unix side of it).
  EndChildrenOf(process_.dwProcessId);
  if (Running()) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool RunningQuillory::WaitForExit(DWORD ms, DWORD* exitCode) {
  if (WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(process_.hProcess, exitCode);
  return true;
}

bool RunningQuillory::Running() {
  return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {

struct TopLevelSearch {
  DWORD processId;
  const char* className;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<TopLevelSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || ClassOf(window) != search->className) return TRUE;
  if (search->visibleOnly && !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND RunningQuillory::FindTopLevel(const char* className, bool visibleOnly) const {
  TopLevelSearch search{process_.dwProcessId, className, visibleOnly, nullptr};
  EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND RunningQuillory::WaitForTopLevel(const char* className, bool visibleOnly, DWORD ms) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopLevel(className, visibleOnly)) != nullptr; }, ms);
  return found;
}

RunningQuillory::Box RunningQuillory::WaitForErrorBox(DWORD ms) const {
  Box box{WaitForTopLevel("#32770", true, ms), {}, {}};
  if (!box.window) return box;
  box.caption = TextOf(box.window);
  // MessageBox keeps its text in the static control with the id 0xFFFF.
  box.text = TextOf(GetDlgItem(box.window, 0xFFFF));
  return box;
}

void EndChildrenOf(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ParentProcessID != processId) continue;
    HANDLE child = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
    if (!child) continue;
    TerminateProcess(child, 99);
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
  }
  CloseHandle(snapshot);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start > ms) return false;
    Sleep(20);
  }
}

std::string TextOf(HWND window) {
  if (!window) return "<no window>";
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &got);
  text.resize(got);
  return text;
}

std::string ClassOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::vector<HWND> ChildrenOf(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

RECT RectInParent(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string SystemText(DWORD code) {
  char buffer[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, buffer, sizeof buffer, nullptr);
  return std::string(buffer, length);
}
