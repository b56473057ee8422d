#include "sheet/sheet_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "sheet/formats/sheet_writers.h"
#include "sheet/selection.h"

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
template <typename Names>
std::string either_of(const Names& names) {
  std::string text;
  const std::size_t count = std::size(names);
  std::size_t i = 0;
  for (const auto& entry : names) {
    text += std::string(i == 0 ? "" : i + 1 == count ? " oder " : ", ") + std::string(entry.first);
    ++i;
  }
  return text;
}

std::string format_names() {
  std::vector<std::pair<std::string_view, SheetFormat>> names;
  for (const SheetFormatEntry& entry : kSheetFormats) names.emplace_back(entry.name, entry.format);
  return either_of(names);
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
    case OptionGrammar::kSeed: {
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value.seed);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::string(row.name) +
               " erwartet eine ganze Zahl von 0 bis 18446744073709551615, nicht '" + shown(text) +
               "'";
      }
      return std::nullopt;
    }
    case OptionGrammar::kPart:
      for (const auto& [name, part] : kSheetParts) {
        if (name == text) {
          value.part = part;
          return std::nullopt;
        }
      }
      return std::string(row.name) + ": unbekannter Teil: '" + shown(text) + "' (" +
             either_of(kSheetParts) + ")";
    case OptionGrammar::kFormat:
      for (const SheetFormatEntry& entry : kSheetFormats) {
        if (entry.name == text) {
          value.format = entry.format;
          return std::nullopt;
        }
      }
      return "unbekanntes Format: '" + shown(text) + "' (" + format_names() + ")";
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

// Each row's range lies within the type of what it sets.
constexpr OptionRow kOptions[] = {
    {"--aufpunkt", OptionGrammar::kThreeWholes, "X1,X2,X3",
     "Aufpunkt A der Geraden g (Vorgabe 1,2,3)", kMin32, kMax32,
     [](SheetOptions& o, const OptionValue& v) {
       for (int c = 1; c <= 3; ++c) o.parameters.A[c] = static_cast<double>(v.numbers[c - 1]);
       o.line_given = true;
     }},
    {"--richtung", OptionGrammar::kThreeWholes, "W1,W2,W3",
     "Richtungsvektor w, mit W1 ungleich 0 (Vorgabe -1,5,7)", kMin32, kMax32,
     [](SheetOptions& o, const OptionValue& v) {
       for (int c = 1; c <= 3; ++c) o.parameters.w[c] = static_cast<double>(v.numbers[c - 1]);
       o.line_given = true;
     }},
    {"--grenzen", OptionGrammar::kTwoWholes, "L,U",
     "alle Werte liegen zwischen L und U (Vorgabe -10,10)", kMin32, kMax32,
     [](SheetOptions& o, const OptionValue& v) {
       o.parameters.lower = static_cast<std::int32_t>(v.numbers[0]);
       o.parameters.upper = static_cast<std::int32_t>(v.numbers[1]);
     }},
    {"--anzahl", OptionGrammar::kWhole, "N",
     "N Aufgaben zufällig auswählen, in zufälliger Reihenfolge (Vorgabe: alle);\n"
     "ein Blatt hält höchstens 5000000, mehr als es gibt ergibt alle",
     1, kMax64, [](SheetOptions& o, const OptionValue& v) { o.count = v.numbers[0]; }},
    {"--seed", OptionGrammar::kSeed, "S",
     "welche N: derselbe Seed ergibt dasselbe Blatt\n"
     "(ohne --seed wird einer gezogen und auf das Blatt geschrieben)",
     0, 0, [](SheetOptions& o, const OptionValue& v) { o.seed = v.seed; }},
    {"--alle", OptionGrammar::kFlag, "",
     "jeden Kandidaten nehmen, wie ihn aufgabengenerator auflistet,\n"
     "auch Wiederholungen und R = F",
     0, 0, [](SheetOptions& o, const OptionValue&) { o.all_candidates = true; }},
    {"--zaehlen", OptionGrammar::kFlag, "",
     "nur die Anzahl der Aufgaben ausgeben, aus denen gewählt wird\n"
     "(bei sehr vielen geschätzt: mit 95 % Wahrscheinlichkeit auf 1 % genau);\n"
     "nimmt Gerade, Grenzen, --alle und --t-mindestens, keine Optionen eines Blatts",
     0, 0, [](SheetOptions& o, const OptionValue&) { o.count_only = true; }},
    {"--zufallsgeraden", OptionGrammar::kFlag, "",
     "jede Aufgabe mit einer eigenen, zufällig gezogenen Geraden g\n"
     "(A im Bereich, w ganzzahlig und teilerfremd; braucht --anzahl,\n"
     "höchstens 10000 Aufgaben)",
     0, 0, [](SheetOptions& o, const OptionValue&) { o.random_lines = true; }},
    {"--ganzer-abstand", OptionGrammar::kFlag, "",
     "nur Aufgaben, deren Abstand d(R, g) eine ganze Zahl ist, für das Rechnen\n"
     "ohne Taschenrechner (nur bei Geraden, deren w · w eine Summe zweier Quadrate ist)",
     0, 0, [](SheetOptions& o, const OptionValue&) { o.whole_distance = true; }},
    {"--spiegelpunkt", OptionGrammar::kFlag, "",
     "auch den Spiegelpunkt R' von R an g fragen; nur Aufgaben, deren R' im Bereich liegt", 0, 0,
     [](SheetOptions& o, const OptionValue&) { o.mirror = true; }},
    {"--richtungsgrenze", OptionGrammar::kWhole, "M",
     "Komponenten von w bei --zufallsgeraden von -M bis M (Vorgabe 5)", 1, 1000000,
     [](SheetOptions& o, const OptionValue& v) {
       o.direction_bound = static_cast<std::int32_t>(v.numbers[0]);
     }},
    {"--t-mindestens", OptionGrammar::kWhole, "N",
     "nur Aufgaben mit |t| >= N, also F nicht nur einen Schritt von A (Vorgabe 1)", 1, kMax32,
     [](SheetOptions& o, const OptionValue& v) {
       o.least_t = static_cast<std::int32_t>(v.numbers[0]);
     }},
    {"--gruppen", OptionGrammar::kWhole, "N",
     "N Fassungen, Gruppe A, B, ..., jede mit eigenen Aufgaben (2 bis 26)", 2, 26,
     [](SheetOptions& o, const OptionValue& v) { o.groups = static_cast<int>(v.numbers[0]); }},
    {"--teil", OptionGrammar::kPart, "TEIL", "aufgaben, loesungen oder beides (Vorgabe beides)", 0,
     0, [](SheetOptions& o, const OptionValue& v) { o.part = v.part; }},
    {"--titel", OptionGrammar::kTitle, "TEXT", "die Überschrift des Blatts", 0, 0,
     [](SheetOptions& o, const OptionValue& v) { o.title = std::string(v.text); }},
    {"--format", OptionGrammar::kFormat, "FORMAT", "%s (Vorgabe text)", 0, 0,
     [](SheetOptions& o, const OptionValue& v) { o.format = v.format; }},
    {"--help", OptionGrammar::kFlag, "", "diese Hilfe zeigen", 0, 0,
     [](SheetOptions& o, const OptionValue&) { o.help = true; }},
    {"--version", OptionGrammar::kFlag, "", "die Version zeigen", 0, 0,
     [](SheetOptions& o, const OptionValue&) { o.version = true; }},
};

