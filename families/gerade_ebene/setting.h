// The setting of the family gerade-ebene: the plane E: n . x = C as the plane family holds it,
// the range L..U, the bound M of the directions and the least |t| of a line that meets E; the
// three cases of a line's position to E, and the key of an exercise, the line g: X = A + t * w.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "families/lot_ebene/setting.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben::gerade_ebene {

// The bounds of the direction bound M.
inline constexpr std::int32_t kLeastDirectionBound = 1;
inline constexpr std::int32_t kMostDirectionBound = 1000000;

// The plane E: n . x = C, the range L..U of every coordinate, the bound M of the directions'
// components and the least |t| where g meets E. Default-constructed, it holds the plane
// family's built-in plane and range, M = 5 and |t| >= 1.
struct Setting {
  Point32 n = lot_ebene::kBuiltInNormal;
  Int128 C = lot_ebene::kBuiltInLevel;  // entered as a 64-bit number, as the plane family has it
  std::int32_t lower = -10;
  std::int32_t upper = 10;
  std::int32_t direction_bound = 5;  // M, 1..10^6
  std::int32_t least_t = 1;          // >= 1

  friend bool operator==(const Setting&, const Setting&) = default;
};

// Whether the pools of `setting` are defined: n != 0, M in 1..10^6, least_t >= 1 and |C| below
// 2^64. Every pool of any other setting is empty (and no error). An empty range L > U is well
// formed, with empty pools.
bool well_formed(const Setting& setting);

// The plane and range of `setting` as the plane family's setting (for its forms of E:
// normal_point, parameter_form), without its filters.
lot_ebene::Setting plane_setting(const Setting& setting);

// `setting` with the plane of `plane` (for instance one of lot_ebene::random_plane).
Setting with_plane(Setting setting, const lot_ebene::Setting& plane);

// The position of g to E.
enum class Case {
  kIntersecting,  // "schneidend": n . w != 0, g meets E in one point S
  kParallel,      // "parallel": n . w = 0 and A off E
  kContained,     // "enthalten": n . w = 0 and A on E, g lies in E
};
inline constexpr std::array<Case, 3> kCases = {Case::kIntersecting, Case::kParallel,
                                               Case::kContained};

// "schneidend", "parallel", "enthalten".
std::string_view case_name(Case c);
// The case of that name, or nothing.
std::optional<Case> case_named(std::string_view name);

// An exercise's identity: the line g: X = A + t * w, A a whole point of the range, w whole and
// primitive with its first component that is not 0 positive.
struct Key {
  Point32 A;
  Point32 w;

  friend bool operator==(const Key&, const Key&) = default;
};

std::size_t hash(const Key& key);

}  // namespace aufgaben::gerade_ebene
