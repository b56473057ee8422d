#include "sheet/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace aufgaben {
namespace {

// Every part runs once, however many parts there are to the threads, and each writes its own
// place without a lock.
TEST(SideBySide, RunsEveryPartOnce) {
  for (const std::size_t parts : {0, 1, 2, 3, 64, 1000}) {
    std::vector<int> runs(parts);
    for_each_part(parts, [&](std::size_t part) { ++runs[part]; });
    EXPECT_EQ(runs, std::vector<int>(parts, 1)) << parts;
  }
}

// A part that throws leaves the others unharmed and its exception reaches the caller.
TEST(SideBySide, HandsTheFirstExceptionToTheCaller) {
  std::atomic<int> ran{0};
  EXPECT_THROW(for_each_part(100,
                             [&](std::size_t part) {
                               ++ran;
                               if (part == 7) throw std::runtime_error("Teil 7");
                             }),
               std::runtime_error);
  EXPECT_GE(ran.load(), 8);
  EXPECT_LE(ran.load(), 100);
}

}  // namespace
}  // namespace aufgaben
