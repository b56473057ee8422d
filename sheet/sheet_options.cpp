#include "sheet/sheet_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "families/family_table.h"
#include "sheet/formats/sheet_writers.h"

namespace aufgaben {
namespace {

// The argument as it may appear in a message: control bytes and non-ASCII escaped.
std::string shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string result;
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
  if (text.size() > 200) return false;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int length = c < 0x80             ? 1
                 : (c & 0xE0) == 0xC0 ? 2
                 : (c & 0xF0) == 0xE0 ? 3
                 : (c & 0xF8) == 0xF0 ? 4
                                      : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
    if (length == 1 && (c < 0x20 || c == 0x7f)) return false;
    std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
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
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// The range a number must lie in, for a message: "von 2 bis 26", or "ab 1" where it has no
// upper end but that of the number type.
std::string range_text(const OptionRow& row) {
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
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    std::string_view digits = item;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int64_t number = 0;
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
    if (too_large && row.most == kMax64) {
      return option + ": " + shown(item) + " ist zu groß (höchstens " + std::to_string(kMax64) +
             ")";
    }
    if (too_large || too_small) {
      return option + ": " + shown(item) + " liegt nicht im Bereich " + range_text(row);
    }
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
  const auto found = std::find(row.names.begin(), row.names.end(), text);
  if (found == row.names.end()) return unknown_name(row, text);
  value.choices.push_back(static_cast<std::size_t>(found - row.names.begin()));
  return std::nullopt;
}

// Reads `text` as the row's grammar says, or says what is wrong with it.
std::optional<std::string> read_value(const OptionRow& row, std::string_view text,
                                      OptionValue& value) {
  switch (row.grammar) {
    case OptionGrammar::kFlag:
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
      while (true) {
        const std::size_t comma = text.find(',');
        if (auto error = read_choice(row, text.substr(0, comma), value)) return error;
        if (comma == std::string_view::npos) return std::nullopt;
        text.remove_prefix(comma + 1);
      }
    case OptionGrammar::kTitle:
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
    for (const auto& [name, part] : kSheetParts) all.push_back(name);
    return all;
  }();
  return names;
}
const std::vector<std::string_view>& format_names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const SheetFormatEntry& entry : kSheetFormats) all.push_back(entry.name);
    return all;
  }();
  return names;
}

// Each row's range lies within the type of what it sets.
const std::vector<OptionRow>& tool_rows() {
  static const std::vector<OptionRow> rows = {
      {.name = "--aufgabe",
       .grammar = OptionGrammar::kChoice,
       .value = "NAME",
       .help = "die Art der Aufgaben: %s (Vorgabe lot-gerade; siehe unten)",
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
      {.name = "--help", .grammar = OptionGrammar::kFlag, .help = "diese Hilfe zeigen"},
      {.name = "--version", .grammar = OptionGrammar::kFlag, .help = "die Version zeigen"},
  };
  return rows;
}

const OptionRow* find_row(std::span<const OptionRow> rows, std::string_view name) {
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const OptionRow& r) { return r.name == name; });
  return row == rows.end() ? nullptr : &*row;
}

// The row of `name` among the tool's and any family's: what a value after it is.
const OptionRow* any_row(std::string_view name) {
  if (const OptionRow* row = find_row(tool_rows(), name)) return row;
  for (const ExerciseFamily* family : exercise_families()) {
    if (const OptionRow* row = find_row(family->options(), name)) return row;
  }
  return nullptr;
}

// The family the arguments choose: the value of the last --aufgabe, as the parse below reads
// the arguments, or the first of the table; nothing where that value names none, and then
// `error` says so.
const ExerciseFamily* chosen_family(const std::vector<std::string_view>& arguments,
                                    std::string& error) {
  const ExerciseFamily* family = exercise_families().front();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") break;
    if (!argument.starts_with("--")) continue;
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionRow* row = any_row(name);
    if (row == nullptr || row->grammar == OptionGrammar::kFlag) continue;
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      break;
    }
    if (name == "--aufgabe") {
      family = find_family(value);
      if (family == nullptr) error = unknown_name(*row, value);
    }
  }
  return family;
}

// The families whose options include `name`, for the message about an option of another.
std::string families_with(std::string_view name) {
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
  if (!o.count && !o.count_only && o.groups > 1) {
    return OptionError{"--gruppen braucht --anzahl", "--gruppen"};
  }
  return std::nullopt;
}

}  // namespace

