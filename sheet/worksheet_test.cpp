#include "sheet/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "search/search_testing.h"
#include "sheet/sheet_options.h"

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

// The same with the exercises of a part that writers write side by side, on four threads
// whatever the machine has, every part made as a text and taken in its turn.
Result run_in_parts(std::vector<std::string_view> arguments, std::uint64_t exercises_per_part) {
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return 424242u; };
  environment.exercises_per_part = exercises_per_part;
  environment.threads = 4;
  environment.parts_as_texts = true;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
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
  EXPECT_NE(r.out.find("5 von 57 verschiedenen Aufgaben, ausgewählt mit Seed 2027."),
            std::string::npos);
  EXPECT_EQ(occurrences(r.out, "\nAufgabe "), 5);
  EXPECT_EQ(occurrences(r.out, "\nLösung zu Aufgabe "), 5);
  EXPECT_NE(r.out.find("\nAufgabe 5\n"), std::string::npos);
  EXPECT_LT(r.out.find("\nAufgabe 5\n"), r.out.find("\nLösungen\n"));
  EXPECT_EQ(run({"--anzahl", "5", "--seed", "2027"}).out, r.out);
  EXPECT_NE(run({"--anzahl", "5", "--seed", "2028"}).out, r.out);
}

TEST(Worksheet, DrawnSeedIsPrintedSoTheSheetCanBeMadeAgain) {
  const Result drawn = run({"--anzahl=3"}, 99);
  EXPECT_NE(drawn.out.find("ausgewählt mit Seed 99."), std::string::npos);
  EXPECT_EQ(run({"--anzahl=3", "--seed=99"}).out, drawn.out);
}

TEST(Worksheet, FewerThanAskedForGivesThemAll) {
  const Result r = run({"--anzahl", "100", "--seed", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "aufgabenblatt: es gibt nur 57 Aufgaben, nicht 100; das Blatt enthält alle.\n");
  EXPECT_EQ(occurrences(r.out, "\nAufgabe "), 57);
  // The words agree with a count of one.
  const Result one = run({"--aufpunkt=0,0,0", "--richtung=1,1,0", "--grenzen=0,1", "--anzahl=3"});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.err, "aufgabenblatt: es gibt nur 1 Aufgabe, nicht 3; das Blatt enthält sie.\n");
}

