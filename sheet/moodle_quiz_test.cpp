// The Moodle quiz graded as Moodle grades it, for the answers a class would type, in a Moodle
// set to German and in one set to English, and read as Moodle's import reads it. Moodle's code
// is not part of the project; the model below follows its rules, each named where a check relies
// on it:
//  (cloze)     A cloze question's subquestions are {weight:TYPE:answers}; the answers are
//              separated by ~, each "=answer" (100 %) or "%fraction%answer", then, for NUMERICAL,
//              ":tolerance", and "#feedback".
//  (numerical) A response matches a NUMERICAL answer when |response - answer| <= tolerance +
//              10^-14 * max(|tolerance|, |answer|): Moodle widens every tolerance by PHP's
//              precision of 14 digits. The first answer that matches decides the grade and the
//              feedback; none, 0 % without one.
//  (short)     A response matches a SHORTANSWER answer when it is the same text, blanks at its
//              ends left out.
//  (language)  A response is read with the separators of the learner's language: the decimal
//              point in English, where the comma separates thousands; the decimal comma in
//              German, where a point is refused. Only the hyphen-minus signs a number; a
//              response that is no number is refused and asked again, not graded.
//  (import)    The file is read in pieces of 4096 bytes, and character data that is only white
//              space is dropped (sheet/moodle_xml_testing.h).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "search/search_testing.h"
#include "sheet/formats/moodle_format.h"
#include "sheet/moodle_xml_testing.h"
#include "sheet/worksheet.h"

namespace aufgaben {
namespace {

struct Result {
  int status;
  std::string out;
};

Result run(std::vector<std::string_view> arguments) {
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{5}; };
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str()};
}

// (cloze) One subquestion's answer.
struct Answer {
  double fraction;  // 0 to 1
  double value;     // as Moodle keeps it: a double
  double tolerance;
  std::string feedback;
  std::string text;  // the answer as written
};
// (cloze) A subquestion: NUMERICAL, or SHORTANSWER (matched as text).
struct Field {
  bool text = false;
  std::vector<Answer> answers;
};

std::vector<Field> fields_of(const std::string& question) {
  std::vector<Field> fields;
  static const std::regex subquestion(R"(\{(\d+):(NUMERICAL|SHORTANSWER):([^}]*)\})");
  for (auto m = std::sregex_iterator(question.begin(), question.end(), subquestion);
       m != std::sregex_iterator(); ++m) {
    Field field;
    field.text = (*m)[2] == "SHORTANSWER";
    std::stringstream answers((*m)[3]);
    for (std::string answer; std::getline(answers, answer, '~');) {
      static const std::regex numerical(R"(^(=|%(\d+)%)([^:#]+):([^#]*)#(.*)$)");
      static const std::regex text(R"(^(=|%(\d+)%)([^#]+)#(.*)$)");
      std::smatch p;
      if (field.text) {
        EXPECT_TRUE(std::regex_match(answer, p, text)) << answer;
        field.answers.push_back({p[1] == "=" ? 1.0 : std::stod(p[2]) / 100, 0, 0, p[4], p[3]});
      } else {
        EXPECT_TRUE(std::regex_match(answer, p, numerical)) << answer;
        field.answers.push_back({p[1] == "=" ? 1.0 : std::stod(p[2]) / 100, std::stod(p[3]),
                                 std::stod(p[4]), p[5], p[3]});
      }
    }
    fields.push_back(field);
  }
  return fields;
}

enum class Language { kGerman, kEnglish };

// (language) The number a response is read as, or nothing when it is refused.
std::optional<double> read_response(std::string text, Language language) {
  if (language == Language::kEnglish) {
    std::erase(text, ',');
  } else {
    if (text.find('.') != std::string::npos) return std::nullopt;
    std::replace(text.begin(), text.end(), ',', '.');
  }
  static const std::regex kNumber(R"([+-]?(\d+(\.\d*)?|\.\d+))");
  if (!std::regex_match(text, kNumber)) return std::nullopt;
  return std::stod(text);
}

struct Grade {
  bool refused = false;
  double fraction = 0;
  std::string feedback;
};

