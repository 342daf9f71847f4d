#pragma once

#include <windows.h>

#include <string>

// Starts `program` with the command line "`program`" + `arguments` (the
// arguments unchanged), on this process's standard input, output and error
// and in its console, waits for it to end and returns its exit code. Throws
// EOSError when it cannot be started or waited for.
DWORD StartAndWait(const std::wstring& program, const std::wstring& arguments);