// The rules between options, once every option is read: the first that fails is the message.
std::optional<std::string> check_together(const SheetOptions& o) {
  if (o.parameters.w[1] == 0) {
    return "w1 darf nicht 0 sein: die Aufgaben entstehen, indem u · w = 0 nach u1 aufgelöst "
           "wird";
  }
  if (o.parameters.lower > o.parameters.upper) {
    return "die untere Grenze " + std::to_string(o.parameters.lower) + " liegt über der oberen " +
           std::to_string(o.parameters.upper);
  }
  if (o.random_lines && o.line_given) {
    return "--zufallsgeraden zieht A und w selbst: --aufpunkt und --richtung passen nicht dazu";
  }
  if (o.random_lines && o.all_candidates) {
    return "--zufallsgeraden und --alle passen nicht zusammen";
  }
  if (o.count_only) {
    // A count of the pool that the line, the range, --alle and --t-mindestens define; the
    // options of a sheet have nothing to count.
    for (const std::string_view name : {"--zufallsgeraden", "--anzahl", "--seed", "--gruppen",
                                        "--teil", "--titel", "--format", "--richtungsgrenze"}) {
      if (std::find(o.given.begin(), o.given.end(), name) != o.given.end()) {
        return std::string(name) == "--zufallsgeraden"
                   ? "--zaehlen zählt die Aufgaben einer Geraden; mit --zufallsgeraden hat jede "
                     "Aufgabe ihre eigene, da gibt es nichts zu zählen"
                   : "--zaehlen gibt nur die Anzahl aus: " + std::string(name) +
                         " gehört zu einem Blatt und passt nicht dazu";
      }
    }
  }
  if (!o.count && !o.count_only && (o.random_lines || o.groups > 1)) {
    return std::string(o.random_lines ? "--zufallsgeraden" : "--gruppen") + " braucht --anzahl";
  }
  if (o.random_lines && o.count &&
      static_cast<std::uint64_t>(*o.count) > kMostOwnLines / static_cast<std::uint64_t>(o.groups)) {
    return "--zufallsgeraden: höchstens " + std::to_string(kMostOwnLines) +
           " Aufgaben mit eigenen Geraden auf einem Blatt (--anzahl mal --gruppen), nicht " +
           std::to_string(*o.count) + (o.groups > 1 ? " mal " + std::to_string(o.groups) : "");
  }
  return std::nullopt;
}

}  // namespace

std::span<const OptionRow> sheet_option_rows() { return kOptions; }

ParsedOptions parse_sheet_options(const std::vector<std::string_view>& arguments) {
  SheetOptions options;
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
    const auto row = std::find_if(std::begin(kOptions), std::end(kOptions),
                                  [&](const OptionRow& r) { return r.name == name; });
    if (row == std::end(kOptions)) return fail("unbekannte Option: '" + shown(name) + "'");

    OptionValue value;
    if (row->grammar == OptionGrammar::kFlag) {
      if (equals != std::string_view::npos) return fail(*read_value(*row, {}, value));
    } else {
      std::optional<std::string_view> text;
      if (equals != std::string_view::npos) {
        text = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        text = arguments[++i];
      }
      if (!text) return fail(std::string(name) + " braucht einen Wert");
      if (const auto error = read_value(*row, *text, value)) return fail(*error);
    }
    row->apply(options, value);
    options.given.push_back(row->name);
  }

  if (options.help || options.version) return {options, ""};
  if (const auto error = check_together(options)) return fail(*error);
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
         "auf eine Gerade g: X = A + t · w, und ein Lösungsblatt mit den Rechenwegen.\n\n" +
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
