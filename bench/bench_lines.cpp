// Prints N numbered lines of 64 bytes each (CR LF included), one WriteFile per
// line, the way a copy tool reports file by file. N is the last argument, so
// the program also serves as robocopy.exe behind a Parameters template such as
// "@sourcedir @myDestinationdir 20000". Given a destination folder (the
// argument before N), it writes the moment of its end there, as the file
// bench_lines.end: the Unix time in nanoseconds, taken after its last line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchLines.h"

namespace {

// The system's precise clock, which under Wine is the Linux real-time clock
// that the bench driver reads too.
unsigned long long UnixNanoseconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const unsigned long long ticks =
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // FILETIME counts 100 ns steps from 1601; the Unix epoch is 1970.
  return (ticks - 116444736000000000ULL) * 100;
}

bool WriteEnd(const std::string& folder, unsigned long long end) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%llu", end);
  HANDLE file = CreateFileA((folder + "\\bench_lines.end").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr) &&
                  written == static_cast<DWORD>(length);
  return CloseHandle(file) && ok;
}

}  // namespace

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
  if (argc >= 4 && !WriteEnd(argv[argc - 2], UnixNanoseconds())) return 1;
  return 0;
}