TEST(Worksheet, AllExercisesWithoutASample) {
  const Result r = run({"--format=markdown"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Alle 57 verschiedenen Aufgaben."), std::string::npos);
  EXPECT_EQ(occurrences(r.out, "\n## Aufgabe "), 57);
  EXPECT_EQ(occurrences(r.out, "\n### Lösung zu Aufgabe "), 57);
  EXPECT_EQ(occurrences(r.out, "\n## Lösungen\n"), 1);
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
      // Decimals, and whole numbers beyond 64 bits (an estimated pool may pass them), as text.
      if (value.find('.') != std::string::npos || value.size() > 18) {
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

// A stream that takes `room` bytes and then fails.
class FailingAfter final : public std::streambuf {
 public:
  explicit FailingAfter(std::size_t room) : room_(room) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    if (static_cast<std::size_t>(n) > room_) return 0;
    room_ -= static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    return xsputn(nullptr, 1) == 1 ? traits_type::not_eof(c) : traits_type::eof();
  }

 private:
  std::size_t room_;
};

// A large drawn sheet is written in parts by writers side by side, and their bytes are joined
// in order: the same sheet as one writer writes, in every form, with groups, lines of their own,
// mirror points and one part only; parts of a few exercises, so that many meet and the last is
// shorter than the rest.
TEST(Worksheet, PartsWrittenSideBySideMakeTheSameSheet) {
  const std::vector<std::vector<std::string_view>> settings = {
      {"--anzahl=40", "--seed=3", "--grenzen=-30,30"},
      {"--anzahl=25", "--seed=4", "--gruppen=2", "--spiegelpunkt", "--grenzen=-30,30"},
      {"--anzahl=23", "--seed=5", "--zufallsgeraden", "--teil=loesungen"},
      {"--anzahl=17", "--seed=6", "--teil=aufgaben", "--ganzer-abstand", "--aufpunkt=0,0,0",
       "--richtung=2,1,2", "--grenzen=-40,40"},
  };
  for (const std::string_view form :
       {"text", "markdown", "json", "html", "latex", "moodle", "uebung"}) {
    const std::string format = "--format=" + std::string(form);
    for (std::vector<std::string_view> arguments : settings) {
      arguments.push_back(format);
      const Result one = run_in_parts(arguments, 0);
      ASSERT_EQ(one.status, 0) << one.err;
      for (const std::uint64_t per_part : {1, 3, 7, 1024}) {
        const Result parts = run_in_parts(arguments, per_part);
        EXPECT_EQ(parts.status, 0) << form << " " << per_part;
        EXPECT_EQ(parts.err, one.err) << form << " " << per_part;
        EXPECT_TRUE(parts.out == one.out) << form << " " << arguments[0] << " " << per_part;
      }
    }
  }
}

// Output that fails while parts are written side by side ends the sheet with status 1, at
// once or after a few parts, wherever it fails.
TEST(Worksheet, FailedOutputEndsTheSheetWrittenInParts) {
  for (const std::size_t room : {0, 1000, 100000, 1000000}) {
    FailingAfter failing(room);
    std::ostream out(&failing);
    std::ostringstream err;
    WorksheetEnvironment environment;
    environment.exercises_per_part = 2;
    environment.threads = 4;
    EXPECT_EQ(run_worksheet({"--anzahl=2000", "--seed=1", "--grenzen=-30,30", "--format=latex"},
                            out, err, environment),
              1)
        << room;
  }
}

TEST(Worksheet, LongListingsSayHowLongAndReportProgress) {
  std::ostringstream out, err;
  std::vector<double> reports;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return 1u; };
  environment.progress = [&](double done) { reports.push_back(done); };
  ASSERT_EQ(run_worksheet({"--grenzen=-45,45", "--alle", "--format=json"}, out, err, environment),
            0);
  EXPECT_TRUE(err.str().starts_with("aufgabenblatt: das Blatt enthält ")) << err.str();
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
  EXPECT_NE(sheet.out.find(" verschiedenen Aufgaben (Anzahl mit 95 % Wahrscheinlichkeit auf "),
            std::string::npos);
  EXPECT_EQ(occurrences(sheet.out, "\nLösung zu Aufgabe "), 3);
  const Result count = run({"--grenzen=-1000000,1000000", "--zaehlen"});
  EXPECT_TRUE(count.out.starts_with("etwa ")) << count.out;
  EXPECT_TRUE(count.out.ends_with(", mit 95 % Wahrscheinlichkeit auf 1 % genau\n")) << count.out;
}

// Whole numbers as the sheets write them, with the minus sign U+2212.
long long whole(const std::string& text) {
  return text.starts_with("−") ? -std::stoll(text.substr(3)) : std::stoll(text);
}
std::string minus_text(long long value) {
  return value < 0 ? "−" + std::to_string(-value) : std::to_string(value);
}

std::vector<JsonLine> json_lines(const std::string& out) {
  std::vector<JsonLine> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(parse_json_line(line));
  return lines;
}

// Each exercise on its own line: by the definition, against that line, within the range.
void expect_exact_on_its_line(const JsonLine& f, long long lower, long long upper) {
  const auto& A = f.at("A");
  const auto& w = f.at("w");
  const long long t = f.at("t")[0], k = f.at("k")[0];
  EXPECT_NE(w[0], 0);
  EXPECT_EQ(std::gcd(std::gcd(w[0], w[1]), w[2]), 1);
  long long dot = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.at("F")[i], A[i] + t * w[i]);
    EXPECT_EQ(f.at("R")[i], f.at("F")[i] + k * f.at("u")[i]);
    dot += f.at("u")[i] * w[i];
    for (const char* key : {"A", "F", "R", "u"}) {
      EXPECT_GE(f.at(key)[i], lower);
      EXPECT_LE(f.at(key)[i], upper);
    }
  }
  EXPECT_EQ(dot, 0);
  EXPECT_NE(t, 0);
  EXPECT_NE(k, 0);
}

