// Helpers for the tests and fuzz targets of the search and of every layer above it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <string_view>
#include <vector>

#include "search/exercise.h"
#include "search/exercise_search.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

// Parameters from their four parts.
Parameters make_parameters(Vector3 A, Vector3 w, std::int32_t lower, std::int32_t upper);

// The exercises the search delivers, in its order, up to `limit` of them.
std::vector<Exercise> exercises_of(const Parameters& parameters,
                                   std::size_t limit = std::numeric_limits<std::size_t>::max(),
                                   SearchCounters* counters = nullptr, bool zero_direction = true);

// The exercises of the literal four loops (search/literal_search.h).
std::vector<Exercise> literal_exercises_of(const Parameters& parameters);

// Equal bit for bit, so that the sign of a zero counts too.
bool same_bits(const Exercise& a, const Exercise& b);

// The first place where two sequences differ bit for bit (a length counts as a place), or -1.
std::ptrdiff_t first_difference(const std::vector<Exercise>& a, const std::vector<Exercise>& b);

// Whether `exercise` is one of `parameters` by the definition, checked in 128-bit integers:
// t and k whole and non-zero, F = A + t*w, u . w = 0, R = F + k*u, everything in the range.
bool is_exact_exercise(const Parameters& parameters, const Exercise& exercise);

// The distinct exercises by their definition: the first candidate of the search with each
// point R off the line, keyed by R.
std::map<Point64, Exercise> pool_of(const Parameters& parameters);

// A random narrow setting for comparisons with the definition: a range within -12..12, A near
// it, w with components in -4..4 and w1 != 0.
Parameters random_narrow_setting(std::mt19937_64& random);

// A point of an exercise as whole numbers.
Point64 whole_point(const Vector3& v);

// Whether n >= 1 has no square factor but 1, by trial division (for small n).
bool square_free(Int128 n);

// How often `needle` occurs in `text`, overlaps counted.
int occurrences(std::string_view text, std::string_view needle);

// Readable failure messages.
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Parameters& p);
std::ostream& operator<<(std::ostream& os, const Exercise& e);

}  // namespace aufgaben
