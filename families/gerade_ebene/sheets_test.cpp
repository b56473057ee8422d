// gerade-ebene's sheets as the tool makes them, in process: for a table of settings every form
// carries each exercise (its line, its case and S where g meets E) in the form's notation, each
// exercise is one of its pool by the definition and appears once, and the refusals, the messages
// and the counts are what they say; the cases come equally often and each exercise of a small
// pool is drawn with its share.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "families/gerade_ebene/family.h"
#include "families/gerade_ebene/sheet_testing.h"
#include "family/formula.h"
#include "sheet/formats/formula.h"

namespace aufgaben::gerade_ebene::sheet_testing {
namespace {

std::string signed_number(Int128 v, const char* minus) {
  std::string digits;
  Int128 m = v < 0 ? -v : v;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m > 0);
  return (v < 0 ? std::string(minus) : std::string()) + digits;
}
std::string triple(const Whole3& p, const char* minus, const char* bar = " | ") {
  return "(" + signed_number(p[1], minus) + bar + signed_number(p[2], minus) + bar +
         signed_number(p[3], minus) + ")";
}
// A number as a factor in plain text: negative ones in parentheses.
std::string factor(Int128 v) {
  return v < 0 ? "(" + signed_number(v, "−") + ")" : signed_number(v, "−");
}
std::string products(const Whole3& a, const Whole3& b) {
  return factor(a[1]) + " · " + factor(b[1]) + " + " + factor(a[2]) + " · " + factor(b[2]) + " + " +
         factor(a[3]) + " · " + factor(b[3]);
}
std::string mathml_point(std::string_view name, const Whole3& p) {
  std::string text = "<mi>" + std::string(name) + "</mi><mo stretchy=\"false\">(</mo>";
  for (int i = 1; i <= 3; ++i) {
    if (i > 1) text += "<mo>|</mo>";
    text += "<mn>" + signed_number(p[i], "−") + "</mn>";
  }
  return text + "<mo stretchy=\"false\">)</mo>";
}

Int128 gcd3(const Whole3& v) { return gcd(gcd(v[1], v[2]), v[3]); }

// Whether the line is an exercise of its pool by the definition: A in the range, w primitive in
// -M..M with its first component that is not 0 positive, and its case, with t whole, |t| >= T0
// and S = A + t * w in the range where it meets E; empty where it is, else why not.
std::string against_definition(const Line& l, Int128 L, Int128 U, Int128 M, Int128 T0) {
  for (int i = 1; i <= 3; ++i) {
    if (l.A[i] < L || l.A[i] > U) return "A outside the range";
    if (l.w[i] < -M || l.w[i] > M) return "w beyond M";
  }
  if (gcd3(l.w) != 1) return "w not primitive";
  for (int i = 1; i <= 3; ++i) {
    if (l.w[i] != 0) {
      if (l.w[i] < 0) return "w's first component below 0";
      break;
    }
  }
  const Int128 nw = dot(l.n, l.w), nA = dot(l.n, l.A);
  if (nw == 0) {
    const std::string lage = nA == l.c ? "enthalten" : "parallel";
    return l.lage == lage && !l.t ? "" : "the case is " + lage;
  }
  if (l.lage != "schneidend" || !l.t) return "the case is schneidend";
  if ((l.c - nA) % nw != 0) return "t is not whole";
  const Int128 t = (l.c - nA) / nw;
  if (t != *l.t) return "another t";
  if (t == 0 || (t < 0 ? -t : t) < T0) return "|t| too small";
  if (!(l.S == l.A + t * l.w)) return "another S";
  for (int i = 1; i <= 3; ++i) {
    if (l.S[i] < L || l.S[i] > U) return "S outside the range";
  }
  return "";
}

// The pieces of `text` that begin at each occurrence of `marker`, in their order.
std::vector<std::string> pieces(const std::string& text, const std::string& marker) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(marker); at != std::string::npos;) {
    const std::size_t next = text.find(marker, at + marker.size());
    found.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return found;
}

