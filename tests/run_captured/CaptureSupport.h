#pragma once

#include <string>
#include <vector>

#include "run/LogLines.h"
#include "run/RunCaptured.h"
#include "support/LogLinesVector.h"
#include "support/TestSupport.h"

// The command line that starts fixture NAME.exe from the bin folder.
inline std::string Fixture(const std::string& name, const std::string& arguments = "") {
  std::string line = "\"" + BinFolder() + name + ".exe\"";
  return arguments.empty() ? line : line + " " + arguments;
}

// Runs a command through RunCaptured with a plain pump and returns its lines.
inline std::vector<std::string> Capture(const std::string& commandLine) {
  LogLines lines;
  MessagePump pump;
  RunCaptured(commandLine, lines, pump);
  return ToVector(lines);
}
