// The setting of the family lot-ebene: the plane E: n . x = C, the range L..U and the filters,
// what makes a setting one without exercises at once, and planes of their own drawn at random.
//
// Random planes. Without whole lengths, n is drawn uniformly from [-M, M]^3 until it is
// primitive (not 0), then turned so that its first component that is not 0 is positive: n and
// -n are drawn alike, so every such n comes with the same chance; a draw is kept with a chance
// of about 1/zeta(3) = 0.83 (more in small cubes), about 1.2 draws on average.
// With whole lengths the cube holds only about 2.5 * M^2 primitive triples among its 8 * M^3
// points, and rejection alone would take some 3 * M draws. They are made from quaternions
// instead: for alpha = m + p*i + q*j + r*k,
//     phi(alpha) = alpha * i * conj(alpha) = (m^2 + p^2 - q^2 - r^2, 2(m*r + p*q), 2(p*r - m*q))
// has the length m^2 + p^2 + q^2 + r^2. A primitive triple whose length d is whole has d odd
// (all three even otherwise, as squares are 0 or 1 mod 4) and exactly one odd component (three
// odd squares make 3 mod 4, no square); and every primitive triple with its odd component
// first is phi(alpha) for exactly four alpha: alpha * u for the units u = +-1, +-i that commute
// with i (the classical parametrisation of Pythagorean quadruples; the tests count the alpha of
// every triple up to some length). So: alpha uniform in [-r, r]^4 with r = floor(sqrt(s)) and
// s = floor(sqrt(3) * M), which holds every alpha of a triple in the cube (d <= sqrt(3) * M,
// and each component of alpha is at most sqrt(d)); phi(alpha) kept where it is primitive and
// in the cube; its components turned cyclically by a uniform 0, 1 or 2 places (the odd one goes
// to each axis alike, and each triple has exactly one turn that brings its odd component
// first); and the first that is not 0 made positive. Each n is then made by exactly eight
// pairs (alpha, turn), four for n and four for -n: uniform. About 0.83 * M^2 triples have their
// odd component first, so some 4 * 0.83 * M^2 of the (2r + 1)^4 ~ 48 * M^2 alpha are kept:
// 6 to 7 % for every M, some 15 draws of four numbers. The components of phi stay below 2^34
// for M < 2^31.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_ebene {

// The built-in plane E: 2*x1 + x2 + 2*x3 = 9. Its normal has the whole length 3, so every
// distance is whole, and E lies at the distance 3 from the origin, whose foot point (2, 1, 2)
// is whole: off the centre of the built-in range -10..10, where its pool holds 752 exercises
// (470 with the mirror point in the range too), a few hundred as for a sheet.
inline constexpr Point32 kBuiltInNormal{2, 1, 2};
inline constexpr std::int64_t kBuiltInLevel = 9;

// The plane E: n . x = C, the range L..U of every coordinate, and the filters. Default-
// constructed, it holds the built-in plane and range.
struct Setting {
  Point32 n = kBuiltInNormal;
  Int128 C = kBuiltInLevel;  // entered as a 64-bit number; any value is taken
  std::int32_t lower = -10;
  std::int32_t upper = 10;
  bool mirror = false;          // only exercises whose mirror point R' = 2F - R is in the range
  bool whole_distance = false;  // only whole distances: possible where n0 . n0 is a square

  friend bool operator==(const Setting&, const Setting&) = default;
};

// Why a setting has no exercise whatever its range, in the order they are told.
enum class Refusal {
  kNoPlane,           // n = 0
  kNoWholePoints,     // gcd(n) does not divide C: E has no whole point
  kNoWholeDistances,  // whole distances asked for, but n0 . n0 is not a square
};

// n as exact numbers; gcd(n), 0 for n = 0; n0 = n / gcd(n) (n != 0).
Whole3 normal(const Setting& setting);
Int128 normal_gcd(const Setting& setting);
Whole3 primitive_normal(const Setting& setting);

// Whether E has whole points: n != 0 and gcd(n) divides C.
bool has_whole_points(const Setting& setting);
// Whether every distance is whole: n != 0 and n0 . n0 a square (then d = |k| * |n0|).
bool whole_distances_possible(const Setting& setting);
// The first reason of the setting to have no exercise at all, or nothing.
std::optional<Refusal> refusal(const Setting& setting);

// A plane of its own for one exercise (the derivation above): n primitive with components in
// -direction_bound..direction_bound, the first that is not 0 positive, uniform among those (with
// whole_length: among those with n . n a square), and C = n . P for P uniform in [L, U]^3. The
// range is L..U, whole_distance = whole_length, mirror off. Draws with search/random_numbers.h
// only. Nothing where L > U or direction_bound < 1.
std::optional<Setting> random_plane(std::mt19937_64& engine, std::int32_t L, std::int32_t U,
                                    std::int32_t direction_bound, bool whole_length);

}  // namespace aufgaben::lot_ebene
