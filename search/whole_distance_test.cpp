#include "search/whole_distance.h"

#include <gtest/gtest.h>

#include <map>

#include "search/plane_lattice.h"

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

// The tuples of a box [-h, h]^3 name every direction of whole length in it exactly once, and
// nothing else there: against every point of the box. A bound of the gcds too small would leave
// some out. Lines with small and with large bounds
// of the gcds, and one whose w is no primitive vector.
TEST(WholeLengthDirections, NameEveryDirectionOfWholeLengthInABoxOnce) {
  const Whole3 lines[] = {{2, 1, 2}, {1, 1, 0}, {3, 4, 0}, {3, 4, 5},
                          {1, 4, 8}, {2, 3, 6}, {1, 0, 0}, {2, 4, 4}};
  for (const Whole3& w : lines) {
    std::optional<WholeLengthDirections> d = WholeLengthDirections::of(plane_lattice_basis(w));
    ASSERT_TRUE(d.has_value());
    for (const Int128 h : {Int128{1}, Int128{4}, Int128{15}, Int128{40}}) {
      std::map<std::array<long long, 3>, int> expected, named;
      for (Int128 x = -h; x <= h; ++x) {
        for (Int128 y = -h; y <= h; ++y) {
          for (Int128 z = -h; z <= h; ++z) {
            const Whole3 u{x, y, z};
            if (dot(u, w) == 0 && dot(u, u) != 0 && is_square(dot(u, u))) {
              expected[{static_cast<long long>(x), static_cast<long long>(y),
                        static_cast<long long>(z)}] = 1;
            }
          }
        }
      }
      const int covering = d->covering(h);
      const Int128 tuples = d->tuples(covering);
      ASSERT_LT(tuples, 50'000'000) << static_cast<double>(tuples);
      for (Int128 index = 0; index < tuples; ++index) {
        const std::optional<Whole3> u = d->direction(covering, index);
        if (!u) continue;
        ASSERT_EQ(dot(*u, w), 0);
        ASSERT_TRUE(is_square(dot(*u, *u)));
        bool inside = true;
        for (int i = 1; i <= 3; ++i) inside = inside && -h <= (*u)[i] && (*u)[i] <= h;
        if (inside) {
          ++named[{static_cast<long long>((*u)[1]), static_cast<long long>((*u)[2]),
                   static_cast<long long>((*u)[3])}];
        }
      }
      // Few tuples name none: the bound of the gcds is tight (with the resultants' bound alone,
      // a few in 10^4 would name one on some of these lines).
      if (h == 40) {
        EXPECT_GT(500 * static_cast<Int128>(named.size()), tuples);
      }
      EXPECT_EQ(named, expected) << "w " << static_cast<long long>(w[1]) << ","
                                 << static_cast<long long>(w[2]) << ","
                                 << static_cast<long long>(w[3]) << " h "
                                 << static_cast<long long>(h);
    }
  }
}

}  // namespace
}  // namespace aufgaben
