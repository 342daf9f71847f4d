#pragma once

#include <string>

#include "run/LogLines.h"

// The throughput baseline: the child writes into a 64 KiB pipe, and a thread
// of its own blocks in ReadFile until the pipe reports that the child has
// closed it. No polling, no pauses: as fast as a pipe under this system goes.
void ReadOnOwnThread(const std::string& commandLine, LogLines& lines);

// For scale: the child writes into a file through cmd's redirection, which is
// read and split afterwards.
void RedirectToFile(const std::string& commandLine, const std::string& file, LogLines& lines);
