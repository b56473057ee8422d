// Uniform whole numbers from a seeded engine, the same on every platform and standard library:
// only the engine's raw 64-bit output is used, never a library distribution.
#pragma once

#include <cstdint>
#include <random>

#include "search/whole_numbers.h"

namespace aufgaben {

// A uniform whole number below n (n >= 1), by rejection: draws at or above the largest
// multiple of n that 64 bits reach are drawn again, so every remainder is equally likely.
std::uint64_t uniform_below(std::mt19937_64& engine, std::uint64_t n);

// The same below n < 2^126, from two raw outputs per draw.
Int128 uniform_below_128(std::mt19937_64& engine, Int128 n);

}  // namespace aufgaben
