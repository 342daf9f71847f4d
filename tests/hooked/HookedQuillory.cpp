#include "HookedQuillory.h"

#include <stdexcept>

HookedQuillory::HookedQuillory(const QuilloryFolder& folder, int hookType, const char* procedure) {
  hooks_ = LoadLibraryA((BinFolder() + "program_hooks.dll").c_str());
  if (!hooks_) throw std::runtime_error("cannot load program_hooks.dll");
  auto hook =
      reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hooks_, procedure)));
  if (!hook) throw std::runtime_error(std::string("no hook procedure ") + procedure);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine = "\"" + folder.Path() + folder.ExeName() + "\"";
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                      nullptr, folder.Path().c_str(), &startup, &process_)) {
    throw std::runtime_error("cannot start " + commandLine);
  }
  hook_ = SetWindowsHookExA(hookType, hook, hooks_, process_.dwThreadId);
  if (!hook_) {
    TerminateProcess(process_.hProcess, 99);
    throw std::runtime_error("cannot set the hook: error " + std::to_string(GetLastError()));
  }
  ResumeThread(process_.hThread);
}

HookedQuillory::~HookedQuillory() {
  EndChildrenOf(process_.dwProcessId);
  if (Running()) {
    TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  UnhookWindowsHookEx(hook_);
  FreeLibrary(hooks_);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool HookedQuillory::WaitForExit(DWORD ms, DWORD* exitCode) {
  if (WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(process_.hProcess, exitCode);
  return true;
}

bool HookedQuillory::Running() {
  return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {

struct Search {
  DWORD processId;
  const char* className;
  HWND found;
};

BOOL CALLBACK MatchVisible(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || ClassOf(window) != search->className) return TRUE;
  if (!IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND HookedQuillory::WaitForTopLevel(const char* className, DWORD ms) const {
  Search search{process_.dwProcessId, className, nullptr};
  WaitUntil(
      [&] {
        EnumWindows(&MatchVisible, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      ms);
  return search.found;
}

RunningQuillory::Box HookedQuillory::WaitForErrorBox(DWORD ms) const {
  RunningQuillory::Box box{WaitForTopLevel("#32770", ms), {}, {}};
  if (!box.window) return box;
  box.caption = TextOf(box.window);
  // MessageBox keeps its text in the static control with the id 0xFFFF.
  box.text = TextOf(GetDlgItem(box.window, 0xFFFF));
  return box;
}

std::string StateValue(const std::string& state, const std::string& name) {
  size_t at = ("\r\n" + state).find("\r\n" + name + "=");
  if (at == std::string::npos) return "";
  size_t begin = at + name.size() + 1;
  return state.substr(begin, state.find("\r\n", begin) - begin);
}