// (numerical), (short) The grade of one response in one field.
Grade grade(const Field& field, const std::string& response, Language language) {
  if (field.text) {
    const std::size_t first = response.find_first_not_of(' ');
    const std::string trimmed =
        first == std::string::npos
            ? ""
            : response.substr(first, response.find_last_not_of(' ') - first + 1);
    for (const Answer& a : field.answers) {
      if (trimmed == a.text) return {false, a.fraction, a.feedback};
    }
    return {};
  }
  const std::optional<double> value = read_response(response, language);
  if (!value) return {true, 0, ""};
  for (const Answer& a : field.answers) {
    const double band =
        a.tolerance + 1e-14 * std::max({std::abs(a.tolerance), std::abs(a.value), 1e-14});
    if (a.value - band <= *value && *value <= a.value + band)
      return {false, a.fraction, a.feedback};
  }
  return {};
}

std::string typed(Int128 value) {
  if (value < 0) return "-" + typed(-value);
  return value < 10 ? std::string(1, static_cast<char>('0' + static_cast<int>(value)))
                    : typed(value / 10) + static_cast<char>('0' + static_cast<int>(value % 10));
}

// Every question of a quiz against the JSON lines of the same sheet.
struct Quiz {
  std::vector<std::string> questions;  // the HTML of each question text
  std::vector<std::map<std::string, std::vector<long long>>> exercises;
};

Quiz quiz(std::vector<std::string_view> arguments) {
  Quiz q;
  arguments.push_back("--format=moodle");
  const Result moodle = run(arguments);
  EXPECT_EQ(moodle.status, 0);
  const moodle_xml::Reading reading = moodle_xml::read_whole(moodle.out);
  EXPECT_EQ(reading.error, "");
  q.questions = moodle_xml::texts_at(reading, "quiz/question/questiontext/text");
  arguments.back() = "--format=json";
  std::istringstream lines(run(arguments).out);
  // The fields the checks need: t and the points.
  const std::regex field(R"xx("(t|A|w|R|F)":(\[[-\d,]+\]|-?\d+))xx");
  for (std::string line; std::getline(lines, line);) {
    std::map<std::string, std::vector<long long>> values;
    for (auto m = std::sregex_iterator(line.begin(), line.end(), field);
         m != std::sregex_iterator(); ++m) {
      std::string numbers = (*m)[2];
      std::erase(numbers, '[');
      std::erase(numbers, ']');
      std::stringstream list(numbers);
      for (std::string n; std::getline(list, n, ',');) values[(*m)[1]].push_back(std::stoll(n));
    }
    q.exercises.push_back(values);
  }
  EXPECT_EQ(q.questions.size(), q.exercises.size());
  return q;
}

const std::vector<std::vector<std::string_view>> kSettings = {
    {"--anzahl=12", "--seed=2027"},
    {"--zufallsgeraden", "--anzahl=15", "--seed=6"},
    {"--zufallsgeraden", "--anzahl=6", "--seed=7", "--t-mindestens=2", "--richtungsgrenze=9",
     "--grenzen=-20,20"},
    {"--gruppen=2", "--anzahl=4", "--seed=8", "--titel=Klasse 12/b"},
    {"--anzahl=5", "--seed=4", "--grenzen=-2147483648,2147483647"},
    {"--alle", "--aufpunkt=0,0,0", "--richtung=2,1,1", "--grenzen=-2,2"},
};

