#include "sheet/sheet_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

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

// Valid UTF-8 without control characters, at most 200 bytes: a title a sheet can print.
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
    // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
        (code >= 0x80 && code < 0xA0)) {
      return false;
    }
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// Whole numbers separated by commas, exactly `expected` of them, each within [min, max].
std::optional<std::vector<std::int64_t>> parse_numbers(std::string_view text, std::size_t expected,
                                                       std::int64_t min, std::int64_t max,
                                                       std::string& error,
                                                       std::string_view option) {
  std::vector<std::int64_t> numbers;
  while (true) {
    const std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    std::string_view digits = item;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size() ||
        (ec != std::errc() && ec != std::errc::result_out_of_range)) {
      error = std::string(option) + ": keine ganze Zahl: '" + shown(item) + "'";
      return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || value < min || value > max) {
      // The range the option takes: "von 2 bis 26", or "ab 1" where it has no upper end but
      // that of the number type.
      const std::string range = max == std::numeric_limits<std::int64_t>::max()
                                    ? "ab " + std::to_string(min)
                                    : "von " + std::to_string(min) + " bis " + std::to_string(max);
      error = std::string(option) + ": " + shown(item) + " liegt nicht im Bereich " + range;
      return std::nullopt;
    }
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (numbers.size() != expected) {
    error = std::string(option) + " erwartet " +
            (expected == 1 ? std::string("eine ganze Zahl")
                           : std::to_string(expected) + " ganze Zahlen, durch Kommas getrennt");
    return std::nullopt;
  }
  return numbers;
}

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Every option, once: its name, its value if it takes one, the range of a single whole number
// it takes, and its line in the help.
enum class Option {
  kAnchor,
  kDirection,
  kBounds,
  kCount,
  kSeed,
  kAll,
  kCountOnly,
  kRandomLines,
  kDirectionBound,
  kLeastT,
  kGroups,
  kPart,
  kTitle,
  kFormat,
  kHelp,
  kVersion
};
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();
struct OptionRow {
  std::string_view name;
  Option option;
  std::string_view value;  // empty for a flag
  std::string_view help;   // "%s" stands for the names of the formats
  std::int64_t least = 0;  // for the options that take one whole number
  std::int64_t most = 0;
};
constexpr OptionRow kOptions[] = {
    {"--aufpunkt", Option::kAnchor, "X1,X2,X3", "Aufpunkt A der Geraden g (Vorgabe 1,2,3)"},
    {"--richtung", Option::kDirection, "W1,W2,W3",
     "Richtungsvektor w, mit W1 ungleich 0 (Vorgabe -1,5,7)"},
    {"--grenzen", Option::kBounds, "L,U", "alle Werte liegen zwischen L und U (Vorgabe -10,10)"},
    {"--anzahl", Option::kCount, "N",
     "N Aufgaben zufaellig auswaehlen, in zufaelliger Reihenfolge (Vorgabe: alle)", 1, kMaxCount},
    {"--seed", Option::kSeed, "S",
     "welche N: derselbe Seed ergibt dasselbe Blatt\n"
     "(ohne --seed wird einer gezogen und auf das Blatt geschrieben)"},
    {"--alle", Option::kAll, "",
     "jeden Kandidaten nehmen, wie ihn aufgabengenerator auflistet,\n"
     "auch Wiederholungen und R = F"},
    {"--zaehlen", Option::kCountOnly, "",
     "nur die Anzahl der Aufgaben ausgeben, aus denen gewaehlt wird\n"
     "(bei sehr vielen geschaetzt, auf 1 % genau)"},
    {"--zufallsgeraden", Option::kRandomLines, "",
     "jede Aufgabe mit einer eigenen, zufaellig gezogenen Geraden g\n"
     "(A im Bereich, w ganzzahlig und teilerfremd; braucht --anzahl)"},
    {"--richtungsgrenze", Option::kDirectionBound, "M",
     "Komponenten von w bei --zufallsgeraden von -M bis M (Vorgabe 5)", 1, 1000000},
    {"--t-mindestens", Option::kLeastT, "N",
     "nur Aufgaben mit |t| >= N, also F nicht nur einen Schritt von A (Vorgabe 1)", 1, kMax32},
    {"--gruppen", Option::kGroups, "N",
     "N Fassungen, Gruppe A, B, ..., jede mit eigenen Aufgaben (2 bis 26)", 2, 26},
    {"--teil", Option::kPart, "TEIL", "aufgaben, loesungen oder beides (Vorgabe beides)"},
    {"--titel", Option::kTitle, "TEXT", "die Ueberschrift des Blatts"},
    {"--format", Option::kFormat, "FORMAT", "%s (Vorgabe text)"},
    {"--help", Option::kHelp, "", "diese Hilfe zeigen"},
    {"--version", Option::kVersion, "", "die Version zeigen"},
};

