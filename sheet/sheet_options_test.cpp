/*
 * Tests parse_sheet_options through a thin wrapper, covering the defaults, both GNU spellings, a
 * table of inputs with the exact German error line each must yield, repeats and "--", a
 * class-material combination, and the help and man page against every option the parser accepts. A
 * family's option values are read back through SheetOptions::request() and its last(), the same
 * route by which the family would be given them. The man-page check reads the file named by
 * AUFGABENBLATT_MANUAL and drops groff's backslash before each hyphen before searching it.
 */
#include "sheet/sheet_options.h"

#include "families/family_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace aufgaben {
namespace {

// Takes the vector by value so that a test can pass a brace list of string literals straight in.
ParsedOptions parse(std::vector<std::string_view> arguments) {
  return parse_sheet_options(arguments);
}

// The numbers of the last option `name` given.
std::vector<std::int64_t> numbers_of(const SheetOptions& o, std::string_view name) {
  // request() with its default reads part 0; last() gives null when the option was not given, and
  // that becomes an empty vector here.
  const OptionValue* value = o.request().last(name);
  return value == nullptr ? std::vector<std::int64_t>{} : value->numbers;
}

// With no arguments at all, the first family of the table is chosen and the title comes from its
// heading.
TEST(SheetOptions, DefaultsAreTheBuiltInSettings) {
  const ParsedOptions parsed = parse({});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->family->name(), "lot-gerade");
  EXPECT_EQ(parsed.options->lower, -10);
  EXPECT_EQ(parsed.options->upper, 10);
  EXPECT_TRUE(parsed.options->given.empty());
  EXPECT_FALSE(parsed.options->count);
  EXPECT_FALSE(parsed.options->seed);
  EXPECT_EQ(parsed.options->format, SheetFormat::kText);
  EXPECT_EQ(parsed.options->title, "Aufgabenblatt: Lot von einem Punkt auf eine Gerade");
  // Naming the default family changes nothing.
  const ParsedOptions named = parse({"--aufgabe=lot-gerade"});
  ASSERT_TRUE(named.options) << named.error;
  // Compares pointers, so both must be the same family object of the table.
  EXPECT_EQ(named.options->family, parsed.options->family);
}

// Both vectors must give identical results. The second also shows that a "+1" is read as 1, and
// the seed 18446744073709551615 is UINT64_MAX, the largest one accepted.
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
    EXPECT_EQ(numbers_of(o, "--aufpunkt"), (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_EQ(numbers_of(o, "--richtung"), (std::vector<std::int64_t>{2, 1, 1}));
    EXPECT_EQ(o.lower, -2);
    EXPECT_EQ(o.upper, 2);
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.seed, UINT64_MAX);
    EXPECT_EQ(o.format, SheetFormat::kJson);
    EXPECT_TRUE(o.has("--alle"));
  }
}

// Each case must fail with exactly this message, which also pins down which problem wins: in
// {"-x", "--anzahl=3"} the short option is reported, and after "--" even "--anzahl=3" is a stray
// argument. Control bytes, invalid UTF-8 and noncharacters appear in the message as \xNN escapes.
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
      {{"--aufgabe=kreis"},
       "--aufgabe: unbekannte Aufgabe: 'kreis' (lot-gerade, lot-ebene, gerade-ebene oder "
       "gerade-gerade)"},
      // Noncharacters, which make the quiz's XML not well-formed: U+FFFE, U+FFFF, U+FDD0, and
      // U+10FFFF, the last of the last plane.
      {{"--titel=a\xef\xbf\xbe"},
       "--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht 'a\\xef\\xbf\\xbe'"},
      {{"--titel=\xef\xbf\xbf"},
       "--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht '\\xef\\xbf\\xbf'"},
      {{"--titel=\xef\xb7\x90"},
       "--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht '\\xef\\xb7\\x90'"},
      {{"--titel=\xf4\x8f\xbf\xbf"},
       "--titel: nur druckbare Zeichen in UTF-8, bis 200 Bytes, nicht '\\xf4\\x8f\\xbf\\xbf'"},
      {{"--anzahl=3", "--aufgabe"}, "--aufgabe braucht einen Wert"},
      {{"--zaehlen", "--anzahl=3"},
       "--zaehlen gibt nur die Anzahl aus: --anzahl gehört zu einem Blatt und passt nicht dazu"},
      {{"--zaehlen", "--richtungsgrenze=3"},
       "--zaehlen gibt nur die Anzahl aus: --richtungsgrenze gehört zu einem Blatt und passt "
       "nicht dazu"},
      {{"--zaehlen", "--zufallsgeraden"},
       "--zaehlen zählt die Aufgaben einer Geraden; mit --zufallsgeraden hat jede Aufgabe ihre "
       "eigene, da gibt es nichts zu zählen"},
  };
  // Streaming the expected message into EXPECT_FALSE shows which case failed.
  for (const auto& c : cases) {
    const ParsedOptions parsed = parse(c.arguments);
    EXPECT_FALSE(parsed.options) << c.message;
    EXPECT_EQ(parsed.error, c.message);
  }
}

