// The family lot-ebene through the whole tool, in process (sheet/worksheet.h): for a table of
// settings, every exercise of the JSON form is one of the pool by its definition (F a whole
// point of E in the range, R = F + k * n0, d^2, R' and the forms' P, u, v), the exercises are
// distinct, and each other form carries each exercise's givens and answers in its own notation;
// the refusals, the count, the options' errors and the short or empty draws say what they say.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "families/family_table.h"
#include "search/whole_distance.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"
#include "sheet/formats/number_text.h"
#include "sheet/worksheet.h"

namespace aufgaben::lot_ebene {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result run(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "--aufgabe=lot-ebene");
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{5}; };
  // Drawn sheets of more than four exercises a group are written in parts side by side.
  environment.threads = 4;
  environment.exercises_per_part = 2;
  environment.parts_as_texts = true;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

Int128 parse_whole(const std::string& text) {
  Int128 value = 0;
  for (const char c : text) {
    if (c != '-') value = 10 * value + (c - '0');
  }
  return text.starts_with('-') ? -value : value;
}

// One exercise of a JSON line, with the keys of the line in their order.
struct Seen {
  std::vector<std::string> keys;
  std::string group;
  Whole3 n, R, F;
  Int128 c = 0, k = 0, d2 = 0;
  std::optional<Whole3> mirror, P, u, v;
};

std::vector<Seen> parse_json(const std::string& lines) {
  std::vector<Seen> seen;
  std::istringstream in(lines);
  const std::regex key("\"([a-z_A-Z0-9]+)\":");
  const auto triple = [](const std::string& line,
                         const std::string& name) -> std::optional<Whole3> {
    const std::regex pattern("\"" + name + "\":\\[(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\\]");
    std::smatch m;
    if (!std::regex_search(line, m, pattern)) return std::nullopt;
    return Whole3{parse_whole(m[1]), parse_whole(m[2]), parse_whole(m[3])};
  };
  const auto whole = [](const std::string& line, const std::string& name) {
    const std::regex pattern("\"" + name + "\":(-?[0-9]+)");
    std::smatch m;
    return std::regex_search(line, m, pattern) ? parse_whole(m[1]) : Int128{0};
  };
  for (std::string line; std::getline(in, line);) {
    Seen s;
    for (auto m = std::sregex_iterator(line.begin(), line.end(), key); m != std::sregex_iterator();
         ++m) {
      s.keys.push_back((*m)[1]);
    }
    std::smatch g;
    if (std::regex_search(line, g, std::regex("\"gruppe\":\"([A-Z])\""))) s.group = g[1];
    s.n = *triple(line, "n");
    s.R = *triple(line, "R");
    s.F = *triple(line, "F");
    s.c = whole(line, "c");
    s.k = whole(line, "k");
    s.d2 = whole(line, "d2");
    s.mirror = triple(line, "R_strich");
    s.P = triple(line, "P");
    s.u = triple(line, "u");
    s.v = triple(line, "v");
    seen.push_back(s);
  }
  return seen;
}

Int128 magnitude(Int128 x) { return x < 0 ? -x : x; }
Whole3 cross_of(const Whole3& a, const Whole3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}
Whole3 primitive_of(const Whole3& n) {
  const Int128 g = gcd(gcd(n[1], n[2]), n[3]);
  return {n[1] / g, n[2] / g, n[3] / g};
}

// d = a * sqrt(b) for d^2 = k^2 * (n0 . n0), b square-free, by trial division of n0 . n0.
std::pair<Int128, Int128> root_of(const Seen& e) {
  const Whole3 n0 = primitive_of(e.n);
  Int128 rest = dot(n0, n0), a = magnitude(e.k), b = 1;
  for (Int128 p = 2; p * p <= rest; ++p) {
    while (rest % (p * p) == 0) {
      rest /= p * p;
      a *= p;
    }
    if (rest % p == 0) {
      rest /= p;
      b *= p;
    }
  }
  return {a, b * rest};
}

// What a sheet is made of: the options, and what its exercises must be.
struct Setting {
  const char* name;
  std::vector<std::string_view> arguments;
  std::int64_t lower = -10, upper = 10;
  std::string form = "koordinaten";
  bool mirror = false, whole = false, own = false;
  std::int64_t bound = 5;       // of own normals
  std::uint64_t exercises = 0;  // over all groups; 0 for the whole pool, tried point by point
};

