#include "run/LogLines.h"

#include <algorithm>
#include <cstring>

char* LogLines::At(size_t position) noexcept {
  return blocks_[position / blockBytes_].bytes.get() + position % blockBytes_;
}

const char* LogLines::At(size_t position) const noexcept {
  return blocks_[position / blockBytes_].bytes.get() + position % blockBytes_;
}

void LogLines::AddBlock() {
  // Not zero-filled: every byte is written before it is read.
  std::unique_ptr<char[]> bytes(new char[blockBytes_]);
  blocks_.push_back(Block{std::move(bytes), kNoBreak});
}

void LogLines::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (tail_ == blocks_.size() * blockBytes_) AddBlock();
    const size_t room = blocks_.size() * blockBytes_ - tail_;
    const size_t part = std::min(room, bytes.size());
    std::memcpy(At(tail_), bytes.data(), part);
    tail_ += part;
    bytes.remove_prefix(part);
  }
}

void LogLines::EndLine() {
  Append("\r\n");
  const size_t lineFeed = tail_ - 1;
  blocks_[lineFeed / blockBytes_].lastBreak = lineFeed % blockBytes_;
  ended_ = tail_;
  ++count_;
}

size_t LogLines::PieceCount() const noexcept {
  return ended_ == head_ ? 0 : (ended_ - 1) / blockBytes_ + 1;
}

std::string_view LogLines::Piece(size_t index) const noexcept {
  const size_t begin = index * blockBytes_;
  const size_t from = std::max(begin, head_);
  const size_t to = std::min(begin + blockBytes_, ended_);
  return std::string_view(blocks_[index].bytes.get() + (from - begin), to - from);
}

size_t LogLines::HeldPieceCount() const noexcept {
  return tail_ == head_ ? 0 : (tail_ - 1) / blockBytes_ + 1;
}

std::string_view LogLines::HeldPiece(size_t index) const noexcept {
  const size_t begin = index * blockBytes_;
  const size_t from = std::max(begin, head_);
  const size_t to = std::min(begin + blockBytes_, tail_);
  return std::string_view(blocks_[index].bytes.get() + (from - begin), to - from);
}

size_t LogLines::PreviousBreak(size_t before) const noexcept {
  while (before > head_) {
    const size_t index = (before - 1) / blockBytes_;
    const size_t begin = index * blockBytes_;
    const size_t from = std::max(begin, head_);
    const size_t last = blocks_[index].lastBreak;
    // A block without a break in the text held is passed at one step: a long
    // line costs one step per block, not one per byte.
    if (last != kNoBreak && begin + last >= from) {
      if (begin + last < before) return begin + last;
      const std::string_view part(At(from), before - from);
      const size_t found = part.rfind('\n');
      if (found != std::string_view::npos) return from + found;
    }
    before = from;
  }
  return kNoBreak;
}

size_t LogLines::StartOfLineBefore(size_t end) const noexcept {
  // The LF at end - 1 is the line's own; the one before it ends the line
  // before.
  const size_t lineFeed = PreviousBreak(end - 1);
  return lineFeed == kNoBreak ? head_ : lineFeed + 1;
}

void LogLines::CopyOut(size_t from, size_t to, std::string& text) const {
  while (from < to) {
    const size_t blockEnd = (from / blockBytes_ + 1) * blockBytes_;
    const size_t part = std::min(to, blockEnd) - from;
    text.append(At(from), part);
    from += part;
  }
}

std::string LogLines::LastLines(size_t count, size_t lineCap) const {
  std::vector<size_t> starts;
  for (size_t start = ended_; starts.size() < count && start > head_;) {
    start = StartOfLineBefore(start);
    starts.push_back(start);
  }
  std::reverse(starts.begin(), starts.end());
  // Each line's end without its CR LF, and the text's size, before anything
  // is copied: the text is made once, at its size.
  std::vector<size_t> ends(starts.size());
  size_t size = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = (i + 1 < starts.size() ? starts[i + 1] : ended_) - 2;
    ends[i] = starts[i] + std::min(lineCap, end - starts[i]);
    size += ends[i] - starts[i] + 2;
  }
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < starts.size(); ++i) {
    CopyOut(starts[i], ends[i], text);
    text.append("\r\n", 2);
  }
  return text;
}

void LogLines::KeepLast(size_t bytes, size_t lines) noexcept {
  size_t start = ended_;
  size_t kept = 0;
  while (kept < lines && start > head_) {
    const size_t earlier = StartOfLineBefore(start);
    if (ended_ - earlier > bytes) break;
    start = earlier;
    ++kept;
  }
  leftOut_ += count_ - kept;
  count_ = kept;
  if (kept == 0) {
    blocks_.clear();
    head_ = ended_ = tail_ = 0;
    return;
  }
  // The blocks after the last kept byte hold only the open line; those before
  // the first, only lines given up.
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>((ended_ - 1) / blockBytes_ + 1),
                blocks_.end());
  const size_t before = start / blockBytes_;
  blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(before));
  const size_t shift = before * blockBytes_;
  head_ = start - shift;
  ended_ -= shift;
  tail_ = ended_;
}
