#include "search/whole_distance.h"

#include <cmath>

#include "search/factorisation.h"

namespace aufgaben {

bool is_square(Int128 n) {
  if (n < 0) return false;
  // The double's root is within one of the true one for n below 2^127.
  auto r = static_cast<Int128>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r * r == n;
}

bool has_whole_length_directions(const Whole3& w) {
  const Int128 n = dot(w, w);
  assert(n > 0);
  for (const PrimePower& power : factorise(n)) {
    if (power.prime % 4 == 3 && power.exponent % 2 == 1) return false;
  }
  return true;
}

}  // namespace aufgaben
