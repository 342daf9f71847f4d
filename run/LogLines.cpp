#include "run/LogLines.h"

#include <algorithm>
#include <cstring>

#include "run/RunTexts.h"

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
    // The room left in the block of tail_: EndLine may have added the next.
    const size_t room = blockBytes_ - tail_ % blockBytes_;
    const size_t part = std::min(room, bytes.size());
    std::memcpy(At(tail_), bytes.data(), part);
    tail_ += part;
    bytes.remove_prefix(part);
  }
}

void LogLines::EndLine() {
  // The room for CR LF is had before either is written: a failure leaves no
  // CR behind in the open line.
  while (blocks_.size() * blockBytes_ < tail_ + 2) AddBlock();
  Append("\r\n");
  const size_t lineFeed = tail_ - 1;
  blocks_[lineFeed / blockBytes_].lastBreak = lineFeed % blockBytes_;
  ended_ = tail_;
  ++count_;
}

// The text held begins in the first block: KeepLast moves it there.
size_t LogLines::PiecesUpTo(size_t end) const noexcept {
  return end == head_ ? 0 : (end - 1) / blockBytes_ + 1;
}

std::string_view LogLines::PieceUpTo(size_t index, size_t end) const noexcept {
  const size_t begin = index * blockBytes_;
  const size_t from = std::max(begin, head_);
  const size_t to = std::min(begin + blockBytes_, end);
  return std::string_view(blocks_[index].bytes.get() + (from - begin), to - from);
}

size_t LogLines::PieceCount() const noexcept {
  return PiecesUpTo(ended_);
}

std::string_view LogLines::Piece(size_t index) const noexcept {
  return PieceUpTo(index, ended_);
}

size_t LogLines::HeldPieceCount() const noexcept {
  return PiecesUpTo(tail_);
}

std::string_view LogLines::HeldPiece(size_t index) const noexcept {
  return PieceUpTo(index, tail_);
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

const LogLines::Cut* LogLines::FirstCutFrom(size_t end) const noexcept {
  return std::lower_bound(cuts_.data(), cuts_.data() + cutCount_, end,
                          [](const Cut& cut, size_t at) { return cut.end < at; });
}

size_t LogLines::LengthOf(size_t end, size_t held) const noexcept {
  const Cut* const found = FirstCutFrom(end);
  return found != cuts_.data() + cutCount_ && found->end == end ? found->length : held;
}

std::string LogLines::LastLines(size_t count, size_t lineCap) const {
  std::vector<size_t> starts;
  for (size_t start = ended_; starts.size() < count && start > head_;) {
    start = StartOfLineBefore(start);
    starts.push_back(start);
  }
  std::reverse(starts.begin(), starts.end());
  // Each line's shown end and what it leaves out, and the text's size, before
  // anything is copied: the text is made once, at its size.
  std::vector<size_t> ends(starts.size());
  std::vector<size_t> leftOut(starts.size());
  size_t size = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = (i + 1 < starts.size() ? starts[i + 1] : ended_) - 2;
    const size_t held = end - starts[i];
    ends[i] = starts[i] + std::min(lineCap, held);
    leftOut[i] = LengthOf(end, held) - (ends[i] - starts[i]);
    size += ends[i] - starts[i] + 2;
    if (leftOut[i] > 0) size += CutLineMarkText(leftOut[i]).View().size();
  }
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < starts.size(); ++i) {
    CopyOut(starts[i], ends[i], text);
    if (leftOut[i] > 0) text += CutLineMarkText(leftOut[i]).View();
    text.append("\r\n", 2);
  }
  return text;
}

void LogLines::MoveBytes(size_t from, size_t to, size_t size) noexcept {
  if (from == to) return;
  // In parts that cross no block's end on either side; from the back when the
  // bytes move up, so that none is written over before it has moved.
  if (to > from) {
    while (size > 0) {
      const size_t part =
          std::min({size, (from + size - 1) % blockBytes_ + 1, (to + size - 1) % blockBytes_ + 1});
      size -= part;
      std::memmove(At(to + size), At(from + size), part);
    }
    return;
  }
  while (size > 0) {
    const size_t part =
        std::min({size, blockBytes_ - from % blockBytes_, blockBytes_ - to % blockBytes_});
    std::memmove(At(to), At(from), part);
    from += part;
    to += part;
    size -= part;
  }
}