// "text, markdown, ... oder moodle"
std::string format_names() {
  std::string names;
  const std::size_t count = std::size(kSheetFormats);
  for (std::size_t i = 0; i < count; ++i) {
    names += std::string(i == 0           ? ""
                         : i + 1 == count ? " oder "
                                          : ", ") +
             std::string(kSheetFormats[i].first);
  }
  return names;
}

}  // namespace

ParsedOptions parse_sheet_options(const std::vector<std::string_view>& arguments) {
  SheetOptions options;
  std::string error;
  bool line_given = false;
  auto fail = [&](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };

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
    std::optional<std::string_view> inline_value;
    if (equals != std::string_view::npos) inline_value = argument.substr(equals + 1);

    const OptionRow* row = nullptr;
    for (const OptionRow& candidate : kOptions) {
      if (candidate.name == name) row = &candidate;
    }
    if (row == nullptr) return fail("unbekannte Option: '" + shown(name) + "'");
    if (row->value.empty()) {
      if (inline_value) return fail(std::string(name) + " nimmt keinen Wert");
      switch (row->option) {
        case Option::kAll:
          options.all_candidates = true;
          break;
        case Option::kCountOnly:
          options.count_only = true;
          break;
        case Option::kRandomLines:
          options.random_lines = true;
          break;
        case Option::kHelp:
          options.help = true;
          break;
        default:
          options.version = true;
      }
      continue;
    }
    std::optional<std::string_view> text = inline_value;
    if (!text && i + 1 < arguments.size()) text = arguments[++i];
    if (!text) return fail(std::string(name) + " braucht einen Wert");

    switch (row->option) {
      case Option::kAnchor:
      case Option::kDirection: {
        line_given = true;
        const auto numbers = parse_numbers(*text, 3, kMin32, kMax32, error, name);
        if (!numbers) return fail(error);
        Vector3& target =
            row->option == Option::kAnchor ? options.parameters.A : options.parameters.w;
        for (int c = 1; c <= 3; ++c) target[c] = static_cast<double>((*numbers)[c - 1]);
        break;
      }
      case Option::kBounds: {
        const auto numbers = parse_numbers(*text, 2, kMin32, kMax32, error, name);
        if (!numbers) return fail(error);
        options.parameters.lower = static_cast<std::int32_t>((*numbers)[0]);
        options.parameters.upper = static_cast<std::int32_t>((*numbers)[1]);
        break;
      }
      case Option::kCount:
      case Option::kDirectionBound:
      case Option::kLeastT:
      case Option::kGroups: {
        const auto numbers = parse_numbers(*text, 1, row->least, row->most, error, name);
        if (!numbers) return fail(error);
        const std::int64_t value = (*numbers)[0];
        if (row->option == Option::kCount) options.count = value;
        // The others' ranges lie within 32 bits.
        if (row->option == Option::kGroups) options.groups = static_cast<int>(value);
        if (row->option == Option::kLeastT) options.least_t = static_cast<std::int32_t>(value);
        if (row->option == Option::kDirectionBound) {
          options.direction_bound = static_cast<std::int32_t>(value);
        }
        break;
      }
      case Option::kPart: {
        constexpr std::pair<std::string_view, SheetPart> kParts[] = {
            {"aufgaben", SheetPart::kExercises},
            {"loesungen", SheetPart::kSolutions},
            {"beides", SheetPart::kBoth}};
        const auto part = std::find_if(std::begin(kParts), std::end(kParts),
                                       [&](const auto& p) { return p.first == *text; });
        if (part == std::end(kParts)) {
          return fail("--teil: unbekannter Teil: '" + shown(*text) +
                      "' (aufgaben, loesungen oder beides)");
        }
        options.part = part->second;
        break;
      }
      case Option::kTitle:
        if (!printable_utf8(*text)) {
          return fail("--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht '" +
                      shown(*text) + "'");
        }
        options.title = std::string(*text);
        break;
      case Option::kSeed: {
        std::uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
        if (text->empty() || ec != std::errc() || end != text->data() + text->size()) {
          return fail("--seed erwartet eine ganze Zahl von 0 bis 18446744073709551615, nicht '" +
                      shown(*text) + "'");
        }
        options.seed = seed;
        break;
      }
      default: {
        bool known = false;
        for (const auto& [format_name, format] : kSheetFormats) {
          if (*text == format_name) {
            options.format = format;
            known = true;
          }
        }
        if (!known) {
          return fail("unbekanntes Format: '" + shown(*text) + "' (" + format_names() + ")");
        }
      }
    }
  }

  if (options.help || options.version) return {options, ""};
  if (options.parameters.w[1] == 0) {
    return fail(
        "w1 darf nicht 0 sein: die Aufgaben entstehen, indem u * w = 0 nach u1 aufgeloest "
        "wird");
  }
  if (options.parameters.lower > options.parameters.upper) {
    return fail("die untere Grenze " + std::to_string(options.parameters.lower) +
                " liegt ueber der oberen " + std::to_string(options.parameters.upper));
  }
  if (options.random_lines && line_given) {
    return fail(
        "--zufallsgeraden zieht A und w selbst: --aufpunkt und --richtung passen nicht dazu");
  }
  if (options.random_lines && options.all_candidates) {
    return fail("--zufallsgeraden und --alle passen nicht zusammen");
  }
  if (!options.count && !options.count_only && (options.random_lines || options.groups > 1)) {
    return fail(std::string(options.random_lines ? "--zufallsgeraden" : "--gruppen") +
                " braucht --anzahl");
  }
  return {options, ""};
}

