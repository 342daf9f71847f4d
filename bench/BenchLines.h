#pragma once

#include <cstdio>
#include <string_view>

// The lines bench_lines.exe prints: 62 characters and CR LF. Numbered, so that
// a capture can be checked for lost, doubled or reordered lines.
inline constexpr int kBenchLineBytes = 64;

// Writes line `index` with its CR LF and a closing NUL into `line`.
inline void FormatBenchLine(long index, char (&line)[kBenchLineBytes + 1]) {
  std::snprintf(line, sizeof line, "line %08ld %s\r\n", index,
                "................................................");
}

// The line as a capture keeps it: without CR LF.
inline std::string_view BenchLineText(const char (&line)[kBenchLineBytes + 1]) {
  return std::string_view(line, kBenchLineBytes - 2);
}
