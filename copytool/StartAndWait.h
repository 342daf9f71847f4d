#pragma once

#include <windows.h>

#include <string>

#include "win/Exceptions.h"

// robocopy was started, but its end or its exit code cannot be had: it may
// still be running, and may have copied, so this is not "cannot run".
class EWaitError : public EOSError {
  using EOSError::EOSError;
};

// Starts `program` with the command line "`program`" + `arguments` (the
// arguments unchanged), on this process's standard input, output and error
// and in its console, waits for it to end and returns its exit code. Throws
// EOSError when it cannot be started, EWaitError when it cannot be waited
// for.
DWORD StartAndWait(const std::wstring& program, const std::wstring& arguments);
