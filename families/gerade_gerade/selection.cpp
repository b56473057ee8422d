/*
 * Builds the exercise selection of a gerade-gerade sheet in one of two ways, both read through the
 * ExerciseSelection interface. CaseSelection works from one Pool per listed case of the sheet's
 * line: it either draws keys across the pools or only sizes them, and later lists every exercise.
 * OwnLinesSelection draws a fresh line for each exercise. Its two lambdas share the last drawn
 * line and that line's pools, so the pool lookup can reuse what the line draw just built.
 * select_exercises picks the class from sheet.own_lines.
 */
#include "families/gerade_gerade/selection.h"

#include <functional>
#include <utility>

#include "engine/case_draw.h"
#include "engine/own_givens.h"
#include "engine/pool_draw.h"
#include "search/random_numbers.h"
#include "sheet/formats/number_text.h"

namespace aufgaben::gerade_gerade {
namespace {

// One pool per listed case, in the sheet's order, so a pool's index is also its case's index in
// sheet.cases.
std::vector<Pool> pools_of(const SheetSetting& sheet) {
  std::vector<Pool> pools;
  pools.reserve(sheet.cases.size());
  for (const Case lage : sheet.cases) pools.emplace_back(sheet.setting, lage);
  return pools;
}

// A sheet of the sheet's line: drawn from the listed cases, or every exercise of them.
class CaseSelection final : public ExerciseSelection {
 public:
  CaseSelection(const SheetSetting& sheet, std::optional<std::uint64_t> size, std::uint64_t seed,
                unsigned threads)
      : A_(sheet.setting.A),
        w_(sheet.setting.w),
        cases_(sheet.cases),
        pools_(pools_of(sheet)),
        drawn_(size.has_value()) {
    // With a size the keys are drawn now. Each drawn key carries the index of its pool, which
    // item() maps back to its case.
    if (drawn_) {
      std::vector<const Pool*> pools;
      for (const Pool& pool : pools_) pools.push_back(&pool);
      keys_ = draw_from_cases(pools, *size, seed, threads);
      outcome_ = keys_.outcome;
      return;
    }
    // Every exercise: only the sizes, for the sheet's head.
    std::vector<PoolSize> sizes;
    // A draw with no size is used only for its pool's count of available exercises.
    for (const Pool& pool : pools_) {
      sizes.push_back(draw_from_pool(pool, std::nullopt, seed, threads).outcome.available);
    }
    outcome_.available = sum_of(sizes);
    // An estimated total is never reported empty, even at 0; only an exact 0 is.
    if (!outcome_.available.estimated && outcome_.available.exact == 0) {
      outcome_.kind = SelectionOutcome::Kind::kEmpty;
    }
  }

  const SelectionOutcome& outcome() const override { return outcome_; }
  bool drawn() const override { return drawn_; }
  // Zero when nothing was drawn, because keys_ stays empty on that path.
  std::uint64_t size() const override { return keys_.keys.size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    const CaseKey<Key>& k = keys_.keys[index];
    into.make<Item>(Item{A_, w_, k.key, cases_[k.which]});
  }
  // One ExerciseItem is reused for every call, and fn returning false stops both the current
  // pool's listing and the loop over pools.
  void for_each(const std::function<bool(const ExerciseItem&)>& fn) const override {
    ExerciseItem room;
    bool go_on = true;
    for (std::size_t which = 0; which < pools_.size() && go_on; ++which) {
      pools_[which].list(0, 1, [&](const Key& key) {
        // The listing may keep calling after fn asked to stop, so each later key is skipped here.
        if (!go_on) return;
        room.make<Item>(Item{A_, w_, key, cases_[which]});
        go_on = fn(room);
      });
    }
  }

