#pragma once

#include <string>

#include "run/LogLines.h"
#include "win/MessagePump.h"

// Runs one command line as a hidden console child and appends everything it
// writes to stdout and stderr, split into lines, to `lines` while it runs and
// once more after it has ended. Returns when the child has ended; its exit
// code is not examined. Raises EOSError when the child cannot be started.
void RunCaptured(const std::string& commandLine, LogLines& lines, MessagePump& pump);
