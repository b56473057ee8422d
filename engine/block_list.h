// A list of millions of small values kept in blocks of kBlock each, for the listed pool of a
// sheet: gathered in parts side by side, joined in order without a copy, shuffled in place.
//
// Why blocks: a pool of 800,000 points is 13 MB. Gathered into a growing vector per part and
// copied into one vector of the whole, it is written into fresh memory two to three times, and
// the first touch of a page is what costs on a virtual machine: about 0.9 ms a megabyte, ten
// times the write itself. Blocks that never move are touched once, by the thread that fills
// them, and joining the parts only moves their blocks' handles.
//
// Places: every block is full except the last of each part. The places are looked up by
// windows of kWindow: each window records where in memory its first place is and how far on
// that block goes, so that a place costs one read of a small table (24 bytes a window) beside
// the value itself. Only the places of a window past the end of a part's last block are looked
// for among the blocks after it: of a pool listed in 64 parts, about 64 half windows.
//
// Memory: the values and two small tables, one entry per block and one per kWindow places; while
// a part is gathered, its last block has room for kBlock values, and the join gives back what
// that block did not fill.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace aufgaben {

template <typename T>
class BlockList {
 public:
  static constexpr std::size_t kBlock = 4096;

  BlockList() = default;
  // The windows point into the blocks, which a move keeps and a copy would not.
  BlockList(BlockList&&) noexcept = default;
  BlockList& operator=(BlockList&&) noexcept = default;
  BlockList(const BlockList&) = delete;
  BlockList& operator=(const BlockList&) = delete;

  // Appends at the end: for the gathering of one part, before any join.
  void push_back(const T& value) {
    assert(!joined_);
    if (blocks_.empty() || blocks_.back().size() == kBlock) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlock);
    }
    blocks_.back().push_back(value);
    ++size_;
  }

  // The parts one after the other, in their order; the parts are left empty.
  static BlockList join(std::vector<BlockList>& parts) {
    BlockList whole;
    whole.joined_ = true;
    for (BlockList& part : parts) {
      // A part's last block gives back the room it did not fill.
      if (!part.blocks_.empty()) part.blocks_.back().shrink_to_fit();
      for (std::vector<T>& block : part.blocks_) {
        if (block.empty()) continue;
        whole.starts_.push_back(whole.size_);
        whole.size_ += block.size();
        whole.blocks_.push_back(std::move(block));
      }
      part = BlockList();
    }
    whole.index();
    return whole;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](std::size_t i) { return at(i); }
  const T& operator[](std::size_t i) const { return const_cast<BlockList*>(this)->at(i); }

  // Keeps the first n values and gives back the memory of the rest.
  void truncate(std::size_t n) {
    assert(joined_ && n <= size_);
    if (n == size_) return;
    std::size_t kept = 0;
    while (kept < blocks_.size() && starts_[kept] < n) ++kept;
    blocks_.resize(kept);
    starts_.resize(kept);
    if (kept > 0) {
      std::vector<T>& last = blocks_.back();
      last.resize(n - starts_.back());
      last.shrink_to_fit();
    }
    blocks_.shrink_to_fit();
    size_ = n;
    index();
  }

 private:
  struct Window {
    T* first;           // the value at the window's first place
    std::size_t end;    // where the block of that value ends
    std::size_t block;  // which block that is
  };
  static constexpr std::size_t kWindow = 1024;

  T& at(std::size_t i) {
    assert(joined_ && i < size_);
    const Window& window = windows_[i / kWindow];
    if (i < window.end) return window.first[i % kWindow];
    std::size_t b = window.block + 1;
    while (b + 1 < starts_.size() && starts_[b + 1] <= i) ++b;
    return blocks_[b][i - starts_[b]];
  }

  void index() {
    windows_.clear();
    starts_.shrink_to_fit();
    std::size_t b = 0;
    for (std::size_t place = 0; place < size_; place += kWindow) {
      while (b + 1 < starts_.size() && starts_[b + 1] <= place) ++b;
      windows_.push_back(
          {blocks_[b].data() + (place - starts_[b]), starts_[b] + blocks_[b].size(), b});
    }
    windows_.shrink_to_fit();
  }

  std::vector<std::vector<T>> blocks_;
  std::vector<std::size_t> starts_;  // the place of each block's first value, once joined
  std::vector<Window> windows_;
  std::size_t size_ = 0;
  bool joined_ = false;
};

}  // namespace aufgaben
