#include "bench/ChildProcess.h"

#include <vector>

#include "win/Exceptions.h"

CapturePipes::CapturePipes(DWORD pipeBuffer) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(inputRead.Put(), inputWrite.Put(), &inherit, pipeBuffer)) RaiseLastOSError();
  if (!CreatePipe(outputRead.Put(), outputWrite.Put(), &inherit, pipeBuffer)) RaiseLastOSError();
}

PROCESS_INFORMATION StartHiddenChild(const std::string& commandLine, CapturePipes& pipes) {
  STARTUPINFOA startup;
  GetStartupInfoA(&startup);
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = pipes.inputRead.Get();
  startup.hStdOutput = pipes.outputWrite.Get();
  startup.hStdError = pipes.outputWrite.Get();
  // CreateProcessA may write into the command line, so it gets its own copy.
  std::vector<char> writable(commandLine.begin(), commandLine.end());
  writable.push_back('\0');
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                      nullptr, &startup, &process)) {
    RaiseLastOSError();
  }
  return process;
}

double Seconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}