// Every exercise of the definition, for a small box: R, with its foot point F whole and in the
// box, R off E, R' in the box with the mirror point.
std::set<Whole3> pool_by_definition(const Whole3& n, Int128 C, const Setting& s) {
  std::set<Whole3> pool;
  const auto inside = [&](const Whole3& x) {
    for (int i = 1; i <= 3; ++i) {
      if (x[i] < s.lower || x[i] > s.upper) return false;
    }
    return true;
  };
  for (Int128 a = s.lower; a <= s.upper; ++a) {
    for (Int128 b = s.lower; b <= s.upper; ++b) {
      for (Int128 c = s.lower; c <= s.upper; ++c) {
        const Whole3 R{a, b, c};
        const Int128 off = dot(n, R) - C, nn = dot(n, n);
        if (off == 0) continue;
        Whole3 F;
        bool whole = true;
        for (int i = 1; i <= 3; ++i) {
          whole = whole && off * n[i] % nn == 0;
          F[i] = R[i] - off * n[i] / nn;
        }
        if (whole && inside(F) && (!s.mirror || inside(Int128{2} * F - R))) pool.insert(R);
      }
    }
  }
  return pool;
}

// The exercise by the definition of the pool and of the forms.
void expect_an_exercise(const Seen& e, const Setting& s) {
  const auto inside = [&](const Whole3& x) {
    for (int i = 1; i <= 3; ++i) {
      if (x[i] < s.lower || x[i] > s.upper) return false;
    }
    return true;
  };
  const Whole3 n0 = primitive_of(e.n);
  EXPECT_TRUE(inside(e.R) && inside(e.F)) << s.name;
  EXPECT_EQ(dot(e.n, e.F), e.c) << s.name;
  EXPECT_NE(e.k, 0) << s.name;
  EXPECT_EQ(e.R, e.F + e.k * n0) << s.name;
  EXPECT_EQ(e.d2, dot(e.R - e.F, e.R - e.F)) << s.name;
  if (s.whole) {
    EXPECT_TRUE(is_square(e.d2)) << s.name;
  }
  EXPECT_EQ(e.mirror.has_value(), s.mirror) << s.name;
  if (e.mirror) {
    EXPECT_EQ(*e.mirror, Int128{2} * e.F - e.R) << s.name;
    EXPECT_TRUE(inside(*e.mirror)) << s.name;
  }
  EXPECT_EQ(e.P.has_value(), s.form != "koordinaten") << s.name;
  if (e.P) {
    EXPECT_EQ(dot(e.n, *e.P), e.c) << s.name;
    EXPECT_TRUE(inside(*e.P)) << s.name;
  }
  EXPECT_EQ(e.u.has_value(), s.form == "parameter") << s.name;
  if (e.u) {
    EXPECT_EQ(cross_of(*e.u, *e.v), n0) << s.name;
  }
  if (s.own) {
    // Primitive, within the bound, its first component that is not 0 positive.
    EXPECT_EQ(n0, e.n) << s.name;
    const Int128 first = e.n[1] != 0 ? e.n[1] : e.n[2] != 0 ? e.n[2] : e.n[3];
    EXPECT_GT(first, 0) << s.name;
    for (int i = 1; i <= 3; ++i) EXPECT_LE(magnitude(e.n[i]), s.bound) << s.name;
  }
}

