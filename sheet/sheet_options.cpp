#include "sheet/sheet_options.h"

#include <charconv>
#include <limits>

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
      error = std::string(option) + ": " + shown(item) + " liegt ausserhalb von " +
              std::to_string(min) + " bis " + std::to_string(max);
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

}  // namespace

ParsedOptions parse_sheet_options(const std::vector<std::string_view>& arguments) {
  SheetOptions options;
  std::string error;
  auto fail = [&](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--") || argument == "--") {
      return fail("unerwartetes Argument: '" + shown(argument) + "'");
    }
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view> inline_value;
    if (equals != std::string_view::npos) inline_value = argument.substr(equals + 1);

    auto flag = [&](bool& target) {
      if (inline_value) return false;
      target = true;
      return true;
    };
    auto value = [&]() -> std::optional<std::string_view> {
      if (inline_value) return inline_value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };

    if (name == "--alle" || name == "--zaehlen" || name == "--help" || name == "--version") {
      bool& target = name == "--alle"      ? options.all_candidates
                     : name == "--zaehlen" ? options.count_only
                     : name == "--help"    ? options.help
                                           : options.version;
      if (!flag(target)) return fail(std::string(name) + " nimmt keinen Wert");
      continue;
    }
    if (name != "--aufpunkt" && name != "--richtung" && name != "--grenzen" && name != "--anzahl" &&
        name != "--seed" && name != "--format") {
      return fail("unbekannte Option: '" + shown(name) + "'");
    }
    const std::optional<std::string_view> text = value();
    if (!text) return fail(std::string(name) + " braucht einen Wert");

    if (name == "--aufpunkt" || name == "--richtung") {
      const auto numbers = parse_numbers(*text, 3, kMin32, kMax32, error, name);
      if (!numbers) return fail(error);
      Vector3& target = name == "--aufpunkt" ? options.parameters.A : options.parameters.w;
      for (int c = 1; c <= 3; ++c) target[c] = static_cast<double>((*numbers)[c - 1]);
    } else if (name == "--grenzen") {
      const auto numbers = parse_numbers(*text, 2, kMin32, kMax32, error, name);
      if (!numbers) return fail(error);
      options.parameters.lower = static_cast<std::int32_t>((*numbers)[0]);
      options.parameters.upper = static_cast<std::int32_t>((*numbers)[1]);
    } else if (name == "--anzahl") {
      const auto numbers = parse_numbers(*text, 1, std::numeric_limits<std::int64_t>::min(),
                                         std::numeric_limits<std::int64_t>::max(), error, name);
      if (!numbers) return fail(error);
      if ((*numbers)[0] < 1) return fail("--anzahl muss mindestens 1 sein");
      options.count = (*numbers)[0];
    } else if (name == "--seed") {
      std::uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
      if (text->empty() || ec != std::errc() || end != text->data() + text->size()) {
        return fail("--seed erwartet eine ganze Zahl von 0 bis 18446744073709551615, nicht '" +
                    shown(*text) + "'");
      }
      options.seed = seed;
    } else {
      constexpr std::pair<std::string_view, SheetFormat> kFormats[] = {
          {"text", SheetFormat::kText},   {"markdown", SheetFormat::kMarkdown},
          {"json", SheetFormat::kJson},   {"html", SheetFormat::kHtml},
          {"latex", SheetFormat::kLatex}, {"moodle", SheetFormat::kMoodle},
      };
      bool known = false;
      for (const auto& [format_name, format] : kFormats) {
        if (*text == format_name) {
          options.format = format;
          known = true;
        }
      }
      if (!known) {
        return fail("unbekanntes Format: '" + shown(*text) +
                    "' (text, markdown, json, html, latex oder moodle)");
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
  return {options, ""};
}

std::string sheet_usage() {
  return R"(Aufruf: aufgabenblatt [OPTION]...
Erzeugt ein Aufgabenblatt mit verschiedenen Aufgaben zum Lot von einem Punkt R
auf eine Gerade g: X = A + t * w, und ein Loesungsblatt mit den Rechenwegen.

  --aufpunkt X1,X2,X3   Aufpunkt A der Geraden g (Vorgabe 1,2,3)
  --richtung W1,W2,W3   Richtungsvektor w, mit W1 ungleich 0 (Vorgabe -1,5,7)
  --grenzen L,U         alle Werte liegen zwischen L und U (Vorgabe -10,10)
  --anzahl N            N Aufgaben zufaellig auswaehlen (Vorgabe: alle)
  --seed S              welche N: derselbe Seed ergibt dasselbe Blatt
                        (ohne --seed wird einer gezogen und auf das Blatt geschrieben)
  --alle                jeden Kandidaten nehmen, wie ihn aufgabengenerator auflistet,
                        auch Wiederholungen und R = F
  --zaehlen             nur die Anzahl der Aufgaben ausgeben, aus denen gewaehlt wird
  --format FORMAT       text, markdown, json, html, latex oder moodle (Vorgabe text)
  --help                diese Hilfe zeigen
  --version             die Version zeigen

Ohne --alle kommt jede Aufgabe einmal vor: zwei Kandidaten mit demselben Punkt R
sind dieselbe Aufgabe, und Punkte R auf der Geraden g fallen weg.
Zahlen sind ganze Zahlen von -2147483648 bis 2147483647.

Beispiel: aufgabenblatt --anzahl 5 --seed 2027 --format markdown > blatt.md

Exit-Status: 0 bei Erfolg, 1 wenn die Ausgabe nicht geschrieben werden konnte,
2 bei falschen Optionen.
)";
}

}  // namespace aufgaben
