#include "sheet/worksheet.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace aufgaben {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result run(std::vector<std::string_view> arguments, std::uint64_t drawn_seed = 424242) {
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [=] { return drawn_seed; };
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

int occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

TEST(Worksheet, BadOptionsGiveOneLineAndAHint) {
  for (const auto& arguments :
       {std::vector<std::string_view>{"--farbe"}, std::vector<std::string_view>{"--anzahl=0"},
        std::vector<std::string_view>{"--richtung=0,1,1"},
        std::vector<std::string_view>{"--grenzen=3,1"}}) {
    const Result r = run(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(occurrences(r.err, "\n"), 2) << r.err;
    EXPECT_TRUE(r.err.starts_with("aufgabenblatt: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("Alle Optionen: aufgabenblatt --help\n")) << r.err;
  }
}

TEST(Worksheet, HelpAndVersion) {
  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Aufruf: aufgabenblatt [OPTION]...\n"));
  EXPECT_EQ(run({"--version"}).out, "aufgabenblatt 1.0.0\n");
}

TEST(Worksheet, Counts) {
  EXPECT_EQ(run({"--zaehlen"}).out, "57\n");
  EXPECT_EQ(run({"--zaehlen", "--alle"}).out, "202\n");
  EXPECT_EQ(run({"--zaehlen", "--aufpunkt=0,0,0", "--richtung=1,0,0", "--grenzen=-1,1"}).out,
            "16\n");
}

TEST(Worksheet, TextSheetWithASample) {
  const Result r = run({"--anzahl", "5", "--seed", "2027"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("5 von 57 verschiedenen Aufgaben, ausgewaehlt mit Seed 2027."),
            std::string::npos);
  EXPECT_EQ(occurrences(r.out, "\nAufgabe "), 5);
  EXPECT_EQ(occurrences(r.out, "\nLoesung zu Aufgabe "), 5);
  EXPECT_NE(r.out.find("\nAufgabe 5\n"), std::string::npos);
  EXPECT_LT(r.out.find("\nAufgabe 5\n"), r.out.find("\nLoesungen\n"));
  EXPECT_EQ(run({"--anzahl", "5", "--seed", "2027"}).out, r.out);
  EXPECT_NE(run({"--anzahl", "5", "--seed", "2028"}).out, r.out);
}

TEST(Worksheet, DrawnSeedIsPrintedSoTheSheetCanBeMadeAgain) {
  const Result drawn = run({"--anzahl=3"}, 99);
  EXPECT_NE(drawn.out.find("ausgewaehlt mit Seed 99."), std::string::npos);
  EXPECT_EQ(run({"--anzahl=3", "--seed=99"}).out, drawn.out);
}

TEST(Worksheet, FewerThanAskedForGivesThemAll) {
  const Result r = run({"--anzahl", "100", "--seed", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "aufgabenblatt: es gibt nur 57 Aufgaben, nicht 100; das Blatt enthaelt alle.\n");
  EXPECT_EQ(occurrences(r.out, "\nAufgabe "), 57);
}

TEST(Worksheet, AllExercisesWithoutASample) {
  const Result r = run({"--format=markdown"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Alle 57 verschiedenen Aufgaben."), std::string::npos);
  EXPECT_EQ(occurrences(r.out, "\n## Aufgabe "), 57);
  EXPECT_EQ(occurrences(r.out, "\n### Loesung zu Aufgabe "), 57);
  EXPECT_EQ(occurrences(r.out, "\n## Loesungen\n"), 1);
  EXPECT_EQ(occurrences(r.out, "Seed"), 0);
}

// A minimal reader for the flat JSON lines of the sheet: whole numbers, arrays of them, strings,
// true and false (as 1 and 0), and decimals (kept as text).
struct JsonLine {
  std::map<std::string, std::vector<long long>> numbers;
  std::map<std::string, std::string> texts;
  const std::vector<long long>& at(const std::string& key) const { return numbers.at(key); }
};

JsonLine parse_json_line(const std::string& line) {
  JsonLine fields;
  std::size_t at = 0;
  auto expect = [&](char c) {
    if (at >= line.size() || line[at] != c) {
      throw std::runtime_error("expected " + std::string(1, c) + " in " + line);
    }
    ++at;
  };
  auto number = [&] {
    std::size_t used = 0;
    const long long value = std::stoll(line.substr(at), &used);
    at += used;
    return value;
  };
  expect('{');
  while (true) {
    expect('"');
    const std::size_t end = line.find('"', at);
    const std::string key = line.substr(at, end - at);
    at = end + 1;
    expect(':');
    if (line[at] == '[') {
      ++at;
      while (true) {
        fields.numbers[key].push_back(number());
        if (line[at] == ']') break;
        expect(',');
      }
      ++at;
    } else if (line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      fields.texts[key] = line.substr(at + 1, close - at - 1);
      at = close + 1;
    } else if (line.compare(at, 4, "true") == 0 || line.compare(at, 5, "false") == 0) {
      fields.numbers[key].push_back(line[at] == 't');
      at += line[at] == 't' ? 4 : 5;
    } else {
      const std::size_t stop = line.find_first_of(",}", at);
      const std::string value = line.substr(at, stop - at);
      if (value.find('.') != std::string::npos) {
        fields.texts[key] = value;
        at = stop;
      } else {
        fields.numbers[key].push_back(number());
      }
    }
    if (line[at] == '}') break;
    expect(',');
  }
  expect('}');
  if (at != line.size()) throw std::runtime_error("trailing bytes");
  return fields;
}

TEST(Worksheet, JsonLinesParseBackToTheExercises) {
  const Result r = run({"--format", "json", "--anzahl", "4", "--seed", "5"});
  ASSERT_EQ(r.status, 0);
  std::istringstream lines(r.out);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto f = parse_json_line(line);
    ++count;
    EXPECT_EQ(f.at("nummer"), std::vector<long long>{count});
    EXPECT_EQ(f.at("seed"), std::vector<long long>{5});
    EXPECT_EQ(f.at("A"), (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(f.at("w"), (std::vector<long long>{-1, 5, 7}));
    const long long t = f.at("t")[0], k = f.at("k")[0];
    long long d2 = 0, dot = 0;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f.at("F")[i], f.at("A")[i] + t * f.at("w")[i]) << line;
      EXPECT_EQ(f.at("R")[i], f.at("F")[i] + k * f.at("u")[i]) << line;
      const long long d = f.at("R")[i] - f.at("F")[i];
      d2 += d * d;
      dot += f.at("u")[i] * f.at("w")[i];
    }
    EXPECT_EQ(dot, 0) << line;
    EXPECT_EQ(f.at("d2")[0], d2) << line;
  }
  EXPECT_EQ(count, 4);
}

TEST(Worksheet, FailedOutputEndsWithOne) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  WorksheetEnvironment environment;
  environment.random_seed = [] { return 1u; };
  EXPECT_EQ(run_worksheet({}, out, err, environment), 1);
}

TEST(Worksheet, LongListingsSayHowLongAndReportProgress) {
  std::ostringstream out, err;
  std::vector<double> reports;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return 1u; };
  environment.progress = [&](double done) { reports.push_back(done); };
  ASSERT_EQ(run_worksheet({"--grenzen=-45,45", "--alle", "--format=json"}, out, err, environment),
            0);
  EXPECT_TRUE(err.str().starts_with("aufgabenblatt: das Blatt enthaelt ")) << err.str();
  EXPECT_TRUE(err.str().ends_with(" Kandidaten.\n")) << err.str();
  ASSERT_GE(reports.size(), 3u);
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1], reports[i]);
  EXPECT_GT(reports[reports.size() - 2], 0.5);
  EXPECT_EQ(reports.back(), 1.0);
}

// No exercise at all is its own status with one line on stderr, and no sheet.
TEST(Worksheet, NoExerciseIsStatusThree) {
  for (const auto& arguments :
       {std::vector<std::string_view>{"--grenzen=0,0", "--anzahl=5"},
        std::vector<std::string_view>{"--grenzen=0,0"},
        std::vector<std::string_view>{"--richtung=1,2,3", "--grenzen=1,1000000"},
        std::vector<std::string_view>{"--grenzen=0,0", "--alle"}}) {
    const Result r = run(arguments);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (kein Punkt R mit "
              "ganzzahligem Lot auf g im Bereich)\n");
  }
  EXPECT_EQ(run({"--grenzen=0,0", "--zaehlen"}).out, "0\n");
}

// Wide ranges: drawn at once, counted by estimate.
TEST(Worksheet, WideRangesAreDrawnAndEstimated) {
  const Result sheet = run({"--grenzen=-2147483648,2147483647", "--anzahl=3", "--seed=4"});
  EXPECT_EQ(sheet.status, 0);
  EXPECT_NE(sheet.out.find("3 von etwa "), std::string::npos) << sheet.out;
  EXPECT_NE(sheet.out.find(" verschiedenen Aufgaben (Anzahl auf "), std::string::npos);
  EXPECT_EQ(occurrences(sheet.out, "\nLoesung zu Aufgabe "), 3);
  const Result count = run({"--grenzen=-1000000,1000000", "--zaehlen"});
  EXPECT_TRUE(count.out.starts_with("etwa ")) << count.out;
  EXPECT_TRUE(count.out.ends_with(", auf 1 % genau\n")) << count.out;
}

}  // namespace
}  // namespace aufgaben
