// The family through the tool, in process (sheet/worksheet.h): for a table of settings every
// exercise of the JSON lines is checked against the definition in arithmetic of the test's own,
// and each form carries its givens and answers in its notation; the refusals, the counts and
// the rules among the options with their status and words; and every form with and without its
// templates gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "families/gerade_gerade/definition_testing.h"
#include "families/gerade_gerade/family.h"
#include "families/gerade_gerade/pool.h"
#include "families/gerade_gerade/selection.h"
#include "sheet/formats/formula.h"
#include "sheet/formats/html_parts.h"
#include "sheet/formats/latex_text.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_writers.h"
#include "sheet/worksheet.h"

namespace aufgaben::gerade_gerade {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

// The tool with --aufgabe=gerade-gerade, its large sheets written in parts side by side.
Result run(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "--aufgabe=gerade-gerade");
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{5}; };
  environment.threads = 4;
  environment.exercises_per_part = 2;
  environment.parts_as_texts = true;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

// --- An exercise as its JSON line gives it.
struct Line {
  int number = 0;
  char group = 'A';
  Whole3 A, w, B, v;
  Case lage = Case::kSkew;
  std::string s;  // as written: a number, or a fraction in quotes
  Int128 t = 0;
  std::optional<Whole3> S, F_g, F_h;
  Int128 d2 = 0;
};

Int128 whole(const std::string& text) { return static_cast<Int128>(std::stoll(text)); }
Whole3 triple(const std::smatch& m, int first) {
  return {whole(m[first]), whole(m[first + 1]), whole(m[first + 2])};
}

std::vector<Line> lines_of(const std::string& jsonl) {
  static const std::string P = R"((-?\d+),(-?\d+),(-?\d+))";
  // Every key, in its order: the tool's, then "aufgabe" first of the family's.
  static const std::regex kLine(
      R"re(\{"nummer":(\d+)(?:,"gruppe":"([A-Z])")?,"teil":"beides"(?:,"seed":\d+)?,)re"
      R"re("aufgabe":"gerade-gerade","A":\[)re" +
      P + R"re(\],"w":\[)re" + P + R"re(\],"B":\[)re" + P + R"re(\],"v":\[)re" + P +
      R"re(\],"lage":"(identisch|parallel|schneidend|windschief)")re"
      R"re((?:,"s":(-?\d+|"-?\d+/\d+"),"t":(-?\d+),"S":\[)re" +
      P + R"re(\])?(?:,"F_g":\[)re" + P + R"re(\],"F_h":\[)re" + P +
      R"re(\],"d2":(\d+))?,"aus":\d+,"aus_genau":(?:true|false[^}]*)\})re");
  std::vector<Line> lines;
  std::istringstream in(jsonl);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(text, m, kLine)) << text;
    if (!m[0].matched) continue;
    Line l;
    l.number = std::stoi(m[1]);
    if (m[2].matched) l.group = m[2].str()[0];
    l.A = triple(m, 3);
    l.w = triple(m, 6);
    l.B = triple(m, 9);
    l.v = triple(m, 12);
    l.lage = *case_named(m[15].str());
    if (m[16].matched) {
      l.s = m[16];
      l.t = whole(m[17]);
      l.S = triple(m, 18);
    }
    if (m[21].matched) {
      l.F_g = triple(m, 21);
      l.F_h = triple(m, 24);
      l.d2 = whole(m[27]);
    }
    lines.push_back(l);
  }
  return lines;
}

