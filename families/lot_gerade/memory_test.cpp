// A sheet holds what it needs for its exercises, never what the range or the number asked for
// would suggest: the heap is measured by counting every allocation
// (search/allocation_counting.h).
#include <gtest/gtest.h>

#include <cstdint>

#include "families/lot_gerade/selection.h"
#include "search/allocation_counting.h"
#include "search/exercise_sampler.h"

namespace aufgaben::lot_gerade {
namespace {

struct Measured {
  std::uint64_t exercises;
  std::size_t peak;  // bytes live at most while the selection was made, beyond those before
  std::size_t kept;  // bytes the selection holds afterwards
};

Measured measure(const Parameters& p, std::uint64_t size) {
  const std::size_t before = live_bytes();
  reset_peak();
  const Selection selection(Pool{p}, size, 2027);
  return {selection.size(), peak_bytes() - before, live_bytes() - before};
}

TEST(SheetMemory, AnAbsurdNumberCostsNoMoreThanThePool) {
  const Parameters p{.A = {1, 2, 3}, .w = {-1, 5, 7}, .lower = -60, .upper = 60};
  const Measured pool = measure(p, 3000000);
  const Measured absurd = measure(p, 1000000000000);
  ASSERT_GT(pool.exercises, 20000u);
  EXPECT_EQ(absurd.exercises, pool.exercises);
  EXPECT_LE(absurd.peak, pool.peak + 4096);
  // R determines the rest: 12 bytes per exercise kept, a few times that while listing.
  EXPECT_LE(absurd.kept, 16 * absurd.exercises + 4096);
  EXPECT_LE(absurd.peak, 64 * absurd.exercises + (1 << 20));
}

TEST(SheetMemory, AWideRangeCostsWhatItsSheetHolds) {
  const Parameters p{
      .A = {1, 2, 3}, .w = {-1, 5, 7}, .lower = -2147483647 - 1, .upper = 2147483647};
  const Measured ten = measure(p, 10);
  EXPECT_EQ(ten.exercises, 10u);
  // The sampler's table of at most kMaxBlockPairs block pairs, a kilobyte each at most,
  // whatever the range.
  EXPECT_LE(ten.peak, std::size_t{kMaxBlockPairs} * 1024);
}

// A number no sheet can hold is refused after the first draws, before memory grows with it.
TEST(SheetMemory, ANumberBeyondEverySheetIsRefusedWithoutGrowing) {
  const Parameters p{
      .A = {1, 2, 3}, .w = {-1, 5, 7}, .lower = -2147483647 - 1, .upper = 2147483647};
  for (const bool all : {false, true}) {
    const std::size_t before = live_bytes();
    reset_peak();
    const Selection selection(Pool{p, all}, UINT64_MAX, 1);
    EXPECT_TRUE(selection.too_large());
    EXPECT_EQ(selection.size(), 0u);
    EXPECT_LE(peak_bytes() - before, std::size_t{kMaxBlockPairs} * 1024) << all;
  }
}

}  // namespace
}  // namespace aufgaben::lot_gerade
