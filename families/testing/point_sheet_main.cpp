// aufgabenblatt with the family of the tests of the seam added: for the tests that hand its
// sheets to their consumers (the practice page in Chromium).
#include <iostream>
#include <string_view>
#include <vector>

#include "families/family_table.h"
#include "families/testing/point_family.h"
#include "sheet/worksheet.h"

int main(int argc, char** argv) {
  aufgaben::add_family_for_tests(aufgaben::testing::point_family());
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  aufgaben::WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{1}; };
  return aufgaben::run_worksheet(arguments, std::cout, std::cerr, environment);
}