struct SheetSetting {
  std::string name;
  std::vector<std::string> arguments;
  Int128 L = -10, U = 10, M = 5, T0 = 1;
  std::size_t exercises = 0;
  bool own_planes = false;
  bool parametric = false;  // whose solutions compute with n0 = n / gcd(n)
};

const SheetSetting kSettings[] = {
    {"built_in", {"--anzahl=9", "--seed=5"}, -10, 10, 5, 1, 9},
    {"groups_and_every_case", {"--anzahl=6", "--gruppen=2", "--seed=12"}, -10, 10, 5, 1, 12},
    {"meeting_far",
     {"--lage=schneidend", "--t-mindestens=2", "--grenzen=-20,20", "--richtungsgrenze=3",
      "--anzahl=6", "--seed=1"},
     -20,
     20,
     3,
     2,
     6},
    {"along_e_normal_form",
     {"--lage=parallel,enthalten", "--ebene=1,-2,0,3", "--ebenenform=normalen", "--anzahl=6",
      "--seed=2"},
     -10,
     10,
     5,
     1,
     6},
    {"own_planes_parameter_form",
     {"--zufallsebenen", "--ebenenform=parameter", "--anzahl=5", "--gruppen=2", "--seed=3"},
     -10,
     10,
     5,
     1,
     10,
     true,
     true},
    {"own_planes_coordinates",
     {"--zufallsebenen", "--anzahl=8", "--seed=4"},
     -10,
     10,
     5,
     1,
     8,
     true},
    {"parameter_form_of_a_plane_not_primitive",
     {"--ebene=2,-4,6,8", "--ebenenform=parameter", "--anzahl=6", "--seed=6"},
     -10,
     10,
     5,
     1,
     6,
     false,
     true},
    {"wide",
     {"--ebene=3,-5,7,11", "--grenzen=-1000000,1000000", "--richtungsgrenze=20", "--anzahl=6",
      "--seed=7"},
     -1000000,
     1000000,
     20,
     1,
     6},
    {"full_32_bit",
     {"--grenzen=-2147483648,2147483647", "--richtungsgrenze=1000000", "--anzahl=6", "--seed=8"},
     -2147483648LL,
     2147483647,
     1000000,
     1,
     6},
    {"full_32_bit_own_planes",
     {"--zufallsebenen", "--grenzen=-2147483648,2147483647", "--anzahl=4", "--seed=9"},
     -2147483648LL,
     2147483647,
     5,
     1,
     4,
     true},
};

class Sheets : public ::testing::TestWithParam<SheetSetting> {};