// --- The definition, in the test's own arithmetic.
Whole3 cross_of(const Whole3& a, const Whole3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}
Int128 dot_of(const Whole3& a, const Whole3& b) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }
bool zero(const Whole3& a) { return a[1] == 0 && a[2] == 0 && a[3] == 0; }
Int128 norm(const Whole3& a) {
  Int128 m = 0;
  for (int i = 1; i <= 3; ++i) m = std::max(m, a[i] < 0 ? -a[i] : a[i]);
  return m;
}
bool primitive_and_leading(const Whole3& v) {
  const Int128 h = gcd(gcd(v[1], v[2]), v[3]);
  const Int128 first = v[1] != 0 ? v[1] : v[2] != 0 ? v[2] : v[3];
  return h == 1 && first > 0;
}
bool in_box(const Whole3& P, Int128 L, Int128 U) {
  for (int i = 1; i <= 3; ++i) {
    if (P[i] < L || P[i] > U) return false;
  }
  return true;
}
Case case_by_definition(const Whole3& A, const Whole3& w, const Whole3& B, const Whole3& v) {
  const Whole3 n = cross_of(w, v);
  if (zero(n)) return zero(cross_of(B - A, w)) ? Case::kIdentical : Case::kParallel;
  return dot_of(B - A, n) == 0 ? Case::kIntersecting : Case::kSkew;
}

// What the arguments of a setting say: the range, M, the line, the filters and the cases.
struct Asked {
  Int128 L = -10, U = 10, M = 0;
  Whole3 A{1, 2, 3}, w{-1, 5, 7};
  bool own = false, distance = false, whole_distance = false;
  std::set<Case> cases = {kCases.begin(), kCases.end()};
  std::optional<std::int64_t> count;
  int groups = 1;
};
Asked asked_of(const std::vector<std::string_view>& arguments) {
  Asked a;
  std::optional<Int128> M;
  auto numbers = [](std::string_view text) {
    std::vector<Int128> all;
    std::stringstream in{std::string(text)};
    for (std::string item; std::getline(in, item, ',');) all.push_back(whole(item));
    return all;
  };
  for (const std::string_view argument : arguments) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? "" : argument.substr(equals + 1);
    if (name == "--grenzen") {
      a.L = numbers(value)[0];
      a.U = numbers(value)[1];
    } else if (name == "--richtungsgrenze") {
      M = numbers(value)[0];
    } else if (name == "--aufpunkt") {
      const auto n = numbers(value);
      a.A = {n[0], n[1], n[2]};
    } else if (name == "--richtung") {
      const auto n = numbers(value);
      a.w = {n[0], n[1], n[2]};
    } else if (name == "--zufallsgeraden") {
      a.own = true;
    } else if (name == "--abstand") {
      a.distance = true;
    } else if (name == "--ganzer-abstand") {
      a.whole_distance = true;
    } else if (name == "--anzahl") {
      a.count = std::stoll(std::string(value));
    } else if (name == "--gruppen") {
      a.groups = std::stoi(std::string(value));
    } else if (name == "--lage") {
      a.cases.clear();
      std::stringstream in{std::string(value)};
      for (std::string item; std::getline(in, item, ',');) a.cases.insert(*case_named(item));
    }
  }
  // The default bound holds g's own direction where it can.
  const Int128 h = gcd(gcd(a.w[1], a.w[2]), a.w[3]);
  const Int128 along = norm({a.w[1] / h, a.w[2] / h, a.w[3] / h});
  a.M = M ? *M : a.own || along <= 5 || along > 1000000 ? 5 : along;
  return a;
}

