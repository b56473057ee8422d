// The command line of the worksheet tool: the tool's own options, which every family has (the
// kind of exercise, the range, how many, the seed, the groups, the part, the title, the form),
// and the options of the family chosen with --aufgabe (family/option_row.h, its options()).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "family/exercise_family.h"
#include "family/option_row.h"
#include "sheet/formats/class_test.h"
#include "sheet/formats/sheet_writer.h"

namespace aufgaben {

// The exercises of one family on a sheet: a sheet of one family has one part, a class test one
// for each family of its list in --aufgabe, in its order.
struct FamilyPart {
  const ExerciseFamily* family = nullptr;
  std::optional<std::int64_t> count;  // per group: --anzahl, or the list's count
  std::vector<GivenOption> given;     // the options the family is given
  int points = 0;                     // each exercise's points (--punkte); 0 for its steps' own
};

// What a sheet shows and how: the family and its options, the selection and the format.
struct SheetOptions {
  const ExerciseFamily* family = nullptr;  // --aufgabe, the first of a class test
  std::int32_t lower = -10;                // --grenzen
  std::int32_t upper = 10;
  std::optional<std::int64_t> count;  // --anzahl: this many, chosen at random; else all
  std::optional<std::uint64_t> seed;  // --seed: which ones; else drawn at random
  bool count_only = false;            // --zaehlen
  int groups = 1;                     // --gruppen
  SheetPart part = SheetPart::kBoth;  // --teil
  std::string title;                  // --titel, else the family's heading
  SheetFormat format = SheetFormat::kText;
  bool help = false;               // --help
  bool version = false;            // --version
  std::vector<GivenOption> given;  // every option given, in its order, with its value
  // The families of the sheet: one, or those of a class test.
  std::vector<FamilyPart> parts;
  // A class test: a list in --aufgabe, or --punkte. Every exercise shows its points and the sheet
  // its total; with a list, each exercise's JSON names its family.
  bool class_test = false;
  bool points = false;               // --punkte or a list
  std::optional<GradeScale> grades;  // --notenschluessel
  bool calculator_free = false;      // --hilfsmittelfrei

  // What the family of part `p` is asked for.
  SheetRequest request(std::size_t p = 0) const {
    return {lower,      upper,          parts[p].count,       groups,
            count_only, parts[p].given, class_test || points, calculator_free};
  }
  bool has(std::string_view name) const {
    SheetRequest all;
    all.given = given;
    return all.has(name);
  }
};

// The tool's own options, in the order of the help.
std::span<const OptionRow> tool_option_rows();

// Either the options or one German line that names the problem, with the option it concerns
// where it is one alone (for the browser form, which says it at that field).
struct ParsedOptions {
  std::optional<SheetOptions> options;
  std::string error;
  std::string_view option = {};
};

// Reads the arguments after the program name, in GNU style: "--name=value" or "--name value".
// The family is the one --aufgabe names (the first of the table where none is given); the
// options are the tool's and that family's. Rejects unknown options and those of another
// family (with the families they belong to), stray arguments, malformed or out-of-range numbers,
// a lower bound above the upper one, a title that is not printable UTF-8, options that do not go
// together (the family's rules among its options first), short options such as -x, and anything
// after "--". A later option overrides an earlier one.
ParsedOptions parse_sheet_options(const std::vector<std::string_view>& arguments);

// The German usage text of --help: the tool's options, then each family with its own.
std::string sheet_usage();

// The hint that follows an error line.
inline constexpr std::string_view kUsageHint =
    "Aufruf: aufgabenblatt [OPTION]...  Alle Optionen: aufgabenblatt --help\n";

}  // namespace aufgaben
