/*
 * Prompts for the three anchor and three direction coordinates, then the lower and upper bound,
 * and reads each from a line of its own. Each reader skips leading white space, reads one number
 * and discards the rest of that line, so stray text never reaches the next prompt. Where no digit
 * comes, the field keeps its earlier value.
 */
#include "entry/parameter_entry.h"

#include <string_view>

#include "entry/number_reader.h"
#include "search/whole_numbers.h"

namespace aufgaben {

void enter_parameters(ConsoleInput& input, ConsoleOutput& output, Parameters& parameters) {
  constexpr std::string_view kAnchorPrompts[] = {
      "Bitte ganzzahlige x1-Koordinate von A eingeben\n",
      "Bitte ganzzahlige x2-Koordinate von A eingeben\n",
      "Bitte ganzzahlige x3-Koordinate von A eingeben\n",
  };
  constexpr std::string_view kDirectionPrompts[] = {
      "Bitte ganzzahlige w1-Koordinate vom Richtungsvektor w eingeben\n",
      "Bitte ganzzahlige w2-Koordinate vom Richtungsvektor w eingeben\n",
      "Bitte ganzzahlige w3-Koordinate vom Richtungsvektor w eingeben\n",
  };
  for (int i = 1; i <= 3; ++i) {
    output.write(kAnchorPrompts[i - 1]);
    read_coordinate(input, parameters.A[i]);
  }
  for (int i = 1; i <= 3; ++i) {
    output.write(kDirectionPrompts[i - 1]);
    read_coordinate(input, parameters.w[i]);
  }
  output.write("untere ganzzahlige Grenze eingeben\n");
  read_bound(input, parameters.lower);
  output.write("obere ganzzahlige Grenze eingeben\n");
  read_bound(input, parameters.upper);
}

// The value read, or the kept one, passes through cut_to_int32 either way.
void read_coordinate(ConsoleInput& input, double& coordinate) {
  skip_white_space(input);
  if (const auto value = read_real(input)) coordinate = *value;
  discard_line(input);
  coordinate = cut_to_int32(coordinate);
}

void read_bound(ConsoleInput& input, std::int32_t& bound) {
  skip_white_space(input);
  if (const auto value = read_whole(input)) bound = *value;
  discard_line(input);
}

// Skipping only off a line start keeps an already finished line from swallowing the next one.
void discard_line(ConsoleInput& input) {
  if (!input.at_line_start()) input.skip_line();
}

}  // namespace aufgaben