// Each exercise of the lines is one of its setting's pools: its case by the definition, S and
// the feet where they are asked, B in the range, v a direction within M, and each (B, v) once
// in its group.
void expect_exercises_of(const Asked& a, const std::vector<Line>& lines) {
  std::set<std::tuple<char, Whole3, Whole3, Whole3, Whole3>> seen;
  std::map<char, int> per_group;
  for (const Line& l : lines) {
    SCOPED_TRACE(testing::Message() << "exercise " << l.number << " " << l.group);
    ++per_group[l.group];
    EXPECT_TRUE(seen.insert({l.group, l.A, l.w, l.B, l.v}).second) << "drawn twice";
    if (a.own) {
      EXPECT_TRUE(in_box(l.A, a.L, a.U));
      EXPECT_TRUE(primitive_and_leading(l.w) && norm(l.w) <= a.M);
    } else {
      EXPECT_EQ(l.A, a.A);
      EXPECT_EQ(l.w, a.w);
    }
    EXPECT_TRUE(in_box(l.B, a.L, a.U));
    EXPECT_TRUE(primitive_and_leading(l.v));
    EXPECT_LE(norm(l.v), a.M);
    ASSERT_EQ(l.lage, case_by_definition(l.A, l.w, l.B, l.v));
    EXPECT_TRUE(a.cases.contains(l.lage));
    EXPECT_EQ(l.S.has_value(), l.lage == Case::kIntersecting);
    EXPECT_EQ(l.F_g.has_value(), l.lage == Case::kSkew && a.distance);
    if (l.lage == Case::kIdentical) {
      EXPECT_NE(l.B, l.A);
    }
    if (l.S) {
      const Whole3& S = *l.S;
      EXPECT_EQ(S, l.B + l.t * l.v);
      // S = A + s * w, s = p / q.
      Int128 p = 0, q = 1;
      if (l.s.front() == '"') {
        const std::size_t slash = l.s.find('/');
        p = whole(l.s.substr(1, slash - 1));
        q = whole(l.s.substr(slash + 1, l.s.size() - slash - 2));
        EXPECT_GT(q, 1);
      } else {
        p = whole(l.s);
      }
      EXPECT_EQ(q * S, q * l.A + p * l.w);
      EXPECT_TRUE(in_box(S, a.L, a.U));
      EXPECT_NE(S, l.A);
      EXPECT_NE(S, l.B);
    }
    if (l.F_g) {
      const Whole3 &P = *l.F_g, &Q = *l.F_h;
      EXPECT_TRUE(zero(cross_of(P - l.A, l.w)));
      EXPECT_TRUE(zero(cross_of(Q - l.B, l.v)));
      EXPECT_EQ(dot_of(Q - P, l.w), 0);
      EXPECT_EQ(dot_of(Q - P, l.v), 0);
      EXPECT_EQ(dot_of(Q - P, Q - P), l.d2);
      EXPECT_GT(l.d2, 0);
      EXPECT_TRUE(in_box(P, a.L, a.U) && in_box(Q, a.L, a.U));
      if (a.whole_distance) {
        EXPECT_TRUE(is_square(l.d2)) << static_cast<long long>(l.d2);
      }
    }
  }
  if (a.count) {
    EXPECT_EQ(per_group.size(), static_cast<std::size_t>(a.groups));
    for (const auto& [group, n] : per_group) EXPECT_EQ(n, *a.count) << group;
  }
}

// --- Each form's notation of what an exercise gives and asks.
std::string minus_ascii(Int128 x) { return decimal(x); }
std::string numerical(Int128 x) { return "{1:NUMERICAL:=" + minus_ascii(x) + ":0#Richtig"; }

struct Form {
  std::string_view name;
  // The exercise's givens and answers as the form writes them.
  std::function<std::vector<std::string>(const Line&)> says;
};

std::vector<std::string> plain_says(const Line& l, std::string_view before,
                                    std::string_view after) {
  std::vector<std::string> says = {plain_text(line("h", "t", l.B, l.v))};
  if (l.S) says.push_back(std::string(before) + plain_text(column(*l.S)) + std::string(after));
  if (l.F_g) {
    says.push_back(std::string(before) + plain_text(column(*l.F_g)) + std::string(after));
    says.push_back(std::string(before) + plain_text(column(*l.F_h)) + std::string(after));
    says.push_back("√" + decimal(l.d2));
  }
  says.push_back("Lage = " + std::string(name(l.lage)));
  return says;
}
std::vector<std::string> mathml_says(const Line& l) {
  std::vector<std::string> says = {mathml(line("h", "t", l.B, l.v))};
  if (l.S) says.push_back(mathml(point("S", *l.S)));
  if (l.F_g) {
    says.push_back(mathml(point("P", *l.F_g)));
    says.push_back(mathml(point("Q", *l.F_h)));
    says.push_back(mathml(root(number(l.d2))));
  }
  says.push_back("<mtext>" + std::string(name(l.lage)) + "</mtext>");
  return says;
}

