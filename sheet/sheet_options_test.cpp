#include "sheet/sheet_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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
      {{"-n"}, "unbekannte Option: '-n' (die Optionen beginnen mit --)"},
      {{"-x", "--anzahl=3"}, "unbekannte Option: '-x' (die Optionen beginnen mit --)"},
      {{"-"}, "unerwartetes Argument: '-'"},
      {{"--anzahl=3", "--", "blatt.txt"}, "unerwartetes Argument: 'blatt.txt'"},
      {{"--", "--anzahl=3"}, "unerwartetes Argument: '--anzahl=3'"},
      {{"blatt.txt"}, "unerwartetes Argument: 'blatt.txt'"},
      {{"--anzahl"}, "--anzahl braucht einen Wert"},
      {{"--anzahl", "0"}, "--anzahl: 0 liegt nicht im Bereich ab 1"},
      {{"--anzahl=-3"}, "--anzahl: -3 liegt nicht im Bereich ab 1"},
      {{"--anzahl=99999999999999999999"},
       "--anzahl: 99999999999999999999 ist zu groß (höchstens 9223372036854775807)"},
      {{"--anzahl=drei"}, "--anzahl: keine ganze Zahl: 'drei'"},
      {{"--anzahl=2,3"}, "--anzahl erwartet eine ganze Zahl"},
      {{"--aufpunkt=1,2"}, "--aufpunkt erwartet 3 ganze Zahlen, durch Kommas getrennt"},
      {{"--aufpunkt=1,2,3,4"}, "--aufpunkt erwartet 3 ganze Zahlen, durch Kommas getrennt"},
      {{"--aufpunkt=1,2.5,3"}, "--aufpunkt: keine ganze Zahl: '2.5'"},
      {{"--aufpunkt=1,,3"}, "--aufpunkt: keine ganze Zahl: ''"},
      {{"--richtung=1,2,2147483648"},
       "--richtung: 2147483648 liegt nicht im Bereich von -2147483648 bis 2147483647"},
      {{"--grenzen=-99999999999999999999,0"},
       "--grenzen: -99999999999999999999 liegt nicht im Bereich von -2147483648 bis 2147483647"},
      {{"--grenzen=10,-10"}, "die untere Grenze 10 liegt über der oberen -10"},
      {{"--richtung=0,5,7"},
       "w1 darf nicht 0 sein: die Aufgaben entstehen, indem u · w = 0 nach u1 aufgelöst wird"},
      {{"--seed=-1"}, "--seed erwartet eine ganze Zahl von 0 bis 18446744073709551615, nicht '-1'"},
      {{"--format=pdf"},
       "unbekanntes Format: 'pdf' (text, markdown, json, html, latex, moodle oder uebung)"},
      {{"--alle=ja"}, "--alle nimmt keinen Wert"},
      {{"--zaehlen\x1b[2J"}, "unbekannte Option: '--zaehlen\\x1b[2J'"},
      {{"--gruppen=1", "--anzahl=3"}, "--gruppen: 1 liegt nicht im Bereich von 2 bis 26"},
      {{"--gruppen=27", "--anzahl=3"}, "--gruppen: 27 liegt nicht im Bereich von 2 bis 26"},
      {{"--gruppen=3"}, "--gruppen braucht --anzahl"},
      {{"--zufallsgeraden"}, "--zufallsgeraden braucht --anzahl"},
      {{"--zufallsgeraden", "--anzahl=2", "--aufpunkt=1,2,3"},
       "--zufallsgeraden zieht A und w selbst: --aufpunkt und --richtung passen nicht dazu"},
      {{"--zufallsgeraden", "--anzahl=2", "--alle"},
       "--zufallsgeraden und --alle passen nicht zusammen"},
      {{"--richtungsgrenze=0"}, "--richtungsgrenze: 0 liegt nicht im Bereich von 1 bis 1000000"},
      {{"--t-mindestens=0"}, "--t-mindestens: 0 liegt nicht im Bereich von 1 bis 2147483647"},
      {{"--teil=alles"}, "--teil: unbekannter Teil: 'alles' (aufgaben, loesungen oder beides)"},
      {{"--titel=Blatt\n1"},
       "--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht 'Blatt\\x0a1'"},
      {{"--titel=\xc3("}, "--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht '\\xc3('"},
      {{"--titel=\xed\xa0\x80"},
       "--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht '\\xed\\xa0\\x80'"},
  };
  for (const auto& c : cases) {
    const ParsedOptions parsed = parse(c.arguments);
    EXPECT_FALSE(parsed.options) << c.message;
    EXPECT_EQ(parsed.error, c.message);
  }
}

// As in GNU tools: the last of a repeated option wins, and "--" ends the options.
TEST(SheetOptions, RepeatsAndTheEndOfTheOptions) {
  const ParsedOptions parsed =
      parse({"--anzahl=3", "--format=json", "--anzahl", "5", "--format=text", "--seed=1", "--"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->count, 5);
  EXPECT_EQ(parsed.options->format, SheetFormat::kText);
  // A value may begin with a minus after the option's name.
  EXPECT_EQ(parse({"--grenzen", "-5,5"}).options->parameters.lower, -5);
}

TEST(SheetOptions, ClassMaterial) {
  const ParsedOptions parsed =
      parse({"--zufallsgeraden", "--anzahl=4", "--gruppen", "3", "--teil=loesungen",
             "--titel=Lot über alles", "--richtungsgrenze=7", "--t-mindestens=2"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const SheetOptions& o = *parsed.options;
  EXPECT_TRUE(o.random_lines);
  EXPECT_EQ(o.groups, 3);
  EXPECT_EQ(o.part, SheetPart::kSolutions);
  EXPECT_EQ(o.title, "Lot über alles");
  EXPECT_EQ(o.direction_bound, 7);
  EXPECT_EQ(o.least_t, 2);
  EXPECT_EQ(parse({}).options->title, kSheetTitle);
}

// The help and the man page name every option the parser knows.
TEST(SheetOptions, HelpAndManualNameEveryOption) {
  std::ifstream manual(AUFGABENBLATT_MANUAL);
  ASSERT_TRUE(manual) << AUFGABENBLATT_MANUAL;
  std::ostringstream text;
  text << manual.rdbuf();
  std::string man = text.str();
  // groff writes a hyphen as \-.
  for (std::size_t at = man.find("\\-"); at != std::string::npos; at = man.find("\\-", at)) {
    man.erase(at, 1);
  }
  const std::string usage = sheet_usage();
  for (const OptionRow& row : sheet_option_rows()) {
    const std::string name(row.name);
    EXPECT_NE(usage.find("  " + name + " "), std::string::npos) << name;
    EXPECT_NE(man.find(name), std::string::npos) << name;
    // And the parser knows it: unknown options are refused by name.
    EXPECT_EQ(parse({name}).error.find("unbekannte Option"), std::string::npos) << name;
  }
  EXPECT_GE(sheet_option_rows().size(), 16u);
}

TEST(SheetOptions, HelpAndVersionNeedNoValidSettings) {
  EXPECT_TRUE(parse({"--richtung=0,1,1", "--help"}).options->help);
  EXPECT_TRUE(parse({"--version"}).options->version);
  EXPECT_NE(sheet_usage().find("--anzahl N"), std::string::npos);
}

}  // namespace
}  // namespace aufgaben
