#pragma once

#include <windows.h>

#include <string>

#include "win/OwnedHandle.h"

// The two pipes of a captured child. All four ends are created inheritable,
// as the capture loop makes them; `pipeBuffer` 0 asks for the system default.
struct CapturePipes {
  explicit CapturePipes(DWORD pipeBuffer);
  OwnedHandle inputRead, inputWrite, outputRead, outputWrite;
};

// Starts `commandLine` with a hidden console of its own, stdin from the input
// pipe and stdout and stderr into the output pipe. Throws EOSError.
PROCESS_INFORMATION StartHiddenChild(const std::string& commandLine, CapturePipes& pipes);

// Seconds on the performance counter.
double Seconds();