TEST(MoodleQuiz, EveryFieldGradesTheSameInGermanAndEnglish) {
  int questions = 0, mistakes = 0, shared = 0;
  for (const auto& setting : kSettings) {
    const Quiz q = quiz(setting);
    for (std::size_t i = 0; i < q.questions.size(); ++i, ++questions) {
      const std::vector<Field> fields = fields_of(q.questions[i]);
      ASSERT_EQ(fields.size(), 5u) << q.questions[i];  // F1, F2, F3, a and b of d = a · √b
      const auto& e = q.exercises[i];
      const long long t = e.at("t")[0];
      Int128 d2 = 0;
      for (int c = 0; c < 3; ++c) {
        const Int128 d = e.at("R")[c] - e.at("F")[c];
        d2 += d * d;
      }
      // d = a · √b with b square-free, as the fields' right answers say; square-free checked
      // by trial where that is quick.
      const auto right = [](const Field& f) {
        Int128 n = 0;
        for (const char c : f.answers.front().text) n = 10 * n + (c - '0');
        return n;
      };
      const Int128 a = right(fields[3]), b = right(fields[4]);
      EXPECT_TRUE(a * a * b == d2) << q.questions[i];
      if (b < 10'000'000'000) {
        EXPECT_TRUE(square_free(b)) << typed(b);
      }
      for (const Language language : {Language::kGerman, Language::kEnglish}) {
        // The right answers, typed with the keyboard's minus, at 100 %.
        for (int c = 0; c < 3; ++c) {
          const Grade g = grade(fields[static_cast<std::size_t>(c)], typed(e.at("F")[c]), language);
          EXPECT_FALSE(g.refused);
          EXPECT_EQ(g.fraction, 1) << q.questions[i];
        }
        EXPECT_EQ(grade(fields[3], typed(a), language).fraction, 1) << q.questions[i];
        EXPECT_EQ(grade(fields[4], typed(b), language).fraction, 1) << q.questions[i];
        // Each typical mistake for F, where it gives another value: 0 % with its hint, and
        // where two give the same value, with the hints of both.
        for (int c = 0; c < 3; ++c) {
          const long long A = e.at("A")[c], w = e.at("w")[c], F = e.at("F")[c];
          const std::pair<long long, std::string_view> typical[] = {
              {A - t * w, "Das Vorzeichen von t ist vertauscht"},
              {t * w, "A vergessen"},
              {e.at("R")[c] - F, "Das ist R − F"}};
          for (const auto& [wrong, hint] : typical) {
            if (wrong == F) continue;
            const Grade g = grade(fields[static_cast<std::size_t>(c)], typed(wrong), language);
            EXPECT_EQ(g.fraction, 0);
            EXPECT_NE(g.feedback.find(hint), std::string::npos)
                << wrong << ": " << g.feedback << " in " << q.questions[i];
            ++mistakes;
            shared += g.feedback.find(" Oder: ") != std::string::npos;
          }
        }
        // The root not simplified, and d² for d: 0 % with a hint.
        if (a != 1) {
          EXPECT_FALSE(grade(fields[3], "1", language).feedback.empty());
        }
        if (b != d2) {
          EXPECT_FALSE(grade(fields[4], typed(d2), language).feedback.empty());
        }
        if (a != d2) {
          EXPECT_FALSE(grade(fields[3], typed(d2), language).feedback.empty());
        }
        // The distance as a decimal, rounded or truncated, with either separator: never right.
        for (const double places : {100.0, 10.0}) {
          const double d = std::sqrt(static_cast<double>(d2));
          for (const double shown :
               {std::round(d * places) / places, std::floor(d * places) / places}) {
            std::ostringstream point;
            point.precision(places == 100 ? 2 : 1);
            point << std::fixed << shown;
            std::string comma = point.str();
            std::replace(comma.begin(), comma.end(), '.', ',');
            for (const std::string& response : {point.str(), comma}) {
              if (d == std::floor(d) && shown == d) continue;
              EXPECT_LT(grade(fields[3], response, language).fraction, 1) << response;
            }
          }
        }
        // Every number the question shows, copied into a field, is read as a number: the
        // words between the fields, split where a number ends.
        std::string shown;
        for (std::size_t at = 0; at < q.questions[i].size();) {
          const std::size_t field = q.questions[i].find("{1:", at);
          shown += q.questions[i].substr(at, field - at) + " ";
          at = field == std::string::npos ? field : q.questions[i].find('}', field) + 1;
        }
        std::string token;
        for (const char c : shown + " ") {
          if (c == '-' || (c >= '0' && c <= '9')) {
            token += c;
            continue;
          }
          if (token.find_first_of("0123456789") != std::string::npos) {
            EXPECT_FALSE(grade(fields[0], token, language).refused) << token;
          }
          token.clear();
        }
        EXPECT_EQ(shown.find("\u2212"), std::string::npos) << "a minus sign Moodle refuses";
      }
    }
  }
  EXPECT_GT(questions, 40);
  EXPECT_GT(mistakes, 40 * 2 * 3);
  EXPECT_GT(shared, 0);  // two mistakes that gave one value were put to the test
}

