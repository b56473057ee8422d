// The worksheet tool for the browser page: the same run of aufgabenblatt as the command line,
// from a list of arguments into strings, and what the page's form and practice need to know of
// the options and the sketch. Compiled to WebAssembly; the page's script calls these through
// embind and does nothing of the mathematics or of the sheets itself.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/formats/html_parts.h"
#include "sheet/formats/markup.h"
#include "sheet/formats/practice_format.h"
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

// The message that the command line gives for `arguments`, or "" where they are good.
std::string check(const val& arguments) {
  const std::vector<std::string> owned = strings_of(arguments);
  return aufgaben::parse_sheet_options(views_of(owned)).error;
}

// Every option as JSON, in the order of the help: name, grammar, value, help, least, most.
std::string options() {
  constexpr std::string_view kGrammars[] = {"flag", "whole", "two_wholes", "three_wholes",
                                            "seed", "part",  "format",     "title"};
  std::string json = "[";
  for (const aufgaben::OptionRow& row : aufgaben::sheet_option_rows()) {
    if (json.size() > 1) json += ",";
    json += "{\"name\":" + aufgaben::json_string(row.name) +
            ",\"grammar\":" + aufgaben::json_string(kGrammars[static_cast<int>(row.grammar)]) +
            ",\"value\":" + aufgaben::json_string(row.value) +
            ",\"help\":" + aufgaben::json_string(row.help) +
            ",\"least\":" + std::to_string(row.least) + ",\"most\":" + std::to_string(row.most) +
            "}";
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

aufgaben::Vector3 vector_of(const val& list) {
  return {list[0].as<double>(), list[1].as<double>(), list[2].as<double>()};
}

// The sketch of exercise `number` with the points of its JSON line (A, w, F, R), turned by yaw
// and pitch (radians) from the school's view, as the practice page draws it.
std::string turned_sketch(const val& A, const val& w, const val& F, const val& R, double yaw,
                          double pitch, int number) {
  aufgaben::Parameters line;
  line.A = vector_of(A);
  line.w = vector_of(w);
  aufgaben::Exercise exercise;
  exercise.F = vector_of(F);
  exercise.R = vector_of(R);
  const aufgaben::Projection view = aufgaben::turned_school_view(yaw, pitch);
  const bool school = yaw == 0 && pitch == 0;
  return aufgaben::svg_sketch(line, exercise, "uebung-" + std::to_string(number),
                              static_cast<std::uint64_t>(number), school ? nullptr : &view);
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
  emscripten::function("formats", &formats);
}
