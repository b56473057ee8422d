// For the tests of gerade-ebene's sheets: the tool run in process, and the exercises of a sheet
// read back from its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "search/whole_numbers.h"
#include "search/whole_setting.h"
#include "sheet/worksheet.h"

namespace aufgaben::gerade_ebene::sheet_testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// aufgabenblatt --aufgabe=gerade-ebene with `arguments`, its drawn sheets written in parts of
// two side by side on four threads (the same bytes as on one).
inline ToolRun run(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "--aufgabe=gerade-ebene");
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{5}; };
  environment.threads = 4;
  environment.exercises_per_part = 2;
  environment.parts_as_texts = true;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

// One exercise as its JSON line says it.
struct Line {
  char group = 'A';
  Whole3 n;
  Int128 c = 0;
  Whole3 A, w;
  std::string lage;
  std::optional<Int128> t;
  Whole3 S;
};

inline Int128 whole(const std::string& digits) {
  Int128 value = 0;
  const bool negative = !digits.empty() && digits[0] == '-';
  for (std::size_t i = negative ? 1 : 0; i < digits.size(); ++i)
    value = 10 * value + (digits[i] - '0');
  return negative ? -value : value;
}

// The exercises of a JSON sheet, each line matched whole: its keys exactly these, in this order.
// `lines` counts the lines, matched or not.
inline std::vector<Line> lines_of(const std::string& json, std::size_t& lines) {
  static const std::regex kLine(
      R"re(\{"nummer":\d+,(?:"gruppe":"([A-Z])",)?"teil":"[a-z]+",(?:"seed":\d+,)?"aufgabe":"gerade-ebene",)re"
      R"re("n":\[(-?\d+),(-?\d+),(-?\d+)\],"c":(-?\d+),"A":\[(-?\d+),(-?\d+),(-?\d+)\],)re"
      R"re("w":\[(-?\d+),(-?\d+),(-?\d+)\],"lage":"(schneidend|parallel|enthalten)")re"
      R"re((?:,"t":(-?\d+),"S":\[(-?\d+),(-?\d+),(-?\d+)\])?,"aus":\d+,"aus_genau":(?:true|false).*\})re");
  std::vector<Line> found;
  lines = 0;
  std::istringstream in(json);
  for (std::string text; std::getline(in, text);) {
    ++lines;
    std::smatch m;
    if (!std::regex_match(text, m, kLine)) continue;
    Line l;
    if (m[1].matched) l.group = m[1].str()[0];
    l.n = {whole(m[2]), whole(m[3]), whole(m[4])};
    l.c = whole(m[5]);
    l.A = {whole(m[6]), whole(m[7]), whole(m[8])};
    l.w = {whole(m[9]), whole(m[10]), whole(m[11])};
    l.lage = m[12];
    if (m[13].matched) {
      l.t = whole(m[13]);
      l.S = {whole(m[14]), whole(m[15]), whole(m[16])};
    }
    found.push_back(l);
  }
  return found;
}

}  // namespace aufgaben::gerade_ebene::sheet_testing
