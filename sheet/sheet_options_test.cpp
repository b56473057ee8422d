#include "sheet/sheet_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aufgaben {
namespace {

ParsedOptions parse(std::vector<std::string_view> arguments) {
  return parse_sheet_options(arguments);
}

TEST(SheetOptions, DefaultsAreTheBuiltInSettings) {
  const ParsedOptions parsed = parse({});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->parameters, Parameters{});
  EXPECT_FALSE(parsed.options->count);
  EXPECT_FALSE(parsed.options->seed);
  EXPECT_EQ(parsed.options->format, SheetFormat::kText);
}

TEST(SheetOptions, BothGnuSpellings) {
  for (const auto& arguments : {
           std::vector<std::string_view>{"--aufpunkt=0,0,0", "--richtung", "2,1,1", "--grenzen",
                                         "-2,2", "--anzahl=3", "--seed", "18446744073709551615",
                                         "--format=json", "--alle"},
           std::vector<std::string_view>{
               "--aufpunkt", "0,0,0", "--richtung=2,+1,1", "--grenzen=-2,2", "--anzahl", "3",
               "--seed=18446744073709551615", "--format", "json", "--alle"},
       }) {
    const ParsedOptions parsed = parse(arguments);
    ASSERT_TRUE(parsed.options) << parsed.error;
    const SheetOptions& o = *parsed.options;
    EXPECT_EQ(o.parameters.A, Vector3(0, 0, 0));
    EXPECT_EQ(o.parameters.w, Vector3(2, 1, 1));
    EXPECT_EQ(o.parameters.lower, -2);
    EXPECT_EQ(o.parameters.upper, 2);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_EQ(o.format, SheetFormat::kJson);
    EXPECT_TRUE(o.all_candidates);
  }
}

TEST(SheetOptions, Errors) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string message;
  } cases[] = {
      {{"--farbe=rot"}, "unbekannte Option: '--farbe'"},
      {{"-n"}, "unerwartetes Argument: '-n'"},
      {{"blatt.txt"}, "unerwartetes Argument: 'blatt.txt'"},
      {{"--anzahl"}, "--anzahl braucht einen Wert"},
      {{"--anzahl", "0"}, "--anzahl muss mindestens 1 sein"},
      {{"--anzahl=-3"}, "--anzahl muss mindestens 1 sein"},
      {{"--anzahl=drei"}, "--anzahl: keine ganze Zahl: 'drei'"},
      {{"--anzahl=2,3"}, "--anzahl erwartet eine ganze Zahl"},
      {{"--aufpunkt=1,2"}, "--aufpunkt erwartet 3 ganze Zahlen, durch Kommas getrennt"},
      {{"--aufpunkt=1,2,3,4"}, "--aufpunkt erwartet 3 ganze Zahlen, durch Kommas getrennt"},
      {{"--aufpunkt=1,2.5,3"}, "--aufpunkt: keine ganze Zahl: '2.5'"},
      {{"--aufpunkt=1,,3"}, "--aufpunkt: keine ganze Zahl: ''"},
      {{"--richtung=1,2,2147483648"},
       "--richtung: 2147483648 liegt ausserhalb von -2147483648 bis 2147483647"},
      {{"--grenzen=-99999999999999999999,0"},
       "--grenzen: -99999999999999999999 liegt ausserhalb von -2147483648 bis 2147483647"},
      {{"--grenzen=10,-10"}, "die untere Grenze 10 liegt ueber der oberen -10"},
      {{"--richtung=0,5,7"},
       "w1 darf nicht 0 sein: die Aufgaben entstehen, indem u * w = 0 nach u1 aufgeloest wird"},
      {{"--seed=-1"}, "--seed erwartet eine ganze Zahl von 0 bis 18446744073709551615, nicht '-1'"},
      {{"--format=pdf"},
       "unbekanntes Format: 'pdf' (text, markdown, json, html, latex oder moodle)"},
      {{"--alle=ja"}, "--alle nimmt keinen Wert"},
      {{"--zaehlen\x1b[2J"}, "unbekannte Option: '--zaehlen\\x1b[2J'"},
  };
  for (const auto& c : cases) {
    const ParsedOptions parsed = parse(c.arguments);
    EXPECT_FALSE(parsed.options) << c.message;
    EXPECT_EQ(parsed.error, c.message);
  }
}

TEST(SheetOptions, HelpAndVersionNeedNoValidSettings) {
  EXPECT_TRUE(parse({"--richtung=0,1,1", "--help"}).options->help);
  EXPECT_TRUE(parse({"--version"}).options->version);
  EXPECT_NE(sheet_usage().find("--anzahl N"), std::string::npos);
}

}  // namespace
}  // namespace aufgaben
