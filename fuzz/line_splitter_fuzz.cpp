// LineSplitter on any bytes cut into any reads: the lines do not depend on
// where the reads end nor on the size of the log's blocks, hold no CR or LF, keep every other byte
// but NUL, and match a byte-by-byte reading of the line-break rules.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "run/LineSplitter.h"
#include "tests/support/LogLinesVector.h"

namespace {

// LF, CR and CR LF each end a line; NUL is dropped and parts a CR from an LF.
std::vector<std::string> ByteByByte(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool afterCr = false;
  for (char c : bytes) {
    if (c == '\n' && afterCr) {
      afterCr = false;
    } else if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
      afterCr = c == '\r';
    } else {
      if (c != '\0') line += c;
      afterCr = false;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Blocks of a page unless told: allocating the program's 4 MiB blocks would
// take most of the fuzzer's time.
std::vector<std::string> Split(std::string_view bytes, const std::vector<size_t>& reads,
                               size_t blockBytes = 4096) {
  LineSplitter splitter;
  LogLines lines(blockBytes);
  for (size_t length : reads) {
    splitter.Feed(bytes.substr(0, length), lines);
    bytes.remove_prefix(length);
  }
  splitter.Feed(bytes, lines);
  splitter.Finish(lines);
  return ToVector(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The size of the log's blocks comes first, then the read lengths (0
  // stands for an empty read), the text after.
  const size_t blockBytes = input.ConsumeIntegralInRange<size_t>(1, 16);
  std::string cuts = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 32));
  std::string text = input.ConsumeRemainingBytesAsString();
  std::vector<size_t> reads;
  size_t left = text.size();
  for (char cut : cuts) {
    size_t length = static_cast<unsigned char>(cut) % (left + 1);
    reads.push_back(length);
    left -= length;
  }

  std::vector<std::string> whole = Split(text, {});
  Check(Split(text, reads) == whole, "any cut into reads gives the lines of one read");
  Check(Split(text, reads, blockBytes) == whole, "small blocks give the lines of large ones");
  Check(Split(text, std::vector<size_t>(text.size(), 1)) == whole,
        "one byte per read gives the lines of one read");
  std::string kept;
  for (const std::string& line : whole) {
    Check(line.find_first_of("\r\n") == std::string::npos, "no line holds CR or LF");
    kept += line;
  }
  std::string expected;
  for (char c : text) {
    if (c != '\0' && c != '\r' && c != '\n') expected += c;
  }
  Check(kept == expected, "the lines hold the input without NUL, CR and LF");
  Check(whole == ByteByByte(text), "the lines follow the byte-by-byte rules");
  return 0;
}