TEST(ClassMaterial, RandomLinesGiveEachExerciseItsOwn) {
  for (const char* seed : {"--seed=1", "--seed=2", "--seed=3"}) {
    const Result r = run({"--zufallsgeraden", "--anzahl=20", seed, "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<JsonLine> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 20u);
    std::set<std::vector<long long>> feet, lines_and_points;
    for (const JsonLine& f : lines) {
      expect_exact_on_its_line(f, -10, 10);
      for (long long c : f.at("w")) EXPECT_LE(std::abs(c), 5);
      feet.insert(f.at("F"));
      std::vector<long long> key = f.at("A");
      key.insert(key.end(), f.at("w").begin(), f.at("w").end());
      key.insert(key.end(), f.at("R").begin(), f.at("R").end());
      lines_and_points.insert(key);
    }
    EXPECT_GE(feet.size(), 15u) << seed;
    EXPECT_EQ(lines_and_points.size(), 20u) << seed;
  }
  // Harder ones: |t| >= 2, and directions of up to 9.
  const Result r = run({"--zufallsgeraden", "--anzahl=12", "--seed=4", "--t-mindestens=2",
                        "--richtungsgrenze=9", "--grenzen=-20,20", "--format=json"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const JsonLine& f : json_lines(r.out)) {
    expect_exact_on_its_line(f, -20, 20);
    EXPECT_GE(std::abs(f.at("t")[0]), 2);
    for (long long c : f.at("w")) EXPECT_LE(std::abs(c), 9);
  }
  // The text sheet states each exercise's line with it, and works its solution on that line.
  const Result text = run({"--zufallsgeraden", "--anzahl=3", "--seed=1"});
  EXPECT_EQ(occurrences(text.out, "Die Gerade g hat den Aufpunkt"), 6) << text.out;
}

// The points R of each group in a text sheet, and the R - A of each group's solutions.
std::map<char, std::vector<std::string>> per_group(const std::string& text,
                                                   const std::regex& item) {
  std::map<char, std::vector<std::string>> found;
  char group = 'A';
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with('\f')) line.erase(0, 1);  // a new page
    const std::size_t at = line.find("(Gruppe ");
    if (at != std::string::npos) group = line[at + 8];
    if (line.starts_with("Lösungen, Gruppe "))
      group = line[std::string("Lösungen, Gruppe ").size()];
    std::smatch match;
    if (std::regex_search(line, match, item)) found[group].push_back(match[1]);
  }
  return found;
}

TEST(ClassMaterial, GroupsHaveTheirOwnExercisesAndSolutions) {
  const Result json = run({"--gruppen=3", "--anzahl=5", "--seed=8", "--format=json"});
  ASSERT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  std::map<std::string, std::set<std::vector<long long>>> points;
  for (const JsonLine& f : json_lines(json.out)) points[f.texts.at("gruppe")].insert(f.at("R"));
  ASSERT_EQ(points.size(), 3u);
  std::set<std::vector<long long>> all;
  for (const auto& [group, Rs] : points) {
    EXPECT_EQ(Rs.size(), 5u) << group;
    all.insert(Rs.begin(), Rs.end());
  }
  EXPECT_EQ(all.size(), 15u);  // disjoint: the pool of 57 allows it

  // Each group's solutions solve that group's exercises: R - A = (R1 - 1 | R2 - 2 | R3 - 3).
  const Result text = run({"--gruppen=2", "--anzahl=4", "--seed=8"});
  const auto tasks = per_group(
      text.out, std::regex(R"(Vom Punkt R\(((?:−)?\d+) \| ((?:−)?\d+) \| ((?:−)?\d+)\))"));
  std::map<char, std::vector<std::string>> expected;
  std::istringstream in(text.out);
  char group = 'A';
  for (std::string line; std::getline(in, line);) {
    if (const std::size_t at = line.find("(Gruppe "); at != std::string::npos) group = line[at + 8];
    std::smatch m;
    if (std::regex_search(
            line, m, std::regex(R"(Vom Punkt R\(((?:−)?\d+) \| ((?:−)?\d+) \| ((?:−)?\d+)\))"))) {
      expected[group].push_back("(" + minus_text(whole(m[1]) - 1) + " | " +
                                minus_text(whole(m[2]) - 2) + " | " + minus_text(whole(m[3]) - 3) +
                                ")");
    }
  }
  const auto solved = per_group(text.out, std::regex(R"(^  R − A = (\(.*\))$)"));
  EXPECT_EQ(solved, expected);
  EXPECT_EQ(expected['A'].size(), 4u);
  EXPECT_EQ(expected['B'].size(), 4u);
  EXPECT_NE(text.out.find("\f"), std::string::npos);  // each group on a page of its own

  // Too few for disjoint groups: said, and each group still has distinct exercises.
  const Result crowded = run({"--gruppen=3", "--anzahl=25", "--seed=8", "--format=json"});
  EXPECT_EQ(crowded.status, 0);
  EXPECT_NE(crowded.err.find("reichen nicht für 3 Gruppen"), std::string::npos) << crowded.err;
  std::map<std::string, std::set<std::vector<long long>>> crowded_points;
  for (const JsonLine& f : json_lines(crowded.out)) {
    crowded_points[f.texts.at("gruppe")].insert(f.at("R"));
  }
  for (const auto& [g, Rs] : crowded_points) EXPECT_EQ(Rs.size(), 25u) << g;
}

TEST(ClassMaterial, PartsShareOneSelection) {
  const std::vector<std::string_view> base = {"--anzahl=6", "--seed=11", "--gruppen=2"};
  auto with = [&](std::string_view part, std::string_view format) {
    std::vector<std::string_view> arguments = base;
    arguments.push_back(part);
    arguments.push_back(format);
    return run(arguments);
  };
  const Result both = with("--teil=beides", "--format=text");
  const Result exercises = with("--teil=aufgaben", "--format=text");
  const Result solutions = with("--teil=loesungen", "--format=text");
  EXPECT_EQ(occurrences(exercises.out, "Lösung zu Aufgabe"), 0);
  EXPECT_EQ(occurrences(solutions.out, "Vom Punkt R"), 0);
  // Together the two parts hold exactly what the whole sheet holds.
  const std::size_t split = both.out.find("\n\nLösungen, Gruppe A");
  ASSERT_NE(split, std::string::npos);
  EXPECT_EQ(both.out.substr(0, split), exercises.out.substr(0, exercises.out.size() - 0));
  EXPECT_NE(solutions.out.find(both.out.substr(split + 2)), std::string::npos);
  // JSON says which part it was made for, over the same exercises.
  const Result json_solutions = with("--teil=loesungen", "--format=json");
  const Result json_both = with("--teil=beides", "--format=json");
  EXPECT_EQ(std::regex_replace(json_solutions.out, std::regex("\"teil\":\"loesungen\""),
                               "\"teil\":\"beides\""),
            json_both.out);
}

TEST(ClassMaterial, TitleAndNameLine) {
  const Result text = run({"--anzahl=2", "--seed=1", "--titel=Übung <3> & \"Lot\""});
  // Underlined by characters, not bytes: 17 of them.
  EXPECT_TRUE(text.out.starts_with("Übung <3> & \"Lot\"\n=================\n")) << text.out;
  EXPECT_NE(text.out.find("Name: ___"), std::string::npos);
  const Result html =
      run({"--anzahl=2", "--seed=1", "--titel=Übung <3> & \"Lot\"", "--format=html"});
  EXPECT_NE(html.out.find("<h1>Übung &lt;3&gt; &amp; &quot;Lot&quot;</h1>"), std::string::npos);
  const Result latex = run({"--anzahl=2", "--seed=1", "--titel=50 % & $x_1$", "--format=latex"});
  EXPECT_NE(latex.out.find("\\section*{50 \\% \\& \\$x\\_1\\$}"), std::string::npos);
}

// The tool at its limits: every request ends soon, with a sheet or with a message that says
// what is so.
TEST(Limits, AllCandidatesOfAWideRangeAreDrawnDirectly) {
  for (const char* range : {"--grenzen=-2147483648,2147483647", "--grenzen=-1000,1000"}) {
    const Result r = run({"--alle", "--anzahl=3", "--seed=1", range, "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<JsonLine> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    for (const JsonLine& f : lines) EXPECT_EQ(f.at("aus_genau")[0], 0);
  }
}

TEST(Limits, ASheetBeyondTheLargestIsRefusedWithTheReason) {
  const Result huge = run({"--anzahl=9223372036854775807", "--grenzen=-2147483648,2147483647"});
  EXPECT_EQ(huge.status, 2);
  EXPECT_EQ(huge.out, "");
  EXPECT_TRUE(
      huge.err.starts_with("aufgabenblatt: --anzahl 9223372036854775807 ist zu viel: ein "
                           "Blatt hält höchstens 5000000 Aufgaben, und mit diesen "
                           "Einstellungen gibt es etwa "))
      << huge.err;
  EXPECT_TRUE(huge.err.ends_with(kUsageHint)) << huge.err;
  // The same for all candidates, and for groups that together pass it.
  EXPECT_EQ(run({"--alle", "--anzahl=9000000", "--grenzen=-1000,1000"}).status, 2);
  EXPECT_EQ(run({"--gruppen=2", "--anzahl=3000000", "--grenzen=-1000,1000"}).status, 2);
  // Beyond a pool that is smaller than the largest sheet: the whole pool, as ever.
  const Result whole = run({"--anzahl=9223372036854775807", "--format=json"});
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(json_lines(whole.out).size(), 57u);
}

// A sheet without --anzahl is the whole pool, which on a wide range has no end: beyond the
// largest sheet it is refused at once, with the pool's size and the way to a sheet, before a
// byte is written (the output here takes a megabyte and then fails, as a listing of the pool
// would make it).
TEST(Limits, AWholePoolBeyondTheLargestSheetIsRefusedAtOnce) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string_view size;  // as the line says it
  } cases[] = {
      {{"--grenzen=-1000000,1000000"}, "gibt es etwa 1,0"},   // about 10^17
      {{"--alle", "--grenzen=-300,300"}, "gibt es 8998744"},  // counted
      // Bounded from above: the pool may be small, and the line does not say it is large.
      {{"--spiegelpunkt", "--grenzen=0,2147483647"},
       "lässt sich in kurzer Zeit nur sagen, dass es weniger als "},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    FailingAfter megabyte(1 << 20);
    std::ostream out(&megabyte);
    WorksheetEnvironment environment;
    environment.random_seed = [] { return 1u; };
    EXPECT_EQ(run_worksheet(c.arguments, out, err, environment), 2) << err.str();
    EXPECT_TRUE(
        err.str().starts_with("aufgabenblatt: ohne --anzahl käme jede Aufgabe aufs Blatt, "
                              "doch ein Blatt hält höchstens 5000000 Aufgaben, und mit "
                              "diesen Einstellungen " +
                              std::string(c.size)))
        << err.str();
    EXPECT_NE(err.str().find("; --anzahl N wählt N davon aus\n"), std::string::npos) << err.str();
    EXPECT_TRUE(err.str().ends_with(kUsageHint)) << err.str();
    EXPECT_TRUE(out.good());  // nothing written
  }
}

// Draws that find too little end within their budget of kRareTrials (a few seconds where a
// draw costs most; the benchmark measures them), saying what they found in words that agree
// with its number. The settings are those that took half a minute before: a one-sided range
// whose two mirror points hide among 10^13 candidates, and a pool of all candidates with
// |t| >= 5 among 2^31 values of t.
TEST(Limits, ThinDrawsEndWithinTheirBudget) {
  const Result none = run({"--spiegelpunkt", "--grenzen=0,2147483647", "--anzahl=3"});
  EXPECT_EQ(none.status, 3);
  EXPECT_EQ(none.err,
            "aufgabenblatt: in 1048576 Ziehungen fand sich keine Aufgabe, die allen Bedingungen "
            "genügt; in so weiten Grenzen sind sie zu selten (engere Grenzen helfen)\n");
  const Result few = run({"--spiegelpunkt", "--alle", "--t-mindestens=5",
                          "--grenzen=-2147483648,586", "--anzahl=5", "--format=json"});
  const std::size_t found = json_lines(few.out).size();
  EXPECT_LT(found, 5u);
  EXPECT_EQ(few.status, found == 0 ? 3 : 0);
  EXPECT_NE(few.err.find(found == 0   ? "fand sich keine Aufgabe, die allen Bedingungen genügt"
                         : found == 1 ? "fand sich nur 1 Aufgabe, die allen Bedingungen genügt"
                                      : "Aufgaben, die allen Bedingungen genügen"),
            std::string::npos)
      << few.err;
}

// Lines of their own whose filtered pools are thin but not empty: their draws together stop at
// the same budget, and the sheet holds what they found.
TEST(Limits, LinesOfTheirOwnDrawWithinOneBudget) {
  const Result lines = run({"--zufallsgeraden", "--spiegelpunkt", "--ganzer-abstand",
                            "--grenzen=-1000,1000", "--anzahl=10000", "--seed=1", "--format=json"});
  EXPECT_EQ(lines.status, 0) << lines.err;
  const std::size_t found = json_lines(lines.out).size();
  EXPECT_GT(found, 100u);
  EXPECT_LT(found, 10000u);
  EXPECT_EQ(lines.err, "aufgabenblatt: in 1048576 Ziehungen fanden sich nur " +
                           std::to_string(found) +
                           " Aufgaben, die allen Bedingungen genügen; in so weiten Grenzen sind "
                           "sie zu selten (engere Grenzen helfen)\n");
}

// One estimate, one error, in every form: the sheet's words say "etwa 49100" and "auf 6 %
// genau" exactly where its JSON says "aus":49100 and "aus_fehler":0.06, for each of many seeds.
TEST(Estimates, EveryFormStatesTheSameEstimateAndError) {
  int estimated = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    const std::string seed_option = "--seed=" + std::to_string(seed);
    const std::vector<std::string_view> sheet = {"--grenzen=-80,80", "--anzahl=1", seed_option};
    auto form = [&](std::string_view format) {
      std::vector<std::string_view> arguments = sheet;
      const std::string option = "--format=" + std::string(format);
      arguments.push_back(option);
      return run(arguments).out;
    };
    const JsonLine json = json_lines(form("json")).at(0);
    if (json.at("aus_genau")[0] == 1) continue;
    ++estimated;
    const std::string error = json.texts.at("aus_fehler");
    const long long percent = std::stoll(error.substr(0, error.find('.'))) * 100 +
                              std::stoll(error.substr(error.find('.') + 1));
    const std::string in_words = "auf " + std::to_string(percent) + " % genau";
    const long long pool = json.at("aus")[0];
    for (const std::string_view format : {"text", "markdown", "moodle"}) {
      const std::string out = form(format);
      EXPECT_EQ(occurrences(out, " % genau"), occurrences(out, in_words)) << format << seed;
      EXPECT_GE(occurrences(out, in_words), 1) << format << " " << seed << ": " << error;
      EXPECT_NE(out.find("etwa " + std::to_string(pool) + " "), std::string::npos)
          << format << " " << seed << ": " << pool;
    }
  }
  EXPECT_GE(estimated, 30);
}