// The numbers as the forms write them.
std::string signed_number(Int128 x, std::string_view minus) {
  return (x < 0 ? std::string(minus) : std::string()) + decimal(magnitude(x));
}
std::string coordinates(const Whole3& p, std::string_view minus) {
  return "(" + signed_number(p[1], minus) + " | " + signed_number(p[2], minus) + " | " +
         signed_number(p[3], minus) + ")";
}
std::string mathml_point(std::string_view name, const Whole3& p) {
  std::string text = name == "R'" ? "<mi>R</mi><mo>′</mo>" : "<mi>" + std::string(name) + "</mi>";
  text += "<mo stretchy=\"false\">(</mo>";
  for (int i = 1; i <= 3; ++i) {
    text += "<mn>" + signed_number(p[i], "−") + "</mn>" + (i < 3 ? "<mo>|</mo>" : "");
  }
  return text + "<mo stretchy=\"false\">)</mo>";
}
std::string latex_point(std::string_view name, const Whole3& p) {
  return std::string(name) + "(" + signed_number(p[1], "-") + " \\mid " + signed_number(p[2], "-") +
         " \\mid " + signed_number(p[3], "-") + ")";
}
// E: 2x₁ + x₂ − 2x₃ = 9, as a teacher writes it.
std::string coordinate_equation(const Whole3& n, Int128 C, std::string_view minus) {
  constexpr const char* kX[] = {"", "x₁", "x₂", "x₃"};
  std::string text = "E: ";
  bool first = true;
  for (int i = 1; i <= 3; ++i) {
    if (n[i] == 0) continue;
    text += n[i] < 0 ? (first ? std::string(minus) : " " + std::string(minus) + " ")
                     : (first ? "" : " + ");
    if (magnitude(n[i]) != 1) text += decimal(magnitude(n[i]));
    text += kX[i];
    first = false;
  }
  return text + " = " + signed_number(C, minus);
}

// The words of an exercise's own plane, as its form gives it.
std::string own_plane(const Seen& e, const std::string& form, std::string_view minus) {
  if (form == "koordinaten") return coordinate_equation(e.n, e.c, minus);
  if (form == "normalen") {
    return "P" + coordinates(*e.P, minus) + " und hat den Normalenvektor n" +
           coordinates(e.n, minus);
  }
  return "P" + coordinates(*e.P, minus) + " und die Richtungsvektoren u" +
         coordinates(*e.u, minus) + " und v" + coordinates(*e.v, minus);
}

// What each form must hold of an exercise.
std::vector<std::string> needles(std::string_view form, const Seen& e, const Setting& s) {
  const auto [a, b] = root_of(e);
  const std::string d2 = decimal(e.d2);
  // The end of the distance's step in plain text: √36 = 6, √56 = 2 · √14, √14.
  const std::string root_text = b == 1   ? "√" + d2 + " = " + decimal(a)
                                : a == 1 ? "√" + d2
                                         : "√" + d2 + " = " + decimal(a) + " · √" + decimal(b);
  std::vector<std::string> found;
  if (form == "text" || form == "markdown") {
    const std::string end = form == "text" ? "\n  " : "`\n- `";
    found = {"Vom Punkt R" + coordinates(e.R, "−") + " wird das Lot",
             "= " + coordinates(e.F, "−") + end + "Probe: n · F", "|RF| = √(",
             " = " + root_text + (form == "text" ? "\n" : "`\n")};
    if (e.mirror) found.push_back("= " + coordinates(*e.mirror, "−") + end + "Probe: (R + R')");
    if (s.own && form == "text") found.push_back(own_plane(e, s.form, "−"));
  } else if (form == "html" || form == "uebung") {
    found = {"Vom Punkt <math><mrow>" + mathml_point("R", e.R)};
    if (form == "html") {
      found.push_back("Fußpunkt <math><mrow>" + mathml_point("F", e.F));
      const std::string d = b == 1   ? "<mn>" + decimal(a) + "</mn>"
                            : a == 1 ? "<msqrt><mn>" + decimal(b) + "</mn></msqrt>"
                                     : "<mrow><mn>" + decimal(a) + "</mn></mrow><msqrt><mn>" +
                                           decimal(b) + "</mn></msqrt>";
      found.push_back("<mo>=</mo>" + d + "</mrow></math>");
      if (e.mirror) found.push_back("Spiegelpunkt <math><mrow>" + mathml_point("R'", *e.mirror));
    } else {
      const auto triple = [](const Whole3& p) {
        return "[" + signed_number(p[1], "-") + "," + signed_number(p[2], "-") + "," +
               signed_number(p[3], "-") + "]";
      };
      found.push_back("\"feld\":\"f\",\"name\":\"F\",\"wert\":" + triple(e.F));
      found.push_back(b == 1 ? "\"feld\":\"d\",\"wert\":\"" + decimal(a) + "\""
                             : "\"feld\":\"d\",\"quadrat\":\"" + d2 + "\"");
      if (e.mirror) found.push_back("\"feld\":\"s\",\"name\":\"R′\",\"wert\":" + triple(*e.mirror));
    }
  } else if (form == "latex") {
    const std::string d = b == 1   ? decimal(a)
                          : a == 1 ? "\\sqrt{" + decimal(b) + "}"
                                   : decimal(a) + "\\sqrt{" + decimal(b) + "}";
    found = {"Vom Punkt \\mbox{$" + latex_point("R", e.R) + "$}",
             "Fußpunkt \\mbox{$" + latex_point("F", e.F) + "$}",
             "Abstand \\mbox{$d(R, E) = " + d + "$}"};
    if (e.mirror) found.push_back("Spiegelpunkt \\mbox{$" + latex_point("R'", *e.mirror) + "$}");
  } else if (form == "moodle") {
    // R as a learner may copy it, F in three fields with the mirror point as the mistake of
    // the sign of s, d in one field or two: as regular expressions, for the field's kind
    // (NUMERICAL, or SHORTANSWER for numbers Moodle cannot tell apart) and the apostrophe's
    // escape are the writer's.
    const auto field = [](Int128 value) {
      return "\\{1:(NUMERICAL|SHORTANSWER):=" + signed_number(value, "-") + "(:0)?#Richtig";
    };
    // The mistake of the sign of s, 2R - F, in a field where it is not the right value.
    const Whole3 wrong_sign = Int128{2} * e.R - e.F;
    int i = 1;
    while (wrong_sign[i] == e.F[i]) ++i;
    found = {
        "Vom Punkt R\\(" + signed_number(e.R[1], "-") + " \\| " + signed_number(e.R[2], "-") +
            " \\| " + signed_number(e.R[3], "-") + "\\) wird das Lot",
        "Fußpunkt F = \\(" + field(e.F[1]),
        field(e.F[i]) + "~%0%" + signed_number(wrong_sign[i], "-") + "(:0)?#Das Vorzeichen von s",
        "Abstand d\\(R, E\\) = " + field(a)};
    if (b != 1) found.push_back("\\} · √" + field(b));
    if (e.mirror) found.push_back("Spiegelpunkt R[^ ]* = \\(" + field((*e.mirror)[1]));
  }
  return found;
}

