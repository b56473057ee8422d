/*
 * Turns the command-line arguments of the sheet tool into SheetOptions, or into a German message
 * naming the option at fault, and builds the tool's help text from the same option rows. A
 * pre-scan finds the last --aufgabe first, so that chosen_parts knows which families' rows may
 * read the remaining arguments. The main loop then matches each argument to a row and reads its
 * value by the row's grammar into options.given. After that, the last value of each tool option is
 * applied, each part of the sheet gets its own givens, and --punkte is read. The family checks run
 * next, and check_together runs last. The row tables and name lists are built once, in
 * function-local statics.
 */
#include "sheet/sheet_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>

#include "families/family_table.h"
#include "family/limits.h"
#include "sheet/formats/sheet_writers.h"

namespace aufgaben {
namespace {

// The argument as it may appear in a message: control bytes and non-ASCII escaped.
std::string shown(std::string_view text) {
  // Hex digits for escaping a byte as \xHH: the high nibble, then the low one, so 0x1b becomes
  // "\x1b".
  static constexpr char kHex[] = "0123456789abcdef";
  std::string result;
  // Only the first 60 bytes are shown, and "..." marks the cut. Every byte outside 0x20..0x7e is
  // escaped on its own, so each byte of a UTF-8 sequence becomes four characters; for example 0xC3
  // becomes "\xc3".
  for (unsigned char c : text.substr(0, 60)) {
    if (c >= 0x20 && c < 0x7f) {
      result += static_cast<char>(c);
    } else {
      result += "\\x";
      result += kHex[c >> 4];
      result += kHex[c & 15];
    }
  }
  if (text.size() > 60) result += "...";
  return result;
}

// Valid UTF-8 without control characters and without Unicode's noncharacters (U+FDD0 to
// U+FDEF and the last two of every plane, which XML does not allow or warns of), at most 200
// bytes: a title every form can carry.
bool printable_utf8(std::string_view text) {
  // The limit is counted in bytes, before any decoding, so 67 three-byte characters (201 bytes)
  // already fail.
  if (text.size() > 200) return false;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx three,
    // 11110xxx four. A stray continuation byte (10xxxxxx) or a byte from 0xF8 up gives 0 and is
    // rejected.
    int length = c < 0x80             ? 1
                 : (c & 0xE0) == 0xC0 ? 2
                 : (c & 0xF0) == 0xE0 ? 3
                 : (c & 0xF8) == 0xF0 ? 4
                                      : 0;
    // A sequence cut off by the end of the text is rejected before any of its bytes are read.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
    // ASCII controls and DEL are rejected here; the C1 controls can only be seen after decoding,
    // further down.
    if (length == 1 && (c < 0x20 || c == 0x7f)) return false;
    // The mask keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F keeps five bits for two bytes,
    // 0x0F keeps four for three bytes, and 0x07 keeps three for four bytes.
    std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. Traced for C3 A9: (0xC3 & 0x1F) = 3, then (3 << 6) |
      // 0x29 = 0xE9.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates, beyond Unicode, the C1 controls and the noncharacters.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
        (code >= 0x80 && code < 0xA0) || (code >= 0xFDD0 && code <= 0xFDEF) ||
        (code & 0xFFFE) == 0xFFFE) {
      return false;
    }
    i += static_cast<std::size_t>(length);
  }
  return true;
}

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
// A row whose most equals kMax64 has no bound but the int64 type; range_text and read_wholes treat
// it that way.
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// The range a number must lie in, for a message: "von 2 bis 26", or "ab 1" where it has no
// upper end but that of the number type.
std::string range_text(const OptionRow& row) {
  // --gruppen (2, 26) gives "von 2 bis 26", and --anzahl (1, kMax64) gives "ab 1".
  return row.most == kMax64
             ? "ab " + std::to_string(row.least)
             : "von " + std::to_string(row.least) + " bis " + std::to_string(row.most);
}

// Whole numbers separated by commas, exactly `expected` of them, each within the row's range;
// or the message that says what is wrong.
std::optional<std::string> read_wholes(const OptionRow& row, std::string_view text,
                                       std::size_t expected, OptionValue& value) {
  const std::string option(row.name);
  while (true) {
    // Each pass takes the text up to the next comma, or all of the rest at npos. An empty item, as
    // in "1,,2" or a trailing comma, fails as not a whole number.
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    std::string_view digits = item;
    // One leading '+' is skipped here, because from_chars does not take it; a '-' is left for
    // from_chars to read.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int64_t number = 0;
    // When the digits overflow int64, from_chars reports result_out_of_range but still consumes
    // all of them. Such items therefore go on to the range check instead of getting the "keine
    // ganze Zahl" message.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || end != digits.data() + digits.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range)) {
      return option + ": keine ganze Zahl: '" + shown(item) + "'";
    }
    // Beyond 64 bits, or beyond the row's range.
    const bool too_large =
        ec == std::errc::result_out_of_range ? !item.starts_with('-') : number > row.most;
    const bool too_small =
        ec == std::errc::result_out_of_range ? item.starts_with('-') : number < row.least;
    // A row without an upper end names the int64 maximum, because range_text would only say "ab
    // ...".
    if (too_large && row.most == kMax64) {
      return option + ": " + shown(item) + " ist zu groß (höchstens " + std::to_string(kMax64) +
             ")";
    }
    if (too_large || too_small) {
      return option + ": " + shown(item) + " liegt nicht im Bereich " + range_text(row);
    }
    // Numbers are appended while reading, and the count is checked only after the last item. For
    // --grenzen, "5" gets past the loop and then fails because 2 numbers are expected.
    value.numbers.push_back(number);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (value.numbers.size() != expected) {
    return option + " erwartet " +
           (expected == 1 ? std::string("eine ganze Zahl")
                          : std::to_string(expected) + " ganze Zahlen, durch Kommas getrennt");
  }
  return std::nullopt;
}