// Each form of each setting holds each exercise of its JSON form, in the form's notation: the
// task's A and w, and in the solution the case with its numbers and S where g meets E; the JSON
// keys are exactly the family's, each exercise one of the pool and on its group's sheet once.
TEST_P(Sheets, EveryFormCarriesEachExercise) {
  const SheetSetting& s = GetParam();
  std::vector<std::string_view> arguments(s.arguments.begin(), s.arguments.end());
  auto form = [&](const char* format) {
    std::vector<std::string_view> with = arguments;
    with.push_back(format);
    const ToolRun r = run(with);
    EXPECT_EQ(r.status, 0) << s.name << " " << format << ": " << r.err;
    EXPECT_EQ(r.err, "") << s.name << " " << format;
    return r.out;
  };
  std::size_t line_count = 0;
  const std::vector<Line> lines = lines_of(form("--format=json"), line_count);
  ASSERT_EQ(lines.size(), s.exercises) << s.name;
  ASSERT_EQ(line_count, s.exercises) << s.name << ": a line with other keys";
  std::set<std::tuple<char, Whole3, Int128, Whole3, Whole3>> seen;
  for (const Line& l : lines) {
    EXPECT_EQ(against_definition(l, s.L, s.U, s.M, s.T0), "") << s.name;
    EXPECT_TRUE(seen.insert({l.group, l.n, l.c, l.A, l.w}).second) << s.name << ": a repeat";
    if (!s.own_planes) {
      EXPECT_TRUE(l.n == lines[0].n && l.c == lines[0].c) << s.name;
    }
  }
  // The n and C a solution computes with.
  auto used = [&](const Line& l) {
    const Int128 g = s.parametric ? gcd3(l.n) : 1;
    return std::pair<Whole3, Int128>{{l.n[1] / g, l.n[2] / g, l.n[3] / g}, l.c / g};
  };
  // The lines of the text's solution that carry the case and its numbers.
  auto says = [&](const Line& l) {
    const auto [n, C] = used(l);
    std::vector<std::string> lines;
    if (l.lage == "schneidend") {
      lines.push_back("Schnittpunkt: S = A + t · w = " + triple(l.A, "−") + " + " + factor(*l.t) +
                      " · " + triple(l.w, "−") + " = " + triple(l.S, "−"));
      lines.push_back("Probe: n · S = " + products(n, l.S) + " = " + signed_number(C, "−"));
    } else if (l.lage == "parallel") {
      const Int128 nA = dot(n, l.A);
      lines.push_back("eingesetzt: n · (A + t · w) = " + signed_number(nA, "−") +
                      " + 0 · t = " + signed_number(nA, "−") + " ≠ " + signed_number(C, "−"));
      lines.push_back("parallel, Abstand: d(g, E) = |n · A − C| / |n| = ");
    } else {
      lines.push_back("eingesetzt: n · (A + t · w) = " + signed_number(C, "−") +
                      " + 0 · t = " + signed_number(C, "−"));
      lines.push_back("g in E, Probe mit B = A + w: n · B = " + products(n, l.A + l.w) + " = " +
                      signed_number(C, "−"));
    }
    return lines;
  };
  auto task = [&](const Line& l, const char* minus) {
    return "Aufpunkt A" + triple(l.A, minus) + " und den Richtungsvektor w" + triple(l.w, minus);
  };

  const std::string text = form("--format=text");
  const std::vector<std::string> text_solutions = pieces(text, "\nLösung zu Aufgabe ");
  ASSERT_EQ(text_solutions.size(), lines.size()) << s.name;
  const std::string markdown = form("--format=markdown");
  const std::vector<std::string> markdown_solutions = pieces(markdown, "\n### Lösung zu Aufgabe ");
  ASSERT_EQ(markdown_solutions.size(), lines.size()) << s.name;
  const std::string html = form("--format=html");
  const std::vector<std::string> html_solutions = pieces(html, "<h3>Lösung zu Aufgabe ");
  ASSERT_EQ(html_solutions.size(), lines.size()) << s.name;
  const std::string latex = form("--format=latex");
  const std::vector<std::string> latex_solutions =
      pieces(latex, "\\subsection*{Lösung zu Aufgabe ");
  ASSERT_EQ(latex_solutions.size(), lines.size()) << s.name;
  const std::vector<std::string> questions =
      pieces(form("--format=moodle"), "<question type=\"cloze\">");
  ASSERT_EQ(questions.size(), lines.size()) << s.name;
  const std::vector<std::string> practice = pieces(form("--format=uebung"), "{\"antworten\":[");
  ASSERT_EQ(practice.size(), lines.size()) << s.name;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    const std::string where = s.name + ", exercise " + std::to_string(i + 1) + " (" + l.lage + ")";
    EXPECT_NE(text.find(task(l, "−")), std::string::npos) << where;
    for (const std::string& said : says(l)) {
      EXPECT_NE(text_solutions[i].find("  " + said), std::string::npos) << where << ": " << said;
      EXPECT_NE(markdown_solutions[i].find("- `" + said), std::string::npos) << where;
    }
    const std::size_t choice = l.lage == "schneidend" ? 0 : l.lage == "parallel" ? 1 : 2;
    if (l.t) {
      EXPECT_NE(html_solutions[i].find(mathml_point("S", l.S)), std::string::npos) << where;
      EXPECT_NE(latex_solutions[i].find("$S" + triple(l.S, "-", " \\mid ") + "$"),
                std::string::npos)
          << where;
      std::string fields;
      for (int c = 1; c <= 3; ++c) {
        fields += (c > 1 ? " | " : "") + std::string("{1:NUMERICAL:=") +
                  signed_number(l.S[c], "-") + ":0#Richtig";
      }
      EXPECT_NE(questions[i].find("Schnittpunkt S = ("), std::string::npos) << where;
      EXPECT_EQ(questions[i].find("{1:NUMERICAL:=" + signed_number(l.S[1], "-") + ":0#Richtig"),
                questions[i].find("{1:NUMERICAL:"))
          << where;
      std::string wert = "[";
      for (int c = 1; c <= 3; ++c) wert += (c > 1 ? "," : "") + signed_number(l.S[c], "-");
      EXPECT_NE(practice[i].find("\"feld\":\"s\",\"name\":\"S\",\"wert\":" + wert + "]"),
                std::string::npos)
          << where;
    } else {
      const std::string words = choice == 1 ? "ist parallel zur Ebene" : "liegt in der Ebene";
      EXPECT_NE(html_solutions[i].find(words), std::string::npos) << where;
      EXPECT_NE(latex_solutions[i].find(words), std::string::npos) << where;
      EXPECT_EQ(questions[i].find("NUMERICAL"), std::string::npos) << where;
      EXPECT_EQ(practice[i].find("\"art\":\"punkt\""), std::string::npos) << where;
    }
    // The case: the right choice of the quiz and of the practice page.
    static const char* kChoices[] = {"g schneidet E", "g ist parallel zu E", "g liegt in E"};
    EXPECT_NE(questions[i].find(std::string(choice == 0 ? "MULTICHOICE:=" : "~=") +
                                kChoices[choice] + "#Richtig"),
              std::string::npos)
        << where;
    EXPECT_NE(questions[i].find(task(l, "-")), std::string::npos) << where;
    EXPECT_NE(practice[i].find(
                  "\"art\":\"wahl\",\"feld\":\"l\",\"wert\":" + std::to_string(choice) + ","),
              std::string::npos)
        << where;
    if (s.own_planes && !s.parametric) {
      // Each exercise with its own plane, in its solution too.
      const std::string plane = plain_text(plane_coordinates("E", l.n, l.c));
      EXPECT_NE(text_solutions[i].find(plane), std::string::npos) << where << ": " << plane;
    }
  }
}

