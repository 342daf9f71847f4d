#include "run/LogLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/LogLinesVector.h"

namespace {

using Lines = std::vector<std::string>;

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

LogLines Holding(const Lines& lines, size_t blockBytes) {
  LogLines log(blockBytes);
  for (const std::string& line : lines) log.Add(line);
  return log;
}

// Lines of every length up to a few blocks, empty ones among them, so that
// lines, CR and LF fall on every place of a block: its first byte, its last,
// across its edge.
Lines MixedLines(std::mt19937& random, size_t count, size_t longest) {
  Lines lines(count);
  for (size_t i = 0; i < count; ++i)
    lines[i] = std::string(random() % (longest + 1), static_cast<char>('a' + i % 26));
  return lines;
}

TEST(LogLines, PiecesHoldTheTextWithCrLfWhereverBlocksEnd) {
  std::mt19937 random(20261221);
  for (size_t blockBytes : {1u, 2u, 3u, 5u, 7u, 64u}) {
    for (int round = 0; round < 50; ++round) {
      SCOPED_TRACE("block " + std::to_string(blockBytes) + ", round " + std::to_string(round));
      const Lines lines = MixedLines(random, random() % 12, 3 * blockBytes);
      const LogLines log = Holding(lines, blockBytes);
      EXPECT_EQ(log.Count(), lines.size());
      EXPECT_EQ(AllText(log), Joined(lines));
      // One piece per block, each whole but the last.
      const size_t bytes = Joined(lines).size();
      ASSERT_EQ(log.PieceCount(), (bytes + blockBytes - 1) / blockBytes);
      for (size_t piece = 0; piece + 1 < log.PieceCount(); ++piece)
        EXPECT_EQ(log.Piece(piece).size(), blockBytes);
    }
  }
}

TEST(LogLines, AnOpenLineIsNoLineUntilItEnds) {
  LogLines log(4);
  log.Add("first");
  log.Append("sec");
  log.Append("");
  log.Append("ond");
  EXPECT_TRUE(log.LineOpen());
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_EQ(AllText(log), "first\r\n");
  EXPECT_EQ(log.LastLines(5, 100), "first\r\n");
  log.EndLine();
  EXPECT_FALSE(log.LineOpen());
  log.EndLine();
  EXPECT_EQ(ToVector(log), (Lines{"first", "second", ""}));
}

// A line without a break that arrives in reads of every size goes into the
// blocks as it comes, over many block edges.
TEST(LogLines, ALongLineAppendedInPiecesOfAnySizeIsHeldWhole) {
  std::mt19937 random(17);
  std::string line(100000, ' ');
  for (char& c : line) c = static_cast<char>('A' + random() % 26);
  for (size_t blockBytes : {7u, 4096u, 65536u}) {
    SCOPED_TRACE("block " + std::to_string(blockBytes));
    LogLines log(blockBytes);
    log.Add("before");
    for (size_t at = 0; at < line.size();) {
      const size_t size = std::min<size_t>(1 + random() % 9000, line.size() - at);
      log.Append(std::string_view(line).substr(at, size));
      at += size;
    }
    log.EndLine();
    log.Add("after");
    EXPECT_EQ(AllText(log), "before\r\n" + line + "\r\nafter\r\n");
    EXPECT_EQ(log.LastLines(2, line.size()), line + "\r\nafter\r\n");
  }
}

// Straight from the rule: the last `count` lines, each cut to `cap` bytes.
std::string LastByRule(const Lines& lines, size_t count, size_t cap) {
  std::string text;
  for (size_t i = lines.size() - std::min(count, lines.size()); i < lines.size(); ++i)
    text += lines[i].substr(0, cap) + "\r\n";
  return text;
}

TEST(LogLines, LastLinesAreTheEndOfTheTextWithLongLinesCut) {
  std::mt19937 random(4711);
  for (size_t blockBytes : {1u, 3u, 8u, 1000u}) {
    for (int round = 0; round < 100; ++round) {
      const Lines lines = MixedLines(random, random() % 10, 20);
      const LogLines log = Holding(lines, blockBytes);
      for (size_t count : {0u, 1u, 2u, 5u, 20u}) {
        for (size_t cap : {0u, 1u, 4u, 100u}) {
          EXPECT_EQ(log.LastLines(count, cap), LastByRule(lines, count, cap))
              << "block " << blockBytes << " round " << round << " count " << count << " cap "
              << cap;
        }
      }
    }
  }
}

TEST(LogLines, LastLinesReachPastBlocksWithoutABreak) {
  // The last line spans a hundred blocks that hold no break.
  const Lines lines{"a", "bc", std::string(1000, 'x'), "", std::string(1000, 'y')};
  const LogLines log = Holding(lines, 10);
  EXPECT_EQ(log.LastLines(1, 3), "yyy\r\n");
  EXPECT_EQ(log.LastLines(3, 2), "xx\r\n\r\nyy\r\n");
  EXPECT_EQ(log.LastLines(9, 5), "a\r\nbc\r\nxxxxx\r\n\r\nyyyyy\r\n");
}

struct KeepCase {
  const char* name;
  Lines lines;
  size_t bytes;
  size_t most;
  Lines kept;
};

TEST(LogLines, KeepLastKeepsTheLastLinesThatFitAndCountsTheOthers) {
  const Lines five{"one", "two", "three", "four", "five"};
  const KeepCase cases[] = {
      {"all fit", five, 100, 100, five},
      {"the bytes decide", five, 13, 100, {"four", "five"}},
      {"exactly the bytes of the last two", five, 12, 100, {"four", "five"}},
      {"one byte short of them", five, 11, 100, {"five"}},
      {"the count decides", five, 100, 3, {"three", "four", "five"}},
      {"no room at all", five, 5, 100, {}},
      {"no lines to keep", five, 100, 0, {}},
      {"a long line ends the kept ones",
       {"a", std::string(50, 'x'), "b", "c"},
       20,
       100,
       {"b", "c"}},
      {"no lines", {}, 100, 100, {}},
  };
  for (const KeepCase& c : cases) {
    for (size_t blockBytes : {1u, 4u, 6u, 1000u}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(blockBytes));
      LogLines log = Holding(c.lines, blockBytes);
      log.Append("an open line that is dropped");
      log.KeepLast(c.bytes, c.most);
      EXPECT_EQ(ToVector(log), c.kept);
      EXPECT_EQ(log.Count(), c.kept.size());
      EXPECT_EQ(log.LeftOut(), c.lines.size() - c.kept.size());
      EXPECT_FALSE(log.LineOpen());
      // The blocks before the kept text are given back: what is left spans
      // no more blocks than the kept text needs.
      const size_t bytes = Joined(c.kept).size();
      EXPECT_LE(log.PieceCount(), bytes == 0 ? 0 : bytes / blockBytes + 2);
      EXPECT_EQ(log.LastLines(2, 100), LastByRule(c.kept, 2, 100));
      // It goes on as a log: lines added after it follow the kept ones.
      log.Add("later");
      Lines more = c.kept;
      more.push_back("later");
      EXPECT_EQ(ToVector(log), more);
    }
  }
}

TEST(LogLines, KeepLastTwiceCountsEveryLineLeftOut) {
  LogLines log = Holding({"1", "2", "3", "4", "5", "6"}, 2);
  log.KeepLast(100, 4);
  log.KeepLast(100, 1);
  EXPECT_EQ(ToVector(log), Lines{"6"});
  EXPECT_EQ(log.LeftOut(), 5u);
}

}  // namespace
