// The limits every sheet keeps, whatever its exercises: how large it may be, and how long its
// draws may go on before it says what they found.
#pragma once

#include <cstdint>

namespace aufgaben {

// The largest sheet the tool makes, over all its groups, drawn or the whole pool: a family keeps
// some 16 to 40 bytes per exercise and about 50 more while it draws, so at most some 350 MB; a
// sheet of that size takes minutes to write and more than a lifetime to work. With givens of
// their own for each exercise (a line or a plane), whose draw takes up to a fraction of a
// millisecond, at most kMostOwnGivens, a second or two.
inline constexpr std::uint64_t kMostExercises = 5'000'000;
inline constexpr std::uint64_t kMostOwnGivens = 10'000;
// The draws a filtered pool may take, and a sheet whose exercises have givens of their own all
// together; beyond, the sheet says that it is short, or that none was found. A draw costs up
// to some 3.6 µs (where the hulls are thin and each index is found by counting), so this is a
// few seconds at most; --zaehlen's estimate takes no more either.
inline constexpr std::uint64_t kRareTrials = std::uint64_t{1} << 20;
// Givens of their own drawn in a row without an exercise before the draw gives up:
// kFutileGivens, or as many as make kFutileTrials draws together (two seconds at most), where
// a filtered one gets kGivenTrials draws at most.
inline constexpr int kFutileGivens = 2000;
inline constexpr std::uint64_t kGivenTrials = std::uint64_t{1} << 15;
inline constexpr std::uint64_t kFutileTrials = std::uint64_t{1} << 19;

}  // namespace aufgaben
