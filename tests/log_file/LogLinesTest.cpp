#include "run/LogLines.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "run/RunTexts.h"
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

// A line in its view form, straight from the rule: its first `cap` bytes of
// the `held` ones, the mark when its `length` was more, CR LF.
std::string ViewForm(const std::string& held, size_t length, size_t cap) {
  const std::string shown = held.substr(0, cap);
  const size_t leftOut = length - shown.size();
  return shown + (leftOut > 0 ? std::string(CutLineMarkText(leftOut).View()) : "") + "\r\n";
}

std::string ViewForm(const std::string& line, size_t cap) {
  return ViewForm(line, line.size(), cap);
}

// The last `count` lines in their view form.
std::string LastByRule(const Lines& lines, size_t count, size_t cap) {
  std::string text;
  for (size_t i = lines.size() - std::min(count, lines.size()); i < lines.size(); ++i)
    text += ViewForm(lines[i], cap);
  return text;
}

TEST(CutLineMark, CountsTheBytesLeftOut) {
  const struct {
    size_t leftOut;
    const char* text;
  } cases[] = {
      {1, " *** 1 Byte dieser Zeile ausgelassen ***"},
      {2, " *** 2 Bytes dieser Zeile ausgelassen ***"},
      {5238784, " *** 5238784 Bytes dieser Zeile ausgelassen ***"},
      {SIZE_MAX, SIZE_MAX == 4294967295u
                     ? " *** 4294967295 Bytes dieser Zeile ausgelassen ***"
                     : " *** 18446744073709551615 Bytes dieser Zeile ausgelassen ***"},
  };
  for (const auto& c : cases) EXPECT_EQ(CutLineMarkText(c.leftOut).View(), c.text);
}

TEST(LogLines, LastLinesAreTheEndOfTheTextWithLongLinesInTheirViewForm) {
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
  EXPECT_EQ(log.LastLines(1, 3), "yyy *** 997 Bytes dieser Zeile ausgelassen ***\r\n");
  EXPECT_EQ(log.LastLines(3, 2), ViewForm(lines[2], 2) + "\r\n" + ViewForm(lines[4], 2));
  EXPECT_EQ(log.LastLines(9, 5), LastByRule(lines, 9, 5));
}

struct KeepCase {
  const char* name;
  Lines lines;
  size_t bytes;
  size_t most;
  size_t cap;
  Lines kept;
};

Lines CutTo(const Lines& lines, size_t cap) {
  Lines cut;
  for (const std::string& line : lines) cut.push_back(line.substr(0, cap));
  return cut;
}

std::string ViewOf(const Lines& lines, size_t cap) {
  return LastByRule(lines, lines.size(), cap);
}

TEST(LogLines, KeepLastKeepsTheNewestLinesWhoseViewFormsFitAndCountsTheOthers) {
  const Lines five{"one", "two", "three", "four", "five"};
  const std::string longLine(5000, 'x');
  const std::string middle(300, 'y');
  const std::string z(200, 'z');
  const KeepCase cases[] = {
      {"all fit", five, 100, 100, 100, five},
      {"the bytes decide", five, 13, 100, 100, {"four", "five"}},
      {"exactly the bytes of the last two", five, 12, 100, 100, {"four", "five"}},
      {"one byte short of them", five, 11, 100, 100, {"five"}},
      {"the count decides", five, 100, 3, 100, {"three", "four", "five"}},
      {"no room at all", five, 5, 100, 100, {}},
      {"no lines to keep", five, 100, 0, 100, {}},
      {"no lines", {}, 100, 100, 100, {}},
      {"a line whose view form does not fit ends the kept ones",
       {"a", std::string(50, 'x'), "b", "c"},
       20,
       100,
       100,
       {"b", "c"}},
      {"a long newest line is kept in its view form, exactly its budget",
       {"a", "b", longLine},
       ViewForm(longLine, 10).size(),
       100,
       10,
       {longLine}},
      {"a long line in the middle is kept in its view form",
       {"a", middle, "b", "c"},
       1000,
       100,
       8,
       {"a", middle, "b", "c"}},
      // The stored 20 bytes of the three would fit; their view forms take 63.
      {"the budget counts view forms", {"first", z, "last"}, 62, 100, 5, {z, "last"}},
      {"a line one byte over the cap", {"abcd", "abcde"}, 100, 100, 4, {"abcd", "abcde"}},
  };
  for (const KeepCase& c : cases) {
    for (size_t blockBytes : {1u, 3u, 4u, 6u, 1000u}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(blockBytes));
      LogLines log = Holding(c.lines, blockBytes);
      log.Append("an open line that is dropped");
      log.KeepLast(c.bytes, c.most, c.cap);
      // The store holds the first bytes of a cut line, the view its form.
      EXPECT_EQ(ToVector(log), CutTo(c.kept, c.cap));
      EXPECT_EQ(log.LastLines(c.kept.size() + 1, c.cap), ViewOf(c.kept, c.cap));
      EXPECT_LE(ViewOf(c.kept, c.cap).size(), c.bytes);
      EXPECT_EQ(log.Count(), c.kept.size());
      EXPECT_EQ(log.LeftOut(), c.lines.size() - c.kept.size());
      EXPECT_FALSE(log.LineOpen());
      // The kept text lies from the start of the first block, and no block
      // past it is held.
      const size_t bytes = Joined(CutTo(c.kept, c.cap)).size();
      EXPECT_EQ(log.HeldPieceCount(), (bytes + blockBytes - 1) / blockBytes);
      // It goes on as a log: lines added after it follow the kept ones.
      log.Add("later");
      Lines more = c.kept;
      more.push_back("later");
      EXPECT_EQ(log.LastLines(more.size(), c.cap), ViewOf(more, c.cap));
    }
  }
}