 private:
  Point32 A_, w_;
  std::vector<Case> cases_;
  std::vector<Pool> pools_;
  bool drawn_;
  DrawnCases<Key> keys_;
  SelectionOutcome outcome_;
};

// A line of its own with the case its exercise is drawn from.
struct LineCase {
  Line line;
  Case lage = Case::kSkew;
  friend bool operator==(const LineCase&, const LineCase&) = default;
};
// Combines the hash of the line's (A, w) with the case index, multiplying by 31 before adding.
std::size_t hash(const LineCase& g) {
  return hash(Key{g.line.A, g.line.w}) * 31 + static_cast<std::size_t>(g.lage);
}

// A sheet whose exercises each have a line of their own.
class OwnLinesSelection final : public ExerciseSelection {
 public:
  // `last` and `pools` are written by draw_givens and read by pool_of. pool_of uses them only when
  // asked for the same line, and otherwise builds a fresh Pool, so either order of calls gives the
  // same pool.
  OwnLinesSelection(const SheetSetting& sheet, std::uint64_t size, std::uint64_t seed) {
    const Setting& s = sheet.setting;
    // The pools of the cases of the last line drawn, for the draw of its exercise.
    Line last{};
    std::vector<Pool> pools;
    const std::function<std::optional<LineCase>(std::mt19937_64&)> draw_givens =
        [&](std::mt19937_64& engine) -> std::optional<LineCase> {
      const std::optional<Line> line = random_line(engine, s.lower, s.upper, s.direction_bound);
      if (!line) return std::nullopt;
      last = *line;
      SheetSetting own = sheet;
      own.setting = with_line(s, line->A, line->w);
      pools = pools_of(own);
      std::vector<std::size_t> open;
      for (std::size_t which = 0; which < pools.size(); ++which) {
        // Open cases are those whose pool has proposals for this line.
        if (pools[which].proposal_size() > 0) open.push_back(which);
      }
      // With no open case a case is still chosen uniformly from all listed ones and yields no
      // exercise. Example: listed cases {identisch, parallel, windschief} with only windschief
      // open always give index 2.
      const std::size_t which = open.empty() ? uniform_below(engine, pools.size())
                                             : open[uniform_below(engine, open.size())];
      return LineCase{*line, sheet.cases[which]};
    };
    const std::function<Pool(const LineCase&)> pool_of = [&](const LineCase& g) {
      if (g.line == last) {
        for (std::size_t which = 0; which < sheet.cases.size(); ++which) {
          // Returns a copy of the cached pool, since the return type is Pool.
          if (sheet.cases[which] == g.lage) return pools[which];
        }
      }
      return Pool(with_line(s, g.line.A, g.line.w), g.lage);
    };
    const DrawnOwn<LineCase, Key> drawn =
        draw_with_own_givens<LineCase, Pool>(size, seed, draw_givens, pool_of);
    outcome_ = drawn.outcome;
    items_.reserve(drawn.exercises.size());
    for (const auto& [g, key] : drawn.exercises)
      items_.push_back({g.line.A, g.line.w, key, g.lage});
  }

  const SelectionOutcome& outcome() const override { return outcome_; }
  bool drawn() const override { return true; }
  std::uint64_t size() const override { return items_.size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    into.make<Item>(items_[index]);
  }
  // Lines of their own are always drawn, so there is no fixed pool whose exercises could be
  // listed.
  void for_each(const std::function<bool(const ExerciseItem&)>&) const override {}

 private:
  std::vector<Item> items_;
  SelectionOutcome outcome_;
};

}  // namespace

Setting with_line(const Setting& sheet, const Point32& A, const Point32& w) {
  Setting s = sheet;
  s.A = A;
  s.w = w;
  return s;
}

std::unique_ptr<ExerciseSelection> select_exercises(const SheetSetting& sheet,
                                                    std::optional<std::uint64_t> size,
                                                    std::uint64_t seed, unsigned threads) {
  // Without a size, a sheet of own lines is asked for 0 exercises.
  if (sheet.own_lines) return std::make_unique<OwnLinesSelection>(sheet, size.value_or(0), seed);
  return std::make_unique<CaseSelection>(sheet, size, seed, threads);
}

std::vector<Case> cases_without_exercises(const SheetSetting& sheet) {
  std::vector<Case> absent;
  // With own lines there is no single line, so no case can be known empty in advance.
  if (sheet.own_lines) return absent;
  for (const Case lage : sheet.cases) {
    const Pool pool(sheet.setting, lage);
    const std::optional<Int128> exact = pool.exact_size();
    // A case counts as empty when it has no proposals, or when an exact size is known and is 0; an
    // unknown exact size alone marks nothing.
    if (pool.proposal_size() == 0 || (exact && *exact == 0)) absent.push_back(lage);
  }
  return absent;
}

std::string count_lines(const SheetSetting& sheet, double precision, std::uint64_t max_trials,
                        unsigned threads) {
  std::string lines;
  for (const Case lage : sheet.cases) {
    const Pool pool(sheet.setting, lage);
    const PoolSize n = count_pool(pool, precision, max_trials, threads);
    // The case name is prefixed only when more than one case is listed.
    if (sheet.cases.size() > 1) lines += std::string(name(lage)) + ": ";
    lines += count_text(n) + (n.estimated ? ", " + precision_text(n) : "") + "\n";
  }
  return lines;
}

}  // namespace aufgaben::gerade_gerade
