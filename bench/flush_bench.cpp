// What the flush costs at the end of a run: a log of the given size saved
// by the program's SaveRunLog (partial file, write, FlushFileBuffers,
// rename), against the same text written and closed without a flush, and
// the same again with the flush timed on its own, after one write untimed.
//   flush_bench FOLDER MIB
// FOLDER ends in a backslash and stands for the program folder. Prints
// "plain=S save=S write=S flush=S" in seconds. Each file is deleted once it
// is timed, so that no file's pages wait to be written behind another's.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "run/Clock.h"
#include "run/LogFile.h"
#include "run/LogLines.h"
#include "win/OwnedHandle.h"

namespace {

double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Lines of 100 bytes with their CR LF, as a copy tool's listing.
LogLines LinesOf(unsigned long long bytes) {
  LogLines lines;
  char number[24];
  for (unsigned long long done = 0, i = 0; done < bytes; done += 100, ++i) {
    std::snprintf(number, sizeof number, "%012llu", i);
    std::string line = std::string(number) + "\tNew File\t1024\tdata\\folder\\file.dat";
    line.resize(98, '.');
    lines.Add(line);
  }
  return lines;
}

OwnedHandle Create(const std::string& name) {
  OwnedHandle file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    std::fprintf(stderr, "cannot create %s\n", name.c_str());
    std::exit(1);
  }
  return file;
}

void WriteAll(const OwnedHandle& file, const LogLines& lines) {
  for (size_t piece = 0; piece < lines.PieceCount(); ++piece) {
    const std::string_view text = lines.Piece(piece);
    DWORD written = 0;
    if (!WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
      std::fprintf(stderr, "write failed\n");
      std::exit(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string folder = argv[1];
  const LogLines lines = LinesOf(std::strtoull(argv[2], nullptr, 10) * 1024 * 1024);
  CreateDirectoryA((folder + "Logs").c_str(), nullptr);
  const std::string plainName = folder + "Logs\\plain.bench";

  // Once untimed: the first gigabyte a process writes pays for faulting in
  // its pages and for the file system's first allocations, whichever case
  // came first.
  {
    OwnedHandle file = Create(plainName);
    WriteAll(file, lines);
  }
  DeleteFileA(plainName.c_str());

  double start = Now();
  {
    OwnedHandle file = Create(plainName);
    WriteAll(file, lines);
  }
  const double plain = Now() - start;
  DeleteFileA(plainName.c_str());

  start = Now();
  const std::string log = SaveRunLog(folder, lines, SystemClock());
  const double save = Now() - start;
  DeleteFileA(log.c_str());

  double write = 0, flush = 0;
  {
    start = Now();
    OwnedHandle file = Create(plainName);
    WriteAll(file, lines);
    write = Now() - start;
    start = Now();
    if (!FlushFileBuffers(file.Get())) return 1;
    flush = Now() - start;
  }
  DeleteFileA(plainName.c_str());
  std::printf("plain=%.4f save=%.4f write=%.4f flush=%.4f\n", plain, save, write, flush);
  return 0;
}