// The lines of a small box by the definition, counted in each case.
std::map<std::string, Int128> counted_by_definition(const Whole3& n, Int128 C, Int128 L, Int128 U,
                                                    Int128 M, Int128 T0) {
  std::map<std::string, Int128> counts{{"schneidend", 0}, {"parallel", 0}, {"enthalten", 0}};
  Line l;
  l.n = n;
  l.c = C;
  for (l.A[1] = L; l.A[1] <= U; ++l.A[1]) {
    for (l.A[2] = L; l.A[2] <= U; ++l.A[2]) {
      for (l.A[3] = L; l.A[3] <= U; ++l.A[3]) {
        for (l.w[1] = 0; l.w[1] <= M; ++l.w[1]) {
          for (l.w[2] = -M; l.w[2] <= M; ++l.w[2]) {
            for (l.w[3] = -M; l.w[3] <= M; ++l.w[3]) {
              // Each case tried with what the line would have in it.
              for (const char* lage : {"schneidend", "parallel", "enthalten"}) {
                l.lage = lage;
                l.t.reset();
                const Int128 nw = dot(n, l.w);
                if (l.lage == "schneidend" && nw != 0 && (C - dot(n, l.A)) % nw == 0) {
                  l.t = (C - dot(n, l.A)) / nw;
                  l.S = l.A + *l.t * l.w;
                }
                counts[lage] += against_definition(l, L, U, M, T0).empty();
              }
            }
          }
        }
      }
    }
  }
  return counts;
}

