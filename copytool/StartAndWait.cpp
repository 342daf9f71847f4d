#include "copytool/StartAndWait.h"

#include "win/OwnedHandle.h"
#include "win/OwnedProcess.h"

namespace {

// A copy of a standard handle that the child inherits. The handle this
// process holds need not be inheritable (a console gives it, not a parent
// that passed its own), and a child handed a handle it did not inherit writes
// nowhere. No handle stays no handle.
OwnedHandle InheritableCopy(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  OwnedHandle copy;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return copy;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), copy.Put(), 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    RaiseLastOSError();
  }
  return copy;
}

[[noreturn]] void RaiseWaitError() {
  // Read first, as RaiseLastOSError does.
  const DWORD code = GetLastError();
  throw EWaitError(code);
}

}  // namespace

DWORD StartAndWait(const std::wstring& program, const std::wstring& arguments) {
  OwnedProcess child;
  {
    const OwnedHandle input = InheritableCopy(STD_INPUT_HANDLE);
    const OwnedHandle output = InheritableCopy(STD_OUTPUT_HANDLE);
    const OwnedHandle error = InheritableCopy(STD_ERROR_HANDLE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.Get();
    startup.hStdError = error.Get();
    // CreateProcessW may write into the command line, so it gets a copy it owns.
    std::wstring commandLine = L"\"" + program + L"\"" + arguments;
    // The program is named on its own as well, so that no search and no
    // blank in its path can start another file.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, child.Put())) {
      RaiseLastOSError();
    }
  }
  if (WaitForSingleObject(child.Process(), INFINITE) == WAIT_FAILED) RaiseWaitError();
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(child.Process(), &exitCode)) RaiseWaitError();
  return exitCode;
}
