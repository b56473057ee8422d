// A class test through the tool: a sheet of several families in the stated order and counts,
// each exercise true to its family's definition, the points of the exercises, their steps and
// the total, groups of equal make-up, and --hilfsmittelfrei.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/worksheet.h"

namespace aufgaben {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result run(std::vector<std::string_view> arguments) {
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return 4711u; };
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fields of a JSON line of the sheet, read without a parser: strings, whole numbers and
// arrays of whole numbers, by their keys.
struct Line {
  std::map<std::string, std::string> text;
  std::map<std::string, long long> whole;
  std::map<std::string, std::vector<long long>> arrays;
};

Line read_line(const std::string& json) {
  Line line;
  static const std::regex kString(R"re("([A-Za-z_0-9]+)":"([^"]*)")re");
  static const std::regex kWhole(R"re("([A-Za-z_0-9]+)":(-?[0-9]+)[,}])re");
  static const std::regex kArray(R"re("([A-Za-z_0-9]+)":\[(-?[0-9]+(,-?[0-9]+)*)\])re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), kString);
       it != std::sregex_iterator(); ++it) {
    line.text[(*it)[1]] = (*it)[2];
  }
  for (auto it = std::sregex_iterator(json.begin(), json.end(), kWhole);
       it != std::sregex_iterator(); ++it) {
    line.whole[(*it)[1]] = std::stoll((*it)[2]);
  }
  for (auto it = std::sregex_iterator(json.begin(), json.end(), kArray);
       it != std::sregex_iterator(); ++it) {
    std::vector<long long>& values = line.arrays[(*it)[1]];
    std::istringstream in((*it)[2]);
    for (std::string v; std::getline(in, v, ',');) values.push_back(std::stoll(v));
  }
  return line;
}

using V = std::array<long long, 3>;
V vec(const Line& l, const std::string& key) {
  const std::vector<long long>& a = l.arrays.at(key);
  EXPECT_EQ(a.size(), 3u) << key;
  return {a.at(0), a.at(1), a.at(2)};
}
V minus(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
long long dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
bool in_range(const V& p, long long lower, long long upper) {
  for (const long long c : p) {
    if (c < lower || c > upper) return false;
  }
  return true;
}

// Each family's definition, tried on the exercise's own numbers: what makes it an exercise of
// its family within lower..upper.
void expect_of_its_family(const Line& l, long long lower, long long upper) {
  const std::string& family = l.text.at("aufgabe");
  if (family == "lot-gerade") {
    const V A = vec(l, "A"), w = vec(l, "w"), R = vec(l, "R"), F = vec(l, "F");
    const long long t = l.whole.at("t");
    EXPECT_EQ(F, (V{A[0] + t * w[0], A[1] + t * w[1], A[2] + t * w[2]}));
    EXPECT_EQ(dot(minus(R, F), w), 0);
    EXPECT_NE(R, F);
    EXPECT_EQ(l.whole.at("d2"), dot(minus(R, F), minus(R, F)));
    EXPECT_TRUE(in_range(R, lower, upper) && in_range(F, lower, upper));
  } else if (family == "lot-ebene") {
    const V n = vec(l, "n"), R = vec(l, "R"), F = vec(l, "F");
    EXPECT_EQ(dot(n, F), l.whole.at("c"));
    EXPECT_EQ(cross(minus(R, F), n), (V{0, 0, 0}));
    EXPECT_NE(R, F);
    EXPECT_EQ(l.whole.at("d2"), dot(minus(R, F), minus(R, F)));
    EXPECT_TRUE(in_range(R, lower, upper) && in_range(F, lower, upper));
  } else if (family == "gerade-ebene") {
    const V n = vec(l, "n"), A = vec(l, "A"), w = vec(l, "w");
    const long long c = l.whole.at("c");
    const std::string& lage = l.text.at("lage");
    EXPECT_EQ(lage, dot(n, w) != 0 ? "schneidend" : dot(n, A) != c ? "parallel" : "enthalten");
    EXPECT_TRUE(in_range(A, lower, upper));
  } else if (family == "gerade-gerade") {
    const V A = vec(l, "A"), w = vec(l, "w"), B = vec(l, "B"), v = vec(l, "v");
    const V n = cross(w, v);
    const std::string expected =
        n == V{0, 0, 0} ? (cross(minus(B, A), w) == V{0, 0, 0} ? "identisch" : "parallel")
        : dot(minus(B, A), n) == 0 ? "schneidend"
                                   : "windschief";
    EXPECT_EQ(l.text.at("lage"), expected);
    EXPECT_TRUE(in_range(A, lower, upper) && in_range(B, lower, upper));
  } else {
    ADD_FAILURE() << "unknown family " << family;
  }
}

// What identifies an exercise: its line without its number and group.
std::string exercise_key(const std::string& json) {
  return std::regex_replace(json, std::regex(R"re(\{"nummer":[0-9]+(,"gruppe":"[A-Z]")?)re"), "{");
}

const std::vector<std::string> kOrder = {"lot-gerade",   "lot-gerade",   "lot-ebene",
                                         "gerade-ebene", "gerade-ebene", "gerade-gerade"};

// The stated families in their order and counts, numbered through in each group, each exercise
// of its family, with its points; the two groups of the same make-up and disjoint.
TEST(ClassTestSheet, FamiliesInTheirOrderEachExerciseOfItsFamily) {
  for (const char* seed : {"--seed=1", "--seed=2", "--seed=3"}) {
    const Result r = run({"--aufgabe=lot-gerade:2,lot-ebene:1,gerade-ebene:2,gerade-gerade:1",
                          "--gruppen=2", "--format=json", seed});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> json = lines_of(r.out);
    ASSERT_EQ(json.size(), 2 * kOrder.size()) << r.out;
    std::map<std::string, std::vector<std::string>> families_of_group;
    std::map<std::string, std::vector<long long>> points_of_group;
    std::set<std::string> exercises;
    for (std::size_t i = 0; i < json.size(); ++i) {
      const Line l = read_line(json[i]);
      const std::string group = l.text.at("gruppe");
      EXPECT_EQ(group, i < kOrder.size() ? "A" : "B");
      EXPECT_EQ(l.whole.at("nummer"), static_cast<long long>(i % kOrder.size() + 1));
      EXPECT_EQ(l.text.at("aufgabe"), kOrder[i % kOrder.size()]);
      families_of_group[group].push_back(l.text.at("aufgabe"));
      points_of_group[group].push_back(l.whole.at("be"));
      expect_of_its_family(l, -10, 10);
      EXPECT_TRUE(exercises.insert(exercise_key(json[i])).second) << json[i];
    }
    EXPECT_EQ(families_of_group["A"], families_of_group["B"]);
    EXPECT_EQ(points_of_group["A"], points_of_group["B"]);
  }
}

// The exercises' own givens: on a class test each has its own line or plane unless the options
// fix one, and a family's options apply to its exercises alone.
TEST(ClassTestSheet, OwnGivensUnlessTheOptionsFixThem) {
  const Result r = run({"--aufgabe=lot-gerade:4,gerade-gerade:3:windschief", "--seed=5",
                        "--format=json", "--aufpunkt=1,2,3", "--richtung=2,1,2"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::vector<long long>> lines_g, lines_h;
  for (const std::string& json : lines_of(r.out)) {
    const Line l = read_line(json);
    if (l.text.at("aufgabe") == "lot-gerade") {
      lines_g.insert(l.arrays.at("A"));
      lines_g.insert(l.arrays.at("w"));
    } else {
      EXPECT_EQ(l.text.at("lage"), "windschief");
      lines_h.insert(l.arrays.at("A"));
    }
  }
  // --aufpunkt and --richtung fix both families' line g.
  EXPECT_EQ(lines_g, (std::set<std::vector<long long>>{{1, 2, 3}, {2, 1, 2}}));
  EXPECT_EQ(lines_h, (std::set<std::vector<long long>>{{1, 2, 3}}));

  const Result own = run({"--aufgabe=lot-gerade:4,lot-ebene:4", "--seed=5", "--format=json"});
  ASSERT_EQ(own.status, 0) << own.err;
  std::set<std::vector<long long>> planes, points;
  for (const std::string& json : lines_of(own.out)) {
    const Line l = read_line(json);
    if (l.text.at("aufgabe") == "lot-ebene") {
      planes.insert(
          {l.arrays.at("n")[0], l.arrays.at("n")[1], l.arrays.at("n")[2], l.whole.at("c")});
    } else {
      points.insert(l.arrays.at("A"));
    }
  }
  EXPECT_GT(planes.size(), 1u);
  EXPECT_GT(points.size(), 1u);
}

// Every form shows the points: the exercise's beside its number, its steps' adding up to them,
// the total, and in Moodle the weights of a question's fields adding up to its points.
TEST(ClassTestSheet, PointsAddUpPerExerciseAndInTotal) {
  const std::vector<std::string_view> sheet = {
      "--aufgabe=lot-gerade:2,lot-ebene:1,gerade-ebene:2,gerade-gerade:1", "--seed=8",
      "--spiegelpunkt", "--notenschluessel"};
  std::vector<std::string_view> text = sheet;
  const Result r = run(text);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  std::vector<int> exercise_points;
  std::vector<int> step_sums;
  int total = -1;
  static const std::regex kExercise(R"(^Aufgabe ([0-9]+) \(([0-9]+) BE\)$)");
  static const std::regex kSolution(R"(^Lösung zu Aufgabe ([0-9]+)$)");
  static const std::regex kStep(R"(\[([0-9]+) BE\]$)");
  static const std::regex kTotal(R"(^Gesamt: ([0-9]+) BE$)");
  for (const std::string& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, kExercise)) {
      EXPECT_EQ(std::stoul(m[1]), exercise_points.size() + 1);
      exercise_points.push_back(std::stoi(m[2]));
    } else if (std::regex_match(line, m, kSolution)) {
      step_sums.push_back(0);
    } else if (std::regex_search(line, m, kStep)) {
      ASSERT_FALSE(step_sums.empty()) << line;
      step_sums.back() += std::stoi(m[1]);
    } else if (std::regex_match(line, m, kTotal)) {
      total = std::stoi(m[1]);
    }
  }
  ASSERT_EQ(exercise_points.size(), 6u) << r.out;
  EXPECT_EQ(step_sums, exercise_points);
  EXPECT_EQ(total, std::accumulate(exercise_points.begin(), exercise_points.end(), 0));
  // lot-gerade with its mirror point 7, lot-ebene from a coordinate form with it 7,
  // gerade-ebene 5, gerade-gerade 6.
  EXPECT_EQ(exercise_points, (std::vector<int>{7, 7, 7, 5, 5, 6}));
  EXPECT_NE(r.out.find("Notenschlüssel:\nNote"), std::string::npos) << r.out;

  // --punkte sets them per family; the steps share them out.
  std::vector<std::string_view> set = sheet;
  set.push_back("--punkte=lot-gerade:3,gerade-gerade:12");
  set.push_back("--format=json");
  const Result json = run(set);
  ASSERT_EQ(json.status, 0) << json.err;
  std::vector<long long> points;
  for (const std::string& line : lines_of(json.out))
    points.push_back(read_line(line).whole.at("be"));
  EXPECT_EQ(points, (std::vector<long long>{3, 3, 7, 5, 5, 12}));

  std::vector<std::string_view> moodle = sheet;
  moodle.push_back("--format=moodle");
  const Result quiz = run(moodle);
  ASSERT_EQ(quiz.status, 0) << quiz.err;
  static const std::regex kQuestion(R"(<question type="cloze">[\s\S]*?</question>)");
  static const std::regex kField(R"(\{([0-9]+):(NUMERICAL|MULTICHOICE):)");
  static const std::regex kGrade(R"(<defaultgrade>([0-9]+)</defaultgrade>)");
  std::vector<int> graded;
  for (auto q = std::sregex_iterator(quiz.out.begin(), quiz.out.end(), kQuestion);
       q != std::sregex_iterator(); ++q) {
    const std::string question = q->str();
    int weights = 0;
    for (auto f = std::sregex_iterator(question.begin(), question.end(), kField);
         f != std::sregex_iterator(); ++f) {
      weights += std::stoi((*f)[1]);
    }
    std::smatch grade;
    ASSERT_TRUE(std::regex_search(question, grade, kGrade)) << question;
    EXPECT_EQ(weights, std::stoi(grade[1])) << question;
    graded.push_back(weights);
  }
  EXPECT_EQ(graded, exercise_points);
}

// The browser page turns the sketch of a practice exercise of a class test: in the school's
// view it is the page's own sketch of that exercise, in every group.
TEST(ClassTestSheet, TurnedSketchIsThePagesSketch) {
  for (const bool calculator_free : {false, true}) {
    std::vector<std::string_view> arguments = {"--aufgabe=lot-gerade:1,lot-ebene:1,gerade-gerade:2",
                                               "--gruppen=2", "--seed=6"};
    if (calculator_free) arguments.push_back("--hilfsmittelfrei");
    std::vector<std::string_view> page = arguments;
    page.push_back("--format=uebung");
    const Result r = run(page);
    ASSERT_EQ(r.status, 0) << r.err;
    WorksheetEnvironment environment;
    for (std::uint64_t place = 1; place <= 8; ++place) {
      const std::string sketch = turned_sketch(arguments, place, 0, 0, environment);
      ASSERT_FALSE(sketch.empty()) << place;
      EXPECT_NE(r.out.find(sketch), std::string::npos) << place;
    }
    EXPECT_EQ(turned_sketch(arguments, 9, 0, 0, environment), "");
    EXPECT_NE(turned_sketch(arguments, 3, 0.5, 0.2, environment),
              turned_sketch(arguments, 3, 0, 0, environment));
  }
}

// The table of grades under the total: the usual thresholds, or those given.
TEST(ClassTestSheet, GradeTableUnderTheTotal) {
  const Result usual = run({"--aufgabe=lot-gerade:2", "--seed=1", "--punkte=10",
                            "--notenschluessel", "--teil=aufgaben", "--format=markdown"});
  ASSERT_EQ(usual.status, 0) << usual.err;
  EXPECT_NE(usual.out.find("Gesamt: 20 BE\n\nNotenschlüssel\n\n| Note | 1 | 2 | 3 | 4 | 5 | 6 |\n"
                           "|---|---|---|---|---|---|---|\n"
                           "| BE | 20–18 | 17–15 | 14–12 | 11–9 | 8–4 | 3–0 |\n"),
            std::string::npos)
      << usual.out;
  const Result own =
      run({"--aufgabe=lot-gerade:2", "--seed=1", "--punkte=10", "--notenschluessel=90,80,70,60,50",
           "--teil=aufgaben", "--format=markdown"});
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_NE(own.out.find("| BE | 20–18 | 17–16 | 15–14 | 13–12 | 11–10 | 9–0 |"), std::string::npos)
      << own.out;
}

// Each setting of every family under --hilfsmittelfrei: every number of every worked solution
// within -999..999, every distance whole, and every division exact.
TEST(ClassTestSheet, CalculatorFreeKeepsEveryNumberSmallAndWhole) {
  const std::vector<std::vector<std::string_view>> settings = {
      {"--aufgabe=lot-gerade", "--zufallsgeraden", "--anzahl=6"},
      {"--aufgabe=lot-gerade", "--richtung=2,1,2", "--anzahl=6", "--spiegelpunkt"},
      {"--aufgabe=lot-ebene", "--anzahl=6"},
      {"--aufgabe=lot-ebene", "--zufallsebenen", "--anzahl=6", "--ebenenform=parameter"},
      {"--aufgabe=gerade-ebene", "--anzahl=6", "--lage=schneidend,parallel"},
      {"--aufgabe=gerade-ebene", "--zufallsebenen", "--anzahl=6", "--lage=parallel"},
      {"--aufgabe=gerade-gerade", "--anzahl=6", "--lage=schneidend,windschief"},
      {"--aufgabe=gerade-gerade", "--zufallsgeraden", "--anzahl=6", "--abstand",
       "--lage=windschief"},
      {"--aufgabe=lot-gerade:2,lot-ebene:2,gerade-ebene:2,gerade-gerade:2"},
  };
  static const std::regex kNumber(R"((−|-)?[0-9]+)");
  static const std::regex kFraction(R"((^|[ (])((−)?[0-9]+) / ([0-9]+)($|[ )]))");
  for (std::vector<std::string_view> setting : settings) {
    setting.push_back("--hilfsmittelfrei");
    setting.push_back("--seed=3");
    setting.push_back("--grenzen=-12,12");
    std::vector<std::string_view> solutions = setting;
    solutions.push_back("--teil=loesungen");
    const Result r = run(solutions);
    ASSERT_EQ(r.status, 0) << setting[0] << " " << r.err;
    for (const std::string& line : lines_of(r.out)) {
      if (line.starts_with("Lösung")) continue;  // the headings' numbers
      for (auto n = std::sregex_iterator(line.begin(), line.end(), kNumber);
           n != std::sregex_iterator(); ++n) {
        std::string digits = n->str();
        if (!(*n)[1].str().empty()) digits = digits.substr((*n)[1].length());
        EXPECT_LE(std::stoll(digits), 999) << line;
      }
      // A distance never stays a root: d = √..., and a whole number after the last "=".
      if (line.find("d(") != std::string::npos) {
        const std::string last = line.substr(line.rfind('=') + 1);
        EXPECT_EQ(last.find("√"), std::string::npos) << line;
        EXPECT_EQ(last.find('/'), std::string::npos) << line;
      }
      // Every division comes out whole.
      for (auto f = std::sregex_iterator(line.begin(), line.end(), kFraction);
           f != std::sregex_iterator(); ++f) {
        std::string p = (*f)[2];
        if (p.starts_with("−")) p = p.substr(std::string("−").size());
        EXPECT_EQ(std::stoll(p) % std::stoll((*f)[4]), 0) << line;
      }
    }
    std::vector<std::string_view> json = setting;
    json.push_back("--format=json");
    const Result lines = run(json);
    ASSERT_EQ(lines.status, 0) << lines.err;
    for (const std::string& line : lines_of(lines.out)) {
      const Line l = read_line(line);
      if (l.whole.count("d2")) {
        const long long d2 = l.whole.at("d2");
        long long d = 0;
        while (d * d < d2) ++d;
        EXPECT_EQ(d * d, d2) << line;
      }
    }
  }
}

// A setting that cannot be worked without a calculator is refused at once, with its reason;
// and one of the families that does not know the switch is refused with the options.
TEST(ClassTestSheet, CalculatorFreeRefusesWhatCannotMeetIt) {
  const struct {
    std::vector<std::string_view> arguments;
    int status;
    std::string_view says;
  } cases[] = {
      {{"--aufgabe=lot-gerade", "--anzahl=3"}, 3, "hat kein Lot eine ganzzahlige Länge"},
      {{"--aufgabe=lot-ebene", "--anzahl=3", "--ebene=1,2,3,4"}, 3, "ist kein Abstand"},
      {{"--aufgabe=gerade-gerade", "--anzahl=3", "--abstand", "--lage=windschief"},
       3,
       "nie eine ganzzahlige Länge"},
      {{"--aufgabe=lot-gerade:2,lot-ebene:1", "--ebene=1,2,3,4"}, 3, "lot-ebene: "},
      {{"--anzahl=3", "--grenzen=1000,2000", "--zufallsgeraden"}, 2, "zwischen -999 und 999"},
      {{"--zaehlen"}, 2, "--zaehlen"},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> arguments = c.arguments;
    arguments.push_back("--hilfsmittelfrei");
    const Result r = run(arguments);
    EXPECT_EQ(r.status, c.status) << arguments[0] << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// The rules of a class test's options, each with its line.
TEST(ClassTestSheet, OptionsOfAClassTest) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string_view says;
  } cases[] = {
      {{"--aufgabe=lot-gerade:2,lot-gerade:1"}, "steht zweimal in der Liste"},
      {{"--aufgabe=lot-gerade:0"}, "eine ganze Zahl von 1 bis 10000, nicht '0'"},
      {{"--aufgabe=lot-gerade:2:schneidend"}, "haben keine Fälle"},
      {{"--aufgabe=gerade-gerade:2:quer"}, "gerade-gerade: "},
      {{"--aufgabe=lot-gerade:2", "--anzahl=3"}, "ihre Anzahlen stehen in --aufgabe"},
      {{"--aufgabe=lot-gerade:2", "--zaehlen"}, "nicht einer Klassenarbeit"},
      {{"--aufgabe=lot-gerade:2", "--punkte=0"}, "--punkte erwartet"},
      {{"--aufgabe=lot-gerade:2", "--punkte=lot-ebene:3"}, "--punkte erwartet"},
      {{"--punkte=5"}, "--punkte braucht --anzahl"},
      {{"--anzahl=2", "--notenschluessel"}, "--notenschluessel braucht Punkte"},
      {{"--aufgabe=lot-gerade:2", "--notenschluessel=90,80"}, "fünf Prozentzahlen"},
      {{"--aufgabe=lot-gerade:2", "--ebene=1,2,2,3"},
       "--ebene gehört nicht zu den Aufgaben lot-gerade"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace aufgaben