const Form kForms[] = {
    {"text", [](const Line& l) { return plain_says(l, "= ", "\n"); }},
    {"markdown", [](const Line& l) { return plain_says(l, "= ", "`\n"); }},
    {"html", mathml_says},
    {"latex",
     [](const Line& l) {
       std::vector<std::string> says = {latex(line("h", "t", l.B, l.v))};
       if (l.S) says.push_back(latex(point("S", *l.S)));
       if (l.F_g) {
         says.push_back(latex(point("P", *l.F_g)));
         says.push_back(latex(point("Q", *l.F_h)));
         says.push_back("\\sqrt{" + decimal(l.d2) + "}");
       }
       says.push_back("\\text{" + std::string(name(l.lage)) + "}");
       return says;
     }},
    {"moodle",
     [](const Line& l) {
       std::vector<std::string> says = {plain_text(line("h", "t", l.B, l.v), Minus::kAscii)};
       // The case as a choice, the right one at 100 %, each other with its hint.
       std::string choice = "{1:MULTICHOICE:";
       for (const Case c : kCases) {
         if (c != kCases.front()) choice += "~";
         if (c == l.lage) {
           choice += "=" + std::string(name(c)) + "#Richtig";
         } else {
           choice += std::string(name(c)) + "#";
           says.push_back(choice);
           choice.clear();
         }
       }
       says.push_back(choice + "}");
       for (const std::optional<Whole3>* p : {&l.S, &l.F_g, &l.F_h}) {
         if (!*p) continue;
         for (int i = 1; i <= 3; ++i) says.push_back(numerical((**p)[i]));
       }
       if (l.F_g) says.push_back("d(g, h) = √" + decimal(l.d2));
       return says;
     }},
    {"uebung",
     [](const Line& l) {
       std::vector<std::string> says = mathml_says(l);
       says.push_back("{\"art\":\"wahl\",\"feld\":\"l\",\"wert\":" +
                      std::to_string(static_cast<int>(l.lage)));
       const auto values = [](const Whole3& p) {
         return "\"wert\":[" + decimal(p[1]) + "," + decimal(p[2]) + "," + decimal(p[3]) + "]";
       };
       if (l.S) says.push_back(values(*l.S));
       if (l.F_g) {
         says.push_back(values(*l.F_g));
         says.push_back(values(*l.F_h));
         says.push_back("\"quadrat\":\"" + decimal(l.d2) + "\"");
       }
       return says;
     }},
};

// The settings: every option of the family, groups, lines of their own, a wide range and the full
// 32-bit range, a line with w_i = 0, one that is not primitive, and a sheet of every exercise.
const std::vector<std::vector<std::string_view>> kSettings = {
    {"--anzahl=8", "--seed=3"},
    {"--abstand", "--anzahl=8", "--seed=4"},
    {"--abstand", "--ganzer-abstand", "--aufpunkt=0,0,0", "--richtung=2,1,2",
     "--lage=windschief,schneidend", "--anzahl=6", "--seed=5"},
    {"--lage=schneidend,windschief", "--grenzen=-1000,1000", "--anzahl=6", "--seed=6"},
    {"--lage=windschief", "--abstand", "--grenzen=-2147483648,2147483647", "--anzahl=4",
     "--seed=7"},
    {"--zufallsgeraden", "--anzahl=8", "--seed=8"},
    {"--zufallsgeraden", "--abstand", "--anzahl=5", "--gruppen=2", "--seed=9"},
    {"--aufpunkt=1,-1,0", "--richtung=0,0,1", "--grenzen=-3,3", "--richtungsgrenze=2",
     "--anzahl=10", "--seed=10"},
    {"--richtung=2,2,4", "--abstand", "--grenzen=-20,20", "--anzahl=6", "--seed=11"},
    {"--grenzen=-1000000,1000000", "--richtungsgrenze=1000000", "--anzahl=4", "--seed=12"},
    {"--lage=identisch,parallel", "--aufpunkt=0,0,0", "--richtung=1,1,0", "--grenzen=-2,2"},
    {"--gruppen=3", "--anzahl=4", "--lage=parallel,schneidend", "--seed=13"},
};

