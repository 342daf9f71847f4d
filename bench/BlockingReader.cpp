#include "bench/BlockingReader.h"

#include <windows.h>

#include <thread>
#include <string_view>
#include <vector>

#include "bench/ChildProcess.h"
#include "run/LineSplitter.h"
#include "win/Exceptions.h"
#include "win/OwnedHandle.h"

namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;

void WaitForChild(PROCESS_INFORMATION process) {
  OwnedHandle thread(process.hThread);
  OwnedHandle child(process.hProcess);
  if (WaitForSingleObject(child.Get(), INFINITE) == WAIT_FAILED) RaiseLastOSError();
}

}  // namespace

void ReadOnOwnThread(const std::string& commandLine, LogLines& lines) {
  CapturePipes pipes(kPipeBuffer);
  // Only the child may hold the write end, or ReadFile never sees the end of
  // the data: the parent's ends stay out of the child, and the parent closes
  // its copy of the write end once the child has its own.
  if (!SetHandleInformation(pipes.outputRead.Get(), HANDLE_FLAG_INHERIT, 0)) RaiseLastOSError();
  if (!SetHandleInformation(pipes.inputWrite.Get(), HANDLE_FLAG_INHERIT, 0)) RaiseLastOSError();
  PROCESS_INFORMATION process = StartHiddenChild(commandLine, pipes);
  pipes.outputWrite.Reset();

  std::thread reader([&pipes, &lines] {
    std::vector<char> buffer(kPipeBuffer);
    LineSplitter splitter;
    DWORD got = 0;
    while (ReadFile(pipes.outputRead.Get(), buffer.data(), kPipeBuffer, &got, nullptr) && got > 0) {
      splitter.Feed(std::string_view(buffer.data(), got), lines);
    }
    splitter.Finish(lines);
  });
  reader.join();
  WaitForChild(process);
}

void RedirectToFile(const std::string& commandLine, const std::string& file, LogLines& lines) {
  CapturePipes pipes(0);
  WaitForChild(StartHiddenChild("cmd /c " + commandLine + " > " + file, pipes));

  OwnedHandle handle(CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) RaiseLastOSError();
  std::vector<char> buffer(kPipeBuffer);
  LineSplitter splitter;
  DWORD got = 0;
  while (ReadFile(handle.Get(), buffer.data(), kPipeBuffer, &got, nullptr) && got > 0) {
    splitter.Feed(std::string_view(buffer.data(), got), lines);
  }
  splitter.Finish(lines);
  handle.Reset();
  DeleteFileA(file.c_str());
}
