// The options of the worksheet tool as rows of one table: the name, how its value is written,
// the range of its numbers, its line in the help and its words in the browser page's form. The
// tool's own rows (the range, the number of exercises, the seed, the form) and each family's
// rows have this shape; the command line and the browser form are read by the same rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace aufgaben {

enum class OptionGrammar {
  kFlag,          // no value
  kWhole,         // one whole number within the row's range
  kTwoWholes,     // L,U
  kThreeWholes,   // X1,X2,X3
  kFourWholes,    // N1,N2,N3,C
  kSeed,          // a whole number from 0 to 2^64 - 1
  kChoice,        // one of the row's names
  kChoices,       // one or more of the row's names, separated by commas
  kTitle,         // printable UTF-8
  kFamilies,      // a family's name, or a list NAME:COUNT[:CASES],... (the tool reads it)
  kText,          // printable text that the tool reads itself
  kOptionalText,  // as kText, given only after "=": --name alone takes the default
};

// An option's value as its grammar reads it.
struct OptionValue {
  std::vector<std::int64_t> numbers = {};  // the whole numbers
  std::uint64_t seed = 0;
  std::vector<std::size_t> choices = {};  // the names chosen, as places in the row's names
  std::string_view text = {};             // kTitle
};

struct OptionRow {
  std::string_view name = {};
  OptionGrammar grammar = {};
  std::string_view value = {};  // its name in the help; empty for a flag
  std::string_view help = {};   // "%s" stands for the row's names, "a, b oder c"
  std::int64_t least = 0;       // for whole numbers: each within least..most
  std::int64_t most = 0;
  std::span<const std::string_view> names = {};  // kChoice, kChoices
  // The browser form: the field's label, and for several numbers the name of each.
  std::string_view label = {};
  std::array<std::string_view, 4> parts = {};
  // Belongs to a sheet, not to a count: --zaehlen refuses it.
  bool sheet_only = false;
  // The browser form shows the row only where the flag `shown_with` is set, and hides it where
  // `hidden_with` is (the option then does not go together with that one).
  std::string_view shown_with = {};
  std::string_view hidden_with = {};
  // The message for a name that is none of the row's: %o the option, %v the value as given, %s
  // the names.
  std::string_view unknown = "%o: unbekannter Wert: '%v' (%s)";
};

// What is wrong with the options, and the option it concerns (empty where it is none alone),
// for the browser form to say it at that option's field.
struct OptionError {
  std::string message;
  std::string_view option = {};
};

// One option as given: its row and its value.
struct GivenOption {
  const OptionRow* row;
  OptionValue value;
};

}  // namespace aufgaben
