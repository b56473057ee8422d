// The pools of the family by their definition, point by point, for the tests: every B of a
// small box and every direction v of [-M, M]^3, classified in arithmetic of their own.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <tuple>
#include <vector>

#include "families/gerade_gerade/exercise.h"
#include "families/gerade_gerade/setting.h"
#include "search/whole_distance.h"

namespace aufgaben::gerade_gerade {

inline std::ostream& operator<<(std::ostream& os, const Setting& s) {
  return os << "A(" << s.A[1] << "," << s.A[2] << "," << s.A[3] << ") w(" << s.w[1] << "," << s.w[2]
            << "," << s.w[3] << ") " << s.lower << ".." << s.upper << " M " << s.direction_bound
            << (s.distance ? " abstand" : "") << (s.whole_distance ? " ganzer-abstand" : "");
}

inline std::ostream& operator<<(std::ostream& os, const Key& k) {
  return os << "B(" << k.B[1] << "," << k.B[2] << "," << k.B[3] << ") v(" << k.v[1] << "," << k.v[2]
            << "," << k.v[3] << ")";
}

namespace definition {

using Lines = std::set<std::tuple<int, int, int, int, int, int>>;

inline std::tuple<int, int, int, int, int, int> tuple_of(const Key& key) {
  return {key.B[1], key.B[2], key.B[3], key.v[1], key.v[2], key.v[3]};
}

using V = std::array<Int128, 3>;
inline V sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V cross3(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Int128 dot3(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline bool zero(const V& a) { return a[0] == 0 && a[1] == 0 && a[2] == 0; }

// P + (num / den) * d where it is whole, else nothing.
inline std::optional<V> whole_point_at(const V& P, Int128 num, Int128 den, const V& d) {
  V r;
  for (int i = 0; i < 3; ++i) {
    if ((num * d[i]) % den != 0) return std::nullopt;
    r[i] = P[i] + num * d[i] / den;
  }
  return r;
}

// Each case's pool by its definition: every B of the box against every direction v of
// [-M, M]^3 that is primitive and leads with a positive component. The lines meet where
// (B - A) . (w x v) = 0; B - A = s * w - t * v + lambda * (w x v) gives s and t by cross
// products, and with them S, or the feet A + s * w and B + t * v of skew lines.
inline std::map<Case, Lines> pools_by_definition(const Setting& s) {
  std::map<Case, Lines> pools;
  for (const Case c : kCases) pools[c];
  const V A{s.A[1], s.A[2], s.A[3]}, w{s.w[1], s.w[2], s.w[3]};
  const int L = s.lower, U = s.upper, M = s.direction_bound;
  const auto in_box = [&](const V& P) {
    return std::all_of(P.begin(), P.end(), [&](Int128 x) { return L <= x && x <= U; });
  };
  std::vector<V> directions;
  for (int a = -M; a <= M; ++a) {
    for (int b = -M; b <= M; ++b) {
      for (int c = -M; c <= M; ++c) {
        const int first = a != 0 ? a : b != 0 ? b : c;
        if (first > 0 && gcd(gcd(a, b), c) == 1) directions.push_back({a, b, c});
      }
    }
  }
  for (int x = L; x <= U; ++x) {
    for (int y = L; y <= U; ++y) {
      for (int z = L; z <= U; ++z) {
        const V B{x, y, z};
        const V BA = sub(B, A);
        for (const V& v : directions) {
          const auto key = std::make_tuple(x, y, z, static_cast<int>(v[0]), static_cast<int>(v[1]),
                                           static_cast<int>(v[2]));
          const V n = cross3(w, v);
          if (zero(n)) {
            const bool on_g = zero(cross3(BA, w));
            if (on_g && !zero(BA)) pools[Case::kIdentical].insert(key);
            if (!on_g) pools[Case::kParallel].insert(key);
            continue;
          }
          // B - A = s * w - t * v + lambda * n: s = ((B - A) x v) . n / n . n, and t likewise.
          const Int128 nn = dot3(n, n);
          const Int128 s_num = dot3(cross3(BA, v), n), t_num = dot3(cross3(BA, w), n);
          if (dot3(BA, n) == 0) {
            const std::optional<V> S = whole_point_at(A, s_num, nn, w);
            if (S && in_box(*S) && *S != A && *S != B) pools[Case::kIntersecting].insert(key);
            continue;
          }
          if (!s.distance) {
            pools[Case::kSkew].insert(key);
            continue;
          }
          const std::optional<V> F_g = whole_point_at(A, s_num, nn, w);
          const std::optional<V> F_h = whole_point_at(B, t_num, nn, v);
          if (!F_g || !F_h || !in_box(*F_g) || !in_box(*F_h)) continue;
          const V d = sub(*F_h, *F_g);
          if (s.whole_distance && !is_square(dot3(d, d))) continue;
          pools[Case::kSkew].insert(key);
        }
      }
    }
  }
  return pools;
}

}  // namespace definition
}  // namespace aufgaben::gerade_gerade
