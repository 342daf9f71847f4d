#include "run/OutputPipe.h"

#include <cstdio>

#include "win/Exceptions.h"

namespace {

// Anonymous pipes cannot be read with overlapped I/O, so the pipe gets a
// name: the process id and a counter reading keep it apart from every other
// pipe of this and of any other process.
void UniquePipeName(char (&name)[64]) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  std::snprintf(name, sizeof name, "\\\\.\\pipe\\Quillory.Output.%lu.%llu",
                static_cast<unsigned long>(GetCurrentProcessId()),
                static_cast<unsigned long long>(now.QuadPart));
}

}  // namespace

OutputPipe CreateOutputPipe(DWORD bufferSize) {
  char name[64];
  UniquePipeName(name);
  OutputPipe pipe;
  // FILE_FLAG_FIRST_PIPE_INSTANCE: a pipe of that name made by someone else
  // beforehand must not become our output. No security attributes: our end
  // is not inherited.
  pipe.read.Reset(CreateNamedPipeA(
      name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
      bufferSize, 0, nullptr));
  if (!pipe.read) RaiseLastOSError();
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  // FILE_READ_ATTRIBUTES beside the write right, as the write end of an
  // anonymous pipe has it: runtimes ask their stdout for its file
  // information, and that query needs it.
  pipe.write.Reset(CreateFileA(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, &inheritable,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!pipe.write) RaiseLastOSError();
  return pipe;
}
