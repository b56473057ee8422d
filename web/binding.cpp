// The worksheet tool for the browser page: the same run of aufgabenblatt as the command line,
// from a list of arguments into strings, and what the page's form and practice need to know of
// the options, the families and the sketch. Compiled to WebAssembly; the page's script calls
// these through embind and does nothing of the mathematics or of the sheets itself.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "families/family_table.h"
#include "sheet/formats/markup.h"
#include "sheet/formats/sheet_writers.h"
#include "sheet/sheet_options.h"
#include "sheet/worksheet.h"

namespace {

using emscripten::val;

std::vector<std::string> strings_of(const val& list) {
  std::vector<std::string> strings;
  const auto length = list["length"].as<unsigned>();
  for (unsigned i = 0; i < length; ++i) strings.push_back(list[i].as<std::string>());
  return strings;
}

std::vector<std::string_view> views_of(const std::vector<std::string>& strings) {
  return {strings.begin(), strings.end()};
}

// aufgabenblatt with `arguments` (after the program name): {status, out, err}. `seed` is the
// seed drawn where the arguments give none, as the command line draws one.
val run(const val& arguments, double seed) {
  const std::vector<std::string> owned = strings_of(arguments);
  std::ostringstream out, err;
  aufgaben::WorksheetEnvironment environment;
  environment.random_seed = [seed] { return static_cast<std::uint64_t>(seed); };
  const int status = aufgaben::run_worksheet(views_of(owned), out, err, environment);
  val result = val::object();
  result.set("status", status);
  result.set("out", out.str());
  result.set("err", err.str());
  return result;
}

// The message that the command line gives for `arguments` ("" where they are good) and the
// option it concerns: {message, option}.
val check(const val& arguments) {
  const std::vector<std::string> owned = strings_of(arguments);
  const aufgaben::ParsedOptions parsed = aufgaben::parse_sheet_options(views_of(owned));
  val result = val::object();
  result.set("message", parsed.error);
  result.set("option", std::string(parsed.option));
  return result;
}

// The name of a grammar in the rows' JSON; the switch names every grammar, so that the compiler
// says where one is added and not named here.
std::string_view grammar_name(aufgaben::OptionGrammar grammar) {
  using aufgaben::OptionGrammar;
  switch (grammar) {
    case OptionGrammar::kFlag:
      return "flag";
    case OptionGrammar::kWhole:
      return "whole";
    case OptionGrammar::kTwoWholes:
      return "two_wholes";
    case OptionGrammar::kThreeWholes:
      return "three_wholes";
    case OptionGrammar::kFourWholes:
      return "four_wholes";
    case OptionGrammar::kSeed:
      return "seed";
    case OptionGrammar::kChoice:
      return "choice";
    case OptionGrammar::kChoices:
      return "choices";
    case OptionGrammar::kTitle:
      return "title";
    case OptionGrammar::kFamilies:
      return "families";
    case OptionGrammar::kText:
      return "text";
    case OptionGrammar::kOptionalText:
      return "optional_text";
  }
  return "text";
}

// A list of strings as a JSON array.
template <typename Strings>
std::string json_strings(const Strings& strings) {
  std::string json = "[";
  for (const std::string_view text : strings) {
    if (json.size() > 1) json += ",";
    json += aufgaben::json_string(text);
  }
  return json + "]";
}

// Rows of the option table as JSON: name, grammar, value, help, least, most, the names of a
// choice, the form's label and the names of its numbers, and whether it belongs to a sheet.
std::string rows_json(std::span<const aufgaben::OptionRow> rows) {
  std::string json = "[";
  for (const aufgaben::OptionRow& row : rows) {
    if (json.size() > 1) json += ",";
    std::string names = "[", parts = "[";
    for (const std::string_view name : row.names) {
      names += (names.size() > 1 ? "," : "") + aufgaben::json_string(name);
    }
    for (const std::string_view part : row.parts) {
      if (part.empty()) break;
      parts += (parts.size() > 1 ? "," : "") + aufgaben::json_string(part);
    }
    json += "{\"name\":" + aufgaben::json_string(row.name) +
            ",\"grammar\":" + aufgaben::json_string(grammar_name(row.grammar)) +
            ",\"value\":" + aufgaben::json_string(row.value) +
            ",\"help\":" + aufgaben::json_string(row.help) +
            ",\"least\":" + std::to_string(row.least) + ",\"most\":" + std::to_string(row.most) +
            ",\"names\":" + names + "]" + ",\"label\":" + aufgaben::json_string(row.label) +
            ",\"parts\":" + parts + "]" + ",\"sheet_only\":" + (row.sheet_only ? "true" : "false") +
            ",\"shown_with\":" + aufgaben::json_string(row.shown_with) +
            ",\"hidden_with\":" + aufgaben::json_string(row.hidden_with) + "}";
  }
  return json + "]";
}

// The tool's options as JSON.
std::string options() { return rows_json(aufgaben::tool_option_rows()); }

// Every family as JSON: its name, its title, its options, its levels of practice, and what a
// class test needs: the option its cases set, the flag that gives each exercise givens of its
// own and the options that fix them instead, and its points and --hilfsmittelfrei in a line.
std::string families() {
  std::string json = "[";
  for (const aufgaben::ExerciseFamily* family : aufgaben::exercise_families()) {
    if (json.size() > 1) json += ",";
    std::string levels = "[";
    for (const aufgaben::PracticeLevel& level : family->practice_levels()) {
      std::string arguments = "[";
      for (const std::string_view argument : level.arguments) {
        arguments += (arguments.size() > 1 ? "," : "") + aufgaben::json_string(argument);
      }
      levels += (levels.size() > 1 ? "," : "") + std::string("{\"name\":") +
                aufgaben::json_string(level.name) + ",\"arguments\":" + arguments + "]}";
    }
    json += "{\"name\":" + aufgaben::json_string(family->name()) +
            ",\"title\":" + aufgaben::json_string(family->title()) +
            ",\"options\":" + rows_json(family->options()) + ",\"levels\":" + levels + "]" +
            ",\"cases\":" + aufgaben::json_string(family->cases_option()) +
            ",\"own_givens\":" + aufgaben::json_string(family->own_givens_option()) +
            ",\"fixed_givens\":" + json_strings(family->fixed_givens_options()) +
            ",\"points\":" + aufgaben::json_string(family->points_help()) +
            ",\"calculator_free\":" + aufgaben::json_string(family->calculator_free()) + "}";
  }
  return json + "]";
}

// Every form as JSON: the name of --format and the ending of its files.
std::string formats() {
  std::string json = "[";
  for (const aufgaben::SheetFormatEntry& entry : aufgaben::kSheetFormats) {
    if (json.size() > 1) json += ",";
    json += "{\"name\":" + aufgaben::json_string(entry.name) +
            ",\"ending\":" + aufgaben::json_string(entry.file_ending) + "}";
  }
  return json + "]";
}

// The sketch of exercise `number` of the sheet of `arguments`, turned by yaw and pitch
// (radians) from the school's view, as the practice page draws it.
std::string turned_sketch(const val& arguments, int number, double yaw, double pitch) {
  const std::vector<std::string> owned = strings_of(arguments);
  aufgaben::WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{0}; };
  return aufgaben::turned_sketch(views_of(owned), static_cast<std::uint64_t>(number), yaw, pitch,
                                 environment);
}

// The names of the parts a sheet has, as --teil takes them.
std::string parts() {
  std::string json = "[";
  for (const auto& [name, part] : aufgaben::kSheetParts) {
    if (json.size() > 1) json += ",";
    json += aufgaben::json_string(name);
  }
  return json + "]";
}

}  // namespace

EMSCRIPTEN_BINDINGS(aufgabenblatt) {
  emscripten::function("turnedSketch", &turned_sketch);
  emscripten::function("parts", &parts);
  emscripten::function("run", &run);
  emscripten::function("check", &check);
  emscripten::function("options", &options);
  emscripten::function("families", &families);
  emscripten::function("formats", &formats);
}