// As in GNU tools: the last of a repeated option wins, and "--" ends the options.
TEST(SheetOptions, RepeatsAndTheEndOfTheOptions) {
  // The later --anzahl 5 replaces 3 and --format=text replaces json; a trailing "--" with nothing
  // after it is accepted.
  const ParsedOptions parsed =
      parse({"--anzahl=3", "--format=json", "--anzahl", "5", "--format=text", "--seed=1", "--"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->count, 5);
  EXPECT_EQ(parsed.options->format, SheetFormat::kText);
  // A value may begin with a minus after the option's name.
  EXPECT_EQ(parse({"--grenzen", "-5,5"}).options->lower, -5);
  // A value that looks like an option is the value: here the title.
  const ParsedOptions titled = parse({"--titel", "--aufgabe=kreis"});
  // "--aufgabe=kreis" is taken as the title's value, so it never reaches the family lookup, which
  // would refuse "kreis".
  ASSERT_TRUE(titled.options) << titled.error;
  EXPECT_EQ(titled.options->title, "--aufgabe=kreis");
}

// Combines options that the error table shows as dependent: --zufallsgeraden and --gruppen both
// need --anzahl, and the group count must lie from 2 to 26. The title with "ü" passes the UTF-8
// check.
TEST(SheetOptions, ClassMaterial) {
  const ParsedOptions parsed =
      parse({"--zufallsgeraden", "--anzahl=4", "--gruppen", "3", "--teil=loesungen",
             "--titel=Lot über alles", "--richtungsgrenze=7", "--t-mindestens=2"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const SheetOptions& o = *parsed.options;
  EXPECT_TRUE(o.has("--zufallsgeraden"));
  EXPECT_EQ(o.groups, 3);
  EXPECT_EQ(o.part, SheetPart::kSolutions);
  EXPECT_EQ(o.title, "Lot über alles");
  EXPECT_EQ(numbers_of(o, "--richtungsgrenze"), std::vector<std::int64_t>{7});
  EXPECT_EQ(numbers_of(o, "--t-mindestens"), std::vector<std::int64_t>{2});
}

// The help and the man page name every option the parser knows.
TEST(SheetOptions, HelpAndManualNameEveryOption) {
  // AUFGABENBLATT_MANUAL is a macro that must name the man page's path; the test stops here if the
  // file cannot be opened.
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
  std::vector<std::pair<std::string_view, const OptionRow*>> rows;
  // The tool's own rows get an empty family name, so no --aufgabe is added when parsing them
  // below.
  for (const OptionRow& row : tool_option_rows()) rows.emplace_back("", &row);
  for (const ExerciseFamily* family : exercise_families()) {
    EXPECT_NE(usage.find(std::string(family->name())), std::string::npos) << family->name();
    EXPECT_NE(man.find(std::string(family->name())), std::string::npos) << family->name();
    for (const OptionRow& row : family->options()) rows.emplace_back(family->name(), &row);
  }
  for (const auto& [family, row] : rows) {
    const std::string name(row->name);
    // A row counts as found in the help only where its name stands between two leading spaces and
    // one trailing space.
    EXPECT_NE(usage.find("  " + name + " "), std::string::npos) << name;
    EXPECT_NE(man.find(name), std::string::npos) << name;
    // And the parser knows it with its family: unknown options are refused by name.
    std::vector<std::string_view> arguments{name};
    const std::string chosen = "--aufgabe=" + std::string(family);
    if (!family.empty()) arguments.push_back(chosen);
    // The parse may still fail for other reasons, such as a missing value; only the unknown-option
    // error counts as a miss.
    EXPECT_EQ(parse(arguments).error.find("unbekannte Option"), std::string::npos) << name;
  }
  // Guards against empty tables, which would let every loop above pass without checking anything.
  EXPECT_GE(rows.size(), 19u);
}

TEST(SheetOptions, HelpAndVersionNeedNoValidSettings) {
  // --help wins even over --richtung=0,1,1, which the error table shows is refused on its own.
  EXPECT_TRUE(parse({"--richtung=0,1,1", "--help"}).options->help);
  EXPECT_TRUE(parse({"--version"}).options->version);
  EXPECT_NE(sheet_usage().find("--anzahl N"), std::string::npos);
}

}  // namespace
}  // namespace aufgaben
