// The command line of the worksheet tool.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/exercise.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// Components of w for --zufallsgeraden lie in -5..5 unless --richtungsgrenze says otherwise:
// w . w stays at most 75 and every product of a solution one a learner works in the head,
// while the 1074 primitive directions with w1 != 0 give the lines variety.
inline constexpr std::int32_t kDefaultDirectionBound = 5;

// What a sheet shows and how: the settings, the selection and the format.
struct SheetOptions {
  Parameters parameters;              // --aufpunkt, --richtung, --grenzen
  std::optional<std::int64_t> count;  // --anzahl: this many, chosen at random; else all
  std::optional<std::uint64_t> seed;  // --seed: which ones; else drawn at random
  bool all_candidates = false;        // --alle: every candidate, repeats and R = F included
  bool count_only = false;            // --zaehlen
  bool random_lines = false;          // --zufallsgeraden: a line of its own for each exercise
  bool line_given = false;            // --aufpunkt or --richtung was given
  bool whole_distance = false;        // --ganzer-abstand: only exercises with a whole d(R, g)
  bool mirror = false;                // --spiegelpunkt: ask R' too, and keep it in the range
  std::int32_t direction_bound = kDefaultDirectionBound;  // --richtungsgrenze
  std::int32_t least_t = 1;                               // --t-mindestens: |t| at least this
  int groups = 1;                                         // --gruppen
  SheetPart part = SheetPart::kBoth;                      // --teil
  std::string title{kSheetTitle};                         // --titel
  SheetFormat format = SheetFormat::kText;
  bool help = false;                    // --help
  bool version = false;                 // --version
  std::vector<std::string_view> given;  // the names of the options given, in their order
};

// How an option's value is written.
enum class OptionGrammar {
  kFlag,         // no value
  kWhole,        // one whole number within the row's range
  kTwoWholes,    // L,U
  kThreeWholes,  // X1,X2,X3
  kSeed,         // a whole number from 0 to 2^64 - 1
  kPart,         // a name of kSheetParts
  kFormat,       // a name of kSheetFormats
  kTitle,        // printable UTF-8
};

// An option's value as its grammar reads it.
struct OptionValue {
  std::vector<std::int64_t> numbers;  // kWhole, kTwoWholes, kThreeWholes
  std::uint64_t seed = 0;
  SheetPart part = SheetPart::kBoth;
  SheetFormat format = SheetFormat::kText;
  std::string_view text;  // kTitle
};

// One option: its name, how its value is written and what it may be, its line in the help,
// and what it sets.
struct OptionRow {
  std::string_view name;
  OptionGrammar grammar;
  std::string_view value;  // its name in the help; empty for a flag
  std::string_view help;   // "%s" stands for the names of the formats
  std::int64_t least;      // for whole numbers: each within least..most
  std::int64_t most;
  void (*apply)(SheetOptions& options, const OptionValue& value);
};

// Every option, in the order of the help.
std::span<const OptionRow> sheet_option_rows();

// Either the options or one German line that names the problem.
struct ParsedOptions {
  std::optional<SheetOptions> options;
  std::string error;
};

// Reads the arguments after the program name, in GNU style: "--name=value" or "--name value".
// Rejects unknown options, stray arguments, malformed or out-of-range numbers, w1 = 0, a lower
// bound above the upper one, a title that is not printable UTF-8, options that do not go
// together, short options such as -x, and anything after "--". A later option overrides an
// earlier one.
ParsedOptions parse_sheet_options(const std::vector<std::string_view>& arguments);

// The German usage text of --help.
std::string sheet_usage();

// The hint that follows an error line.
inline constexpr std::string_view kUsageHint =
    "Aufruf: aufgabenblatt [OPTION]...  Alle Optionen: aufgabenblatt --help\n";

}  // namespace aufgaben
