// The exercises of a sheet of the family gerade-gerade, as the engine draws them: from the pools
// of the listed cases of the sheet's line g (engine/case_draw.h: each exercise a listed case with
// exercises left, equally likely, then uniformly within its pool), every exercise of those pools
// in their order, or a line g of its own for each exercise (engine/own_givens.h).
//
// Lines of their own. Each exercise draws its line g (random_line: A uniform in the range, w
// uniform among the directions of H(M)) and then one of the listed cases, each equally likely
// among those whose pool for that line has tuples (Z > 0; the others have no exercise), and an
// exercise uniformly from that pool. A line with no listed case of tuples still draws one, which
// finds nothing, so that the engine draws the next line and counts this one as futile. The
// pools of the cases of a line are set up once, by the draw of the line, and handed to the draw
// of its exercise (some microseconds each; up to 0.7 ms for whole distances with M = 10^6).
//
// Thread safety: made on one thread, then only read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "families/gerade_gerade/exercise.h"
#include "families/gerade_gerade/pool.h"
#include "families/gerade_gerade/setting.h"
#include "family/exercise_family.h"

namespace aufgaben::gerade_gerade {

// One exercise of a sheet: its line g (the sheet's or its own), the line h by its key, and the
// case of the two.
struct Item {
  Point32 A, w;
  Key key;
  Case lage = Case::kSkew;
};

// What a sheet draws from: the line g, the range, M and the filters (`setting`), the listed
// cases (distinct, in the order of kCases, at least one), and whether each exercise draws a line
// of its own (then setting.A and setting.w are not read).
struct SheetSetting {
  Setting setting;
  std::vector<Case> cases;
  bool own_lines = false;
};

// The setting of an exercise's own line: `sheet`'s with g replaced by (A, w).
Setting with_line(const Setting& sheet, const Point32& A, const Point32& w);

// The selection of a sheet: `size` exercises drawn with `seed` (over all groups), or every
// exercise of the pools where there is no size (not with own lines).
std::unique_ptr<ExerciseSelection> select_exercises(const SheetSetting& sheet,
                                                    std::optional<std::uint64_t> size,
                                                    std::uint64_t seed, unsigned threads);

// The listed cases whose pool has no exercise on the sheet's range, as far as that is known
// without a draw: identisch and parallel by their exact sizes, schneidend and windschief without
// the distance by Z = 0 (each of their tuples that has a point S in the range, or a point B off
// g, names an exercise for some direction); windschief with the distance is known only where
// Z = 0.
std::vector<Case> cases_without_exercises(const SheetSetting& sheet);

// The lines of --zaehlen: the count of the one listed case, or one line per listed case with its
// name ("parallel: 9240"), each counted where it is listed in about a second and else
// estimated to `precision`.
std::string count_lines(const SheetSetting& sheet, double precision, std::uint64_t max_trials,
                        unsigned threads);

}  // namespace aufgaben::gerade_gerade