// --zaehlen prints each listed case's count, one line with its name where several are listed,
// the count alone where one is; against the definition on small boxes, and estimated on a wide
// one with the words of its precision.
TEST(SheetCounts, EachCaseAgainstTheDefinition) {
  const struct {
    Whole3 n;
    Int128 C, L, U, M, T0;
  } boxes[] = {
      {{1, 1, 1}, 1, 0, 1, 1, 1},   {{2, 1, 2}, 9, -2, 3, 2, 1}, {{1, -2, 0}, 1, -2, 2, 2, 2},
      {{2, 4, -2}, 4, -2, 2, 1, 1}, {{0, 0, 3}, 3, 0, 3, 2, 1},
  };
  for (const auto& b : boxes) {
    const std::string plane = "--ebene=" + signed_number(b.n[1], "-") + "," +
                              signed_number(b.n[2], "-") + "," + signed_number(b.n[3], "-") + "," +
                              signed_number(b.C, "-");
    const std::string range =
        "--grenzen=" + signed_number(b.L, "-") + "," + signed_number(b.U, "-");
    const std::string bound = "--richtungsgrenze=" + signed_number(b.M, "-");
    const std::string least = "--t-mindestens=" + signed_number(b.T0, "-");
    const std::map<std::string, Int128> counts =
        counted_by_definition(b.n, b.C, b.L, b.U, b.M, b.T0);
    const ToolRun all = run({plane, range, bound, least, "--zaehlen"});
    EXPECT_EQ(all.status, 0) << plane;
    EXPECT_EQ(all.out, "schneidend: " + signed_number(counts.at("schneidend"), "-") +
                           "\nparallel: " + signed_number(counts.at("parallel"), "-") +
                           "\nenthalten: " + signed_number(counts.at("enthalten"), "-") + "\n")
        << plane << " " << range;
    const ToolRun one = run({plane, range, bound, least, "--zaehlen", "--lage=enthalten"});
    EXPECT_EQ(one.out, signed_number(counts.at("enthalten"), "-") + "\n") << plane;
    const ToolRun two = run({plane, range, bound, least, "--zaehlen", "--lage=enthalten,parallel"});
    EXPECT_EQ(two.out, "parallel: " + signed_number(counts.at("parallel"), "-") +
                           "\nenthalten: " + signed_number(counts.at("enthalten"), "-") + "\n")
        << plane << ": the cases in their order";
  }
  const ToolRun wide = run({"--grenzen=-1000,1000", "--zaehlen"});
  EXPECT_TRUE(std::regex_match(
      wide.out, std::regex("schneidend: etwa [0-9],[0-9]{2} · 10\\^11, mit 95 % "
                           "Wahrscheinlichkeit auf 1 % genau\nparallel: 128164080336\n"
                           "enthalten: 28015680\n")))
      << wide.out;
}