// --ganzer-abstand means a whole distance above 0, with --alle too: its candidates with R = F
// (d = 0) are left out. So the count, the sheet and the refusal of a line without directions of
// whole length agree, on a line with them (the pool listed and counted) and on one without.
TEST(WholeDistance, AllCandidatesHaveAWholeDistanceAboveZero) {
  const std::vector<std::string_view> with = {"--alle", "--ganzer-abstand", "--aufpunkt=0,0,0",
                                              "--richtung=2,1,2", "--grenzen=-4,4"};
  std::vector<std::string_view> listing = with;
  listing.push_back("--format=json");
  const Result sheet = run(listing);
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const std::vector<JsonLine> lines = json_lines(sheet.out);
  ASSERT_GT(lines.size(), 10u);
  for (const JsonLine& f : lines) {
    const long long d2 = f.at("d2")[0];
    const auto root = static_cast<long long>(std::llround(std::sqrt(static_cast<double>(d2))));
    EXPECT_GT(d2, 0);
    EXPECT_EQ(root * root, d2);
  }
  std::vector<std::string_view> counting = with;
  counting.push_back("--zaehlen");
  EXPECT_EQ(run(counting).out, std::to_string(lines.size()) + "\n");
  // A drawn sheet of all of them holds the same.
  std::vector<std::string_view> drawn = listing;
  drawn.push_back("--anzahl=100000");
  EXPECT_EQ(json_lines(run(drawn).out).size(), lines.size());
  // Without directions of whole length: refused, and counted as none.
  const std::vector<std::string_view> without = {"--alle", "--ganzer-abstand", "--aufpunkt=0,2,-4",
                                                 "--richtung=-2,2,4", "--grenzen=-5,5"};
  const Result refused = run(without);
  EXPECT_EQ(refused.status, 3);
  EXPECT_NE(refused.err.find("hat kein Lot eine ganzzahlige Länge"), std::string::npos);
  std::vector<std::string_view> none = without;
  none.push_back("--zaehlen");
  EXPECT_EQ(run(none).out, "0\n");
}

