#include "run/RunCaptured.h"

#include <windows.h>

#include <string>
#include <utility>

#include "run/ChildLeftRunning.h"
#include "run/OutputPipe.h"
#include "run/PipeReader.h"
#include "win/Exceptions.h"
#include "win/OwnedHandle.h"
#include "win/OwnedProcess.h"

namespace {

// A copy tool prints in bursts; a larger pipe keeps it from waiting on every
// write while the program is busy with what came before.
constexpr DWORD kOutputPipeSize = 64 * 1024;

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

// Waits until the child ends, output arrives or a message comes, with no
// timeout: a silent child costs nothing while it runs. True when the child
// has ended: it comes first in the list, so its end wins over data that
// arrived at the same time. The end is taken from the handle, not from the
// status: a child may end with exit code 259, which reads as STILL_ACTIVE.
// MWMO_INPUTAVAILABLE: also wake for messages already in the queue that an
// earlier look saw but did not take. A failed wait raises: without it the
// end could not be seen.
bool WaitForAnything(HANDLE process, const PipeReader& reader) {
  const HANDLE events[] = {process, reader.ReadDone()};
  const DWORD count = reader.Reading() ? 2 : 1;
  const DWORD woke =
      MsgWaitForMultipleObjectsEx(count, events, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woke == WAIT_FAILED) RaiseLastOSError();
  return woke == WAIT_OBJECT_0;
}

}  // namespace

void RunCaptured(const std::string& commandLine, LogLines& lines, MessagePump& pump,
                 ChildLeftRunning& leftRunning) {
  pump.ProcessMessages();

  // Declared so that leaving this function closes them in this order: the
  // child's thread and process and the output read end (held by
  // leftRunning), the reader (its pending read ended first), input read end,
  // output write end, input write end. An exception once the child runs
  // leaves the child and the output read end with leftRunning instead.
  OwnedHandle inputWrite;
  OutputPipe output;
  OwnedHandle inputRead;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  if (!CreatePipe(inputRead.Put(), inputWrite.Put(), &inheritable, 0)) RaiseLastOSError();
  output = CreateOutputPipe(kOutputPipeSize);
  KeepFromChild(inputWrite);
  // Made before the start, so that once the child runs nothing but the wait
  // can fail.
  PipeReader reader(output.read.Get());

  STARTUPINFOA startup = HiddenChildStartup(inputRead.Get(), output.write.Get());
  // CreateProcessA may write into the command line, so it gets a copy it owns.
  std::string writableLine = commandLine;
  OwnedProcess child;
  if (!CreateProcessA(nullptr, writableLine.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE,
                      nullptr, nullptr, &startup, child.Put()))
    RaiseLastOSError();
  // Nothing is ever written to the child: closing the write end now gives a
  // child that reads stdin its end of file at once.
  inputWrite.Reset();
  // From its start the child is the run's: whatever ends the run while it
  // runs finds it there, an exception from here on as much as an allocation
  // that ends the program where it fails, and the program's error end
  // decides whether to wait for it. The reader reads through the handle that
  // leftRunning holds, and ends its pending read on it as it goes.
  leftRunning.Take(std::move(child), std::move(output.read), commandLine);

  reader.Start();
  for (;;) {
    if (WaitForAnything(leftRunning.Process(), reader)) {
      reader.DrainWaiting(lines);
      pump.ProcessMessages();
      break;
    }
    reader.TakeCompleted(lines);
    pump.ProcessMessages();
  }
  reader.Finish(lines);
  leftRunning.LetGo();
}