// Where no exercise exists on any range, or the form of the plane cannot be written, the
// setting is refused at once (status 3) with its reason, and --zaehlen prints 0 for each case;
// where the range has none, the draw says so; bad options are refused (status 2) naming the
// option.
TEST(SheetRefusals, StatusAndMessages) {
  const struct {
    std::vector<std::string_view> arguments;
    int status;
    std::string err;  // a part of the message
    std::string out;  // the whole output, where it is checked
  } table[] = {
      {{"--ebene=2,4,6,5", "--lage=schneidend,enthalten", "--anzahl=3"},
       3,
       "aufgabenblatt: E: 2x₁ + 4x₂ + 6x₃ = 5 hat keinen ganzzahligen Punkt: ggT(2, 4, 6) = 2 "
       "teilt 5 nicht; so hat keine Gerade einen ganzzahligen Schnittpunkt mit E oder liegt in "
       "E, in keinem Bereich (Geraden parallel zu E gibt es: --lage parallel)\n",
       ""},
      {{"--ebene=2,4,6,5", "--lage=schneidend,enthalten", "--zaehlen"},
       0,
       "",
       "schneidend: 0\nenthalten: 0\n"},
      {{"--ebene=2,4,6,5", "--lage=schneidend", "--zaehlen"}, 0, "", "0\n"},
      {{"--ebene=2,4,6,5", "--ebenenform=normalen", "--anzahl=3"},
       3,
       "in der Normalenform braucht E einen ganzzahligen Punkt P",
       ""},
      {{"--ebene=1,1,1,100", "--ebenenform=parameter", "--anzahl=3"},
       3,
       "aufgabenblatt: E hat im Bereich -10 bis 10 keinen ganzzahligen Punkt, und in der "
       "Parameterform braucht E einen solchen Punkt P",
       ""},
      {{"--ebene=1,1,1,100", "--lage=schneidend,enthalten", "--anzahl=3"},
       3,
       "aufgabenblatt: mit diesen Einstellungen gibt es keine Aufgabe (keine Gerade im Bereich, "
       "die E schneidet oder in E liegt)\n",
       ""},
      {{"--lage=schneidend", "--t-mindestens=21", "--anzahl=3"},
       3,
       "(keine Gerade im Bereich, die E schneidet (Schnittpunkte mit |t| ≥ 21))\n",
       ""},
      {{"--zufallsebenen", "--lage=schneidend,parallel", "--grenzen=0,0", "--anzahl=3"},
       3,
       "aufgabenblatt: keine der zufällig gezogenen Ebenen hat eine Aufgabe im Bereich 0 bis 0 "
       "(der Bereich ist zu schmal für einen Schritt |t| ≥ 1 und für eine Gerade neben E)\n",
       ""},
      {{"--ebene=0,0,0,1"}, 2, "--ebene: n = (0, 0, 0) ist kein Normalenvektor", ""},
      {{"--ebene=3000000000,1,1,1"},
       2,
       "--ebene: N1, N2 und N3 liegen von -2147483648 bis 2147483647, nicht 3000000000",
       ""},
      {{"--ebene=1,1,1"}, 2, "--ebene erwartet 4 ganze Zahlen", ""},
      {{"--lage=schief"},
       2,
       "--lage: unbekannte Lage: 'schief' (schneidend, parallel oder enthalten)",
       ""},
      {{"--ebenenform=hesse"}, 2, "--ebenenform: unbekannte Form: 'hesse'", ""},
      {{"--zufallsebenen"}, 2, "--zufallsebenen braucht --anzahl", ""},
      {{"--zufallsebenen", "--ebene=1,2,3,4", "--anzahl=2"}, 2, "--ebene passt nicht dazu", ""},
      {{"--zufallsebenen", "--zaehlen"}, 2, "da gibt es nichts zu zählen", ""},
      {{"--zufallsebenen", "--anzahl=5001", "--gruppen=2"},
       2,
       "höchstens 10000 Aufgaben mit eigenen Ebenen auf einem Blatt (--anzahl mal --gruppen), "
       "nicht 5001 mal 2",
       ""},
      {{"--richtungsgrenze=0"},
       2,
       "--richtungsgrenze: 0 liegt nicht im Bereich von 1 bis 1000000",
       ""},
      {{"--spiegelpunkt"}, 2, "--spiegelpunkt gehört nicht zu den Aufgaben gerade-ebene", ""},
  };
  for (const auto& row : table) {
    const ToolRun r = run(row.arguments);
    std::string arguments;
    for (const std::string_view a : row.arguments) arguments += std::string(a) + " ";
    EXPECT_EQ(r.status, row.status) << arguments << r.err;
    EXPECT_NE(r.err.find(row.err), std::string::npos) << arguments << r.err;
    if (row.status != 0) {
      EXPECT_EQ(r.out, "") << arguments;
    } else if (!row.out.empty()) {
      EXPECT_EQ(r.out, row.out) << arguments;
    }
  }
  // A plane without whole points still has parallel lines: the sheet holds them, and says that
  // the other cases have none.
  const ToolRun parallel_only = run({"--ebene=2,4,6,5", "--anzahl=5", "--seed=1", "--format=json"});
  ASSERT_EQ(parallel_only.status, 0) << parallel_only.err;
  std::size_t count = 0;
  for (const Line& l : lines_of(parallel_only.out, count)) EXPECT_EQ(l.lage, "parallel");
  EXPECT_EQ(count, 5u);
  const ToolRun said = run({"--ebene=2,4,6,5", "--anzahl=5", "--seed=1"});
  EXPECT_NE(said.out.find(": schneidend keine, parallel "), std::string::npos) << said.out;
  EXPECT_NE(said.out.find(", enthalten keine, ausgewählt mit Seed 1."), std::string::npos);
}