// "text, markdown, ... oder uebung", from a list of names.
std::string either_of(std::span<const std::string_view> names) {
  // For {"a", "b", "c"} this gives "a, b oder c"; one name stands alone, and no names give an
  // empty string.
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += std::string(i == 0                  ? ""
                        : i + 1 == names.size() ? " oder "
                                                : ", ") +
            std::string(names[i]);
  }
  return text;
}

// The row's message for a name that is none of its own.
std::string unknown_name(const OptionRow& row, std::string_view text) {
  // The row's template may hold %o (option name), %v (the shown value) and %s (its names); only
  // the first occurrence of each is replaced.
  std::string message(row.unknown);
  for (const auto& [mark, by] : {std::pair<std::string_view, std::string>{"%o", row.name},
                                 {"%v", shown(text)},
                                 {"%s", either_of(row.names)}}) {
    if (const std::size_t at = message.find(mark); at != std::string::npos) {
      message.replace(at, 2, by);
    }
  }
  return message;
}

// One of the row's names, as its place.
std::optional<std::string> read_choice(const OptionRow& row, std::string_view text,
                                       OptionValue& value) {
  // The match is exact and case-sensitive. The index stored is a position in row.names, which
  // part_names and format_names build in table order, so it indexes kSheetParts or kSheetFormats
  // directly.
  const auto found = std::find(row.names.begin(), row.names.end(), text);
  if (found == row.names.end()) return unknown_name(row, text);
  value.choices.push_back(static_cast<std::size_t>(found - row.names.begin()));
  return std::nullopt;
}

// Reads `text` as the row's grammar says, or says what is wrong with it.
std::optional<std::string> read_value(const OptionRow& row, std::string_view text,
                                      OptionValue& value) {
  // Every case returns, so the return after the switch is reached only for a grammar value outside
  // the enumeration.
  switch (row.grammar) {
    case OptionGrammar::kFlag:
      // A flag reaches read_value only when written with "=", so this case always gives an error.
      return std::string(row.name) + " nimmt keinen Wert";
    case OptionGrammar::kWhole:
      return read_wholes(row, text, 1, value);
    case OptionGrammar::kTwoWholes:
      return read_wholes(row, text, 2, value);
    case OptionGrammar::kThreeWholes:
      return read_wholes(row, text, 3, value);
    case OptionGrammar::kFourWholes:
      return read_wholes(row, text, 4, value);
    case OptionGrammar::kSeed: {
      // A sign, an empty text, trailing characters or an overflow all get the same message.
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value.seed);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::string(row.name) +
               " erwartet eine ganze Zahl von 0 bis 18446744073709551615, nicht '" + shown(text) +
               "'";
      }
      return std::nullopt;
    }
    case OptionGrammar::kChoice:
      return read_choice(row, text, value);
    case OptionGrammar::kChoices:
      // A comma-separated list of names, each appended to value.choices in order. An empty item
      // fails as an unknown name, and repeats are not refused here.
      while (true) {
        const std::size_t comma = text.find(',');
        if (auto error = read_choice(row, text.substr(0, comma), value)) return error;
        if (comma == std::string_view::npos) return std::nullopt;
        text.remove_prefix(comma + 1);
      }
    case OptionGrammar::kTitle:
    case OptionGrammar::kFamilies:
    case OptionGrammar::kText:
    case OptionGrammar::kOptionalText:
      // All four text grammars share the same check: printable UTF-8 of at most 200 bytes. An
      // empty text passes, as in "--titel=".
      if (!printable_utf8(text)) {
        return std::string(row.name) + ": nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht '" +
               shown(text) + "'";
      }
      value.text = text;
      return std::nullopt;
  }
  return std::nullopt;
}

// The names of the choices of the tool's rows.
const std::vector<std::string_view>& family_names() {
  // Built on the first call and kept. The order is that of exercise_families(), whose first family
  // is the default both in chosen_parts and in the help.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const ExerciseFamily* family : exercise_families()) all.push_back(family->name());
    return all;
  }();
  return names;
}
const std::vector<std::string_view>& part_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    // Same order as kSheetParts, so a choice index read for --teil maps straight back into that
    // table.
    for (const auto& [name, part] : kSheetParts) all.push_back(name);
    return all;
  }();
  return names;
}
const std::vector<std::string_view>& format_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    // Same order as kSheetFormats, which the --format choice index relies on.
    for (const SheetFormatEntry& entry : kSheetFormats) all.push_back(entry.name);
    return all;
  }();
  return names;
}