const Setting kSettings[] = {
    {.name = "the built-in plane", .arguments = {"--anzahl=6", "--seed=1"}, .exercises = 6},
    {.name = "mirror point and whole distances in groups",
     .arguments = {"--spiegelpunkt", "--ganzer-abstand", "--anzahl=4", "--gruppen=2", "--seed=2"},
     .mirror = true,
     .whole = true,
     .exercises = 8},
    {.name = "the parameter form of a plane whose n is not primitive",
     .arguments = {"--ebene=2,4,4,6", "--ebenenform=parameter", "--anzahl=5", "--seed=3"},
     .form = "parameter",
     .exercises = 5},
    {.name = "the normal form, roots",
     .arguments = {"--ebene=1,-2,3,4", "--ebenenform=normalen", "--grenzen=-20,20", "--anzahl=5",
                   "--seed=4"},
     .lower = -20,
     .upper = 20,
     .form = "normalen",
     .exercises = 5},
    {.name = "fractions s = k / 2 with the mirror point",
     .arguments = {"--ebene=2,4,4,6", "--spiegelpunkt", "--anzahl=6", "--seed=5"},
     .mirror = true,
     .exercises = 6},
    {.name = "planes of their own",
     .arguments = {"--zufallsebenen", "--anzahl=6", "--seed=6"},
     .own = true,
     .exercises = 6},
    {.name = "planes of their own in the normal form, whole distances, in groups",
     .arguments = {"--zufallsebenen", "--ebenenform=normalen", "--ganzer-abstand",
                   "--richtungsgrenze=9", "--anzahl=5", "--gruppen=2", "--seed=7"},
     .form = "normalen",
     .whole = true,
     .own = true,
     .bound = 9,
     .exercises = 10},
    {.name = "planes of their own in the parameter form with the mirror point",
     .arguments = {"--zufallsebenen", "--ebenenform=parameter", "--spiegelpunkt",
                   "--grenzen=-30,30", "--anzahl=5", "--seed=8"},
     .lower = -30,
     .upper = 30,
     .form = "parameter",
     .mirror = true,
     .own = true,
     .exercises = 5},
    {.name = "a wide range",
     .arguments = {"--grenzen=-1000000,1000000", "--ebene=1,-2,3,4", "--anzahl=5", "--seed=9"},
     .lower = -1000000,
     .upper = 1000000,
     .exercises = 5},
    {.name = "the full 32-bit range, the normal form and the mirror point",
     .arguments = {"--grenzen=-2147483648,2147483647", "--ebene=7,4,-4,11", "--spiegelpunkt",
                   "--ebenenform=normalen", "--anzahl=5", "--seed=10"},
     .lower = -2147483648LL,
     .upper = 2147483647,
     .form = "normalen",
     .mirror = true,
     .exercises = 5},
    {.name = "planes of their own on the full 32-bit range, large normals",
     .arguments = {"--zufallsebenen", "--grenzen=-2147483648,2147483647",
                   "--richtungsgrenze=1000000", "--ebenenform=parameter", "--anzahl=4",
                   "--seed=11"},
     .lower = -2147483648LL,
     .upper = 2147483647,
     .form = "parameter",
     .own = true,
     .bound = 1000000,
     .exercises = 4},
    {.name = "every exercise of a plane on the edge of a one-sided range",
     .arguments = {"--ebene=0,0,1,0", "--grenzen=0,4"},
     .lower = 0,
     .upper = 4},
    {.name = "every exercise of a plane along an axis, n not primitive, with the mirror point",
     .arguments = {"--ebene=-3,0,0,6", "--grenzen=-4,4", "--spiegelpunkt", "--ebenenform=normalen"},
     .lower = -4,
     .upper = 4,
     .form = "normalen",
     .mirror = true},
};

