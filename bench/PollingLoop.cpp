#include "bench/PollingLoop.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "bench/ChildProcess.h"
#include "run/LineSplitter.h"
#include "win/Exceptions.h"
#include "win/OwnedHandle.h"

namespace {

class PeekingReader {
 public:
  explicit PeekingReader(HANDLE pipe) : pipe_(pipe) {}

  DWORD Waiting() const {
    DWORD waiting = 0;
    if (!PeekNamedPipe(pipe_, nullptr, 0, nullptr, &waiting, nullptr)) return 0;
    return waiting;
  }

  DWORD Read(DWORD wanted, LogLines& lines) {
    if (wanted > buffer_.size()) buffer_.resize(wanted);
    DWORD got = 0;
    if (!ReadFile(pipe_, buffer_.data(), wanted, &got, nullptr)) got = 0;
    splitter_.Feed(std::string_view(buffer_.data(), got), lines);
    return got;
  }

  DWORD ReadWaiting(LogLines& lines) {
    const DWORD waiting = Waiting();
    if (waiting == 0) return 0;
    return Read(std::max(waiting, static_cast<DWORD>(buffer_.size())), lines);
  }

  void DrainWaiting(LogLines& lines) {
    for (DWORD left = Waiting(); left > 0;) {
      const DWORD got = Read(left, lines);
      if (got == 0) return;
      left -= got;
    }
  }

  LineSplitter& Splitter() { return splitter_; }

 private:
  HANDLE pipe_;
  std::vector<char> buffer_ = std::vector<char>(1024);
  LineSplitter splitter_;
};

}  // namespace

void RunCapturedPolling(const std::string& commandLine, LogLines& lines, MessagePump& pump,
                        DWORD longestPause) {
  pump.ProcessMessages();
  CapturePipes pipes(64 * 1024);
  if (!SetHandleInformation(pipes.outputRead.Get(), HANDLE_FLAG_INHERIT, 0)) RaiseLastOSError();
  if (!SetHandleInformation(pipes.inputWrite.Get(), HANDLE_FLAG_INHERIT, 0)) RaiseLastOSError();
  PROCESS_INFORMATION started = StartHiddenChild(commandLine, pipes);
  OwnedHandle thread(started.hThread);
  OwnedHandle process(started.hProcess);
  pipes.inputWrite.Reset();

  PeekingReader reader(pipes.outputRead.Get());
  DWORD pause = 0;
  for (;;) {
    DWORD status = 0;
    if (!GetExitCodeProcess(process.Get(), &status)) RaiseLastOSError();
    if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) {
      reader.DrainWaiting(lines);
      pump.ProcessMessages();
      break;
    }
    if (reader.ReadWaiting(lines) > 0) {
      pause = 0;
    } else {
      pause = pause == 0 ? 1 : std::min(pause * 2, longestPause);
      HANDLE child = process.Get();
      MsgWaitForMultipleObjectsEx(1, &child, pause, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    pump.ProcessMessages();
  }
  reader.Splitter().Finish(lines);
}