// The worked feedback gives each distance once more with its value: a whole root as that whole
// number ("√81 = 9"), never as a decimal that only looks rounded ("√81 ≈ 9,000"); any other to
// three places.
TEST(MoodleQuiz, AWholeRootIsThatWholeNumber) {
  auto feedback = [](std::vector<std::string_view> arguments) {
    arguments.push_back("--format=moodle");
    const Result r = run(arguments);
    EXPECT_EQ(r.status, 0);
    return moodle_xml::texts_at(moodle_xml::read_whole(r.out),
                                "quiz/question/generalfeedback/text");
  };
  const std::regex whole(R"(<p>d\(R, g\) = √(\d+) = (\d+)</p>$)");
  for (const std::string& text :
       feedback({"--ganzer-abstand", "--richtung=2,1,2", "--anzahl=10", "--seed=3"})) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, whole)) << text;
    EXPECT_EQ(std::stoll(m[2]) * std::stoll(m[2]), std::stoll(m[1])) << text;
  }
  const std::regex decimal(R"(<p>d\(R, g\) = √(\d+) ≈ (\d+),(\d{3})</p>$)");
  int roots = 0;
  for (const std::string& text : feedback({"--anzahl=30", "--seed=3"})) {
    std::smatch m;
    if (!std::regex_search(text, m, decimal)) {
      ASSERT_TRUE(std::regex_search(text, m, whole)) << text;
      continue;
    }
    const double root = std::sqrt(std::stod(m[1]));
    EXPECT_NE(root, std::floor(root)) << text;
    EXPECT_NEAR(std::stod(m[2].str() + "." + m[3].str()), root, 0.0005) << text;
    ++roots;
  }
  EXPECT_GT(roots, 20);
}

// The minus sign of print is refused, so the question never shows one.
TEST(MoodleQuiz, TheModelRefusesWhatMoodleRefuses) {
  for (const Language language : {Language::kGerman, Language::kEnglish}) {
    EXPECT_TRUE(read_response("\u22123", language) == std::nullopt);
    EXPECT_EQ(read_response("-3", language), -3);
  }
  EXPECT_EQ(read_response("21,45", Language::kEnglish), 2145);
  EXPECT_EQ(read_response("21,45", Language::kGerman), 21.45);
  EXPECT_EQ(read_response("21.45", Language::kGerman), std::nullopt);
}

// (numerical) Moodle widens a tolerance of 0 by 10^-14 times the answer: from 10^14 on, a
// neighbour of the right number would be graded right. No field of a quiz grants that: on wide
// ranges, where d² and the radicand pass 10^14, every field grades its right number alone right,
// and the fields whose numbers Moodle tells apart stay NUMERICAL.
TEST(MoodleQuiz, NoNeighbourOfARightNumberIsGradedRight) {
  int fields = 0, shortanswers = 0;
  for (const std::vector<std::string_view>& setting :
       {std::vector<std::string_view>{"--grenzen=-20000000,20000000", "--anzahl=10", "--seed=1"},
        std::vector<std::string_view>{"--grenzen=-2147483648,2147483647", "--anzahl=5", "--seed=4",
                                      "--spiegelpunkt"},
        std::vector<std::string_view>{"--grenzen=-1000,1000", "--anzahl=5", "--seed=4"}}) {
    const Quiz q = quiz(setting);
    ASSERT_FALSE(q.questions.empty());
    for (const std::string& question : q.questions) {
      for (const Field& field : fields_of(question)) {
        ++fields;
        shortanswers += field.text;
        const std::string& right = field.answers.front().text;
        const Int128 n = [&] {
          Int128 v = 0;
          for (const char c : right) v = c == '-' ? v : 10 * v + (c - '0');
          return right.starts_with('-') ? -v : v;
        }();
        // The numbers Moodle grades exactly stay NUMERICAL, where 3.0 or +3 count too.
        bool within = n >= -kMoodleExactWhole && n <= kMoodleExactWhole;
        for (const Answer& a : field.answers) {
          within = within && std::abs(std::stod(a.text)) <= 1e13;
        }
        EXPECT_EQ(field.text, !within) << right;
        for (const Language language : {Language::kGerman, Language::kEnglish}) {
          EXPECT_EQ(grade(field, typed(n), language).fraction, 1) << right;
          for (const Int128 neighbour : {n - 1, n + 1, n - 2, n + 2}) {
            EXPECT_LT(grade(field, typed(neighbour), language).fraction, 1)
                << typed(neighbour) << " for " << right;
          }
        }
      }
    }
  }
  EXPECT_GT(shortanswers, 10);
  EXPECT_GT(fields - shortanswers, 50);
}

