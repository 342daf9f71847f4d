#pragma once

#include <string>

#include "run/LogLines.h"
#include "win/MessagePump.h"

// The capture loop in its first form, kept as the bench's reference row:
// pipes with the system's default buffer, and every pass looks into the
// pipe, reads what waits, sleeps 1 ms and pumps messages, whether it read
// anything or not.
void RunCapturedFirstForm(const std::string& commandLine, LogLines& lines, MessagePump& pump);