TEST(LotEbeneFormats, EveryFormCarriesEachExercise) {
  for (const Setting& s : kSettings) {
    std::vector<std::string_view> json = s.arguments;
    json.push_back("--format=json");
    const Result lines = run(json);
    ASSERT_EQ(lines.status, 0) << s.name << ": " << lines.err;
    const std::vector<Seen> exercises = parse_json(lines.out);
    // The keys, exact: the shared ones, the family's in their order, the pool's.
    for (const Seen& e : exercises) {
      std::vector<std::string> keys = {"nummer"};
      if (!e.group.empty()) keys.push_back("gruppe");
      keys.insert(keys.end(), {"teil"});
      if (s.exercises > 0) keys.push_back("seed");
      keys.insert(keys.end(), {"aufgabe", "n", "c", "R", "F", "k", "d2"});
      if (s.mirror) keys.push_back("R_strich");
      if (s.form != "koordinaten") keys.push_back("P");
      if (s.form == "parameter") keys.insert(keys.end(), {"u", "v"});
      keys.insert(keys.end(), {"aus", "aus_genau"});
      if (e.keys.size() > keys.size()) keys.insert(keys.end(), {"aus_fehler", "aus_sicherheit"});
      EXPECT_EQ(e.keys, keys) << s.name;
      expect_an_exercise(e, s);
    }
    // As many as asked, each once (within its group where the plane is the sheet's: the groups
    // share none while the pool allows); the whole pool where none was asked.
    std::set<std::tuple<Whole3, Int128, Whole3>> distinct;
    for (const Seen& e : exercises) distinct.insert({e.n, e.c, e.R});
    EXPECT_EQ(distinct.size(), exercises.size()) << s.name;
    if (s.exercises > 0) {
      EXPECT_EQ(exercises.size(), s.exercises) << s.name;
    } else {
      ASSERT_FALSE(exercises.empty()) << s.name;
      std::set<Whole3> listed;
      for (const Seen& e : exercises) listed.insert(e.R);
      EXPECT_EQ(listed, pool_by_definition(exercises[0].n, exercises[0].c, s)) << s.name;
    }
    for (const std::string_view form : {"text", "markdown", "html", "latex", "moodle", "uebung"}) {
      std::vector<std::string_view> arguments = s.arguments;
      const std::string format = "--format=" + std::string(form);
      arguments.push_back(format);
      const Result r = run(arguments);
      ASSERT_EQ(r.status, 0) << s.name << ", " << form << ": " << r.err;
      EXPECT_EQ(r.err, lines.err) << s.name << ", " << form;
      for (const Seen& e : exercises) {
        for (const std::string& needle : needles(form, e, s)) {
          const bool found = form == "moodle" ? std::regex_search(r.out, std::regex(needle))
                                              : r.out.find(needle) != std::string::npos;
          EXPECT_TRUE(found) << s.name << ", " << form << ": missing " << needle;
        }
      }
    }
  }
}

