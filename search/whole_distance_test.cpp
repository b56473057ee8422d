#include "search/whole_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "search/plane_lattice.h"
#include "search/random_numbers.h"

namespace aufgaben {
namespace {

TEST(FloorSqrt, IsExactAtTheSquaresAndBesideThem) {
  const Int128 big = (Int128{1} << 63) - 25;  // its square is just below 2^126
  const struct {
    Int128 n, root;
  } cases[] = {{0, 0},
               {1, 1},
               {3, 1},
               {4, 2},
               {99'999'999'999'999'999, 316'227'766},
               {Int128{3037000499} * 3037000499, 3037000499},
               {Int128{3037000499} * 3037000499 - 1, 3037000498},
               {big * big, big},
               {big * big - 1, big - 1},
               {big * big + 2 * big, big}};
  for (const auto& c : cases) {
    EXPECT_EQ(floor_sqrt(c.n), c.root) << static_cast<double>(c.n);
    EXPECT_EQ(is_square(c.n), c.root * c.root == c.n) << static_cast<double>(c.n);
  }
  EXPECT_FALSE(is_square(-4));
}

// Every w with small components: a start for the parametrisation is found exactly where w . w is
// a sum of two squares, and it is a direction of whole length orthogonal to w. (Where it is
// not, no direction has a whole length, so none can be found; where it is, the claim says one
// exists, and the small ones are found among the first coordinates.)
TEST(WholeLengthDirections, StartWhereWwIsASumOfTwoSquares) {
  int with = 0, without = 0;
  for (int x = -6; x <= 6; ++x) {
    for (int y = -6; y <= 6; ++y) {
      for (int z = -6; z <= 6; ++z) {
        const Whole3 w{x, y, z};
        if (x == 0 && y == 0 && z == 0) continue;
        bool sum_of_two_squares = false;
        const int n = x * x + y * y + z * z;
        for (int a = 0; a * a <= n; ++a) {
          const int b2 = n - a * a;
          int b = 0;
          while (b * b < b2) ++b;
          sum_of_two_squares = sum_of_two_squares || b * b == b2;
        }
        ASSERT_EQ(has_whole_length_directions(w), sum_of_two_squares) << n;
        const std::optional<WholeLengthDirections> d =
            WholeLengthDirections::of(plane_lattice_basis(w));
        ASSERT_EQ(d.has_value(), sum_of_two_squares) << x << "," << y << "," << z;
        if (!d) {
          ++without;
          continue;
        }
        ++with;
        const Whole3& p = d->start();
        EXPECT_EQ(dot(p, w), 0);
        EXPECT_TRUE(is_square(dot(p, p)));
        EXPECT_NE(dot(p, p), 0);
      }
    }
  }
  EXPECT_GT(with, 100);
  EXPECT_GT(without, 100);
}

using Key = std::array<long long, 3>;
Key key_of(const Whole3& u) {
  return {static_cast<long long>(u[1]), static_cast<long long>(u[2]), static_cast<long long>(u[3])};
}

// The directions of whole length in [-h, h]^3 by their definition: every point a*b1 + b*b2 of
// the lattice with |a|, |b| up to a bound that takes in the box (|u| <= sqrt(3) * h, and a
// coordinate is at most |u| * |b_other| / area).
std::set<Key> whole_lengths_in_box(const Whole3& w, Int128 h) {
  const ReducedBasis basis = plane_lattice_basis(w);
  const Whole3& p = basis.b1;
  const Whole3& q = basis.b2;
  const Whole3 c{p[2] * q[3] - p[3] * q[2], p[3] * q[1] - p[1] * q[3], p[1] * q[2] - p[2] * q[1]};
  const double area = std::sqrt(static_cast<double>(dot(c, c)));
  const double longest =
      std::sqrt(static_cast<double>(std::max(dot(basis.b1, basis.b1), dot(basis.b2, basis.b2))));
  const auto r = static_cast<Int128>(std::sqrt(3.0) * static_cast<double>(h) * longest / area) + 1;
  std::set<Key> found;
  for (Int128 a = -r; a <= r; ++a) {
    for (Int128 b = -r; b <= r; ++b) {
      const Whole3 u = a * basis.b1 + b * basis.b2;
      bool inside = dot(u, u) != 0;
      for (int i = 1; i <= 3; ++i) inside = inside && -h <= u[i] && u[i] <= h;
      if (inside && is_square(dot(u, u))) found.insert(key_of(u));
    }
  }
  return found;
}

// The lines of the tests below: small and large bounds of the gcds (18 for (2, 1, 2), 2050 for
// (-3, 4, -4)), and a w that is no primitive vector.
const Whole3 kLines[] = {{2, 1, 2}, {1, 1, 0}, {3, 4, 0}, {3, 4, 5},  {1, 4, 8},
                         {2, 3, 6}, {1, 0, 0}, {2, 4, 4}, {-3, 4, -4}};

// The tuples of a box [-h, h]^3 name every direction of whole length in it exactly once, and
// nothing else there. A bound of the gcds too small, or a stratum that misses a class, would
// leave some out; a stratum that took a g not its own would name some twice. Every box takes
// both ways of numbering: by strata for its first blocks of j (on most lines from h = 15 on),
// in one box for every g for the last.
TEST(WholeLengthDirections, NameEveryDirectionOfWholeLengthInABoxOnce) {
  for (const Whole3& w : kLines) {
    std::optional<WholeLengthDirections> d = WholeLengthDirections::of(plane_lattice_basis(w));
    ASSERT_TRUE(d.has_value());
    for (const Int128 h : {Int128{1}, Int128{4}, Int128{15}, Int128{40}, Int128{300}}) {
      std::map<Key, int> named;
      const int covering = d->covering(h);
      const Int128 tuples = d->tuples(covering);
      ASSERT_LT(tuples, 20'000'000) << static_cast<double>(tuples);
      for (Int128 index = 0; index < tuples; ++index) {
        const std::optional<Whole3> u = d->direction(covering, index);
        if (!u) continue;
        ASSERT_EQ(dot(*u, w), 0);
        ASSERT_TRUE(is_square(dot(*u, *u)));
        bool inside = true;
        for (int i = 1; i <= 3; ++i) inside = inside && -h <= (*u)[i] && (*u)[i] <= h;
        if (inside) ++named[key_of(*u)];
      }
      std::map<Key, int> expected;
      for (const Key& k : whole_lengths_in_box(w, h)) expected[k] = 1;
      EXPECT_EQ(named, expected) << "w " << key_of(w)[0] << "," << key_of(w)[1] << ","
                                 << key_of(w)[2] << " h " << static_cast<long long>(h);
    }
  }
}

// On wide boxes the tuples are few for the directions they name: at least one in 300 names one
// in the box, on every line (with the resultants' bound alone, or in one box for every g, a
// few in 10^4 on some of them).
TEST(WholeLengthDirections, NameDirectionsOftenOnWideBoxes) {
  std::mt19937_64 engine(5);
  for (const Whole3& w : kLines) {
    std::optional<WholeLengthDirections> d = WholeLengthDirections::of(plane_lattice_basis(w));
    ASSERT_TRUE(d.has_value());
    for (const Int128 h : {Int128{1'000'000}, (Int128{1} << 32) - 1}) {
      const int covering = d->covering(h);
      const Int128 tuples = d->tuples(covering);
      int inside = 0;
      const int draws = 40'000;
      for (int i = 0; i < draws; ++i) {
        const std::optional<Whole3> u = d->direction(covering, uniform_below_128(engine, tuples));
        bool in = u.has_value();
        for (int c = 1; in && c <= 3; ++c) in = -h <= (*u)[c] && (*u)[c] <= h;
        inside += in;
      }
      EXPECT_GT(inside * 300, draws) << "w " << key_of(w)[0] << "," << key_of(w)[1] << ","
                                     << key_of(w)[2] << " h " << static_cast<double>(h);
    }
  }
}

}  // namespace
}  // namespace aufgaben
