// A list of millions of small values kept in blocks of kBlock each, for the listed pool of a
// sheet: gathered in parts side by side, joined in order without a copy, shuffled in place.
//
// Why blocks: a pool of 800,000 points is 13 MB. Gathered into a growing vector per part and
// copied into one vector of the whole, it is written into fresh memory two to three times, and
// the first touch of a page is what costs on a virtual machine: about 0.9 ms a megabyte, ten
// times the write itself. Blocks that never move are touched once, by the thread that fills
// them, and joining the parts only moves their blocks' handles.
//
// Places: every block is full except the last of each part. So the element at place i lies
// in the block that holds place kBlock * floor(i / kBlock), as `first_block_` records for each
// such place, or in one of the few blocks after it, one for each part that ends between; a
// lookup costs two reads of small tables and a compare or two.
//
// Memory: the values and two small tables, one entry per block and one per kBlock places; while
// a part is gathered, its last block has room for kBlock values, and the join gives back what
// that block did not fill.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace aufgaben {

template <typename T>
class BlockList {
 public:
  static constexpr std::size_t kBlock = 4096;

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
  T& at(std::size_t i) {
    assert(joined_ && i < size_);
    std::size_t b = first_block_[i / kBlock];
    while (b + 1 < starts_.size() && starts_[b + 1] <= i) ++b;
    return blocks_[b][i - starts_[b]];
  }

  // first_block_[g]: the block that holds place g * kBlock.
  void index() {
    assert(blocks_.size() <= UINT32_MAX);
    first_block_.clear();
    starts_.shrink_to_fit();
    std::size_t b = 0;
    for (std::size_t place = 0; place < size_; place += kBlock) {
      while (b + 1 < starts_.size() && starts_[b + 1] <= place) ++b;
      first_block_.push_back(static_cast<std::uint32_t>(b));
    }
  }

  std::vector<std::vector<T>> blocks_;
  std::vector<std::size_t> starts_;  // the place of each block's first value, once joined
  std::vector<std::uint32_t> first_block_;
  std::size_t size_ = 0;
  bool joined_ = false;
};

}  // namespace aufgaben
