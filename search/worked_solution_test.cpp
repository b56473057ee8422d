/*
 * Checks work_out against the search: every exercise found for the built-in setting and thirty
 * small random ones must give the same t and F, a zero check and a square-free radicand; fixed
 * cases pin the simplification of the distance.
 */
#include "search/worked_solution.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "search/exercise_search.h"
#include "search/search_testing.h"

namespace aufgaben {
namespace {

// The solution's numbers against the exercise the search found.
void expect_matches(const Parameters& p, const Exercise& e) {
  // R is the only number taken from the exercise, so agreement on t and F checks the search.
  const WorkedSolution s = work_out(whole_setting(p), exact_whole(e.R));
  EXPECT_EQ(static_cast<double>(s.t), e.t) << e;
  Int128 d2 = 0;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(static_cast<double>(s.F[i]), e.F[i]) << e;
    const Int128 d = static_cast<Int128>(e.R[i] - e.F[i]);
    d2 += d * d;
  }
  // t * (w . w) equal to (R - A) . w means floor_div rounded nothing.
  EXPECT_EQ(s.R_minus_A_dot_w, s.t * s.w_dot_w) << e;
  EXPECT_EQ(s.check, 0) << e;
  EXPECT_EQ(s.distance_squared, d2) << e;
  EXPECT_EQ(s.distance_factor * s.distance_factor * s.distance_radicand, d2) << e;
  EXPECT_TRUE(square_free(s.distance_radicand)) << e;
}

TEST(WorkedSolution, MatchesEveryExerciseOfSomeSettings) {
  std::mt19937_64 random(11);
  std::vector<Parameters> settings{Parameters{}};
  for (int i = 0; i < 30; ++i) {
    Parameters p;
    p.lower = -12;
    p.upper = 12;
    for (int c = 1; c <= 3; ++c) {
      p.A[c] = static_cast<double>(random() % 9) - 4;
      p.w[c] = static_cast<double>(random() % 7) - 3;
    }
    // work_out asserts w . w != 0, so w must not be the zero vector.
    if (p.w[1] == 0) p.w[1] = 2;
    settings.push_back(p);
  }
  int checked = 0;
  for (const Parameters& p : settings) {
    FunctionVisitor visitor([&](const Exercise& e) {
      expect_matches(p, e);
      ++checked;
      return !testing::Test::HasFailure();
    });
    search_exercises(p, visitor);
  }
  // Guards against passing by finding no exercises.
  EXPECT_GT(checked, 1000);
}

TEST(WorkedSolution, SimplifiesTheDistance) {
  const WholeSetting built_in = whole_setting(Parameters{});  // A = (1, 2, 3), w = (-1, 5, 7)
  const struct {
    Whole3 R;
    int factor, radicand;
  } cases[] = {
      {{10, 7, -10}, 10, 2},  // R - F = (8, 10, -6): sqrt(200)
      {{2, -3, -4}, 0, 1},    // R = F
  };
  for (const auto& c : cases) {
    const WorkedSolution s = work_out(built_in, c.R);
    // For R = (10, 7, -10): (R - A) . w = -9 + 25 - 91 = -75 and w . w = 75, so t = -1 and F = A -
    // w = (2, -3, -4); for R = F the same t follows.
    EXPECT_EQ(s.F, (Whole3{2, -3, -4}));
    EXPECT_EQ(s.distance_factor, c.factor);
    EXPECT_EQ(s.distance_radicand, c.radicand);
  }
  // Large distances: 2^32 on each axis, and a square of a large prime.
  const WholeSetting wide = whole_setting(make_parameters({0, 0, 0}, {1, 0, 0}, 0, 0));
  // With A = 0 and w = (1, 0, 0), t = 0 and F = 0, so R - F takes both ends of the 32-bit range.
  const WorkedSolution s = work_out(wide, {0, 2147483647, -Int128{2147483648}});
  EXPECT_EQ(s.distance_squared, Int128{2147483647} * 2147483647 + Int128{2147483648} * 2147483648);
  EXPECT_EQ(s.distance_factor * s.distance_factor * s.distance_radicand, s.distance_squared);
  // 2^31 - 1 is prime, so its square splits only as that factor with radicand 1.
  const WorkedSolution prime = work_out(wide, {0, 2147483647, 0});
  EXPECT_EQ(prime.distance_factor, 2147483647);
  EXPECT_EQ(prime.distance_radicand, 1);
}

}  // namespace
}  // namespace aufgaben