// Settings without exercises on any range are refused at once with the reason, and --zaehlen
// says 0; a pool that is empty on this range says so; the count is exact where it can be and
// estimated with its error beyond.
TEST(LotEbeneFormats, RefusalsAndCounts) {
  const struct {
    std::vector<std::string_view> arguments;
    int status;
    std::string out, err;
  } cases[] = {
      {{"--ebene=2,4,4,5", "--anzahl=3"},
       3,
       "",
       "aufgabenblatt: die Ebene E: 2x₁ + 4x₂ + 4x₃ = 5 hat keinen Punkt mit ganzzahligen "
       "Koordinaten, in keinem Bereich: ggT(2, 4, 4) = 2 teilt 5 nicht\n"},
      {{"--ebene=2,4,4,5", "--zaehlen"}, 0, "0\n", ""},
      {{"--ebene=1,1,1,0", "--ganzer-abstand", "--grenzen=-1000,1000"},
       3,
       "",
       "aufgabenblatt: mit n = (1 | 1 | 1) ist kein Abstand d(R, E) ganzzahlig, in keinem "
       "Bereich: jeder ist ein ganzes Vielfaches von |n0| = √3 mit n0 = n / ggT(n) = "
       "(1 | 1 | 1), und n0 · n0 = 3 ist keine Quadratzahl\n"},
      {{"--ebene=2,2,2,0", "--ganzer-abstand", "--zaehlen"}, 0, "0\n", ""},
      {{"--ebene=1,1,1,100"},
       3,
       "",
       "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (kein Punkt R im Bereich "
       "hat einen ganzzahligen Fußpunkt F auf E im Bereich)\n"},
      {{"--ebene=0,0,1,0", "--grenzen=-1,1", "--spiegelpunkt", "--anzahl=20", "--seed=1"},
       0,
       "",
       "aufgabenblatt: es gibt nur 18 Aufgaben, nicht 20; das Blatt enthält alle.\n"},
      {{"--grenzen=0,0", "--spiegelpunkt"},
       3,
       "",
       "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (kein Punkt R im Bereich "
       "hat einen ganzzahligen Fußpunkt F auf E im Bereich und einen Spiegelpunkt R' im "
       "Bereich)\n"},
      {{"--zaehlen"}, 0, "752\n", ""},
      {{"--zaehlen", "--spiegelpunkt"}, 0, "470\n", ""},
      {{"--zaehlen", "--grenzen=-2147483648,2147483647"},
       0,
       "etwa 8,34 · 10^27, mit 95 % Wahrscheinlichkeit auf 1 % genau\n",
       ""},
      {{"--zufallsebenen", "--grenzen=3,3", "--anzahl=2"},
       3,
       "",
       "aufgabenblatt: keine der zufällig gezogenen Ebenen hat eine Aufgabe im Bereich 3 bis 3 "
       "(der Bereich ist zu schmal für ein Lot)\n"},
      {{"--zufallsebenen", "--grenzen=3,4", "--spiegelpunkt", "--anzahl=2"},
       3,
       "",
       "aufgabenblatt: keine der zufällig gezogenen Ebenen hat eine Aufgabe im Bereich 3 bis 4 "
       "(der Bereich ist zu schmal für ein Lot mit Spiegelpunkt)\n"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.arguments);
    std::string where;
    for (const std::string_view a : c.arguments) where += std::string(a) + " ";
    EXPECT_EQ(r.status, c.status) << where << r.err;
    if (c.status == 0 && c.out.empty()) {
      EXPECT_NE(r.out.find("Lösung zu Aufgabe"), std::string::npos) << where;
    } else {
      EXPECT_EQ(r.out, c.out) << where;
    }
    EXPECT_EQ(r.err, c.err) << where;
  }
  // The counts, tried point by point: the built-in plane's, and that of n = (3, 6, 6) with
  // whole distances, which n0 = (1, 2, 2) allows.
  Setting wide{.name = "whole", .arguments = {}, .lower = -4, .upper = 4, .whole = true};
  EXPECT_EQ(run({"--ebene=3,6,6,0", "--ganzer-abstand", "--grenzen=-4,4", "--zaehlen"}).out,
            std::to_string(pool_by_definition({3, 6, 6}, 0, wide).size()) + "\n");
  Setting built_in{.name = "built-in", .arguments = {}};
  EXPECT_EQ(pool_by_definition({2, 1, 2}, 9, built_in).size(), 752u);
  built_in.mirror = true;
  EXPECT_EQ(pool_by_definition({2, 1, 2}, 9, built_in).size(), 470u);
}

