#include "bench/ReferenceLoop.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "bench/ChildProcess.h"
#include "run/LineSplitter.h"
#include "win/Exceptions.h"
#include "win/OwnedHandle.h"

void RunCapturedFirstForm(const std::string& commandLine, LogLines& lines, MessagePump& pump) {
  pump.ProcessMessages();
  CapturePipes pipes(0);
  PROCESS_INFORMATION process = StartHiddenChild(commandLine, pipes);
  OwnedHandle thread(process.hThread);
  OwnedHandle child(process.hProcess);

  std::vector<char> buffer(1024);
  LineSplitter splitter;
  DWORD exitCode = STILL_ACTIVE;
  do {
    if (!GetExitCodeProcess(child.Get(), &exitCode)) RaiseLastOSError();
    DWORD waiting = 0;
    PeekNamedPipe(pipes.outputRead.Get(), nullptr, 0, nullptr, &waiting, nullptr);
    if (waiting > 0) {
      if (waiting > buffer.size()) buffer.resize(waiting);
      std::fill(buffer.begin(), buffer.end(), '\0');
      DWORD got = 0;
      ReadFile(pipes.outputRead.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
               nullptr);
      splitter.Feed(std::string_view(buffer.data(), got), lines);
    }
    Sleep(1);
    pump.ProcessMessages();
  } while (exitCode == STILL_ACTIVE);
  splitter.Finish(lines);
}