// A title is the user's text: Markdown, and the HTML that Markdown passes on, read none of it.
TEST(ClassMaterial, MarkdownKeepsAHostileTitleAsText) {
  const Result r = run({"--anzahl=1", "--seed=1", "--format=markdown",
                        "--titel=<img src=x onerror=alert(1)> *fett* [a](b) `c` & d_e #"});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(
      r.out.starts_with("# &lt;img src\\=x onerror\\=alert\\(1\\)&gt; \\*fett\\* "
                        "\\[a\\]\\(b\\) \\`c\\` &amp; d\\_e \\#\n"))
      << r.out.substr(0, 200);
  EXPECT_EQ(r.out.find("<img"), std::string::npos);
}

TEST(Limits, OptionsWithoutAMeaningOrBeyondTheirEnd) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string_view message;
  } cases[] = {
      {{"--zaehlen", "--zufallsgeraden"},
       "--zaehlen zählt die Aufgaben einer Geraden; mit --zufallsgeraden hat jede Aufgabe ihre "
       "eigene, da gibt es nichts zu zählen"},
      {{"--zaehlen", "--anzahl=5"},
       "--zaehlen gibt nur die Anzahl aus: --anzahl gehört zu einem Blatt und passt nicht dazu"},
      {{"--gruppen=3", "--zaehlen", "--anzahl=2"},
       "--zaehlen gibt nur die Anzahl aus: --anzahl gehört zu einem Blatt und passt nicht dazu"},
      {{"--zaehlen", "--format=json"},
       "--zaehlen gibt nur die Anzahl aus: --format gehört zu einem Blatt und passt nicht dazu"},
      {{"--zufallsgeraden", "--anzahl=5000", "--gruppen=3"},
       "--zufallsgeraden: höchstens 10000 Aufgaben mit eigenen Geraden auf einem Blatt (--anzahl "
       "mal --gruppen), nicht 5000 mal 3"},
      {{"--anzahl=99999999999999999999"},
       "--anzahl: 99999999999999999999 ist zu groß (höchstens 9223372036854775807)"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "aufgabenblatt: " + std::string(c.message) + "\n" + std::string(kUsageHint));
  }
  // What --zaehlen does take: the line, the range, --alle and --t-mindestens.
  EXPECT_EQ(run({"--zaehlen", "--alle", "--t-mindestens=1", "--aufpunkt=1,2,3"}).out, "202\n");
}

