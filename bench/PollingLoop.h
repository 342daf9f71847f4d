#pragma once

#include <windows.h>

#include <string>

#include "run/LogLines.h"
#include "win/MessagePump.h"

// The capture loop as it was before it waited for the pipe, kept as the
// bench's reference for the other way to a quiet idle: an anonymous 64 KiB
// pipe; a look before every read; no pause after a pass that read data,
// otherwise a wait on the child and the message queue of 1, 2, 4 ... ms, up
// to `longestPause`; after the child's end, what the first look sees.
void RunCapturedPolling(const std::string& commandLine, LogLines& lines, MessagePump& pump,
                        DWORD longestPause);