// The newest line, 100 MB over some 24,000 blocks, in a budget that holds
// its view form and no more: the store keeps its first bytes in one block.
TEST(LogLines, KeepLastGivesBackTheBlocksOfALongNewestLine) {
  const size_t blockBytes = 4096;
  LogLines log(blockBytes);
  log.Add("before");
  const std::string chunk(1000 * 1000, 'q');
  for (int i = 0; i < 100; ++i) log.Append(chunk);
  log.EndLine();
  ASSERT_GT(log.PieceCount(), 100u * 1000 * 1000 / blockBytes);
  log.KeepLast(150, 10, 100);
  EXPECT_EQ(log.LastLines(5, 100),
            std::string(100, 'q') + " *** 99999900 Bytes dieser Zeile ausgelassen ***\r\n");
  EXPECT_EQ(log.HeldPieceCount(), 1u);
  EXPECT_EQ(log.LeftOut(), 1u);
}

TEST(LogLines, KeepLastKeepsNoMoreCutLinesThanItsTable) {
  const Lines lines(LogLines::kMostCutLines + 76, "abc");
  LogLines log = Holding(lines, 5);
  log.KeepLast(1000000, 100000, 1);
  EXPECT_EQ(log.Count(), LogLines::kMostCutLines);
  EXPECT_EQ(log.LeftOut(), 76u);
  EXPECT_EQ(log.LastLines(1, 1), "a *** 2 Bytes dieser Zeile ausgelassen ***\r\n");
}

// A line as the view knows it: the bytes held and the length it had.
struct HeldLine {
  std::string held;
  size_t length;
};

// KeepLast straight from the rule.
void KeepByRule(std::vector<HeldLine>& lines, size_t& leftOut, size_t bytes, size_t most,
                size_t cap) {
  size_t kept = 0, used = 0, cuts = 0;
  for (auto line = lines.rbegin(); line != lines.rend() && kept < most; ++line, ++kept) {
    const size_t view = ViewForm(line->held, line->length, cap).size();
    const bool cut = line->length > std::min(line->held.size(), cap);
    if (used + view > bytes || (cut && cuts == LogLines::kMostCutLines)) break;
    used += view;
    cuts += cut ? 1 : 0;
  }
  leftOut += lines.size() - kept;
  lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(kept));
  for (HeldLine& line : lines) line.held.resize(std::min(line.held.size(), cap));
}

