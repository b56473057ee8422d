// A list of at most N values held in place: for the few boxes, sides and runs that the search
// keeps per step without allocating. Adding beyond N is a programming error.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace aufgaben {

template <typename T, std::size_t N>
class SmallList {
 public:
  void push_back(const T& value) {
    assert(size_ < N);
    items_[size_++] = value;
  }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) {
    assert(i < size_);
    return items_[i];
  }
  const T& operator[](std::size_t i) const {
    assert(i < size_);
    return items_[i];
  }
  T& back() { return (*this)[size_ - 1]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

}  // namespace aufgaben
