#include "sheet/formats/number_template.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/formats/number_text.h"

namespace aufgaben {
namespace {

// Pieces through the templates and the same pieces rendered directly, written one after another.
template <typename Render>
std::pair<std::string, std::string> both_ways(const std::vector<std::vector<Int128>>& pieces,
                                              std::uint32_t kind, const Render& render) {
  std::ostringstream filled;
  std::string direct;
  {
    NumberTemplates templates;
    SheetOutput out(filled);
    for (const std::vector<Int128>& values : pieces) {
      templates.write(kind, values, render, out);
      render(values, direct);
    }
  }
  return {filled.str(), direct};
}

// The minus and the parentheses of a negative number decided by its sign, each number shown as
// often as the text says: once, twice or not at all.
void render_terms(std::span<const Int128> v, std::string& text) {
  text += "a = ";
  append_decimal(v[0], text);
  text += ", b · a = ";
  if (v[1] < 0) text += "(";
  append_decimal(v[1], text);
  if (v[1] < 0) text += ")";
  text += " · ";
  append_decimal(v[0], text);
  text += v[2] < 0 ? "; c below 0" : "; c not below 0";
  text += "\n";
}

TEST(NumberTemplates, FillInEveryNumberAsItsRenderingWrites) {
  std::mt19937_64 random(5);
  const Int128 wide = Int128{1} << 100;
  std::vector<std::vector<Int128>> pieces = {
      {0, 0, 0}, {0, -1, 1}, {wide, -wide, 7}, {-wide + 3, wide - 1, -2}, {UINT64_MAX, -9, 0},
  };
  for (int i = 0; i < 3000; ++i) {
    std::vector<Int128> values(3);
    for (Int128& v : values) {
      const int digits = static_cast<int>(random() % 20);
      Int128 magnitude = 1;
      for (int d = 0; d < digits; ++d) magnitude *= 10;
      v = static_cast<Int128>(random() % static_cast<std::uint64_t>(magnitude > UINT64_MAX / 2
                                                                        ? UINT64_MAX / 2
                                                                        : magnitude));
      if (random() % 2) v = -v;
    }
    pieces.push_back(values);
  }
  const auto [filled, direct] = both_ways(
      pieces, 1, [](std::span<const Int128> v, std::string& text) { render_terms(v, text); });
  EXPECT_EQ(filled, direct);
}

// As many numbers as a key holds signs of, each pattern of signs several times.
TEST(NumberTemplates, TheMostNumbersInEveryPatternOfSigns) {
  std::mt19937_64 random(8);
  std::vector<std::vector<Int128>> pieces;
  for (int i = 0; i < 2000; ++i) {
    std::vector<Int128> values(NumberTemplates::kMostNumbers);
    for (Int128& v : values) v = static_cast<Int128>(random() % 3) - 1;  // -1, 0 and 1
    pieces.push_back(values);
    pieces.push_back(values);
  }
  const auto render = [](std::span<const Int128> v, std::string& text) {
    for (const Int128 value : v) {
      text += value < 0 ? "−" : "+";
      append_decimal(value < 0 ? -value : value, text);
    }
    text += "|";
  };
  const auto [filled, direct] = both_ways(pieces, 7, render);
  EXPECT_EQ(filled, direct);
}

// A rendering that looks at more than the sign breaks the contract. Where the piece that makes a
// pattern's template shows it (here 1, which renders unlike the marker), a debug build says so,
// and a release build renders that pattern directly from then on, so that the text stays right.
TEST(NumberTemplates, ARenderingThatLooksAtMoreThanTheSignIsCaught) {
  const auto render = [](std::span<const Int128> v, std::string& text) {
    text += v[0] == 1 ? "one" : "some";
    append_decimal(v[0], text);
  };
  const std::vector<std::vector<Int128>> pieces = {{2}, {1}, {3}, {1}};
  const auto fill = [&] {
    const auto [filled, direct] = both_ways(pieces, 2, render);
    EXPECT_EQ(filled, direct);
  };
  EXPECT_DEBUG_DEATH(fill(), "signs");
}

}  // namespace
}  // namespace aufgaben