// Each row's range lies within the type of what it sets.
const std::vector<OptionRow>& tool_rows() {
  // The tool's own options. For numbers, least and most are what read_wholes enforces. --grenzen
  // is kept to int32, so the later casts to std::int32_t lose nothing. A "%s" in help becomes the
  // row's names in option_lines, and sheet_only rows are refused together with --zaehlen.
  static const std::vector<OptionRow> rows = {
      {.name = "--aufgabe",
       .grammar = OptionGrammar::kFamilies,
       .value = "NAME",
       .help = "die Art der Aufgaben: %s (Vorgabe lot-gerade; siehe unten);\n"
               "eine Klassenarbeit aus mehreren Arten: NAME:ANZAHL[:FÄLLE],... in dieser\n"
               "Reihenfolge, etwa lot-gerade:2,gerade-gerade:1:windschief (FÄLLE wie bei\n"
               "--lage, mit + getrennt); jede Aufgabe dann mit eigener Geraden oder Ebene,\n"
               "wo die Optionen sie nicht festlegen, mit Punkten (BE) und ihrer Summe",
       .names = family_names(),
       .label = "Art der Aufgaben",
       .unknown = "%o: unbekannte Aufgabe: '%v' (%s)"},
      {.name = "--grenzen",
       .grammar = OptionGrammar::kTwoWholes,
       .value = "L,U",
       .help = "alle Werte liegen zwischen L und U (Vorgabe -10,10)",
       .least = kMin32,
       .most = kMax32,
       .label = "Zahlenbereich",
       .parts = {"von", "bis"}},
      {.name = "--anzahl",
       .grammar = OptionGrammar::kWhole,
       .value = "N",
       .help = "N Aufgaben zufällig auswählen, in zufälliger Reihenfolge (Vorgabe: alle);\n"
               "ein Blatt hält höchstens 5000000, auch ohne --anzahl; mehr als es gibt\n"
               "ergibt alle",
       .least = 1,
       .most = kMax64,
       .label = "Anzahl der Aufgaben (je Gruppe)",
       .sheet_only = true},
      {.name = "--seed",
       .grammar = OptionGrammar::kSeed,
       .value = "S",
       .help = "welche N: derselbe Seed ergibt dasselbe Blatt\n"
               "(ohne --seed wird einer gezogen und auf das Blatt geschrieben)",
       .label = "Seed",
       .sheet_only = true},
      {.name = "--zaehlen",
       .grammar = OptionGrammar::kFlag,
       .help = "nur die Anzahl der Aufgaben ausgeben, aus denen gewählt wird\n"
               "(bei sehr vielen geschätzt: mit 95 % Wahrscheinlichkeit auf 1 % genau);\n"
               "nimmt die Einstellungen der Aufgaben, keine Optionen eines Blatts"},
      {.name = "--gruppen",
       .grammar = OptionGrammar::kWhole,
       .value = "N",
       .help = "N Fassungen, Gruppe A, B, ..., jede mit eigenen Aufgaben (2 bis 26)",
       .least = 2,
       .most = 26,
       .label = "Gruppen A, B, … (2 bis 26; leer: keine)",
       .sheet_only = true},
      {.name = "--teil",
       .grammar = OptionGrammar::kChoice,
       .value = "TEIL",
       .help = "%s (Vorgabe beides)",
       .names = part_names(),
       .label = "Teil des Blatts",
       .sheet_only = true,
       .unknown = "%o: unbekannter Teil: '%v' (%s)"},
      {.name = "--titel",
       .grammar = OptionGrammar::kTitle,
       .value = "TEXT",
       .help = "die Überschrift des Blatts",
       .label = "Überschrift",
       .sheet_only = true},
      {.name = "--format",
       .grammar = OptionGrammar::kChoice,
       .value = "FORMAT",
       .help = "%s (Vorgabe text)",
       .names = format_names(),
       .sheet_only = true,
       .unknown = "unbekanntes Format: '%v' (%s)"},
      {.name = "--punkte",
       .grammar = OptionGrammar::kText,
       .value = "N|NAME:N,...",
       .help = "Punkte (BE) jeder Aufgabe, oder der Aufgaben jeder Art, auf die Schritte\n"
               "verteilt wie ihre Vorgaben (siehe unten); zeigt die Punkte und ihre Summe",
       .label = "Punkte (BE) je Aufgabe",
       .sheet_only = true},
      {.name = "--notenschluessel",
       .grammar = OptionGrammar::kOptionalText,
       .help = "unter der Summe der Punkte die Noten 1 bis 6; mit =P1,...,P5 Note 1 ab P1 %\n"
               "der Punkte ..., Note 5 ab P5 %, darunter 6 (Vorgabe 87,73,59,45,18)",
       .label = "Notenschlüssel",
       .sheet_only = true},
      {.name = "--hilfsmittelfrei",
       .grammar = OptionGrammar::kFlag,
       .help = "nur Aufgaben ohne Taschenrechner: jeder Abstand ganzzahlig, jede Division\n"
               "geht auf, jede Zahl der Lösung zwischen -999 und 999",
       .label = "Hilfsmittelfrei (ohne Taschenrechner)"},
      {.name = "--help", .grammar = OptionGrammar::kFlag, .help = "diese Hilfe zeigen"},
      {.name = "--version", .grammar = OptionGrammar::kFlag, .help = "die Version zeigen"},
  };
  return rows;
}

