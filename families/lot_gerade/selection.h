// Which exercises a sheet holds, and how a seed picks them.
//
// A sheet with a number of exercises draws them uniformly from the pool, each once, in the
// order drawn: with the sampler of search/exercise_sampler.h where the pool is large, from the
// listed pool where it is small or not much larger than the sheet. It holds only the points R
// (with the factor k of each where it lists the pool, and with a line of its own for each
// exercise, that line), so its memory grows with the sheet, never with the range. A sheet
// without a number lists the search's candidates as they come. A number of candidates (repeats
// and R = F included) is a reservoir sample over one pass of the search, in memory for that
// number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/block_list.h"
#include "family/limits.h"
#include "family/pool_size.h"
#include "search/distinct_exercises.h"
#include "search/exercise.h"
#include "search/exercise_sampler.h"
#include "search/exercise_search.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_gerade {

// What a sheet draws from: the exercises of one line and range, every candidate of the search
// or the first with each point R off the line, and among them those with |t| >= least_t.
struct Pool {
  Parameters parameters;
  bool all_candidates = false;
  std::int32_t least_t = 1;
  // Only exercises whose d(R, g) is a whole number above 0 (search/whole_distance.h): of all
  // candidates, those with R = F are left out, as a line without directions of whole length
  // has no perpendicular of whole length.
  bool whole_distance = false;
  bool mirror_in_range = false;  // only exercises whose mirror point R' = 2F - R is in the range

  // Whether the exercise with foot point F and point R passes the pool's filters. A candidate
  // with R = F passes the mirror's (R' = F), not a whole distance's.
  bool passes(const WholeSetting& setting, const Whole3& F, const Whole3& R) const;
  bool filtered() const { return whole_distance || mirror_in_range; }
};

// Whether a candidate of the search goes on a sheet of `pool`.
class BelongsOnSheet {
 public:
  explicit BelongsOnSheet(const Pool& pool)
      : pool_(pool), setting_(whole_setting(pool.parameters)) {}
  bool operator()(const Exercise& exercise) const;

 private:
  const Pool& pool_;
  WholeSetting setting_;
};

// How many exercises there are. Counted where the search lists them in about a second (on
// `threads` threads), else estimated (estimate_pool) to `precision` (a fraction) with at most
// `max_trials` draws.
PoolSize count_exercises(const Pool& pool, double precision, std::uint64_t max_trials,
                         unsigned threads = 1);

// An estimate of the pool by drawing with `seed`, nothing where no draw hits it. A pilot of
// 4096 draws fixes in advance how many draws reach `precision`, at most `max_trials`; the
// estimate then comes from a fresh run of exactly that many, so that its interval, of
// kConfidenceZ standard errors, holds the true count with the probability kConfidencePercent.
// Its relative_error says how near it is (more than `precision` where `max_trials` cut it).
std::optional<PoolSize> estimate_pool(const Pool& pool, const ExerciseSampler& sampler,
                                      double precision, std::uint64_t max_trials,
                                      std::uint64_t seed);

// One exercise of a drawn sheet, with the line it belongs to.
struct Item {
  Parameters line;
  Exercise exercise;
};

class Selection {
 public:
  // `size`: how many to draw, with `seed`; without it, every exercise of the pool. A large pool
  // is listed and counted on `threads` threads; the sheet is the same on any number.
  Selection(const Pool& pool, std::optional<std::uint64_t> size, std::uint64_t seed,
            unsigned threads = 1);
  Selection(Selection&&) noexcept;
  Selection& operator=(Selection&&) noexcept;
  ~Selection();

  // `size` exercises each with a line of its own, drawn with `seed`: A uniform in the range, w
  // uniform among the primitive whole vectors with components in -direction_bound..
  // direction_bound and w1 != 0, and then one exercise uniformly from that line's pool; a line
  // without exercises is drawn again. Distinct as (A, w, R). The range and least_t come from
  // `pool`, whose line is not used.
  static Selection with_random_lines(const Pool& pool, std::int32_t direction_bound,
                                     std::uint64_t size, std::uint64_t seed, unsigned threads = 1);

  // `size` of all the candidates of `pool` (which has all_candidates set), drawn directly as
  // wide settings draw them, with no trials beyond those the sheet needs: the draw of wide
  // settings, for tests on narrow ones.
  static Selection candidates_drawn_directly(const Pool& pool, std::uint64_t size,
                                             std::uint64_t seed);

