/*
 * Checks that LineSplitter turns the same bytes into the same lines however they are cut into
 * reads. Split feeds the reads to a fresh splitter, finishes it and reads the lines back from the
 * log, whose block size the caller can shrink. SplitByRule works out the same result one byte at a
 * time and serves as the reference for random input. Fixed cases pin down the individual rules,
 * and the remaining tests cover reuse after Finish and a line spread over many reads.
 */
#include "run/LineSplitter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/LogLinesVector.h"

namespace {

using Lines = std::vector<std::string>;

// Into a log of small blocks too, so that lines and their breaks fall across
// the blocks' edges.
Lines Split(const std::vector<std::string>& reads, size_t blockBytes = LogLines::kBlockBytes) {
  LogLines lines(blockBytes);
  LineSplitter splitter;
  for (const std::string& read : reads) splitter.Feed(read, lines);
  splitter.Finish(lines);
  return ToVector(lines);
}

// Byte by byte, straight from the rules, to hold the run-wise splitter to.
Lines SplitByRule(const std::string& bytes) {
  Lines lines;
  std::string line;
  bool afterCr = false;
  for (char c : bytes) {
    // This LF belongs to the CR before it, whose line is already stored. Clearing the flag makes a
    // second LF count by itself: "a\r\n\nb" gives "a", "", "b".
    if (c == '\n' && afterCr) {
      afterCr = false;
      continue;
    }
    // Any other byte clears the flag, even a skipped NUL, so CR NUL LF is two breaks and gives an
    // empty line.
    afterCr = c == '\r';
    if (c == '\n' || c == '\r') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\0') {
      line += c;
    }
  }
  // Text after the last break is still a line, but a break at the very end adds no empty one:
  // "a\r" gives just "a".
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct SplitCase {
  const char* name;
  std::vector<std::string> reads;
  Lines expected;
};

// The size is passed because a string built from a bare literal would stop at its first NUL.
std::string Bytes(const char* text, size_t size) {
  return std::string(text, size);
}

TEST(LineSplitter, SplitsReadsIntoLines) {
  const SplitCase cases[] = {
      {"CR LF between two lines", {"a\r\nb"}, {"a", "b"}},
      {"two LF give an empty line", {"a\n\nb\n"}, {"a", "", "b"}},
      {"progress rewritten with CR", {"10%\r20%\r"}, {"10%", "20%"}},
      {"CR ends one read, LF starts the next", {"a\r", "\nb"}, {"a", "b"}},
      {"an empty read between CR and LF", {"a\r", "", "\nb"}, {"a", "b"}},
      {"no final line break", {"first\nlast"}, {"first", "last"}},
      {"line carried over several reads", {"ab", "cd", "e\nf", "g"}, {"abcde", "fg"}},
      {"no output", {}, {}},
      {"only empty reads", {"", ""}, {}},
      {"NUL bytes skipped", {Bytes("a\0b\0\n\0", 6)}, {"ab"}},
      {"only NUL bytes", {Bytes("\0\0\0", 3)}, {}},
      {"UTF-16 little-endian", {Bytes("a\0\r\0\n\0b\0", 8)}, {"a", "", "b"}},
      {"NUL between CR and LF across reads", {"a\r", Bytes("\0\n", 2)}, {"a", ""}},
      {"bytes 0x80-0xFF kept", {"\x80\xe4\xff\n\x81"}, {"\x80\xe4\xff", "\x81"}},
      {"CR CR gives an empty line", {"a\r\rb"}, {"a", "", "b"}},
      {"LF CR is two breaks", {"a\n\rb"}, {"a", "", "b"}},
      {"CR LF CR LF gives two lines", {"\r\n\r\n"}, {"", ""}},
      {"CR LF LF gives an empty line", {"a\r\n\nb"}, {"a", "", "b"}},
      {"CR at the very end", {"a\r"}, {"a"}},
      {"text after CR across reads", {"a\r", "b\n"}, {"a", "b"}},
      {"other control bytes kept", {"a\tb\x1b[0m\x0c\n"}, {"a\tb\x1b[0m\x0c"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Split(c.reads), c.expected);
    EXPECT_EQ(Split(c.reads, 1), c.expected);
    EXPECT_EQ(Split(c.reads, 3), c.expected);
  }
}

TEST(LineSplitter, FinishLeavesNothingCarried) {
  LogLines lines;
  LineSplitter splitter;
  splitter.Feed("one\r", lines);
  splitter.Finish(lines);
  // Finish has dropped the CR carried from "one\r", so this LF is a break of its own and gives the
  // empty line.
  splitter.Feed("\ntwo", lines);
  splitter.Finish(lines);
  // With nothing carried, another Finish adds no line.
  splitter.Finish(lines);
  EXPECT_EQ(ToVector(lines), (Lines{"one", "", "two"}));
}

// However the reads fall, the lines are those of the whole output in one read,
// and those the rules give byte by byte.
TEST(LineSplitter, AnySplitIntoReadsGivesTheSameLines) {
  const char alphabet[] = {'a', 'b', '\0', '\r', '\n', '\x80', '\xff', ' '};
  // The fixed seed makes a failing round number repeatable.
  std::mt19937 random(20261221);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(random() % 40, ' ');
    for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
    Lines whole = Split({bytes});
    ASSERT_EQ(whole, SplitByRule(bytes)) << "round " << round;

    std::vector<std::string> reads;
    for (size_t at = 0; at < bytes.size();) {
      // Sizes run from 0 to 5, so empty reads occur too; substr cuts the last read short where the
      // bytes run out.
      size_t size = random() % 6;
      reads.push_back(bytes.substr(at, size));
      at += size;
    }
    ASSERT_EQ(Split(reads), whole) << "round " << round;

    ASSERT_EQ(Split(reads, 1 + random() % 4), whole) << "round " << round;

    std::vector<std::string> single;
    // With one byte per read, each CR LF pair falls across two reads.
    for (char c : bytes) single.emplace_back(1, c);
    ASSERT_EQ(Split(single), whole) << "round " << round;
  }
}

// A line without a break over many reads goes into the log as it comes; it
// is a line once the output ends, and the reads around it split as always.
TEST(LineSplitter, LongLineOverManyReadsIsOneLine) {
  std::string line(300000, ' ');
  // The repeating alphabet shows a lost or swapped read: 4096 is not a multiple of 26, so
  // neighbouring reads start at different letters.
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('A' + i % 26);
  std::vector<std::string> reads{"first\r"};
  for (size_t at = 0; at < line.size(); at += 4096) reads.push_back(line.substr(at, 4096));
  // The CR ends one read and its LF starts the next, so together they must close the long line
  // without adding an empty one.
  reads.back() += "\r";
  reads.push_back("\nlast");
  for (size_t blockBytes : {size_t{1000}, LogLines::kBlockBytes}) {
    EXPECT_EQ(Split(reads, blockBytes), (Lines{"first", line, "last"}));
  }
}

}  // namespace