// Linear search for the first row with exactly this name; nullptr when none has it.
const OptionRow* find_row(std::span<const OptionRow> rows, std::string_view name) {
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const OptionRow& r) { return r.name == name; });
  return row == rows.end() ? nullptr : &*row;
}

// The row of `name` among the tool's and any family's: what a value after it is.
const OptionRow* any_row(std::string_view name) {
  // The tool's rows come first, so a family row with a tool option's name is never found here.
  // Among the families, the order of exercise_families() decides.
  if (const OptionRow* row = find_row(tool_rows(), name)) return row;
  for (const ExerciseFamily* family : exercise_families()) {
    if (const OptionRow* row = find_row(family->options(), name)) return row;
  }
  return nullptr;
}

// The value of the last --aufgabe, as the parse below reads the arguments: nothing where none
// is given.
std::optional<std::string_view> last_families(const std::vector<std::string_view>& arguments) {
  // This mirrors how the main loop uses up values, so an argument that is really a value is not
  // taken for --aufgabe. For example, in "--titel --aufgabe x" the second argument is the title.
  std::optional<std::string_view> last;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Stops at "--", just as the main loop does.
    if (argument == "--") break;
    if (!argument.starts_with("--")) continue;
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionRow* row = any_row(name);
    // Unknown names and flags take no following value, so the pre-scan moves on; the main loop
    // reports them.
    if (row == nullptr || row->grammar == OptionGrammar::kFlag) continue;
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (row->grammar == OptionGrammar::kOptionalText) {
      continue;
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      // A value is missing at the end; the main loop gives the message for that.
      break;
    }
    // Each later --aufgabe replaces an earlier one, matching "the last one counts".
    if (name == "--aufgabe") last = value;
  }
  return last;
}

// The parts the value of --aufgabe names: one family, or a class test's list
// NAME:COUNT[:CASES],... with the cases of each as its cases_option() takes them (with "+"
// between them); or the German line that says what is wrong.
struct ChosenParts {
  // Kept parallel with cases: entry p of each belongs to the same part.
  std::vector<FamilyPart> parts;
  std::vector<std::string> cases;  // of each part, with "," between them; empty for none
  // True when --aufgabe holds ':' or ',', that is, a class test.
  bool list = false;
  // Empty on success; otherwise the first problem found, and the parts read so far are of no use.
  std::string error;
};
ChosenParts chosen_parts(std::optional<std::string_view> value) {
  ChosenParts chosen;
  // --aufgabe is in tool_rows, so the lookup always finds a row; it supplies the unknown-name
  // template.
  const OptionRow& row = *find_row(tool_rows(), "--aufgabe");
  if (!value) {
    // Without --aufgabe the sheet has only the first family, with an empty cases entry to keep
    // both vectors parallel.
    chosen.parts.push_back({exercise_families().front(), {}, {}, 0});
    chosen.cases.emplace_back();
    return chosen;
  }
  std::string_view text = *value;
  // A bare name like "lot-gerade" is a sheet of one family, while "lot-gerade:2" is a class test.
  chosen.list = text.find_first_of(":,") != std::string_view::npos;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t colon = item.find(':');
    const std::string_view name = item.substr(0, colon);
    const ExerciseFamily* family = find_family(name);
    if (family == nullptr) {
      chosen.error = unknown_name(row, name);
      return chosen;
    }
    // A family may appear only once in the list; its several cases are joined with "+" in one
    // entry instead.
    for (const FamilyPart& before : chosen.parts) {
      if (before.family == family) {
        chosen.error = "--aufgabe: " + std::string(name) +
                       " steht zweimal in der Liste; mehrere Fälle einer Art stehen mit + "
                       "in einem Eintrag, etwa gerade-gerade:2:windschief+parallel";
        return chosen;
      }
    }
    FamilyPart part{family, {}, {}, 0};
    std::string cases;
    if (chosen.list) {
      // In a list every entry needs a count after its name, so a bare "lot-gerade" inside a list
      // fails with an empty count.
      const std::string_view rest = colon == std::string_view::npos ? "" : item.substr(colon + 1);
      const std::size_t second = rest.find(':');
      const std::string_view count = rest.substr(0, second);
      std::int64_t n = 0;
      const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
      // The count must be a whole number from 1 to kMostOwnGivens; a sign, trailing text or
      // overflow fails.
      if (count.empty() || ec != std::errc() || end != count.data() + count.size() || n < 1 ||
          n > static_cast<std::int64_t>(kMostOwnGivens)) {
        chosen.error = "--aufgabe: nach " + std::string(name) +
                       ": folgt die Anzahl der Aufgaben, eine ganze Zahl von 1 bis " +
                       std::to_string(kMostOwnGivens) + ", nicht '" + shown(count) + "'";
        return chosen;
      }
      part.count = n;
      if (second != std::string_view::npos) {
        if (family->cases_option().empty()) {
          chosen.error = "--aufgabe: die Aufgaben " + std::string(name) +
                         " haben keine Fälle, die nach ihrer Anzahl stehen könnten";
          return chosen;
        }
        // "gerade-gerade:1:windschief+parallel" gives count 1 and cases "windschief,parallel". The
        // '+' becomes ',' so that the family's cases row can read it as a kChoices list.
        cases = std::string(rest.substr(second + 1));
        std::replace(cases.begin(), cases.end(), '+', ',');
      }
    }
    chosen.parts.push_back(std::move(part));
    chosen.cases.push_back(std::move(cases));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return chosen;
}