void LogLines::DropBlocksBefore(size_t start) noexcept {
  // The blocks after the last ended line hold only the open line.
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>((ended_ - 1) / blockBytes_ + 1),
                blocks_.end());
  const size_t before = start / blockBytes_;
  blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(before));
  const size_t shift = before * blockBytes_;
  head_ = start - shift;
  ended_ -= shift;
  tail_ = ended_;
  // The cuts of the lines given up go; the others keep their order.
  const size_t first = static_cast<size_t>(FirstCutFrom(start) - cuts_.data());
  for (size_t i = first; i < cutCount_; ++i)
    cuts_[i - first] = {cuts_[i].end - shift, cuts_[i].length};
  cutCount_ -= first;
}

void LogLines::CutLinesFrom(size_t start, size_t lineCap, size_t cuts) noexcept {
  // From the newest line back, each moves up to just before the one after
  // it. The bytes before a line are not yet moved when it is found, so the
  // search for its start sees them as they were. The new cuts are written
  // from the back of the table as well: never over an old one not yet read.
  size_t to = ended_;
  size_t oldCuts = cutCount_;
  size_t newCuts = cuts;
  for (size_t end = ended_; end > start;) {
    const size_t lineStart = StartOfLineBefore(end);
    const size_t lineEnd = end - 2;
    const size_t held = lineEnd - lineStart;
    const size_t kept = std::min(held, lineCap);
    size_t length = held;
    if (oldCuts > 0 && cuts_[oldCuts - 1].end == lineEnd) length = cuts_[--oldCuts].length;
    to -= 2;
    *At(to) = '\r';
    *At(to + 1) = '\n';
    to -= kept;
    MoveBytes(lineStart, to, kept);
    if (length > kept) cuts_[--newCuts] = {to + kept, length};
    end = lineStart;
  }
  head_ = to;
  cutCount_ = cuts;
}

void LogLines::MoveToFirstBlock() noexcept {
  DropBlocksBefore(head_);
  const size_t size = ended_ - head_;
  const size_t shift = head_;
  MoveBytes(head_, 0, size);
  head_ = 0;
  ended_ = tail_ = size;
  for (size_t i = 0; i < cutCount_; ++i) cuts_[i].end -= shift;
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>((ended_ - 1) / blockBytes_ + 1),
                blocks_.end());
  for (size_t index = 0; index < blocks_.size(); ++index) {
    const std::string_view part = Piece(index);
    const size_t found = part.rfind('\n');
    blocks_[index].lastBreak = found == std::string_view::npos ? kNoBreak : found;
  }
}

void LogLines::KeepLast(size_t bytes, size_t lines, size_t lineCap) noexcept {
  size_t start = ended_;
  size_t kept = 0;
  size_t used = 0;
  size_t cuts = 0;
  while (kept < lines && start > head_) {
    const size_t earlier = StartOfLineBefore(start);
    const size_t held = start - 2 - earlier;
    const size_t shown = std::min(held, lineCap);
    const size_t length = LengthOf(start - 2, held);
    const bool cut = length > shown;
    const size_t view = shown + 2 + (cut ? CutLineMarkText(length - shown).View().size() : 0);
    if (view > bytes - used || (cut && cuts == kMostCutLines)) break;
    used += view;
    cuts += cut ? 1 : 0;
    start = earlier;
    ++kept;
  }
  leftOut_ += count_ - kept;
  count_ = kept;
  if (kept == 0) {
    blocks_.clear();
    head_ = ended_ = tail_ = 0;
    cutCount_ = 0;
    return;
  }
  DropBlocksBefore(start);
  CutLinesFrom(head_, lineCap, cuts);
  MoveToFirstBlock();
}