  // No exercise at all.
  bool empty() const { return empty_; }
  // More exercises asked for than kMostExercises, and more in the pool: nothing was drawn;
  // available() says how many the pool holds.
  bool too_large() const { return too_large_; }
  // A filtered pool too thin in a large setting to draw the sheet within kRareTrials draws:
  // what was found is on the sheet (each uniform among the rest of the pool), fewer than asked.
  // With random lines: their draws together made kRareTrials before the sheet was full.
  bool too_rare() const { return too_rare_; }
  // With random lines: the draw gave up after futile_lines() lines in a row without an
  // exercise, kFutileGivens or those that made kFutileTrials draws (or at once, where no line
  // can have one); `direction_reach()` is the bound of w's components it drew with, the smaller
  // of --richtungsgrenze and (U - L) / least_t.
  bool gave_up() const { return gave_up_; }
  int futile_lines() const { return futile_lines_; }
  // Of those, the lines that used up their kGivenTrials draws (and may have exercises).
  int rare_lines() const { return rare_lines_; }
  std::int64_t direction_reach() const { return direction_reach_; }
  // What the pool holds; with random lines, how many exercises were drawn.
  const PoolSize& available() const { return available_; }

  // A drawn sheet: its exercises in the order drawn.
  bool drawn() const { return drawn_; }
  std::uint64_t size() const { return drawn_points_.size() + listed_.size() + candidates_.size(); }
  // Safe from several threads at once, in any order of the indices.
  Item item(std::size_t index) const;

  // A sheet of every exercise: hands them to `fn(const Exercise&)` in search order until it
  // returns false.
  template <typename Fn>
  void for_each(Fn&& fn) const {
    const BelongsOnSheet belongs(pool_);
    FunctionVisitor visitor([&](const Exercise& e) { return !belongs(e) || fn(e); });
    search_exercises(pool_.parameters, visitor, nullptr, pool_.all_candidates);
  }

 private:
  struct DrawnPoint {
    Point32 R;
    std::int32_t line = -1;  // into lines_, or -1 for the pool's line
  };
  // An exercise of a listed pool: its R with the factor k of the first candidate that has it,
  // from which t, F and u follow by a few products instead of a search among the factors.
  struct ListedPoint {
    Point32 R;
    std::int32_t k;
  };
  struct Line {
    Point32 A;
    Point32 w;
  };
  // A candidate of the search, kept small: R = A + t*w + k*u.
  struct DrawnCandidate {
    std::int32_t t;
    Point32 u;
    std::int32_t k;
  };

  Selection() = default;
  // Draws until `size` are drawn and `least_trials` trials made (for the estimate of the pool).
  // For a line of its own, a filtered pool gets kGivenTrials trials and is listed by the search
  // only where that is quick, so that many lines without a find cost little each.
  void draw(std::uint64_t size, std::uint64_t seed, std::uint64_t least_trials,
            bool line_of_its_own = false);
  // Lists the pool, with the search in `parts` spans side by side, and shuffles it.
  void draw_from_list(std::uint64_t size, std::mt19937_64& engine, std::size_t parts);
  void draw_candidates(std::uint64_t size, std::uint64_t seed);
  void draw_candidates_directly(std::uint64_t size, const ExerciseSampler& sampler,
                                std::mt19937_64& engine, std::uint64_t least_trials);
  void draw_candidates_from_list(std::uint64_t size, std::mt19937_64& engine);
  static DrawnCandidate compact(const Exercise& e);
  Parameters line_parameters(std::int32_t line) const;
  void set_pool(const Pool& pool);
  // The point R of exercise `index` of a drawn sheet.
  Point32 point_R(std::size_t index) const;
  struct ListShuffle;
  // Makes the shuffle of the listed pool final through place `index`, where it is made as the
  // sheet is written.
  void shuffle_through(std::size_t index) const;

  Pool pool_;
  unsigned threads_ = 1;
  WholeSetting setting_;  // of the pool's line
  // Whether |A_i| <= 2^30 and |w_i| <= 2^29, so that the foot point of a listed R is found in
  // 64 bits; then A, w and w . w in 64 bits.
  bool narrow_line_ = false;
  Point64 A64_, w64_;
  std::int64_t w_dot_w64_ = 0;
  bool drawn_ = false;
  bool empty_ = false;
  bool too_large_ = false;
  bool too_rare_ = false;
  bool gave_up_ = false;
  int futile_lines_ = 0;
  int rare_lines_ = 0;
  std::uint64_t trials_ = 0;  // that draw() made
  std::int64_t direction_reach_ = 0;
  PoolSize available_;
  std::vector<DrawnPoint> drawn_points_;
  // A listed pool, shuffled; a whole pool on the sheet only as far as shuffle_ has come.
  mutable BlockList<ListedPoint> listed_;
  std::unique_ptr<ListShuffle> shuffle_;
  std::vector<Line> lines_;
  std::vector<DrawnCandidate> candidates_;  // drawn from all candidates: a point R may repeat
};

}  // namespace aufgaben::lot_gerade
