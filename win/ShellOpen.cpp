#include "win/ShellOpen.h"

namespace {

using ShellExecuteAFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// shell32 is needed only when the user asks for the shell, and loading it
// with the program costs about a tenth of the start-up time under Wine: it is
// loaded on first use instead, and kept, because the shell may leave work of
// its own running in the process.
ShellExecuteAFunction ShellExecuteEntry() {
  static const ShellExecuteAFunction entry = []() -> ShellExecuteAFunction {
    HMODULE shell = LoadLibraryA("shell32.dll");
    if (!shell) return nullptr;
    return reinterpret_cast<ShellExecuteAFunction>(
        reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")));
  }();
  return entry;
}

}  // namespace

void ShellOpen(HWND owner, const std::string& file) {
  if (ShellExecuteAFunction shellExecute = ShellExecuteEntry()) {
    shellExecute(owner, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}
