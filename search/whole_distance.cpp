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

// x mod m in 0..m-1.
Int128 mod(Int128 x, Int128 m) { return x - m * floor_div(x, m); }

// The inverse of a mod m, for gcd(a, m) = 1 and m > 1.
Int128 inverse(Int128 a, Int128 m) {
  Int128 x, y;
  extended_gcd(a, m, x, y);
  assert(a * x + m * y == 1);
  return mod(x, m);
}

// The coefficients of the forms stay below this, so that each of the two products in a
// resultant stays below (2 * 2^58)^2 = 2^118, and their difference below 2^119.
constexpr Int128 kMostCoefficient = Int128{1} << 29;
// The gcd of the resultants is factorised (below 2^67), then cut; the largest G taken keeps
// the tuples of a box below 2^80 (their contract) and the draws of a sampler below 2^120.
constexpr Int128 kMostResultants = Int128{1} << 66;
constexpr Int128 kMostGcdBound = Int128{1} << 32;
constexpr std::size_t kMostStrata = 36;
// The widest box a sampler asks for: its bounds are 33-bit numbers.
constexpr Int128 kWidestBox = (Int128{1} << 34) - 1;

// The classes of the projective line mod p^k, k = 1, 2, ..., where p^k divides fa, fb and fs,
// up to the highest k <= power.exponent where some pass: the values at (m, n) mod p^k decide, up
// to the square of a unit (the forms are quadratic), so it suffices to lift the classes (1, n)
// and (p*m', 1) that pass from p^k to p^(k+1). Nothing where p or the classes that pass are too
// many to list; then p stays in every box at its power in G.
template <typename Class>
std::optional<std::vector<std::vector<Class>>> passing_classes(const BinaryForm& fa,
                                                               const BinaryForm& fb,
                                                               const BinaryForm& fs,
                                                               const PrimePower& power) {
  constexpr Int128 kMostPrime = Int128{1} << 16;
  constexpr std::size_t kMostClasses = 4096;
  const Int128 p = power.prime;
  if (p > kMostPrime) return std::nullopt;
  auto passes = [&](const Class& c, Int128 modulus) {
    return fa.at(c.m, c.n) % modulus == 0 && fb.at(c.m, c.n) % modulus == 0 &&
           fs.at(c.m, c.n) % modulus == 0;
  };
  std::vector<std::vector<Class>> levels;
  std::vector<Class> classes;
  for (Int128 n = 0; n < p; ++n) classes.push_back({1, n});
  classes.push_back({0, 1});
  Int128 modulus = 1;  // p^(k-1): the classes at hand are those mod p^k that pass mod p^(k-1)
  for (int k = 1; k <= power.exponent; ++k) {
    std::vector<Class> passing;
    for (const Class& c : classes) {
      if (passes(c, modulus * p)) passing.push_back(c);
    }
    if (passing.empty()) break;
    if (passing.size() > kMostClasses) return std::nullopt;
    levels.push_back(passing);
    if (k == power.exponent) break;
    modulus *= p;
    classes.clear();
    for (const Class& c : passing) {
      for (Int128 i = 0; i < p; ++i) {
        classes.push_back(c.m == 1 ? Class{1, c.n + i * modulus} : Class{c.m + i * modulus, 1});
      }
    }
  }
  return levels;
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
  // The start: the shortest whole length among the points of length up to 4 * |w| + 16, at most
  // kStartPoints of them (on lines with components up to 1000 the shortest lies within
  // 0.8 * |w|). A coordinate is at most |u| * |b_other| / area. The squares stay below 2^100,
  // exact in the double of floor_sqrt with its correction.
  const double area = std::sqrt(static_cast<double>(d.det_));
  const double reach = 4 * area + 16;  // |w| / gcd(w) = area
  double a_most = reach * std::sqrt(static_cast<double>(d.gamma_)) / area + 1;
  double b_most = reach * std::sqrt(static_cast<double>(d.alpha_)) / area + 1;
  if ((2 * a_most + 1) * (b_most + 1) > kStartPoints) {
    const double shrink = std::sqrt(kStartPoints / ((2 * a_most + 1) * (b_most + 1)));
    a_most *= shrink;
    b_most *= shrink;
  }
  const auto A = static_cast<Int128>(a_most), Bm = static_cast<Int128>(b_most);
  for (Int128 a = -A; a <= A; ++a) {
    for (Int128 b = 0; b <= Bm; ++b) {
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
  Int128 resultants = 0;
  for (const Int128 r : {resultant(fa, fs), resultant(fb, fs), resultant(fa, fb)}) {
    resultants = gcd(resultants, r);
  }
  // 0 only if the forms had a common factor, which the parametrisation of a conic rules out.
  assert(resultants > 0);
  if (resultants > kMostResultants) return std::nullopt;
  // Each prime power of the resultants' gcd cut to the highest that divides a, b and s for some
  // (m, n), with the classes of each exponent where they are few.
  for (const PrimePower& power : factorise(resultants)) {
    const std::optional<std::vector<std::vector<Class>>> levels =
        passing_classes<Class>(fa, fb, fs, power);
    if (!levels) {
      for (int e = 0; e < power.exponent; ++e) d.unlisted_ *= power.prime;
      continue;
    }
    if (levels->empty()) continue;
    Prime prime{power.prime, {1}, *levels};
    for (std::size_t k = 1; k <= levels->size(); ++k) {
      prime.powers.push_back(prime.powers.back() * power.prime);
    }
    d.primes_.push_back(std::move(prime));
  }
  // At most kMostStrata strata (their blocks are kept for every covering): the primes whose
  // powers gain least go back into every box.
  auto strata = [&] {
    std::size_t n = 1;
    for (const Prime& prime : d.primes_) n *= prime.levels.size() + 1;
    return n;
  };
  while (strata() > kMostStrata) {
    const auto least = std::min_element(
        d.primes_.begin(), d.primes_.end(),
        [](const Prime& x, const Prime& y) { return x.powers.back() < y.powers.back(); });
    d.unlisted_ *= least->powers.back();
    d.primes_.erase(least);
  }
  d.gcd_bound_ = d.unlisted_;
  for (const Prime& prime : d.primes_) d.gcd_bound_ *= prime.powers.back();
  if (d.gcd_bound_ > kMostGcdBound) return std::nullopt;
  // The strata: every choice of an exponent for each listed prime.
  std::vector<int> exponents(d.primes_.size(), 0);
  while (true) {
    Stratum stratum{exponents, d.unlisted_, 1, 1};
    for (std::size_t i = 0; i < d.primes_.size(); ++i) {
      const Prime& prime = d.primes_[i];
      const int k = exponents[i];
      if (k == 0) continue;
      const Int128 pk = prime.powers[static_cast<std::size_t>(k)];
      stratum.d *= pk;
      stratum.modulus *= pk;
      stratum.classes *= static_cast<Int128>(prime.levels[static_cast<std::size_t>(k - 1)].size()) *
                         (pk - pk / prime.p);
    }
    d.strata_.push_back(std::move(stratum));
    std::size_t i = 0;
    while (i < exponents.size() && exponents[i] == static_cast<int>(d.primes_[i].levels.size())) {
      exponents[i++] = 0;
    }
    if (i == exponents.size()) break;
    ++exponents[i];
  }
  // The largest numbers direction() forms, on the widest box: in long double, where they are
  // within a part in 2^60 and far from its limits, and kept below 2^120.
  const Box widest = d.box(kWidestBox, 1, d.gcd_bound_);
  const long double m = static_cast<long double>(widest.m), n = static_cast<long double>(widest.n);
  auto ld = [](Int128 x) { return static_cast<long double>(magnitude(x)); };
  const long double q = ld(d.alpha_) * m * m + 2 * ld(d.beta_) * m * n + ld(d.gamma_) * n * n;
  const long double B = ld(c1) * m + ld(c2) * n;
  const long double most = std::max(
      {q * ld(d.a0_) + 2 * B * m, q * ld(d.b0_) + 2 * B * n, q * ld(d.s0_), B * std::max(m, n)});
  if (most >= std::ldexp(1.0L, 120)) return std::nullopt;
  // And the tuples of the widest box, at most as many as in one box for every g.
  long double tuples = 0;
  for (Int128 j0 = 1; j0 <= kWidestBox; j0 *= 2) {
    const Cells all = cells(d.box(kWidestBox, j0, d.gcd_bound_), 1);
    tuples += static_cast<long double>(j0) * static_cast<long double>(all.x) *
              static_cast<long double>(all.y);
  }
  if (tuples >= std::ldexp(1.0L, 80)) return std::nullopt;
  return d;
}

WholeLengthDirections::Box WholeLengthDirections::box(Int128 h, Int128 j, Int128 d) const {
  const Int128 most = h / j;  // the largest |p_i|
  const Int128 s = floor_sqrt(3 * most * most);
  const Int128 x = s * d / s0_;
  return {floor_sqrt(x * gamma_ / det_), floor_sqrt(x * alpha_ / det_)};
}

std::vector<WholeLengthDirections::Block> WholeLengthDirections::blocks(Int128 reach) const {
  std::vector<Block> blocks;
  // The tuples of one j of a block: its classes times the cells of each in its box.
  auto per_j = [&](int stratum, const Box& b) {
    if (stratum == kEveryG) return cells(b, 1).size();
    const Stratum& s = strata_[static_cast<std::size_t>(stratum)];
    return s.classes * cells(b, s.modulus).size();
  };
  Int128 end = 0;
  auto add = [&](Int128 j0, Int128 j_count, int stratum, const Box& b) {
    const Int128 tuples = per_j(stratum, b);
    const Int128 modulus =
        stratum == kEveryG ? 1 : strata_[static_cast<std::size_t>(stratum)].modulus;
    end += j_count * tuples;
    blocks.push_back({j0, j_count, stratum, b, cells(b, modulus), tuples, end});
  };
  bool strata_gain = strata_.size() > 1;
  std::vector<Box> strata_boxes;
  for (Int128 j0 = 1; j0 <= reach; j0 *= 2) {
    const Int128 j_count = std::min(2 * j0 - 1, reach) - j0 + 1;
    // By strata, or (where the boxes are small beside the moduli, so that each class's cells
    // are mostly empty) in one box for every g, whichever takes fewer tuples. The boxes shrink
    // as j grows: once the one box is as good, it stays so for the blocks after.
    const Box whole = box(reach, j0, gcd_bound_);
    const Int128 one_box = per_j(kEveryG, whole);
    strata_boxes.clear();
    Int128 by_strata = 0;
    for (std::size_t i = 0; strata_gain && i < strata_.size() && by_strata < one_box; ++i) {
      strata_boxes.push_back(box(reach, j0, strata_[i].d));
      by_strata += per_j(static_cast<int>(i), strata_boxes.back());
    }
    strata_gain = strata_gain && by_strata < one_box;
    if (!strata_gain) {
      add(j0, j_count, kEveryG, whole);
      continue;
    }
    for (std::size_t i = 0; i < strata_boxes.size(); ++i) {
      add(j0, j_count, static_cast<int>(i), strata_boxes[i]);
    }
  }
  return blocks;
}

int WholeLengthDirections::covering(Int128 h) {
  assert(1 <= h && h < (Int128{1} << 34));
  // Round up to c * 2^e with 4 <= c < 8.
  int e = 0;
  while ((h >> e) >= 8) ++e;
  const Int128 reach = ((h + (Int128{1} << e) - 1) >> e) << e;
  for (std::size_t i = 0; i < coverings_.size(); ++i) {
    if (coverings_[i].reach == reach) return static_cast<int>(i);
  }
  coverings_.push_back({reach, blocks(reach)});
  return static_cast<int>(coverings_.size() - 1);
}

WholeLengthDirections::Class WholeLengthDirections::class_of(const Stratum& stratum,
                                                             Int128 index) const {
  // Each listed prime with k > 0 takes its share of the index: a class c of T_k and a unit
  // lambda mod p^k, the residue lambda * c; the residues put together mod M one prime at a time.
  Class r{0, 0};
  Int128 modulus = 1;
  for (std::size_t i = 0; i < primes_.size(); ++i) {
    const int k = stratum.exponents[i];
    if (k == 0) continue;
    const Prime& prime = primes_[i];
    const Int128 pk = prime.powers[static_cast<std::size_t>(k)];
    const Int128 units = pk - pk / prime.p;
    const std::vector<Class>& level = prime.levels[static_cast<std::size_t>(k - 1)];
    const Int128 count = static_cast<Int128>(level.size()) * units;
    const Int128 here = index % count;
    index /= count;
    const Class& c = level[static_cast<std::size_t>(here / units)];
    // The unit number u: the u-th of 1, 2, ... that p does not divide.
    const Int128 u = here % units;
    const Int128 lambda = u + u / (prime.p - 1) + 1;
    const Int128 m = mod(lambda * c.m, pk), n = mod(lambda * c.n, pk);
    if (modulus == 1) {
      r = {m, n};
    } else {
      const Int128 inv = inverse(modulus, pk);
      r.m += modulus * mod((m - r.m) * inv, pk);
      r.n += modulus * mod((n - r.n) * inv, pk);
    }
    modulus *= pk;
  }
  assert(modulus == stratum.modulus);
  return r;
}

std::optional<Whole3> WholeLengthDirections::direction(int covering, Int128 index) const {
  const Covering& c = coverings_[static_cast<std::size_t>(covering)];
  assert(0 <= index && index < c.blocks.back().end);
  const auto at = std::upper_bound(c.blocks.begin(), c.blocks.end(), index,
                                   [](Int128 x, const Block& b) { return x < b.end; });
  const Block& block = *at;
  const bool every_g = block.stratum == kEveryG;
  const Stratum& stratum = strata_[every_g ? 0 : static_cast<std::size_t>(block.stratum)];
  index -= block.end - block.j_count * block.per_j;
  const Int128 j = block.j0 + index / block.per_j;
  index %= block.per_j;
  const Class r = every_g ? Class{0, 0} : class_of(stratum, index / block.cells.size());
  const Int128 cell = index % block.cells.size();
  // The points of the class in the box, from the first at or after its lower ends.
  const Int128 M = every_g ? 1 : stratum.modulus;
  const Int128 m = r.m + M * (ceil_div(-block.box.m - r.m, M) + cell % block.cells.x);
  const Int128 n = r.n + M * (ceil_div(-r.n, M) + cell / block.cells.x);
  if (m > block.box.m || n > block.box.n) return std::nullopt;
  if (n == 0 ? m != 1 : gcd(m, n) != 1) return std::nullopt;
  const Int128 q = (alpha_ * m + 2 * beta_ * n) * m + gamma_ * n * n;
  const Int128 B = (alpha_ * a0_ + beta_ * b0_) * m + (beta_ * a0_ + gamma_ * b0_) * n;
  const Int128 a = q * a0_ - 2 * B * m, bb = q * b0_ - 2 * B * n, s = q * s0_;
  const Int128 g = gcd(gcd(a, bb), s);
  assert(g > 0 && gcd_bound_ % g == 0);
  // Named in its own stratum only: g has exactly the stratum's exponents.
  for (std::size_t i = 0; i < primes_.size() && !every_g; ++i) {
    const int k = stratum.exponents[i];
    const Prime& prime = primes_[i];
    if (g % prime.powers[static_cast<std::size_t>(k)] != 0) return std::nullopt;
    if (k + 1 < static_cast<int>(prime.powers.size()) &&
        g % prime.powers[static_cast<std::size_t>(k + 1)] == 0) {
      return std::nullopt;
    }
  }
  const Whole3 p = (a / g) * basis_.b1 + (bb / g) * basis_.b2;
  assert(dot(p, p) == (s / g) * (s / g));
  return j * p;
}

}  // namespace aufgaben
