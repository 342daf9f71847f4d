// Prints N numbered lines of 64 bytes each (CR LF included), one WriteFile per
// line, the way a copy tool reports file by file. N is the last argument, so
// the program also serves as robocopy.exe behind a Parameters template such as
// "@sourcedir @myDestinationdir 20000".
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "bench/BenchLines.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const long count = std::strtol(argv[argc - 1], nullptr, 10);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  char line[kBenchLineBytes + 1];
  for (long i = 0; i < count; ++i) {
    FormatBenchLine(i, line);
    DWORD written = 0;
    if (!WriteFile(out, line, kBenchLineBytes, &written, nullptr) || written != kBenchLineBytes) {
      return 1;
    }
  }
  return 0;
}