TEST(LinesForms, EveryFormCarriesEachExercisesGivensAndAnswers) {
  for (const std::vector<std::string_view>& setting : kSettings) {
    std::string what;
    for (const std::string_view a : setting) what += std::string(a) + " ";
    SCOPED_TRACE(what);
    const Asked asked = asked_of(setting);
    std::vector<std::string_view> json = setting;
    json.push_back("--format=json");
    const Result lines = run(json);
    ASSERT_EQ(lines.status, 0) << lines.err;
    const std::vector<Line> exercises = lines_of(lines.out);
    ASSERT_FALSE(exercises.empty());
    expect_exercises_of(asked, exercises);
    for (const Form& form : kForms) {
      std::vector<std::string_view> arguments = setting;
      const std::string format = "--format=" + std::string(form.name);
      arguments.push_back(format);
      const Result r = run(arguments);
      ASSERT_EQ(r.status, 0) << form.name << ": " << r.err;
      EXPECT_EQ(r.err, lines.err) << form.name;
      // The quiz question by question, in the order of the lines; the other forms as a whole.
      std::vector<std::string> parts = {r.out};
      if (form.name == "moodle") {
        parts.clear();
        const std::string kQuestion = "<question type=\"cloze\">";
        for (std::size_t at = r.out.find(kQuestion); at != std::string::npos;) {
          const std::size_t next = r.out.find(kQuestion, at + 1);
          parts.push_back(r.out.substr(at, next - at));
          at = next;
        }
        ASSERT_EQ(parts.size(), exercises.size());
      }
      for (std::size_t i = 0; i < exercises.size(); ++i) {
        const std::string& part = parts[parts.size() == 1 ? 0 : i];
        for (const std::string& says : form.says(exercises[i])) {
          EXPECT_NE(part.find(says), std::string::npos)
              << form.name << ", exercise " << exercises[i].number << ": " << says;
        }
      }
    }
  }
}

// The count per case matches the pools by their definition, one line per listed case with its
// name where several are listed and the number alone for one.
TEST(LinesForms, CountsEachListedCaseAsItsDefinitionHasIt) {
  Setting s;
  s.lower = -2;
  s.upper = 2;
  s.direction_bound = 7;
  const std::map<Case, definition::Lines> pools = definition::pools_by_definition(s);
  auto size = [&](Case c) { return std::to_string(pools.at(c).size()); };
  const Result all = run({"--grenzen=-2,2", "--zaehlen"});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out, "identisch: " + size(Case::kIdentical) + "\nparallel: " +
                         size(Case::kParallel) + "\nschneidend: " + size(Case::kIntersecting) +
                         "\nwindschief: " + size(Case::kSkew) + "\n");
  const Result one = run({"--grenzen=-2,2", "--lage=schneidend", "--zaehlen"});
  EXPECT_EQ(one.out, size(Case::kIntersecting) + "\n");
  // Listed in any order, counted in the order of the cases.
  EXPECT_EQ(run({"--grenzen=-2,2", "--lage=windschief,identisch", "--zaehlen"}).out,
            "identisch: " + size(Case::kIdentical) + "\nwindschief: " + size(Case::kSkew) + "\n");
  // With the distance, on a box where the feet are whole somewhere.
  Setting d = s;
  d.lower = -3;
  d.upper = 3;
  d.direction_bound = 2;
  d.distance = true;
  EXPECT_EQ(
      run({"--grenzen=-3,3", "--richtungsgrenze=2", "--abstand", "--lage=windschief", "--zaehlen"})
          .out,
      std::to_string(definition::pools_by_definition(d).at(Case::kSkew).size()) + "\n");
  // The full range is estimated, with its precision.
  const Result wide = run({"--grenzen=-2147483648,2147483647", "--lage=windschief", "--zaehlen"});
  EXPECT_EQ(wide.status, 0);
  EXPECT_NE(wide.out.find("etwa "), std::string::npos) << wide.out;
  EXPECT_NE(wide.out.find("mit 95 % Wahrscheinlichkeit auf 1 % genau"), std::string::npos);
}