// (import) Every text of a quiz reads the same in Moodle's pieces of 4096 bytes as whole: no blank
// of a sentence, a formula or a title is lost (a blank that ended up alone in a run of character
// data, between two references or between a piece's edge and a character beyond ASCII, was).
// Over sheets of many seeds and settings, so that the edges of the pieces fall on every kind of
// place, and over titles with the characters that XML and HTML escape.
TEST(MoodleQuiz, ReadsTheSameInMoodlesPiecesAsWhole) {
  // The reading itself: a blank between two references, and one between a piece's edge and a
  // minus sign, are lost in pieces.
  const std::string references = "<a><text>Mathe &quot;LK&quot; &amp; &quot;GK&quot;</text></a>";
  EXPECT_EQ(moodle_xml::read_whole(references).leaves[0].text, "Mathe \"LK\" & \"GK\"");
  EXPECT_EQ(moodle_xml::read_as_moodle(references).leaves[0].text, "Mathe \"LK\"&\"GK\"");
  const std::string edge = "<a>" + std::string(13, 'x') + " \u2212 F</a>";
  EXPECT_EQ(moodle_xml::read_as_moodle(edge, 16).leaves[0].text, std::string(13, 'x') + "\u2212 F");
  EXPECT_EQ(
      moodle_xml::read_as_moodle("<a><![CDATA[" + std::string(4, 'x') + " \u2212 F]]></a>", 16)
          .leaves[0]
          .text,
      std::string(4, 'x') + " \u2212 F");

  int quizzes = 0, texts = 0;
  const std::vector<std::vector<std::string_view>> settings = {
      {"--anzahl=10"},
      {"--anzahl=8", "--spiegelpunkt"},
      {"--anzahl=6", "--zufallsgeraden", "--grenzen=-20,20"},
      {"--anzahl=5", "--gruppen=3", "--titel=Mathe \"LK\" & \"GK\" <2027>"},
      {"--anzahl=6", "--grenzen=-2147483648,2147483647", "--ganzer-abstand", "--richtung=2,1,2"},
      {"--alle", "--aufpunkt=0,0,0", "--richtung=2,1,1", "--grenzen=-2,2"},
      // A class test: fields weighted by their points, each step's BE in the feedback.
      {"--aufgabe=lot-gerade:1,lot-ebene:1,gerade-ebene:1,gerade-gerade:1", "--gruppen=2"},
  };
  for (const std::vector<std::string_view>& setting : settings) {
    for (int seed = 1; seed <= 12; ++seed) {
      std::vector<std::string_view> arguments = setting;
      const std::string seed_option = "--seed=" + std::to_string(seed);
      arguments.push_back(seed_option);
      arguments.push_back("--format=moodle");
      const Result r = run(arguments);
      ASSERT_EQ(r.status, 0);
      const moodle_xml::Reading whole = moodle_xml::read_whole(r.out);
      ASSERT_EQ(whole.error, "");
      const moodle_xml::Reading pieces = moodle_xml::read_as_moodle(r.out);
      ASSERT_EQ(pieces.leaves.size(), whole.leaves.size());
      for (std::size_t i = 0; i < whole.leaves.size(); ++i) {
        EXPECT_EQ(pieces.leaves[i].text, whole.leaves[i].text) << whole.leaves[i].path;
      }
      ++quizzes;
      texts += static_cast<int>(whole.leaves.size());
      if (setting.size() > 1 && setting[1] == "--alle") break;  // one seed: the whole pool
    }
  }
  EXPECT_GT(quizzes, 60);
  EXPECT_GT(texts, 2000);
}

