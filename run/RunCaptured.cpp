#include "run/RunCaptured.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "run/PipeReader.h"
#include "win/Exceptions.h"
#include "win/OwnedHandle.h"

namespace {

// A copy tool prints faster than a polling reader takes it in; a larger pipe
// keeps it from waiting on every write between two looks.
constexpr DWORD kOutputPipeSize = 64 * 1024;
// The longest pause between two looks at a silent child: short enough that
// the program stays responsive, long enough to cost next to nothing.
constexpr DWORD kLongestPause = 16;

// The program's own end must not reach the child: an inherited copy of the
// input pipe's write end keeps the child's stdin from ever reaching its end,
// and a grandchild would hold it for as long as it lives.
void KeepFromChild(const OwnedHandle& handle) {
  if (!SetHandleInformation(handle.Get(), HANDLE_FLAG_INHERIT, 0)) RaiseLastOSError();
}

STARTUPINFOA HiddenChildStartup(HANDLE input, HANDLE output) {
  STARTUPINFOA startup;
  GetStartupInfoA(&startup);
  // Our own parent's C runtime file table; handed on, the child's runtime
  // would take its handle values as its own standard streams.
  startup.cbReserved2 = 0;
  startup.lpReserved2 = nullptr;
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = input;
  // One handle for both streams, so they arrive in the order they were written.
  startup.hStdOutput = output;
  startup.hStdError = output;
  return startup;
}

// Waits until the child ends, a message arrives, or `pause` ms have passed.
// MWMO_INPUTAVAILABLE: also wake for messages already in the queue that an
// earlier look saw but did not take.
void Pause(HANDLE process, DWORD pause) {
  MsgWaitForMultipleObjectsEx(1, &process, pause, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace

void RunCaptured(const std::string& commandLine, LogLines& lines, MessagePump& pump) {
  pump.ProcessMessages();

  // Declared so that leaving this function closes them in this order: thread,
  // process, input read end, output write end, output read end, input write end.
  OwnedHandle inputWrite;
  OwnedHandle outputRead;
  OwnedHandle outputWrite;
  OwnedHandle inputRead;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  if (!CreatePipe(inputRead.Put(), inputWrite.Put(), &inheritable, 0)) RaiseLastOSError();
  if (!CreatePipe(outputRead.Put(), outputWrite.Put(), &inheritable, kOutputPipeSize))
    RaiseLastOSError();
  KeepFromChild(inputWrite);
  KeepFromChild(outputRead);

  STARTUPINFOA startup = HiddenChildStartup(inputRead.Get(), outputWrite.Get());
  // CreateProcessA may write into the command line, so it gets a copy it owns.
  std::string writableLine = commandLine;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, writableLine.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE,
                      nullptr, nullptr, &startup, &started))
    RaiseLastOSError();
  OwnedHandle process(started.hProcess);
  OwnedHandle thread(started.hThread);
  // Nothing is ever written to the child: closing the write end now gives a
  // child that reads stdin its end of file at once.
  inputWrite.Reset();

  PipeReader reader(outputRead.Get());
  DWORD pause = 0;
  for (;;) {
    DWORD status = 0;
    if (!GetExitCodeProcess(process.Get(), &status)) RaiseLastOSError();
    // The end is taken from the handle, not from the status: a child may end
    // with exit code 259, which reads as STILL_ACTIVE.
    if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) {
      reader.DrainWaiting(lines);
      pump.ProcessMessages();
      break;
    }
    if (reader.ReadWaiting(lines) > 0) {
      pause = 0;
    } else {
      pause = pause == 0 ? 1 : std::min(pause * 2, kLongestPause);
      Pause(process.Get(), pause);
    }
    pump.ProcessMessages();
  }
  reader.Finish(lines);
}
