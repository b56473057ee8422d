#include "families/lot_ebene/forms.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace aufgaben::lot_ebene {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

Setting setting_of(Point32 n, std::int64_t C, std::int32_t L, std::int32_t U) {
  Setting s;
  s.n = n;
  s.C = C;
  s.lower = L;
  s.upper = U;
  return s;
}

std::string text(const Setting& s) {
  std::ostringstream out;
  out << "(" << s.n[1] << ", " << s.n[2] << ", " << s.n[3]
      << ") . x = " << static_cast<long long>(s.C) << " on " << s.lower << ".." << s.upper;
  return out.str();
}

bool in_range(const Setting& s, const Whole3& x) {
  for (int i = 1; i <= 3; ++i) {
    if (x[i] < s.lower || x[i] > s.upper) return false;
  }
  return true;
}

Int128 distance_to_centre(const Setting& s, const Whole3& x) {
  Int128 sum = 0;
  for (int i = 1; i <= 3; ++i) {
    const Int128 d = 2 * x[i] - s.lower - s.upper;
    sum += d * d;
  }
  return sum;
}

// The forms on small ranges against every point of the box, and on wide ones against the
// plane's equation: P on E and in the range (nearest to the centre where the nearest point of
// E lies in the box), u and v in E's directions with u x v = n0, reduced, and every whole point
// of E around P is P + a*u + b*v for whole a and b.
TEST(LotEbeneForms, NormalAndParameterForm) {
  const Setting settings[] = {
      setting_of({2, 1, 2}, 9, -10, 10),
      setting_of({0, 0, 1}, 3, -3, 3),
      setting_of({0, 5, 0}, -10, -3, 3),
      setting_of({2, 4, 4}, 6, 0, 5),
      setting_of({1, -2, 3}, 4, -2, 5),
      setting_of({13, 1, 0}, 9, -4, 4),
      setting_of({3, 5, 7}, 40, 0, 4),
      setting_of({1, 40, 50}, 3, -30, 30),
      setting_of({2, 1, 2}, 9, kMin, kMax),
      setting_of({999999937, 1, -999999929}, 5, kMin, kMax),
      setting_of({kMin, kMax, 1}, 0, kMin, kMax),
  };
  for (const Setting& s : settings) {
    const std::string where = text(s);
    const std::optional<Whole3> P = normal_point(s);
    const std::optional<ParameterForm> form = parameter_form(s);
    ASSERT_TRUE(P && form) << where;
    const Whole3 n = convert<Int128>(s.n);
    const Int128 g = gcd(gcd(n[1], n[2]), n[3]);
    const Whole3 n0{n[1] / g, n[2] / g, n[3] / g};
    EXPECT_EQ(dot(n, *P), s.C) << where;
    EXPECT_TRUE(in_range(s, *P)) << where;
    EXPECT_EQ(form->P, *P) << where;
    const Whole3& u = form->u;
    const Whole3& v = form->v;
    EXPECT_EQ(cross(u, v), n0) << where;
    EXPECT_LE(dot(u, u), dot(v, v)) << where;
    const Int128 uv = dot(u, v);
    EXPECT_LE(2 * (uv < 0 ? -uv : uv), dot(u, u)) << where;
    // Every whole point X of E in a box around P: X - P = a*u + b*v, with
    // a = ((X - P) x v) . n0 / |n0|^2 and b = (u x (X - P)) . n0 / |n0|^2 whole.
    const Int128 area = dot(n0, n0);
    int around = 0;
    for (Int128 x = -4; x <= 4; ++x) {
      for (Int128 y = -4; y <= 4; ++y) {
        for (Int128 z = -4; z <= 4; ++z) {
          const Whole3 X = *P + Whole3{x, y, z};
          if (dot(n, X) != s.C) continue;
          ++around;
          const Whole3 D = X - *P;
          const Int128 a = dot(cross(D, v), n0), b = dot(cross(u, D), n0);
          ASSERT_TRUE(a % area == 0 && b % area == 0) << where;
          EXPECT_EQ(a / area * u + b / area * v, D) << where;
        }
      }
    }
    EXPECT_GE(around, 1) << where;
    if (std::int64_t{s.upper} - s.lower > 100) continue;
    // The nearest point of E in the box is P where it is nearer than every point of E just
    // outside the box.
    std::vector<Whole3> inside, near;
    for (Int128 a = s.lower - 20; a <= s.upper + 20; ++a) {
      for (Int128 b = s.lower - 20; b <= s.upper + 20; ++b) {
        for (Int128 c = s.lower - 20; c <= s.upper + 20; ++c) {
          const Whole3 X{a, b, c};
          if (dot(n, X) != s.C) continue;
          (in_range(s, X) ? inside : near).push_back(X);
        }
      }
    }
    Whole3 best = inside.front();
    for (const Whole3& X : inside) {
      if (distance_to_centre(s, X) < distance_to_centre(s, best)) best = X;
    }
    bool nearest_inside = true;
    for (const Whole3& X : near) {
      nearest_inside &= distance_to_centre(s, X) > distance_to_centre(s, best);
    }
    if (nearest_inside) {
      EXPECT_EQ(*P, best) << where;
    }
  }
}

TEST(LotEbeneForms, NothingWhereThePlaneHasNoPointInTheRange) {
  for (const Setting& s : {setting_of({2, 4, 4}, 5, -10, 10), setting_of({1, 1, 1}, 31, -10, 10),
                           setting_of({0, 0, 0}, 0, -10, 10), setting_of({1, 1, 1}, 0, 5, 4),
                           setting_of({7, 7, 7}, 7 * 3 * 10LL + 7, -10, 10)}) {
    EXPECT_FALSE(normal_point(s)) << text(s);
    EXPECT_FALSE(parameter_form(s)) << text(s);
  }
}

}  // namespace
}  // namespace aufgaben::lot_ebene
