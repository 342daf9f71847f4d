#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The log of a run: 8-bit lines without CR or LF, only ever appended at the
// end. They are kept as the log file's text, CR LF after every line, in
// blocks of the same size that are filled one after the other: growing never
// moves what is held, so a log as large as the address space costs that much
// and a block more, and a line without a break goes into the blocks as it
// arrives. Saving takes the text block by block; the view takes copies of its
// last lines in their view form: a line longer than the view's cap as its
// first bytes and a mark that says how many it leaves out.
class LogLines {
 public:
  // A little under 4 MiB, so that a block and the heap's header for it take
  // exactly 4 MiB of address space, which the system hands out in 64 KiB
  // steps.
  static constexpr size_t kBlockBytes = 4 * 1024 * 1024 - 4096;

  explicit LogLines(size_t blockBytes = kBlockBytes) : blockBytes_(blockBytes) {}

  // Continues the open line (the one not yet ended) with `line` and ends it.
  void Add(std::string_view line) {
    Append(line);
    EndLine();
  }
  // Continues the open line with `bytes`, which must hold no CR or LF. An
  // open line is no line yet: Count(), the pieces and the last lines leave it
  // out.
  void Append(std::string_view bytes);
  // Ends the open line, an empty one when nothing was appended, with CR LF.
  // A failure (no memory for a block) leaves the open line and the lines
  // ended before as they were.
  void EndLine();
  // True when bytes were appended since the last line was ended.
  bool LineOpen() const noexcept { return tail_ != ended_; }

  // The lines held.
  size_t Count() const noexcept { return count_; }
  bool Empty() const noexcept { return count_ == 0; }
  // The earlier lines that KeepLast gave up.
  size_t LeftOut() const noexcept { return leftOut_; }

  // The text of the lines held, every line followed by CR LF, in pieces of
  // one block each; no pieces for no lines.
  size_t PieceCount() const noexcept;
  std::string_view Piece(size_t index) const noexcept;
  // The text held with the open line's bytes, without a CR LF after them:
  // the pieces above, the last one running on into the open line, and
  // pieces of the open line's blocks after it.
  size_t HeldPieceCount() const noexcept;
  std::string_view HeldPiece(size_t index) const noexcept;

  // The text of the last `count` lines (all when there are fewer) in their
  // view form, each followed by CR LF: a line longer than `lineCap` bytes as
  // its first `lineCap` bytes and the mark that counts the bytes left out
  // (CutLineMarkText). The lines are found from the end, past blocks that
  // hold no line break at one step each, so the cost does not grow with the
  // text before them, and a long line costs one step for each of its blocks.
  std::string LastLines(size_t count, size_t lineCap) const;

  // Keeps the newest lines whose view forms (see LastLines) take at most
  // `bytes` together, at most `lines` of them; drops the open line. A kept
  // line longer than `lineCap` keeps only its first `lineCap` bytes and its
  // length, so that its mark still counts what it had; the newest line is
  // kept so whatever its length when `bytes` hold its view form. The kept
  // text is moved to the start of the first block, and every block past it
  // goes back to the heap. The lines given up count in LeftOut(). Needs no
  // memory: it is called when there is none.
  void KeepLast(size_t bytes, size_t lines, size_t lineCap) noexcept;

  // The most cut lines KeepLast keeps: more than the view's budget holds
  // (kViewBytes / kViewLineBytes, run/LogView.h).
  static constexpr size_t kMostCutLines = 1024;

 private:
  static constexpr size_t kNoBreak = static_cast<size_t>(-1);

  struct Block {
    std::unique_ptr<char[]> bytes;
    // Where in the block the last LF of an ended line is, or kNoBreak.
    size_t lastBreak;
  };
  // A line that KeepLast cut: where its kept bytes end, and its length.
  struct Cut {
    size_t end;
    size_t length;
  };

  // Positions count bytes from the start of the first block.
  char* At(size_t position) noexcept;
  const char* At(size_t position) const noexcept;
  void AddBlock();
  size_t PiecesUpTo(size_t end) const noexcept;
  std::string_view PieceUpTo(size_t index, size_t end) const noexcept;
  // The last LF at a position from head_ up to, not including, `before`;
  // kNoBreak when there is none.
  size_t PreviousBreak(size_t before) const noexcept;
  // Where the line begins that ends just before `end`, the end of a line.
  size_t StartOfLineBefore(size_t end) const noexcept;
  void CopyOut(size_t from, size_t to, std::string& text) const;
  // The first cut whose kept bytes end at `end` or after it.
  const Cut* FirstCutFrom(size_t end) const noexcept;
  // The length the line had whose held bytes are `held` and end at `end`.
  size_t LengthOf(size_t end, size_t held) const noexcept;
  // Moves `size` bytes from `from` to `to`, where they may overlap.
  void MoveBytes(size_t from, size_t to, size_t size) noexcept;
  // KeepLast's steps: drops the blocks before `start`'s, moves the lines from
  // `start` on up to the end of the text with each cut to `lineCap` (`cuts`
  // of them), then down to the start of the first block.
  void DropBlocksBefore(size_t start) noexcept;
  void CutLinesFrom(size_t start, size_t lineCap, size_t cuts) noexcept;
  void MoveToFirstBlock() noexcept;

  size_t blockBytes_;
  std::vector<Block> blocks_;
  // Where the text held begins (past the lines KeepLast gave up), where the
  // last ended line ends, and where the open line ends.
  size_t head_ = 0;
  size_t ended_ = 0;
  size_t tail_ = 0;
  size_t count_ = 0;
  size_t leftOut_ = 0;
  // The lines KeepLast cut, in the order of the text: held in the object, so
  // that cutting needs no memory.
  std::array<Cut, kMostCutLines> cuts_{};
  size_t cutCount_ = 0;
};