// KeepLast again and again, with lines added in between and caps that grow
// and shrink: the view form keeps what each cut line had.
TEST(LogLines, KeepLastAgainAndAgainMatchesTheRule) {
  std::mt19937 random(2612);
  for (int round = 0; round < 300; ++round) {
    const size_t blockBytes = 1 + random() % 9;
    SCOPED_TRACE("round " + std::to_string(round) + ", block " + std::to_string(blockBytes));
    LogLines log(blockBytes);
    std::vector<HeldLine> rule;
    size_t leftOut = 0;
    for (int step = 0; step < 4; ++step) {
      for (const std::string& line : MixedLines(random, random() % 8, 30)) {
        log.Add(line);
        rule.push_back({line, line.size()});
      }
      const size_t bytes = random() % 300, most = random() % 8, cap = random() % 12;
      log.KeepLast(bytes, most, cap);
      KeepByRule(rule, leftOut, bytes, most, cap);
      const size_t viewCap = random() % 12;
      std::string expected;
      for (const HeldLine& line : rule) expected += ViewForm(line.held, line.length, viewCap);
      ASSERT_EQ(log.LastLines(rule.size(), viewCap), expected) << "step " << step;
      ASSERT_EQ(log.LeftOut(), leftOut);
    }
  }
}

TEST(LogLines, KeepLastTwiceCountsEveryLineLeftOut) {
  LogLines log = Holding({"1", "2", "3", "4", "5", "6"}, 2);
  log.KeepLast(100, 4, 100);
  log.KeepLast(100, 1, 100);
  EXPECT_EQ(ToVector(log), Lines{"6"});
  EXPECT_EQ(log.LeftOut(), 5u);
}

// The text held with the open line, for a writer that must not lose it.
TEST(LogLines, HeldPiecesHoldTheEndedLinesAndTheOpenLinesBytes) {
  std::mt19937 random(26);
  for (size_t blockBytes : {1u, 2u, 5u, 64u}) {
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE("block " + std::to_string(blockBytes) + ", round " + std::to_string(round));
      const Lines lines = MixedLines(random, random() % 6, 2 * blockBytes);
      LogLines log = Holding(lines, blockBytes);
      const std::string open(random() % (3 * blockBytes), 'o');
      log.Append(open);
      std::string held;
      for (size_t piece = 0; piece < log.HeldPieceCount(); ++piece) {
        EXPECT_FALSE(log.HeldPiece(piece).empty());
        held += log.HeldPiece(piece);
      }
      EXPECT_EQ(held, Joined(lines) + open);
      EXPECT_EQ(log.HeldPieceCount(), (held.size() + blockBytes - 1) / blockBytes);
      // The lines alone, as ever.
      EXPECT_EQ(AllText(log), Joined(lines));
    }
  }
}

// All of the address space that is free, taken in pieces of 16 MiB and more
// and given back with the object: no block of 64 MiB can be had meanwhile.
class AddressSpaceTaken {
 public:
  AddressSpaceTaken() {
    for (size_t size = size_t{1} << 30; size >= 16 * 1024 * 1024; size /= 2) {
      while (void* piece = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))
        pieces_.emplace_back(piece);
    }
  }

 private:
  struct Release {
    void operator()(void* piece) const noexcept { VirtualFree(piece, 0, MEM_RELEASE); }
  };
  std::vector<std::unique_ptr<void, Release>> pieces_;
};

// The block for CR LF cannot be had, with no room or one byte of room left in
// the last block: the open line and the lines before stay as they were.
TEST(LogLines, EndLineWithoutMemoryForTheBreakLeavesTheOpenLineAsItWas) {
  constexpr size_t kBlock = 64 * 1024 * 1024;
  for (size_t room : {0u, 1u}) {
    SCOPED_TRACE("room " + std::to_string(room));
    LogLines log(kBlock);
    log.Add("ended");
    const std::string open(kBlock - 7 - room, 'o');
    log.Append(open);
    bool failed = false;
    {
      AddressSpaceTaken taken;
      try {
        log.EndLine();
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    }
    ASSERT_TRUE(failed) << "a block of 64 MiB was had with the address space taken";
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.LineOpen());
    EXPECT_EQ(AllText(log), "ended\r\n");
    std::string held;
    for (size_t piece = 0; piece < log.HeldPieceCount(); ++piece) held += log.HeldPiece(piece);
    EXPECT_TRUE(held == "ended\r\n" + open) << "the open line changed";
    log.Append("z");
    log.EndLine();
    EXPECT_EQ(log.LastLines(1, 3), "ooo *** " + std::to_string(open.size() - 2) +
                                       " Bytes dieser Zeile ausgelassen ***\r\n");
    EXPECT_EQ(log.Count(), 2u);
  }
}

}  // namespace
