#include "search/whole_distance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "search/factorisation.h"

namespace aufgaben {
namespace {

// A binary quadratic form c0*m^2 + c1*m*n + c2*n^2.
struct BinaryForm {
  Int128 c0, c1, c2;
  Int128 at(Int128 m, Int128 n) const { return (c0 * m + c1 * n) * m + c2 * n * n; }
};

// The resultant of two binary quadratic forms.
Int128 resultant(const BinaryForm& f, const BinaryForm& g) {
  const Int128 a = f.c0 * g.c2 - f.c2 * g.c0;
  return a * a - (f.c0 * g.c1 - f.c1 * g.c0) * (f.c1 * g.c2 - f.c2 * g.c1);
}

Int128 magnitude(Int128 x) { return x < 0 ? -x : x; }

// The coefficients of the forms stay below this, so that their resultants (products of four)
// stay below 2^118.
constexpr Int128 kMostCoefficient = Int128{1} << 28;
// The largest G taken: the tuples of a box stay below 2^80 (their contract) and the draws of a
// sampler below 2^120.
constexpr Int128 kMostGcdBound = Int128{1} << 32;
// The widest box a sampler asks for: its bounds are 33-bit numbers.
constexpr Int128 kWidestBox = (Int128{1} << 34) - 1;

// The highest exponent k <= power.exponent for which p^k divides fa, fb and fs at some coprime
// (m, n). The values at (m, n) mod p^k decide, up to the square of a unit (the forms are
// quadratic), so it suffices to follow the classes of the projective line mod p^k, (1, n) and
// (p*m', 1), lifting those that pass from p^k to p^(k+1). Where p or the classes that pass
// are many, the exponent stays as it is.
int most_exponent(const BinaryForm& fa, const BinaryForm& fb, const BinaryForm& fs,
                  const PrimePower& power) {
  constexpr Int128 kMostPrime = Int128{1} << 16;
  constexpr std::size_t kMostClasses = 4096;
  const Int128 p = power.prime;
  if (p > kMostPrime) return power.exponent;
  struct Class {
    Int128 m, n;
  };
  auto passes = [&](const Class& c, Int128 modulus) {
    return fa.at(c.m, c.n) % modulus == 0 && fb.at(c.m, c.n) % modulus == 0 &&
           fs.at(c.m, c.n) % modulus == 0;
  };
  std::vector<Class> classes;
  for (Int128 n = 0; n < p; ++n) classes.push_back({1, n});
  classes.push_back({0, 1});
  Int128 modulus = 1;  // p^k for the classes at hand, which pass mod p^(k-1)
  for (int k = 1; k <= power.exponent; ++k) {
    std::vector<Class> passing;
    for (const Class& c : classes) {
      if (passes(c, modulus * p)) passing.push_back(c);
    }
    if (passing.empty()) return k - 1;
    if (k == power.exponent) break;
    if (passing.size() > kMostClasses) return power.exponent;
    modulus *= p;
    classes.clear();
    for (const Class& c : passing) {
      for (Int128 i = 0; i < p; ++i) {
        classes.push_back(c.m == 1 ? Class{1, c.n + i * modulus} : Class{c.m + i * modulus, 1});
      }
    }
  }
  return power.exponent;
}

}  // namespace

bool is_square(Int128 n) {
  if (n < 0) return false;
  const Int128 r = floor_sqrt(n);
  return r * r == n;
}

Int128 floor_sqrt(Int128 n) {
  assert(0 <= n && n < (Int128{1} << 126));
  // The double's root is within one of the true one for n below 2^127.
  auto r = static_cast<Int128>(std::sqrt(static_cast<double>(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

bool has_whole_length_directions(const Whole3& w) {
  const Int128 n = dot(w, w);
  assert(n > 0);
  for (const PrimePower& power : factorise(n)) {
    if (power.prime % 4 == 3 && power.exponent % 2 == 1) return false;
  }
  return true;
}

std::optional<WholeLengthDirections> WholeLengthDirections::of(const ReducedBasis& basis) {
  WholeLengthDirections d;
  d.basis_ = basis;
  d.alpha_ = dot(basis.b1, basis.b1);
  d.beta_ = dot(basis.b1, basis.b2);
  d.gamma_ = dot(basis.b2, basis.b2);
  if (d.alpha_ >= kMostCoefficient || d.gamma_ >= kMostCoefficient) return std::nullopt;
  d.det_ = d.alpha_ * d.gamma_ - d.beta_ * d.beta_;
  assert(d.det_ > 0);
  // The start: the shortest whole length among the small coordinates (squares of the order of
  // kStartSearch^2 * 2^28, exact in the double of floor_sqrt).
  for (Int128 a = -kStartSearch; a <= kStartSearch; ++a) {
    for (Int128 b = 0; b <= kStartSearch; ++b) {
      if (b == 0 && a <= 0) continue;
      const Int128 q = (d.alpha_ * a + 2 * d.beta_ * b) * a + d.gamma_ * b * b;
      if (!is_square(q) || (d.s0_ != 0 && q >= d.s0_ * d.s0_)) continue;
      d.a0_ = a;
      d.b0_ = b;
      d.s0_ = floor_sqrt(q);
    }
  }
  if (d.s0_ == 0) return std::nullopt;
  d.start_ = d.a0_ * basis.b1 + d.b0_ * basis.b2;
  // B(m, n) = c1*m + c2*n, and a, b, s as forms in (m, n).
  const Int128 c1 = d.alpha_ * d.a0_ + d.beta_ * d.b0_;
  const Int128 c2 = d.beta_ * d.a0_ + d.gamma_ * d.b0_;
  const BinaryForm fa{d.a0_ * d.alpha_ - 2 * c1, 2 * d.a0_ * d.beta_ - 2 * c2, d.a0_ * d.gamma_};
  const BinaryForm fb{d.b0_ * d.alpha_, 2 * d.b0_ * d.beta_ - 2 * c1, d.b0_ * d.gamma_ - 2 * c2};
  const BinaryForm fs{d.s0_ * d.alpha_, 2 * d.s0_ * d.beta_, d.s0_ * d.gamma_};
  for (const BinaryForm& f : {fa, fb, fs}) {
    for (const Int128 c : {f.c0, f.c1, f.c2}) {
      if (magnitude(c) >= kMostCoefficient) return std::nullopt;
    }
  }
  for (const Int128 r : {resultant(fa, fs), resultant(fb, fs), resultant(fa, fb)}) {
    d.gcd_bound_ = gcd(d.gcd_bound_, r);
  }
  // 0 only if the forms had a common factor, which the parametrisation of a conic rules out.
  assert(d.gcd_bound_ > 0);
  if (d.gcd_bound_ > kMostGcdBound) return std::nullopt;
  // The resultants are generous: each prime power of G is cut to the highest that divides
  // a, b and s for some (m, n).
  Int128 tight = 1;
  for (const PrimePower& power : factorise(d.gcd_bound_)) {
    for (int e = most_exponent(fa, fb, fs, power); e > 0; --e) tight *= power.prime;
  }
  d.gcd_bound_ = tight;
  // The largest numbers direction() forms, on the widest box: in long double, where they are
  // within a part in 2^60 and far from its limits, and kept below 2^120.
  const Box widest = d.box(kWidestBox, 1);
  const long double m = static_cast<long double>(widest.m), n = static_cast<long double>(widest.n);
  auto ld = [](Int128 x) { return static_cast<long double>(magnitude(x)); };
  const long double q = ld(d.alpha_) * m * m + 2 * ld(d.beta_) * m * n + ld(d.gamma_) * n * n;
  const long double B = ld(c1) * m + ld(c2) * n;
  const long double most = std::max(
      {q * ld(d.a0_) + 2 * B * m, q * ld(d.b0_) + 2 * B * n, q * ld(d.s0_), B * std::max(m, n)});
  if (most >= std::ldexp(1.0L, 120)) return std::nullopt;
  // And the tuples of the widest box, as tuples() sums them.
  long double tuples = 0;
  for (Int128 j0 = 1; j0 <= kWidestBox; j0 *= 2) {
    const Box b = d.box(kWidestBox, j0);
    tuples += static_cast<long double>(j0) * (2 * static_cast<long double>(b.m) + 1) *
              (static_cast<long double>(b.n) + 1);
  }
  if (tuples >= std::ldexp(1.0L, 80)) return std::nullopt;
  return d;
}

WholeLengthDirections::Box WholeLengthDirections::box(Int128 h, Int128 j) const {
  const Int128 most = h / j;  // the largest |p_i|
  const Int128 s = floor_sqrt(3 * most * most);
  const Int128 x = s * gcd_bound_ / s0_;
  return {floor_sqrt(x * gamma_ / det_), floor_sqrt(x * alpha_ / det_)};
}

int WholeLengthDirections::covering(Int128 h) {
  assert(1 <= h && h < (Int128{1} << 34));
  // Round up to c * 2^e with 4 <= c < 8.
  int e = 0;
  while ((h >> e) >= 8) ++e;
  Int128 reach = ((h + (Int128{1} << e) - 1) >> e) << e;
  for (std::size_t i = 0; i < coverings_.size(); ++i) {
    if (coverings_[i].reach == reach) return static_cast<int>(i);
  }
  Covering c;
  c.reach = reach;
  for (Int128 j0 = 1; j0 <= reach; j0 *= 2) {
    const Box b = box(reach, j0);
    c.end += (std::min(2 * j0 - 1, reach) - j0 + 1) * b.size();
    c.blocks.push_back({j0, b, c.end});
  }
  coverings_.push_back(std::move(c));
  return static_cast<int>(coverings_.size() - 1);
}

std::optional<Whole3> WholeLengthDirections::direction(int covering, Int128 index) const {
  const Covering& c = coverings_[static_cast<std::size_t>(covering)];
  assert(0 <= index && index < c.end);
  const auto at = std::upper_bound(c.blocks.begin(), c.blocks.end(), index,
                                   [](Int128 x, const Block& b) { return x < b.end; });
  const Box& b = at->box;
  index -= at->end - (std::min(2 * at->j0 - 1, c.reach) - at->j0 + 1) * b.size();
  const Int128 j = at->j0 + index / b.size();
  const Int128 in_box = index % b.size();
  const Int128 m = in_box % (2 * b.m + 1) - b.m, n = in_box / (2 * b.m + 1);
  if (n == 0 ? m != 1 : gcd(m, n) != 1) return std::nullopt;
  const Int128 q = (alpha_ * m + 2 * beta_ * n) * m + gamma_ * n * n;
  const Int128 B = (alpha_ * a0_ + beta_ * b0_) * m + (beta_ * a0_ + gamma_ * b0_) * n;
  const Int128 a = q * a0_ - 2 * B * m, bb = q * b0_ - 2 * B * n, s = q * s0_;
  const Int128 g = gcd(gcd(a, bb), s);
  assert(g > 0 && gcd_bound_ % g == 0);
  const Whole3 p = (a / g) * basis_.b1 + (bb / g) * basis_.b2;
  assert(dot(p, p) == (s / g) * (s / g));
  return j * p;
}

}  // namespace aufgaben