// The families whose options include `name`, for the message about an option of another.
std::string families_with(std::string_view name) {
  // Names the other families that know the option, joined as "a, b und c", or returns an empty
  // string when none does.
  std::vector<std::string_view> names;
  for (const ExerciseFamily* family : exercise_families()) {
    if (find_row(family->options(), name) != nullptr) names.push_back(family->name());
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += std::string(i == 0                  ? ""
                        : i + 1 == names.size() ? " und "
                                                : ", ") +
            std::string(names[i]);
  }
  return text;
}

// The tool's rules among the options once every option is read, after the family's.
std::optional<OptionError> check_together(const SheetOptions& o) {
  // Runs after the family's check. Only o.family, the first part's family, is searched, and a
  // class test combined with --zaehlen is refused before this point.
  if (o.count_only) {
    // A count of the pool that the family's settings and the range define; the options of a
    // sheet have nothing to count.
    auto refused = [&](std::span<const OptionRow> rows) -> std::optional<OptionError> {
      for (const OptionRow& row : rows) {
        if (row.sheet_only && o.has(row.name)) {
          return OptionError{"--zaehlen gibt nur die Anzahl aus: " + std::string(row.name) +
                                 " gehört zu einem Blatt und passt nicht dazu",
                             row.name};
        }
      }
      return std::nullopt;
    };
    if (auto message = refused(tool_rows())) return message;
    if (auto message = refused(o.family->options())) return message;
  }
  // Groups need a count, unless the counts come from a class-test list or only the pool is
  // counted.
  if (!o.class_test && !o.count && !o.count_only && o.groups > 1) {
    return OptionError{"--gruppen braucht --anzahl", "--gruppen"};
  }
  return std::nullopt;
}

// --punkte: "N" for every exercise, or "NAME:N,..." for the exercises of each family named, each
// N from 1 to 100; or what is wrong with it.
std::optional<std::string> read_points(std::string_view text, std::vector<FamilyPart>& parts) {
  // The same message is used for every failure, with the whole value shown.
  const std::string problem =
      "--punkte erwartet eine ganze Zahl von 1 bis 100, oder NAME:N,... für die Arten der "
      "Aufgaben auf dem Blatt, nicht '" +
      shown(text) + "'";
  // Accepts only 1 to 100, so a '-' that from_chars reads still fails the range check.
  auto whole = [](std::string_view digits) -> std::optional<int> {
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n < 1 ||
        n > 100) {
      return std::nullopt;
    }
    return n;
  };
  // Without a colon, one N applies to every part of the sheet.
  if (text.find(':') == std::string_view::npos) {
    const std::optional<int> n = whole(text);
    if (!n) return problem;
    for (FamilyPart& part : parts) part.points = *n;
    return std::nullopt;
  }
  // Each NAME:N sets the points of the part with that family name. A name not on the sheet, or an
  // N that is missing or invalid, fails. A name given twice keeps its last N, and parts not named
  // keep the points they had.
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t colon = item.find(':');
    const std::string_view name = item.substr(0, colon);
    const std::optional<int> n =
        colon == std::string_view::npos ? std::nullopt : whole(item.substr(colon + 1));
    bool found = false;
    for (FamilyPart& part : parts) {
      if (part.family->name() != name) continue;
      found = true;
      if (n) part.points = *n;
    }
    if (!n || !found) return problem;
    if (comma == std::string_view::npos) return std::nullopt;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

// The tool's rows, read-only, for code outside this file.
std::span<const OptionRow> tool_option_rows() { return tool_rows(); }

