// Fuzzes the sheets' draws. Narrow settings: the sampler yields only exercises of the pool the
// search defines, nothing where the pool is empty, and a sheet of distinct ones. Wide settings
// biased towards tiny pools in huge ranges (large coprime components of w, one-sided ranges, F
// near a corner): a sheet of 10 is exact and quick, and so is the answer that there is none.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>

#include "families/lot_gerade/selection.h"
#include "search/distinct_exercises.h"
#include "search/exercise_sampler.h"
#include "search/search_testing.h"
#include "search/whole_distance.h"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

aufgaben::Parameters narrow_setting(FuzzedDataProvider& bytes) {
  aufgaben::Parameters p;
  p.lower = bytes.ConsumeIntegralInRange<std::int32_t>(-12, 8);
  p.upper = p.lower + bytes.ConsumeIntegralInRange<std::int32_t>(0, 16);
  for (int i = 1; i <= 3; ++i) {
    p.A[i] = bytes.ConsumeIntegralInRange<std::int32_t>(p.lower - 4, p.upper + 4);
    p.w[i] = bytes.ConsumeIntegralInRange<std::int32_t>(-5, 5);
  }
  if (p.w[1] == 0) p.w[1] = 1;
  return p;
}

aufgaben::Parameters wide_setting(FuzzedDataProvider& bytes) {
  std::int64_t w[3];
  for (std::int64_t& c : w) {
    const int bits = bytes.ConsumeIntegralInRange(0, 31);
    c = (std::int64_t{1} << bits) - bytes.ConsumeIntegralInRange(0, 4096);
    if (bytes.ConsumeBool()) c = -c;
  }
  if (w[0] == 0) w[0] = 1;
  std::int64_t lower = bytes.ConsumeIntegralInRange(kMin, kMax);
  std::int64_t upper = bytes.ConsumeIntegralInRange(kMin, kMax);
  if (lower > upper) std::swap(lower, upper);
  if (bytes.ConsumeBool())
    lower = std::max<std::int64_t>(lower, bytes.ConsumeIntegralInRange(-2, 2));
  const std::int64_t t = bytes.ConsumeIntegralInRange(-3, 3);
  aufgaben::Parameters p;
  p.lower = static_cast<std::int32_t>(lower);
  p.upper = static_cast<std::int32_t>(upper);
  for (int i = 1; i <= 3; ++i) {
    const std::int64_t offset = bytes.ConsumeIntegralInRange<std::int64_t>(0, kMax);
    const std::int64_t F =
        bytes.ConsumeBool() ? std::max(lower, upper - offset) : std::min(upper, lower + offset);
    p.A[i] = static_cast<double>(std::clamp(F - t * w[i - 1], kMin, kMax));
    p.w[i] = static_cast<double>(std::clamp(w[i - 1], kMin, kMax));
  }
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider bytes(data, size);
  const std::uint64_t seed = bytes.ConsumeIntegral<std::uint64_t>();
  if (bytes.ConsumeBool()) {
    const aufgaben::Parameters p = narrow_setting(bytes);
    const auto pool = aufgaben::pool_of(p);
    const aufgaben::ExerciseSampler sampler(p);
    if (!pool.empty() && sampler.proposal_size() == 0) __builtin_trap();
    if (sampler.proposal_size() > 0) {
      std::mt19937_64 engine(seed);
      for (int i = 0; i < 200; ++i) {
        const auto trial = sampler.trial(engine);
        if (trial.R && pool.count(*trial.R) == 0) __builtin_trap();
      }
    }
    // The directions of whole length alone, from their tuples where the line has their
    // parametrisation: every candidate has a whole length, every R is one of the pool.
    const aufgaben::ExerciseSampler by_length(
        p, 1, aufgaben::ExerciseSampler::Directions::kWholeLengthsOnly);
    if (by_length.proposal_size() > 0) {
      const bool parametrised = aufgaben::WholeLengthDirections::of(
                                    aufgaben::plane_lattice_basis(aufgaben::whole_setting(p).w))
                                    .has_value();
      std::mt19937_64 engine(seed);
      for (int i = 0; i < 200; ++i) {
        const auto trial = by_length.trial(engine);
        if (!trial.candidate) continue;
        const aufgaben::Whole3 u = aufgaben::convert<aufgaben::Int128>(trial.candidate->u);
        if (parametrised && !aufgaben::is_square(aufgaben::dot(u, u))) __builtin_trap();
        if (trial.R && pool.count(*trial.R) == 0) __builtin_trap();
      }
    }
    // The sheet's pool, with whole distances or mirror points in the range where the bytes say:
    // the distinct exercises that pass, by their definition.
    const aufgaben::lot_gerade::Pool sheet_pool{p, false, 1, bytes.ConsumeBool(),
                                                bytes.ConsumeBool()};
    const aufgaben::WholeSetting s = aufgaben::whole_setting(p);
    std::size_t passing = 0;
    for (const auto& [R, e] : pool) {
      passing += sheet_pool.passes(s, aufgaben::exact_whole(e.F), aufgaben::exact_whole(e.R));
    }
    const aufgaben::lot_gerade::Selection sheet(sheet_pool, 7, seed);
    if (sheet.empty() != (passing == 0)) __builtin_trap();
    std::set<aufgaben::Point64> seen;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
      const aufgaben::Exercise e = sheet.item(i).exercise;
      const auto R = aufgaben::whole_point(e.R);
      if (pool.count(R) == 0 || !(pool.at(R) == e) || !seen.insert(R).second) __builtin_trap();
      if (!sheet_pool.passes(s, aufgaben::exact_whole(e.F), aufgaben::exact_whole(e.R))) {
        __builtin_trap();
      }
    }
    if (seen.size() != std::min<std::size_t>(7, passing)) __builtin_trap();
    return 0;
  }
  const aufgaben::Parameters p = wide_setting(bytes);
  const auto start = std::chrono::steady_clock::now();
  const aufgaben::lot_gerade::Selection sheet(aufgaben::lot_gerade::Pool{p}, 10, seed);
  std::set<aufgaben::Point64> seen;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    const aufgaben::Exercise e = sheet.item(i).exercise;
    if (!aufgaben::is_exact_exercise(p, e) ||
        !aufgaben::is_first_with_its_R(aufgaben::whole_setting(p), e) ||
        !seen.insert(aufgaben::whole_point(e.R)).second) {
      __builtin_trap();
    }
  }
  // Most take milliseconds in a release build; the slowest found, where no draw hits a pool of
  // 88371 and the search lists it, 0.32 s. These targets run under the sanitizers, six to eight
  // times slower.
  if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) __builtin_trap();
  // (CI gives each input 6 s, so that this bound, not libFuzzer's, speaks.)
  return 0;
}