// The category path of a quiz: the title, then the family with its setting and the tool's
// options, then each group. A table of option sets that make different sheets, each in a
// category of its own, and the levels of a path as Moodle splits it.
TEST(MoodleQuiz, EverySheetHasACategoryOfItsOwn) {
  auto categories = [](std::vector<std::string_view> arguments) {
    arguments.push_back("--format=moodle");
    const Result r = run(arguments);
    EXPECT_EQ(r.status, 0);
    return moodle_xml::texts_at(moodle_xml::read_whole(r.out), "quiz/question/category/text");
  };
  const auto groups = categories({"--gruppen=2", "--anzahl=2", "--seed=6", "--titel=Lot 12/b"});
  ASSERT_EQ(groups.size(), 2u);
  // "/" of a name is "//" in a category path.
  EXPECT_EQ(groups[0],
            "$course$/top/Lot 12//b/Lot auf g: A(1 | 2 | 3) w(−1 | 5 | 7) -10 bis 10, 2 Aufgaben, "
            "2 Gruppen, Seed 6/Gruppe A");
  EXPECT_TRUE(groups[1].ends_with(", Seed 6/Gruppe B")) << groups[1];
  EXPECT_EQ(categories({"--anzahl=2", "--seed=7"}), categories({"--anzahl=2", "--seed=7"}));

  const std::vector<std::vector<std::string_view>> sheets = {
      {"--anzahl=3", "--seed=4"},
      {"--anzahl=5", "--seed=4"},
      {"--anzahl=3", "--seed=5"},
      {"--anzahl=3", "--seed=4", "--spiegelpunkt"},
      {"--anzahl=3", "--seed=4", "--ganzer-abstand", "--richtung=2,1,2"},
      {"--anzahl=3", "--seed=4", "--richtung=2,1,2"},
      {"--anzahl=3", "--seed=4", "--t-mindestens=2", "--grenzen=-20,20"},
      {"--anzahl=3", "--seed=4", "--alle"},
      {"--anzahl=3", "--seed=4", "--grenzen=-20,20"},
      {"--anzahl=3", "--seed=4", "--aufpunkt=0,0,0"},
      {"--anzahl=3", "--seed=4", "--zufallsgeraden"},
      {"--anzahl=3", "--seed=4", "--zufallsgeraden", "--richtungsgrenze=3"},
      {"--anzahl=3", "--seed=4", "--gruppen=2"},
      {"--anzahl=3", "--seed=4", "--gruppen=3"},
      {"--anzahl=3", "--seed=4", "--titel=Klasse 10"},
      {"--grenzen=-5,5"},
      {"--grenzen=-5,5", "--alle"},
      // Points and class tests: the BE weigh the fields, and each part's own options count.
      {"--anzahl=3", "--seed=4", "--punkte=7"},
      {"--aufgabe=lot-gerade:2,lot-ebene:1", "--seed=4"},
      {"--aufgabe=lot-gerade:2,lot-ebene:1", "--seed=4", "--punkte=lot-ebene:9"},
      {"--aufgabe=lot-gerade:2,lot-ebene:1", "--seed=4", "--spiegelpunkt"},
      {"--aufgabe=lot-gerade:2,lot-ebene:1", "--seed=4", "--ebene=1,2,2,3"},
      {"--aufgabe=lot-gerade:2,gerade-gerade:1", "--seed=4"},
      {"--aufgabe=lot-gerade:2,gerade-gerade:1:windschief", "--seed=4"},
      {"--aufgabe=lot-gerade:2,lot-ebene:1", "--seed=4", "--hilfsmittelfrei"},
  };
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    for (const std::string& category : categories(sheets[i])) {
      const auto [at, made] = seen.emplace(category, i);
      EXPECT_TRUE(made) << category << " for sheets " << at->second << " and " << i;
    }
  }
  // Titles that would change the path's levels: empty, or with a slash at an end, still give
  // one level for the title and one for the setting (Moodle splits at a "/" with no "/" beside
  // it, and reads "//" as a slash of a name).
  for (const std::string_view title :
       {"--titel=", "--titel=/", "--titel=/Klasse 10/", "--titel= a // b "}) {
    const std::vector<std::string> path = categories({"--anzahl=2", "--seed=3", title});
    ASSERT_EQ(path.size(), 1u);
    static const std::regex level("(?:[^/]|//)+");
    std::vector<std::string> levels;
    for (auto m = std::sregex_iterator(path[0].begin(), path[0].end(), level);
         m != std::sregex_iterator(); ++m) {
      levels.push_back(m->str());
    }
    ASSERT_EQ(levels.size(), 4u) << path[0];
    EXPECT_EQ(levels[0], "$course$");
    EXPECT_EQ(levels[1], "top");
    EXPECT_NE(levels[2].front(), ' ') << path[0];
    EXPECT_NE(levels[2].back(), ' ') << path[0];
    EXPECT_TRUE(levels[3].starts_with("Lot auf g: ")) << path[0];
  }
}

}  // namespace
}  // namespace aufgaben