// Pearson's statistic of `counts` against `expected`.
double chi_square(const std::vector<double>& counts, const std::vector<double>& expected) {
  double x = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    x += (counts[i] - expected[i]) * (counts[i] - expected[i]) / expected[i];
  }
  return x;
}

// Each exercise of a sheet takes one of the listed cases, each equally likely, and then an
// exercise uniformly from that case's pool: sheets of one from a small box with many seeds hit
// each exercise of case c with the share 1 / (3 * |pool c|) (15, 15 and 9 exercises); a large
// mixed sheet has each case about equally often, with the sheet's plane and with planes of
// their own.
TEST(SheetDraws, CasesEquallyLikelyAndEachExerciseUniform) {
  std::map<std::string, std::map<std::string, double>> hits;
  const int kSheets = 3000;
  for (int seed = 1; seed <= kSheets; ++seed) {
    const std::string with = "--seed=" + std::to_string(seed);
    const ToolRun r = run({"--grenzen=0,1", "--richtungsgrenze=1", "--ebene=1,1,1,1", "--anzahl=1",
                           with, "--format=json"});
    std::size_t count = 0;
    const std::vector<Line> lines = lines_of(r.out, count);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    const Line& l = lines[0];
    hits[l.lage][triple(l.A, "-") + triple(l.w, "-")] += 1;
  }
  const std::map<std::string, std::size_t> sizes = {
      {"schneidend", 15}, {"parallel", 15}, {"enthalten", 9}};
  std::vector<double> counts, expected;
  for (const auto& [lage, size] : sizes) {
    EXPECT_EQ(hits[lage].size(), size) << lage << ": every exercise drawn";
    for (const auto& [exercise, n] : hits[lage]) {
      counts.push_back(n);
      expected.push_back(kSheets / 3.0 / static_cast<double>(size));
    }
  }
  // 38 degrees of freedom: above 70 with a chance of 0.1 %.
  EXPECT_LT(chi_square(counts, expected), 70);

  for (const bool own : {false, true}) {
    std::vector<std::string_view> arguments = {"--anzahl=3000", "--seed=4", "--format=json"};
    if (own) arguments.push_back("--zufallsebenen");
    const ToolRun r = run(arguments);
    std::size_t count = 0;
    std::map<std::string, double> each;
    for (const Line& l : lines_of(r.out, count)) each[l.lage] += 1;
    ASSERT_EQ(count, 3000u) << r.err;
    // 2 degrees of freedom: above 13.8 with a chance of 0.1 %.
    EXPECT_LT(
        chi_square({each["schneidend"], each["parallel"], each["enthalten"]}, {1000, 1000, 1000}),
        13.8)
        << (own ? "own planes" : "the sheet's plane");
  }
}

// The levels of practice make a sheet of one exercise each, as the browser page asks for them,
// with the fields of their case; and the help names the family with its options.
TEST(SheetPractice, LevelsAndHelp) {
  for (const PracticeLevel& level : family().practice_levels()) {
    for (int seed = 1; seed <= 20; ++seed) {
      std::vector<std::string_view> arguments(level.arguments.begin(), level.arguments.end());
      const std::string with = "--seed=" + std::to_string(seed);
      arguments.insert(arguments.end(), {"--anzahl=1", with, "--titel=Üben", "--format=uebung"});
      const ToolRun r = run(arguments);
      EXPECT_EQ(r.status, 0) << level.name << " " << seed << ": " << r.err;
      EXPECT_NE(r.out.find("<select id=\"l-1\""), std::string::npos) << level.name;
    }
  }
  const ToolRun help = run({"--help"});
  EXPECT_NE(help.out.find("--aufgabe gerade-ebene: Lage einer Geraden zu einer Ebene\n"),
            std::string::npos);
  for (const OptionRow& row : family().options()) {
    EXPECT_NE(help.out.find("  " + std::string(row.name) + " "), std::string::npos) << row.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, Sheets, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace aufgaben::gerade_ebene::sheet_testing