ParsedOptions parse_sheet_options(const std::vector<std::string_view>& arguments) {
  SheetOptions options;
  // A failure carries no options, only the message and the option it concerns, which may be empty.
  auto fail = [&](std::string message, std::string_view option = {}) {
    return ParsedOptions{std::nullopt, std::move(message), option};
  };
  // The families are settled before the loop, because which options exist depends on them.
  ChosenParts chosen = chosen_parts(last_families(arguments));
  if (!chosen.error.empty()) return fail(chosen.error, "--aufgabe");
  options.family = chosen.parts.front().family;
  options.class_test = chosen.list;
  // The rows of the tool and of each family of the sheet: a name's first row reads its value.
  auto row_of = [&](std::string_view name) -> const OptionRow* {
    if (const OptionRow* row = find_row(tool_rows(), name)) return row;
    for (const FamilyPart& part : chosen.parts) {
      if (const OptionRow* row = find_row(part.family->options(), name)) return row;
    }
    return nullptr;
  };
  std::string sheet_families;
  // Distinct family names of the sheet, joined by ", ", for the message about an option of another
  // family.
  for (std::size_t p = 0; p < chosen.parts.size(); ++p) {
    const std::string_view name = chosen.parts[p].family->name();
    if (sheet_families.find(std::string(name)) != std::string::npos) continue;
    sheet_families += std::string(sheet_families.empty() ? "" : ", ") + std::string(name);
  }

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // "--" ends the options, as in GNU tools; the tool takes no other arguments.
    if (argument == "--") {
      if (i + 1 < arguments.size()) {
        return fail("unerwartetes Argument: '" + shown(arguments[i + 1]) + "'");
      }
      break;
    }
    // Single-dash options are refused with a hint; a lone "-" falls through to "unerwartetes
    // Argument".
    if (argument.size() > 1 && argument.starts_with('-') && !argument.starts_with("--")) {
      return fail("unbekannte Option: '" + shown(argument) + "' (die Optionen beginnen mit --)");
    }
    if (!argument.starts_with("--")) {
      return fail("unerwartetes Argument: '" + shown(argument) + "'");
    }
    const std::size_t equals = argument.find('=');
    // The split is at the first '=', so the value may contain more '=' signs.
    const std::string_view name = argument.substr(0, equals);
    const OptionRow* row = row_of(name);
    if (row == nullptr) {
      // An option known only to families not on the sheet gets a message naming those families.
      const std::string others = families_with(name);
      if (others.empty()) {
        return fail("unbekannte Option: '" + shown(name) + "'");
      }
      return fail(std::string(name) + " gehört nicht zu den Aufgaben " + sheet_families +
                  ", nur zu " + others + " (--aufgabe wählt die Art der Aufgaben)");
    }

    OptionValue value;
    if (row->grammar == OptionGrammar::kFlag) {
      // For a flag, read_value always returns its "nimmt keinen Wert" message, so dereferencing it
      // is fine.
      if (equals != std::string_view::npos) return fail(*read_value(*row, {}, value), row->name);
    } else if (row->grammar == OptionGrammar::kOptionalText && equals == std::string_view::npos) {
      // Without "=", its default.
    } else {
      // The value comes after '=' (it may be empty) or is the next argument whatever it looks
      // like. In "--titel --anzahl", "--anzahl" becomes the title.
      std::optional<std::string_view> text;
      if (equals != std::string_view::npos) {
        text = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        text = arguments[++i];
      }
      if (!text) return fail(std::string(name) + " braucht einen Wert", row->name);
      if (const auto error = read_value(*row, *text, value)) return fail(*error, row->name);
    }
    // Every occurrence is kept in order: the loop below lets the last one win, and the parts
    // receive all of them.
    options.given.push_back({row, std::move(value)});
  }

  // The tool's own options, the last of each.
  std::optional<std::string_view> points;
  // Options of the families, and --aufgabe, match no branch here; they reach the families through
  // the parts.
  for (const GivenOption& given : options.given) {
    const std::string_view name = given.row->name;
    const OptionValue& v = given.value;
    if (name == "--grenzen") {
      options.lower = static_cast<std::int32_t>(v.numbers[0]);
      options.upper = static_cast<std::int32_t>(v.numbers[1]);
    } else if (name == "--anzahl") {
      options.count = v.numbers[0];
    } else if (name == "--seed") {
      options.seed = v.seed;
    } else if (name == "--zaehlen") {
      options.count_only = true;
    } else if (name == "--gruppen") {
      options.groups = static_cast<int>(v.numbers[0]);
    } else if (name == "--teil") {
      // The choice index follows kSheetParts order, because part_names was built from that table.
      options.part = kSheetParts[v.choices[0]].second;
    } else if (name == "--titel") {
      options.title = std::string(v.text);
    } else if (name == "--format") {
      options.format = kSheetFormats[v.choices[0]].format;
    } else if (name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--punkte") {
      points = v.text;
    } else if (name == "--notenschluessel") {
      // Written without "=", or as "--notenschluessel=", the text is empty and gives the usual
      // scale.
      if (v.text.empty()) {
        options.grades = kUsualGrades;
      } else {
        const ParsedScale scale = parse_grade_scale(v.text);
        if (!scale.scale) return fail(scale.error, "--notenschluessel");
        options.grades = scale.scale;
      }
    } else if (name == "--hilfsmittelfrei") {
      options.calculator_free = true;
    }
  }
  // Help and version return before any rule is checked, with only the title filled in.
  if (options.help || options.version) {
    if (!options.has("--titel")) options.title = std::string(options.family->sheet_title());
    return {options, ""};
  }
  if (!options.has("--titel")) {
    // The default title applies only when no --titel is given; the calculator-free suffix is added
    // only to that default.
    options.title =
        chosen.list ? std::string(kClassTestTitle) : std::string(options.family->sheet_title());
    if (options.calculator_free) options.title += " (ohne Hilfsmittel)";
  }

  // Each part's options: on a sheet of one family every option given; on a class test the
  // tool's and those of the part's family, its cases from the list, and its givens drawn for
  // each exercise where the options do not fix them.
  for (std::size_t p = 0; p < chosen.parts.size(); ++p) {
    FamilyPart& part = chosen.parts[p];
    const ExerciseFamily& family = *part.family;
    // A sheet of one family: its single part gets the sheet's count and every given option.
    if (!chosen.list) {
      part.count = options.count;
      part.given = options.given;
      continue;
    }
    bool fixed = false;
    // Only the tool's options and this family's own reach a part. The family's row replaces the
    // one row_of found, since the same name may belong to an earlier family with another grammar.
    for (const GivenOption& given : options.given) {
      const OptionRow* own = find_row(family.options(), given.row->name);
      if (own == nullptr && find_row(tool_rows(), given.row->name) == nullptr) continue;
      part.given.push_back({own != nullptr ? own : given.row, given.value});
      // The part counts as fixed when any given option is one of the family's
      // fixed_givens_options.
      for (const std::string_view name : family.fixed_givens_options()) {
        fixed = fixed || name == given.row->name;
      }
    }
    // If nothing fixes the givens, the family's own-givens row is added with an empty value.
    if (!fixed && !family.own_givens_option().empty()) {
      if (const OptionRow* row = find_row(family.options(), family.own_givens_option())) {
        part.given.push_back({row, {}});
      }
    }
    // The cases from the list are read by the family's cases row and added after the given
    // options.
    if (!chosen.cases[p].empty()) {
      const OptionRow* row = find_row(family.options(), family.cases_option());
      OptionValue value;
      if (row == nullptr) return fail("--aufgabe: " + std::string(family.name()), "--aufgabe");
      if (const auto error = read_value(*row, chosen.cases[p], value)) {
        return fail("--aufgabe: " + std::string(family.name()) + ": " + *error, "--aufgabe");
      }
      part.given.push_back({row, std::move(value)});
    }
  }
  options.parts = std::move(chosen.parts);

  // The points of each part.
  options.points = options.class_test || points.has_value();
  if (points) {
    if (auto error = read_points(*points, options.parts)) return fail(*error, "--punkte");
  }

  // Range rules come after every option is read. For example, --grenzen 5,-5 fails here.
  if (options.lower > options.upper) {
    return fail("die untere Grenze " + std::to_string(options.lower) + " liegt über der oberen " +
                    std::to_string(options.upper),
                "--grenzen");
  }
  // A range lying wholly outside ±most is refused; one that overlaps is clipped to it. With most
  // at 999, --grenzen -2000,50 becomes -999,50.
  if (options.calculator_free) {
    // Without a calculator every number stays within three digits, the range's too.
    constexpr std::int32_t most = static_cast<std::int32_t>(kCalculatorFreeMost);
    if (options.upper < -most || options.lower > most) {
      return fail("--hilfsmittelfrei: jede Zahl liegt zwischen -" + std::to_string(most) + " und " +
                      std::to_string(most) + ", der Bereich " + std::to_string(options.lower) +
                      " bis " + std::to_string(options.upper) + " nicht",
                  "--grenzen");
    }
    options.lower = std::max(options.lower, -most);
    options.upper = std::min(options.upper, most);
  }
  // The rules are checked in order, and the first one broken decides the message.
  if (options.class_test && options.has("--anzahl")) {
    return fail("--anzahl passt nicht zu einer Klassenarbeit: ihre Anzahlen stehen in --aufgabe",
                "--anzahl");
  }
  if (options.class_test && options.count_only) {
    return fail("--zaehlen zählt die Aufgaben einer Art, nicht einer Klassenarbeit", "--zaehlen");
  }
  // Points on a sheet of one family need a fixed count of exercises.
  if (options.points && !options.class_test && !options.count && !options.count_only) {
    return fail("--punkte braucht --anzahl oder eine Klassenarbeit in --aufgabe", "--punkte");
  }
  if (options.grades && !options.points) {
    return fail("--notenschluessel braucht Punkte: --punkte oder eine Klassenarbeit in --aufgabe",
                "--notenschluessel");
  }
  if (options.calculator_free && options.count_only) {
    return fail(
        "--zaehlen zählt alle Aufgaben einer Einstellung; mit --hilfsmittelfrei zeigt das "
        "Blatt selbst, wie viele es gibt",
        "--hilfsmittelfrei");
  }
  if (options.calculator_free) {
    for (const FamilyPart& part : options.parts) {
      if (part.family->calculator_free().empty()) {
        return fail("--hilfsmittelfrei: die Aufgaben " + std::string(part.family->name()) +
                        " kennen es nicht",
                    "--hilfsmittelfrei");
      }
    }
  }
  for (std::size_t p = 0; p < options.parts.size(); ++p) {
    // Each part is checked by its own family; on a class test the message starts with the family's
    // name.
    if (auto error = options.parts[p].family->check(options.request(p))) {
      return fail((options.class_test ? std::string(options.parts[p].family->name()) + ": " : "") +
                      std::move(error->message),
                  error->option);
    }
  }
  // The tool's own cross-option rules come last, after every family has accepted its part.
  if (auto error = check_together(options)) return fail(std::move(error->message), error->option);
  return {options, ""};
}

