/*
 * Checks whether a gerade-ebene setting has defined pools, copies its plane to and from the plane
 * family's setting, converts the three cases to and from their names, and hashes a line's key.
 */
#include "families/gerade_ebene/setting.h"

namespace aufgaben::gerade_ebene {

bool well_formed(const Setting& setting) {
  // 2^64, so C must satisfy |C| <= 2^64 - 1.
  constexpr Int128 kCBound = Int128{1} << 64;
  return !(setting.n == Point32{}) && setting.direction_bound >= kLeastDirectionBound &&
         setting.direction_bound <= kMostDirectionBound && setting.least_t >= 1 &&
         -kCBound < setting.C && setting.C < kCBound;
}

lot_ebene::Setting plane_setting(const Setting& setting) {
  lot_ebene::Setting plane;
  plane.n = setting.n;
  plane.C = setting.C;
  plane.lower = setting.lower;
  plane.upper = setting.upper;
  // Both flags stay false, so only the plane and range carry over to the plane family's setting.
  plane.mirror = false;
  plane.whole_distance = false;
  return plane;
}

Setting with_plane(Setting setting, const lot_ebene::Setting& plane) {
  setting.n = plane.n;
  setting.C = plane.C;
  return setting;
}

std::string_view case_name(Case c) {
  switch (c) {
    case Case::kIntersecting:
      return "schneidend";
    case Case::kParallel:
      return "parallel";
    case Case::kContained:
      return "enthalten";
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

std::optional<Case> case_named(std::string_view name) {
  // Names must match exactly.
  for (const Case c : kCases) {
    if (case_name(c) == name) return c;
  }
  return std::nullopt;
}

std::size_t hash(const Key& key) {
  // The six coordinates packed into two words and mixed (the finaliser of SplitMix64).
  auto bits = [](std::int32_t x) {
    // Converting to uint32 first keeps a negative coordinate in the low 32 bits without sign
    // extension: -1 becomes 0x00000000FFFFFFFF.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
  };
  auto mix = [](std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  };
  // Components are indexed 1 to 3, and each word holds two of the six coordinates.
  const std::uint64_t a = bits(key.A[1]) << 32 | bits(key.A[2]);
  const std::uint64_t b = bits(key.A[3]) << 32 | bits(key.w[1]);
  const std::uint64_t c = bits(key.w[2]) << 32 | bits(key.w[3]);
  return static_cast<std::size_t>(mix(mix(mix(a) ^ b) ^ c));
}

}  // namespace aufgaben::gerade_ebene
