#include "search/random_numbers.h"

#include <cassert>

namespace aufgaben {

std::uint64_t uniform_below(std::mt19937_64& engine, std::uint64_t n) {
  assert(n >= 1);
  // The largest multiple of n is above UINT64_MAX - n: a draw at or below that is kept without
  // the division that finds the multiple. The draws are the same as with it.
  std::uint64_t x = engine();
  if (x > UINT64_MAX - n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    while (x >= limit) x = engine();
  }
  return x % n;
}

Int128 uniform_below_128(std::mt19937_64& engine, Int128 n) {
  assert(n >= 1 && n < (Int128{1} << 126));
  if (n <= Int128{UINT64_MAX}) return uniform_below(engine, static_cast<std::uint64_t>(n));
  // 126 random bits; the largest multiple of n below 2^126 bounds the accepted draws.
  const Int128 range = Int128{1} << 126;
  const Int128 limit = range - range % n;
  Int128 x;
  do {
    const Int128 high = static_cast<Int128>(engine() >> 2);
    x = (high << 64) | static_cast<Int128>(engine());
  } while (x >= limit);
  return x % n;
}

}  // namespace aufgaben