std::string sheet_usage() {
  std::string options;
  for (const OptionRow& row : kOptions) {
    std::string line = "  " + std::string(row.name);
    if (!row.value.empty()) line += " " + std::string(row.value);
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    std::string help(row.help);
    if (const std::size_t at = help.find("%s"); at != std::string::npos) {
      help.replace(at, 2, format_names());
    }
    for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at)) {
      help.insert(at + 1, 24, ' ');
      at += 25;
    }
    options += line + help + "\n";
  }
  return "Aufruf: aufgabenblatt [OPTION]...\n"
         "Erzeugt ein Aufgabenblatt mit verschiedenen Aufgaben zum Lot von einem Punkt R\n"
         "auf eine Gerade g: X = A + t * w, und ein Loesungsblatt mit den Rechenwegen.\n\n" +
         options +
         "\n"
         "Ohne --alle kommt jede Aufgabe einmal vor: zwei Kandidaten mit demselben Punkt R\n"
         "sind dieselbe Aufgabe, und Punkte R auf der Geraden g fallen weg.\n"
         "Zahlen sind ganze Zahlen von -2147483648 bis 2147483647. Steht eine Option\n"
         "mehrmals da, gilt die letzte; -- beendet die Optionen.\n"
         "\n"
         "Beispiel: aufgabenblatt --anzahl 5 --seed 2027 --format markdown > blatt.md\n"
         "\n"
         "Exit-Status: 0 bei Erfolg, 1 wenn die Ausgabe nicht geschrieben werden konnte,\n"
         "2 bei falschen Optionen, 3 wenn es mit diesen Einstellungen keine Aufgabe gibt.\n";
}

}  // namespace aufgaben
