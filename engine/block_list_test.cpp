#include "engine/block_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

namespace aufgaben {
namespace {

using List = BlockList<int>;
constexpr std::size_t kBlock = List::kBlock;

// Parts of the given sizes, filled with 0, 1, 2, ... across them, joined.
List joined(const std::vector<std::size_t>& sizes) {
  std::vector<List> parts(sizes.size());
  int next = 0;
  for (std::size_t p = 0; p < sizes.size(); ++p) {
    for (std::size_t i = 0; i < sizes[p]; ++i) parts[p].push_back(next++);
  }
  List whole = List::join(parts);
  for (const List& part : parts) EXPECT_TRUE(part.empty());
  return whole;
}

void expect_counting(const List& list, std::size_t size) {
  ASSERT_EQ(list.size(), size);
  for (std::size_t i = 0; i < size; ++i) {
    ASSERT_EQ(list[i], static_cast<int>(i)) << "at " << i;
  }
}

// Part sizes that put part ends inside blocks, on their edges, several into one block's span
// of places, and empty parts between.
const std::vector<std::vector<std::size_t>> kPartSizes = {
    {},
    {0, 0},
    {1},
    {kBlock},
    {kBlock - 1, 1, kBlock + 1},
    {0, 3 * kBlock + 5, 0, 2, kBlock, 0},
    std::vector<std::size_t>(100, 3),
    {5, 7, 11, kBlock - 23, 2 * kBlock, 1, 1, 1, kBlock - 3, 4 * kBlock + 17},
};

TEST(BlockList, JoinedPartsKeepTheirOrderAtEveryPlace) {
  for (const auto& sizes : kPartSizes) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    expect_counting(joined(sizes), std::accumulate(sizes.begin(), sizes.end(), std::size_t{0}));
  }
}

// The places are writable and stay where they were written: a shuffle of the joined list,
// step by step the same as of a vector.
TEST(BlockList, ShufflesAsAVector) {
  const std::vector<std::size_t> sizes = {5, 7, 11, kBlock - 23, 2 * kBlock, 1, 1, kBlock - 3};
  List list = joined(sizes);
  std::vector<int> twin(list.size());
  std::iota(twin.begin(), twin.end(), 0);
  std::mt19937 engine(7);
  for (std::size_t i = 0; i + 1 < twin.size(); ++i) {
    const std::size_t j = i + engine() % (twin.size() - i);
    std::swap(twin[i], twin[j]);
    std::swap(list[i], list[j]);
  }
  for (std::size_t i = 0; i < twin.size(); ++i) ASSERT_EQ(list[i], twin[i]) << "at " << i;
}

// Truncation keeps the first n at their places, on a block's edge and within one, and the list
// can be cut again.
TEST(BlockList, TruncationKeepsTheFirst) {
  const std::vector<std::size_t> sizes = {kBlock - 1, 1, kBlock + 1, 3, 2 * kBlock};
  const std::size_t size = std::accumulate(sizes.begin(), sizes.end(), std::size_t{0});
  for (const std::size_t n :
       {size, size - 1, 2 * kBlock + 3, 2 * kBlock, kBlock + 1, kBlock, std::size_t{1}}) {
    List list = joined(sizes);
    list.truncate(n);
    expect_counting(list, n);
    list.truncate(n / 2);
    expect_counting(list, n / 2);
  }
  List list = joined(sizes);
  list.truncate(0);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace aufgaben