// Settings without any exercise on any range are refused at once (status 3) with the reason,
// and counted as 0; an empty range says what it lacks; a listed case without exercises on a
// sheet of several is said in the sheet's sentence.
TEST(LinesForms, RefusalsAndEmptyCasesAreSaid) {
  const Result parallel = run({"--lage=parallel,identisch", "--richtungsgrenze=5", "--anzahl=3"});
  EXPECT_EQ(parallel.status, 3);
  EXPECT_EQ(parallel.out, "");
  EXPECT_EQ(parallel.err,
            "aufgabenblatt: mit w = (−1 | 5 | 7) und --richtungsgrenze 5 gibt es keine "
            "identischen oder parallelen Geraden h, in keinem Bereich: ihr Richtungsvektor wäre "
            "(1 | −5 | −7), mit einer Komponente über 5\n");
  const Result counted = run({"--lage=parallel,identisch", "--richtungsgrenze=5", "--zaehlen"});
  EXPECT_EQ(counted.status, 0);
  EXPECT_EQ(counted.out, "identisch: 0\nparallel: 0\n");

  const Result whole = run({"--lage=windschief", "--abstand", "--ganzer-abstand", "--anzahl=2"});
  EXPECT_EQ(whole.status, 3);
  EXPECT_NE(whole.err.find("w · w = 75 ist keine Summe zweier Quadratzahlen"), std::string::npos)
      << whole.err;
  EXPECT_EQ(run({"--lage=windschief", "--abstand", "--ganzer-abstand", "--zaehlen"}).out, "0\n");
  // Both at once.
  const Result both = run({"--lage=parallel,windschief", "--abstand", "--ganzer-abstand",
                           "--richtungsgrenze=5", "--anzahl=2"});
  EXPECT_EQ(both.status, 3);
  EXPECT_NE(both.err.find("keine parallelen Geraden h"), std::string::npos) << both.err;
  EXPECT_NE(both.err.find("; und mit w = "), std::string::npos) << both.err;

  const Result empty = run({"--grenzen=0,0", "--lage=schneidend", "--anzahl=2"});
  EXPECT_EQ(empty.status, 3);
  EXPECT_EQ(empty.err,
            "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (keine Gerade h mit "
            "Aufpunkt im Bereich in der Lage schneidend)\n");

  // The default cases with M = 5 below g's direction: no identical or parallel lines, said on
  // the sheet; the sheet holds the others.
  const Result sheet = run({"--richtungsgrenze=5", "--anzahl=12", "--seed=2", "--format=json"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  for (const Line& l : lines_of(sheet.out)) {
    EXPECT_TRUE(l.lage == Case::kIntersecting || l.lage == Case::kSkew);
  }
  EXPECT_NE(run({"--richtungsgrenze=5", "--anzahl=2", "--seed=2"})
                .out.find("Keine Aufgaben gibt es hier für identisch und parallel."),
            std::string::npos);
}

TEST(LinesForms, RulesAmongTheOptionsNameTheirOption) {
  const struct {
    std::vector<std::string_view> arguments;
    const char* message;
  } cases[] = {
      {{"--richtung=0,0,0"}, "w darf nicht der Nullvektor sein"},
      {{"--ganzer-abstand"}, "--ganzer-abstand gilt dem Abstand windschiefer Geraden"},
      {{"--abstand", "--lage=schneidend"}, "--abstand fragt nach dem Abstand windschiefer Geraden"},
      {{"--zufallsgeraden", "--aufpunkt=1,1,1", "--anzahl=2"},
       "--zufallsgeraden zieht A und w selbst"},
      {{"--zufallsgeraden"}, "--zufallsgeraden braucht --anzahl"},
      {{"--zufallsgeraden", "--zaehlen"}, "da gibt es nichts zu zählen"},
      {{"--zufallsgeraden", "--anzahl=6000", "--gruppen=2"}, "höchstens 10000 Aufgaben"},
      {{"--lage=senkrecht"},
       "--lage: unbekannte Lage: 'senkrecht' (identisch, parallel, schneidend oder windschief)"},
      {{"--richtungsgrenze=0"}, "--richtungsgrenze: 0 liegt nicht im Bereich von 1 bis 1000000"},
      {{"--spiegelpunkt"}, "--spiegelpunkt gehört nicht zu den Aufgaben gerade-gerade"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.arguments);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The help names the family and its options.
  const std::string help = run({"--help"}).out;
  EXPECT_NE(help.find("--aufgabe gerade-gerade: Gegenseitige Lage zweier Geraden"),
            std::string::npos);
  EXPECT_NE(help.find("  --lage LAGEN"), std::string::npos);
}

// Each level of practice makes its sheet of one, with a seed of its own each time, as the
// browser page's practice asks it.
TEST(LinesForms, EachLevelOfPracticeMakesItsExercises) {
  ASSERT_EQ(family().practice_levels().size(), 3u);
  for (const PracticeLevel& level : family().practice_levels()) {
    for (int seed = 1; seed <= 20; ++seed) {
      std::vector<std::string_view> arguments = level.arguments;
      const std::string seed_option = "--seed=" + std::to_string(seed);
      arguments.insert(arguments.end(), {"--anzahl=1", seed_option, "--format=uebung"});
      const Result r = run(arguments);
      ASSERT_EQ(r.status, 0) << level.name << " " << seed << ": " << r.err;
      EXPECT_NE(r.out.find("Aufgabe 1"), std::string::npos) << level.name;
    }
  }
}

// --- Templates.

std::unique_ptr<FamilySheet> sheet_of(const std::vector<std::string_view>& flags,
                                      const Setting& s) {
  std::vector<GivenOption> given;
  auto add = [&](std::string_view name, std::vector<std::int64_t> numbers) {
    for (const OptionRow& row : family().options()) {
      if (row.name == name) given.push_back({&row, {.numbers = std::move(numbers)}});
    }
  };
  bool own = false;
  for (const std::string_view flag : flags) {
    add(flag, {});
    own = own || flag == "--zufallsgeraden";
  }
  if (!own) {
    add("--aufpunkt", {s.A[1], s.A[2], s.A[3]});
    add("--richtung", {s.w[1], s.w[2], s.w[3]});
  }
  add("--richtungsgrenze", {s.direction_bound});
  SheetRequest request;
  request.lower = s.lower;
  request.upper = s.upper;
  request.count = 10;
  request.given = given;
  return family().make_sheet(request);
}

// The exercises of every case of `s`, every so many of a large pool, at most about `most`.
std::vector<Item> items_of(const Setting& s, bool distance, std::size_t most) {
  Setting with = s;
  with.distance = distance;
  std::vector<Item> items;
  for (const Case lage : kCases) {
    const Pool pool(with, lage);
    std::vector<Key> keys;
    pool.list(0, 1, [&](const Key& key) { keys.push_back(key); });
    const std::size_t stride = std::max<std::size_t>(1, keys.size() / most);
    for (std::size_t i = 0; i < keys.size(); i += stride) {
      items.push_back({s.A, s.w, keys[i], lage});
    }
  }
  return items;
}

Setting setting(Point32 A, Point32 w, int L, int U, int M) {
  Setting s;
  s.A = A;
  s.w = w;
  s.lower = L;
  s.upper = U;
  s.direction_bound = M;
  return s;
}

// Every piece that a form fills into a template of its numbers is what the form's own rendering
// writes: each form, with and without its templates, on lines whose exercises take numbers of
// every sign pattern (the built-in line, w with zero components, a w that is not primitive, a
// line through the origin with whole distances), with the distance asked and without, on the
// sheet's line and on lines of their own, in groups, with a seed that has a marker's digits.
TEST(LinesForms, TemplatesWriteWhatTheFormsRender) {
  const Setting lines[] = {
      setting({1, 2, 3}, {-1, 5, 7}, -6, 6, 7),
      setting({1, -1, 0}, {0, 0, 1}, -4, 4, 3),
      setting({-2, 3, 1}, {2, -2, 4}, -6, 6, 3),
      setting({0, 0, 0}, {2, 1, 2}, -6, 6, 3),
  };
  std::map<std::pair<bool, bool>, std::vector<Item>> items_by;
  for (const bool own : {false, true}) {
    for (const bool distance : {false, true}) {
      std::vector<Item>& items = items_by[{own, distance}];
      for (const Setting& s : lines) {
        if (!own && !(s == lines[0])) continue;
        // A line of its own is primitive, as every line drawn is.
        if (own && gcd(gcd(s.w[1], s.w[2]), s.w[3]) != 1) continue;
        const std::vector<Item> more = items_of(s, distance, own ? 12 : 40);
        items.insert(items.end(), more.begin(), more.end());
      }
    }
  }
  for (const SheetFormatEntry& form : kSheetFormats) {
    for (const bool own : {false, true}) {
      for (const bool distance : {false, true}) {
        std::vector<std::string_view> flags;
        if (own) flags.push_back("--zufallsgeraden");
        if (distance) flags.push_back("--abstand");
        const std::vector<Item>& items = items_by[{own, distance}];
        std::string sheets[2];
        for (int direct = 0; direct < 2; ++direct) {
          std::ostringstream out;
          {
            const std::unique_ptr<SheetWriter> writer = form.make_writer(out);
            if (direct == 1) writer->render_directly();
            const std::unique_ptr<FamilySheet> family = sheet_of(flags, lines[0]);
            SheetHeader header;
            header.title = "Probe";
            header.family = family.get();
            header.seed = 7315000000000000001;  // the digits of a template's marker
            header.groups = 2;
            header.exercises = items.size();
            header.available.exact = 1000;
            writer->begin(header);
            auto pass = [&](void (SheetWriter::*begin)(int),
                            void (SheetWriter::*write)(const SheetEntry&)) {
              for (int group = 0; group < 2; ++group) {
                (writer.get()->*begin)(group);
                std::uint64_t number = 0;
                for (const Item& item : items) {
                  ExerciseItem room;
                  room.make<Item>(item);
                  (writer.get()->*write)(SheetEntry(++number, group, *family, room));
                }
              }
            };
            pass(&SheetWriter::begin_exercises, &SheetWriter::exercise);
            if (writer->has_solution_section()) {
              pass(&SheetWriter::begin_solutions, &SheetWriter::solution);
            }
            writer->end();
          }
          sheets[direct] = out.str();
        }
        ASSERT_GT(items.size(), 40u);
        const auto [first, _] =
            std::mismatch(sheets[0].begin(), sheets[0].end(), sheets[1].begin(), sheets[1].end());
        const auto at = static_cast<std::size_t>(first - sheets[0].begin());
        EXPECT_EQ(sheets[0], sheets[1])
            << form.name << (own ? ", own lines" : "") << (distance ? ", distance" : "")
            << ": differs at " << at << ": " << sheets[0].substr(at > 40 ? at - 40 : 0, 120);
      }
    }
  }
}

}  // namespace
}  // namespace aufgaben::gerade_gerade