TEST(Limits, LinesOfTheirOwnAreFoundHoweverTheBoundIsSet) {
  const Result r = run({"--zufallsgeraden", "--grenzen=-1000,1000", "--richtungsgrenze=100000",
                        "--anzahl=10", "--seed=1", "--format=json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<JsonLine> lines = json_lines(r.out);
  ASSERT_EQ(lines.size(), 10u);
  for (const JsonLine& f : lines) expect_exact_on_its_line(f, -1000, 1000);
  // Where no line can have one, it is said why.
  const Result narrow =
      run({"--zufallsgeraden", "--grenzen=0,1", "--anzahl=3", "--t-mindestens=5"});
  EXPECT_EQ(narrow.status, 3);
  EXPECT_EQ(narrow.err,
            "aufgabenblatt: keine der zufällig gezogenen Geraden hat eine Aufgabe im Bereich 0 bis "
            "1 (der Bereich ist zu schmal für einen Schritt |t| ≥ 5)\n");
}

// Lines of their own whose filtered pools are too thin to be found in the widest range: each
// line gets a bounded number of draws, the lines in a row without a find a bounded number
// together, and the message says that exercises were not found (not that there are none),
// with how many lines. (With every line given all the draws of a sheet, this ran for hours.)
TEST(Limits, ThinFilteredLinesOfTheirOwnEndTheDrawWithTheirNumber) {
  const Result r = run({"--zufallsgeraden", "--ganzer-abstand", "--richtungsgrenze=1000",
                        "--grenzen=-2147483648,2147483647", "--anzahl=1", "--seed=1"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("aufgabenblatt: zu keiner der zufällig gezogenen Geraden fand sich eine "
                        "Aufgabe im Bereich -2147483648 bis 2147483647 (gezogen wurden Richtungen "
                        "mit Komponenten bis 1000, ",
                        0),
            0u)
      << r.err;
  EXPECT_NE(r.err.find(" Geraden nacheinander ohne Aufgabe oder, bei "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(" von ihnen, ohne Treffer in je 32768 Ziehungen"), std::string::npos)
      << r.err;
}

// A filtered pool too thin for its range: the draws that were made find fewer than asked, and
// the sheet says so, once, without claiming that the pool holds no more, in words that agree
// with the number found.
TEST(Limits, ATooThinPoolSaysWhatTheDrawsFound) {
  for (const char* range : {"--grenzen=-10000000,10000000", "--grenzen=-300000000,300000000"}) {
    const Result r = run({"--ganzer-abstand", "--richtung=-288,-216,59", range, "--anzahl=10",
                          "--seed=1", "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t found = json_lines(r.out).size();
    ASSERT_GE(found, 1u);
    EXPECT_LT(found, 10u);
    EXPECT_EQ(r.err, "aufgabenblatt: in 1048576 Ziehungen " +
                         (found == 1 ? std::string("fand sich nur 1 Aufgabe, die allen Bedingungen "
                                                   "genügt")
                                     : "fanden sich nur " + std::to_string(found) +
                                           " Aufgaben, die allen Bedingungen genügen") +
                         "; in so weiten Grenzen sind sie zu selten (engere Grenzen helfen)\n");
  }
}

// Lines of their own that run out after some were found: the sheet holds those, and says that
// no more were found, not that there are no more.
TEST(Limits, LinesOfTheirOwnThatRunOutSayHowManyWereFound) {
  const Result r = run({"--zufallsgeraden", "--grenzen=0,1", "--richtungsgrenze=1", "--anzahl=50",
                        "--seed=1", "--format=json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t found = json_lines(r.out).size();
  EXPECT_GE(found, 1u);
  EXPECT_LT(found, 50u);
  EXPECT_EQ(
      r.err.rfind("aufgabenblatt: nach " + std::to_string(found) + " Aufgaben fand sich zu ", 0),
      0u)
      << r.err;
  EXPECT_NE(r.err.find(" zufällig gezogenen Geraden nacheinander keine weitere; das Blatt "
                       "enthält die gefundenen\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("es gibt nur"), std::string::npos) << r.err;
}

// Whole distances: refused at once where the line has no direction of whole length, on any
// range; elsewhere every worked solution ends with a whole d, in each form.
TEST(WholeDistance, ALineWithoutWholeLengthsIsRefusedAtOnceWithTheReason) {
  const std::string reason =
      "aufgabenblatt: mit w = (−1 | 5 | 7) hat kein Lot eine ganzzahlige Länge, in keinem "
      "Bereich: w · w = 75 ist keine Summe zweier Quadratzahlen, und nur dann gibt es senkrecht "
      "zu w Richtungen mit ganzzahliger Länge\n";
  for (const char* range : {"--grenzen=-10,10", "--grenzen=-2147483648,2147483647"}) {
    const Result r = run({"--ganzer-abstand", "--anzahl=5", range});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, reason);
    EXPECT_EQ(run({"--ganzer-abstand", "--zaehlen", range}).out, "0\n");
  }
  EXPECT_EQ(run({"--ganzer-abstand", "--richtung=2,1,1", "--anzahl=1"}).status, 3);
}

TEST(WholeDistance, EverySolutionEndsWithAWholeDistance) {
  const std::vector<std::string_view> sheets[] = {
      {"--ganzer-abstand", "--aufpunkt=0,0,0", "--richtung=2,1,2", "--anzahl=8", "--seed=3"},
      {"--ganzer-abstand", "--zufallsgeraden", "--anzahl=8", "--seed=4", "--grenzen=-20,20"},
  };
  for (const auto& sheet : sheets) {
    std::vector<std::string_view> text = sheet;
    const Result r = run(text);
    ASSERT_EQ(r.status, 0) << r.err;
    // "d(R, g) = |RF| = √(..) = √81 = 9": the last term a whole number.
    const std::regex last(R"(d\(R, g\) = \|RF\| = .* = (\S+)\n)");
    int found = 0;
    for (auto m = std::sregex_iterator(r.out.begin(), r.out.end(), last);
         m != std::sregex_iterator(); ++m, ++found) {
      EXPECT_EQ((*m)[1].str().find("√"), std::string::npos) << (*m)[0];
    }
    EXPECT_EQ(found, 8);
    // JSON: d2 a square; LaTeX and HTML end the step with the same whole number.
    text.push_back("--format=json");
    for (const JsonLine& f : json_lines(run(text).out)) {
      const long long d2 = f.at("d2")[0];
      const auto root = static_cast<long long>(std::llround(std::sqrt(static_cast<double>(d2))));
      EXPECT_EQ(root * root, d2);
    }
    // LaTeX: each distance step's last term a whole number, no root.
    text.back() = "--format=latex";
    const Result latex = run(text);
    const std::regex latex_step(R"(d\(R, g\) &= .* = ([^=\n]*)\n)");
    found = 0;
    for (auto m = std::sregex_iterator(latex.out.begin(), latex.out.end(), latex_step);
         m != std::sregex_iterator(); ++m, ++found) {
      EXPECT_TRUE(std::regex_match((*m)[1].str(), std::regex(R"(\d+)"))) << (*m)[0];
    }
    EXPECT_EQ(found, 8);
    // HTML: each distance step's <math> ends with "= <mn>N</mn>", its last root before that.
    text.back() = "--format=html";
    const Result html = run(text);
    const std::regex html_step(R"(<math displaystyle="true"><mrow><mrow><mi>d</mi>(.*?)</math>)");
    found = 0;
    for (auto m = std::sregex_iterator(html.out.begin(), html.out.end(), html_step);
         m != std::sregex_iterator(); ++m, ++found) {
      const std::string step = (*m)[1].str();
      const std::size_t last_equals = step.rfind("<mo>=</mo>");
      ASSERT_NE(last_equals, std::string::npos) << step;
      EXPECT_TRUE(std::regex_match(step.substr(last_equals),
                                   std::regex(R"(<mo>=</mo><mrow><mn>\d+</mn></mrow></mrow>)")))
          << step.substr(last_equals);
    }
    EXPECT_EQ(found, 8);
  }
}

// The mirror point: every exercise's R' = 2F - R lies in the range, JSON carries it, and the
// solutions work it out and check that F is the midpoint.
TEST(MirrorPoint, EveryExerciseKeepsItsMirrorPointInTheRange) {
  for (const char* range : {"--grenzen=-10,10", "--grenzen=-2147483648,2147483647"}) {
    const Result r = run({"--spiegelpunkt", "--anzahl=12", "--seed=5", range, "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<JsonLine> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 12u);
    for (const JsonLine& f : lines) {
      for (int i = 0; i < 3; ++i) {
        const long long mirror = f.at("R_strich")[static_cast<std::size_t>(i)];
        EXPECT_EQ(mirror, 2 * f.at("F")[static_cast<std::size_t>(i)] -
                              f.at("R")[static_cast<std::size_t>(i)]);
        EXPECT_GE(mirror, std::string_view(range) == "--grenzen=-10,10" ? -10 : INT32_MIN);
        EXPECT_LE(mirror, std::string_view(range) == "--grenzen=-10,10" ? 10 : INT32_MAX);
      }
    }
  }
  const Result text = run({"--spiegelpunkt", "--anzahl=3", "--seed=5"});
  EXPECT_EQ(occurrences(text.out, "und den Spiegelpunkt R' von R an g."), 3);
  EXPECT_EQ(occurrences(text.out, "  R' = 2 · F − R = 2 · ("), 3);
  EXPECT_EQ(occurrences(text.out, "  Probe: (R + R') / 2 = (("), 3);
  // One-sided ranges often leave nothing: said so.
  const Result none = run({"--spiegelpunkt", "--aufpunkt=5,-7,10", "--richtung=3,2,-1",
                           "--grenzen=1,1000", "--anzahl=3"});
  EXPECT_EQ(none.status, 3);
  EXPECT_NE(none.err.find("dessen Spiegelpunkt im Bereich liegt"), std::string::npos) << none.err;
  // Moodle asks R' in three fields that know the typical mistakes.
  const Result quiz = run({"--spiegelpunkt", "--anzahl=2", "--seed=5", "--format=moodle"});
  EXPECT_EQ(occurrences(quiz.out, "<p>Spiegelpunkt R' = ("), 2);
  // (A coordinate where a mistake gives the right value, or another mistake's, knows it once.)
  EXPECT_GE(occurrences(quiz.out, "Das ist F an R gespiegelt"), 2 * 2);
}

}  // namespace
}  // namespace aufgaben