// Bad options: one German line that names the option (status 2), and the options of the
// family checked against each other.
TEST(LotEbeneFormats, TheOptionsErrors) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string message;
  } cases[] = {
      {{"--ebene=0,0,0,1"},
       "--ebene: n = (0 | 0 | 0) ist kein Normalenvektor; N1, N2 und N3 dürfen nicht alle 0 "
       "sein"},
      {{"--ebene=3000000000,1,1,0"},
       "--ebene: N1, N2 und N3 liegen zwischen -2147483648 und 2147483647, nicht 3000000000"},
      {{"--ebene=1,2,3"}, "--ebene erwartet 4 ganze Zahlen, durch Kommas getrennt"},
      {{"--ebene=1,2,3,99999999999999999999"},
       "--ebene: 99999999999999999999 ist zu groß (höchstens 9223372036854775807)"},
      {{"--ebenenform=achsen"},
       "--ebenenform: unbekannte Form der Ebene: 'achsen' (koordinaten, normalen oder "
       "parameter)"},
      {{"--zufallsebenen", "--ebene=1,1,1,0", "--anzahl=3"},
       "--zufallsebenen zieht die Ebenen selbst: --ebene passt nicht dazu"},
      {{"--zufallsebenen"}, "--zufallsebenen braucht --anzahl"},
      {{"--zufallsebenen", "--anzahl=5001", "--gruppen=2"},
       "--zufallsebenen: höchstens 10000 Aufgaben mit eigenen Ebenen auf einem Blatt (--anzahl "
       "mal --gruppen), nicht 5001 mal 2"},
      {{"--zufallsebenen", "--zaehlen"},
       "--zaehlen zählt die Aufgaben einer Ebene; mit --zufallsebenen hat jede Aufgabe ihre "
       "eigene, da gibt es nichts zu zählen"},
      {{"--richtungsgrenze=3", "--anzahl=3"}, "--richtungsgrenze gilt nur mit --zufallsebenen"},
      {{"--zaehlen", "--ebenenform=normalen"},
       "--zaehlen gibt nur die Anzahl aus: --ebenenform gehört zu einem Blatt und passt nicht "
       "dazu"},
      {{"--alle"},
       "--alle gehört nicht zu den Aufgaben lot-ebene, nur zu lot-gerade (--aufgabe wählt die "
       "Art der Aufgaben)"},
  };
  for (const auto& c : cases) {
    const Result r = run(c.arguments);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_TRUE(r.out.empty()) << c.message;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "aufgabenblatt: " + c.message);
  }
  // The help names the family with its options.
  const std::string help = run({"--help"}).out;
  for (const char* part :
       {"--aufgabe lot-ebene: Lot von einem Punkt auf eine Ebene", "  --ebene N1,N2,N3,C ",
        "  --ebenenform FORM ", "  --zufallsebenen ", "koordinaten, normalen oder parameter"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// Each level of practice that the browser page offers makes a practice page of one exercise.
TEST(LotEbeneFormats, EachLevelOfPracticeMakesAPage) {
  const ExerciseFamily& family = *find_family("lot-ebene");
  for (const PracticeLevel& level : family.practice_levels()) {
    std::vector<std::string_view> arguments = level.arguments;
    arguments.insert(arguments.end(), {"--anzahl=1", "--seed=3", "--format=uebung"});
    const Result r = run(arguments);
    EXPECT_EQ(r.status, 0) << level.name << ": " << r.err;
    EXPECT_NE(r.out.find("Aufgabe 1"), std::string::npos) << level.name;
  }
}

}  // namespace
}  // namespace aufgaben::lot_ebene