std::span<const OptionRow> tool_option_rows() { return tool_rows(); }

ParsedOptions parse_sheet_options(const std::vector<std::string_view>& arguments) {
  SheetOptions options;
  auto fail = [&](std::string message, std::string_view option = {}) {
    return ParsedOptions{std::nullopt, std::move(message), option};
  };
  std::string unknown_family;
  options.family = chosen_family(arguments, unknown_family);
  if (options.family == nullptr) return fail(unknown_family, "--aufgabe");

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // "--" ends the options, as in GNU tools; the tool takes no other arguments.
    if (argument == "--") {
      if (i + 1 < arguments.size()) {
        return fail("unerwartetes Argument: '" + shown(arguments[i + 1]) + "'");
      }
      break;
    }
    if (argument.size() > 1 && argument.starts_with('-') && !argument.starts_with("--")) {
      return fail("unbekannte Option: '" + shown(argument) + "' (die Optionen beginnen mit --)");
    }
    if (!argument.starts_with("--")) {
      return fail("unerwartetes Argument: '" + shown(argument) + "'");
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionRow* row = find_row(tool_rows(), name);
    if (row == nullptr) row = find_row(options.family->options(), name);
    if (row == nullptr) {
      const std::string others = families_with(name);
      if (others.empty()) {
        return fail("unbekannte Option: '" + shown(name) + "'");
      }
      return fail(std::string(name) + " gehört nicht zu den Aufgaben " +
                  std::string(options.family->name()) + ", nur zu " + others +
                  " (--aufgabe wählt die Art der Aufgaben)");
    }

    OptionValue value;
    if (row->grammar == OptionGrammar::kFlag) {
      if (equals != std::string_view::npos) return fail(*read_value(*row, {}, value), row->name);
    } else {
      std::optional<std::string_view> text;
      if (equals != std::string_view::npos) {
        text = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        text = arguments[++i];
      }
      if (!text) return fail(std::string(name) + " braucht einen Wert", row->name);
      if (const auto error = read_value(*row, *text, value)) return fail(*error, row->name);
    }
    options.given.push_back({row, std::move(value)});
  }

  // The tool's own options, the last of each.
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
      options.part = kSheetParts[v.choices[0]].second;
    } else if (name == "--titel") {
      options.title = std::string(v.text);
    } else if (name == "--format") {
      options.format = kSheetFormats[v.choices[0]].format;
    } else if (name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    }
  }
  if (!options.has("--titel")) options.title = std::string(options.family->sheet_title());

  if (options.help || options.version) return {options, ""};
  if (options.lower > options.upper) {
    return fail("die untere Grenze " + std::to_string(options.lower) + " liegt über der oberen " +
                    std::to_string(options.upper),
                "--grenzen");
  }
  if (auto error = options.family->check(options.request())) {
    return fail(std::move(error->message), error->option);
  }
  if (auto error = check_together(options)) return fail(std::move(error->message), error->option);
  return {options, ""};
}

namespace {

// The lines of the help for `rows`: each option with its value, its help beside it.
std::string option_lines(std::span<const OptionRow> rows) {
  std::string lines;
  for (const OptionRow& row : rows) {
    std::string line = "  " + std::string(row.name);
    if (!row.value.empty()) line += " " + std::string(row.value);
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    std::string help(row.help);
    if (const std::size_t at = help.find("%s"); at != std::string::npos) {
      help.replace(at, 2, either_of(row.names));
    }
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at)) {
      help.insert(at + 1, 24, ' ');
      at += 25;
    }
    lines += line + help + "\n";
  }
  return lines;
}

}  // namespace

std::string sheet_usage() {
  std::string families;
  for (const ExerciseFamily* family : exercise_families()) {
    families += "\n--aufgabe " + std::string(family->name()) + ": " + std::string(family->title()) +
                (family == exercise_families().front() ? " (Vorgabe)" : "") + "\n" +
                std::string(family->usage()) + option_lines(family->options());
  }
  return "Aufruf: aufgabenblatt [OPTION]...\n"
         "Erzeugt ein Aufgabenblatt mit verschiedenen Aufgaben zur analytischen Geometrie im\n"
         "Raum und ein Lösungsblatt mit den Rechenwegen. --aufgabe wählt die Art der Aufgaben;\n"
         "jede hat ihre eigenen Optionen.\n\n" +
         option_lines(tool_rows()) + families +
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
