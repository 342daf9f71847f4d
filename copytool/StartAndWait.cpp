#include "copytool/StartAndWait.h"

#include "win/Exceptions.h"
#include "win/OwnedHandle.h"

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

}  // namespace

DWORD StartAndWait(const std::string& program, const std::string& arguments) {
  OwnedHandle process;
  {
    const OwnedHandle input = InheritableCopy(STD_INPUT_HANDLE);
    const OwnedHandle output = InheritableCopy(STD_OUTPUT_HANDLE);
    const OwnedHandle error = InheritableCopy(STD_ERROR_HANDLE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.Get();
    startup.hStdError = error.Get();
    std::string commandLine = "\"" + program + "\"" + arguments;
    PROCESS_INFORMATION started{};
    // The program is named on its own as well, so that no search and no
    // blank in its path can start another file.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started)) {
      RaiseLastOSError();
    }
    process.Reset(started.hProcess);
    const OwnedHandle thread(started.hThread);
  }
  if (WaitForSingleObject(process.Get(), INFINITE) == WAIT_FAILED) RaiseLastOSError();
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process.Get(), &exitCode)) RaiseLastOSError();
  return exitCode;
}