namespace {

// The lines of the help for `rows`: each option with its value, its help beside it.
std::string option_lines(std::span<const OptionRow> rows) {
  // Each line is "  --name VALUE", padded to at least 24 columns with at least one space, then the
  // help. "  --seed S" (10 characters) gets 14 spaces.
  std::string lines;
  for (const OptionRow& row : rows) {
    std::string line = "  " + std::string(row.name);
    if (!row.value.empty()) line += " " + std::string(row.value);
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    std::string help(row.help);
    // Only the first "%s" is replaced by the row's names.
    if (const std::size_t at = help.find("%s"); at != std::string::npos) {
      help.replace(at, 2, either_of(row.names));
    }
    // After each line break, 24 spaces align the next help line. Adding 25 moves the search past
    // the newline and the inserted spaces.
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at)) {
      help.insert(at + 1, 24, ' ');
      at += 25;
    }
    lines += line + help + "\n";
  }
  return lines;
}

}  // namespace

// The tool's options come first, then a section for each family, with the first marked as the
// default. The points and calculator-free lines appear only for families that give them.
std::string sheet_usage() {
  std::string families;
  for (const ExerciseFamily* family : exercise_families()) {
    families += "\n--aufgabe " + std::string(family->name()) + ": " + std::string(family->title()) +
                (family == exercise_families().front() ? " (Vorgabe)" : "") + "\n" +
                std::string(family->usage()) + option_lines(family->options());
    if (!family->points_help().empty()) {
      families += "Punkte: " + std::string(family->points_help()) + "\n";
    }
    if (!family->calculator_free().empty()) {
      families += "--hilfsmittelfrei: " + std::string(family->calculator_free()) + "\n";
    }
  }
  return "Aufruf: aufgabenblatt [OPTION]...\n"
         "Erzeugt ein Aufgabenblatt mit verschiedenen Aufgaben zur analytischen Geometrie im\n"
         "Raum und ein Lösungsblatt mit den Rechenwegen. --aufgabe wählt die Art der Aufgaben;\n"
         "jede hat ihre eigenen Optionen.\n\n" +
         option_lines(tool_rows()) + families +
         "\n"
         "Klassenarbeit: --aufgabe mit einer Liste, etwa\n"
         "  --aufgabe lot-gerade:2,lot-ebene:1,gerade-ebene:2,gerade-gerade:1:windschief\n"
         "gibt ein Blatt mit diesen Aufgaben in dieser Reihenfolge, durchgehend nummeriert;\n"
         "jede mit ihrer eigenen Geraden oder Ebene, außer die Optionen einer Art legen sie\n"
         "fest (etwa --ebene für lot-ebene und gerade-ebene). Die Optionen jeder Art gelten\n"
         "für ihre Aufgaben; ihre Fälle (--lage) stehen nach der Anzahl, mit + getrennt.\n"
         "Jede Aufgabe zeigt ihre Punkte (BE), jeder Schritt der Lösung seine, das Blatt die\n"
         "Summe; --punkte setzt sie (N für jede Aufgabe, NAME:N für die einer Art), die\n"
         "Schritte teilen sie nach den Vorgaben der Art. --punkte mit --anzahl macht auch\n"
         "aus einer Art eine Klassenarbeit. Mit --gruppen hat jede Gruppe dieselben Arten in\n"
         "derselben Reihenfolge mit denselben Punkten, jede mit eigenen Aufgaben.\n"
         "--hilfsmittelfrei geht mit jeder Art und jeder Option außer --zaehlen; der Bereich\n"
         "wird auf -999 bis 999 beschränkt, und eine Einstellung, die es nicht erfüllen kann,\n"
         "wird sofort abgelehnt (Exit-Status 3).\n"
         "\n"
         "Zahlen sind ganze Zahlen von -2147483648 bis 2147483647. Steht eine Option\n"
         "mehrmals da, gilt die letzte; -- beendet die Optionen.\n"
         "\n"
         "Beispiel: aufgabenblatt --anzahl 5 --seed 2027 --format markdown > blatt.md\n"
         "\n"
         "Exit-Status: 0 bei Erfolg, 1 wenn die Ausgabe nicht geschrieben werden konnte,\n"
         "2 bei falschen Optionen, 3 wenn es mit diesen Einstellungen keine Aufgabe gibt.\n";
}

}  // namespace aufgaben
