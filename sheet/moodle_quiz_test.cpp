// The Moodle quiz graded as Moodle grades it, for the answers a class would type, in a Moodle
// set to German and in one set to English. Moodle's code is not part of the project; the model
// below follows its documented rules, each named where a check relies on it:
//  (cloze)     A cloze question's subquestions are {weight:NUMERICAL:answers}; the answers are
//              separated by ~, each "=answer" (100 %) or "%fraction%answer", then ":tolerance"
//              and "#feedback".
//  (numerical) A response matches an answer when |response - answer| <= tolerance; the first
//              answer that matches decides the grade and the feedback; none, 0 % without one.
//  (language)  A response is read with the separators of the learner's language: the decimal
//              point in English, where the comma separates thousands; the decimal comma in
//              German, where a point is refused. Only the hyphen-minus signs a number; a
//              response that is no number is refused and asked again, not graded.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "search/search_testing.h"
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

std::string xml_text(std::string text) {
  const std::pair<std::string, std::string> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), character);
    }
  }
  return text;
}

// (cloze) One NUMERICAL subquestion.
struct Answer {
  double fraction;  // 0 to 1
  double value;     // as Moodle keeps it: a double
  double tolerance;
  std::string feedback;
  std::string text;  // the answer as written
};
using Field = std::vector<Answer>;

std::vector<Field> numerical_fields(const std::string& question) {
  std::vector<Field> fields;
  static const std::regex subquestion(R"(\{(\d+):NUMERICAL:([^}]*)\})");
  for (auto m = std::sregex_iterator(question.begin(), question.end(), subquestion);
       m != std::sregex_iterator(); ++m) {
    Field field;
    std::stringstream answers((*m)[2]);
    for (std::string answer; std::getline(answers, answer, '~');) {
      static const std::regex parts(R"(^(=|%(\d+)%)([^:#]+):([^#]*)#(.*)$)");
      std::smatch p;
      EXPECT_TRUE(std::regex_match(answer, p, parts)) << answer;
      field.push_back({p[1] == "=" ? 1.0 : std::stod(p[2]) / 100, std::stod(p[3]), std::stod(p[4]),
                       p[5], p[3]});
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

// (numerical) The grade of one response in one field.
Grade grade(const Field& field, const std::string& response, Language language) {
  const std::optional<double> value = read_response(response, language);
  if (!value) return {true, 0, ""};
  for (const Answer& a : field) {
    if (std::abs(*value - a.value) <= a.tolerance) return {false, a.fraction, a.feedback};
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
  const std::string open = "<questiontext format=\"html\"><text>";
  for (std::size_t at = moodle.out.find(open); at != std::string::npos;
       at = moodle.out.find(open, at + 1)) {
    const std::size_t begin = at + open.size();
    q.questions.push_back(
        xml_text(moodle.out.substr(begin, moodle.out.find("</text>", begin) - begin)));
  }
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
  int questions = 0, mistakes = 0;
  for (const auto& setting : kSettings) {
    const Quiz q = quiz(setting);
    for (std::size_t i = 0; i < q.questions.size(); ++i, ++questions) {
      const std::vector<Field> fields = numerical_fields(q.questions[i]);
      ASSERT_EQ(fields.size(), 5u) << q.questions[i];  // F1, F2, F3, a and b of d = a · √b
      const auto& e = q.exercises[i];
      const long long t = e.at("t")[0];
      long long d2 = 0;
      for (int c = 0; c < 3; ++c)
        d2 += (e.at("R")[c] - e.at("F")[c]) * (e.at("R")[c] - e.at("F")[c]);
      // d = a · √b with b square-free, as the fields' right answers say; square-free checked
      // by trial where that is quick.
      const auto right = [](const Field& f) {
        Int128 n = 0;
        for (const char c : f.front().text) n = 10 * n + (c - '0');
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
        // Each typical mistake for F, where it gives another value: 0 % with a hint.
        for (int c = 0; c < 3; ++c) {
          const long long A = e.at("A")[c], w = e.at("w")[c], F = e.at("F")[c];
          for (const long long wrong : {A - t * w, t * w, e.at("R")[c] - F}) {
            if (wrong == F) continue;
            const Grade g = grade(fields[static_cast<std::size_t>(c)], typed(wrong), language);
            EXPECT_EQ(g.fraction, 0);
            EXPECT_FALSE(g.feedback.empty()) << wrong << " in " << q.questions[i];
            ++mistakes;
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
          const std::size_t field = q.questions[i].find("{1:NUMERICAL:", at);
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

// Each import stands on its own: the title and the seed name its category.
TEST(MoodleQuiz, TitleAndSeedNameTheCategory) {
  auto categories = [](std::vector<std::string_view> arguments) {
    arguments.push_back("--format=moodle");
    const std::string out = run(arguments).out;
    std::vector<std::string> found;
    const std::regex category("<category><text>([^<]*)</text></category>");
    for (auto m = std::sregex_iterator(out.begin(), out.end(), category);
         m != std::sregex_iterator(); ++m) {
      found.push_back((*m)[1]);
    }
    return found;
  };
  const auto groups = categories({"--gruppen=2", "--anzahl=2", "--seed=6", "--titel=Lot 12/b"});
  ASSERT_EQ(groups.size(), 2u);
  // "/" of a name is "//" in a category path.
  EXPECT_EQ(groups[0],
            "$course$/top/Lot 12//b/A(1 | 2 | 3) w(−1 | 5 | 7) -10 bis 10, Seed 6/Gruppe A");
  EXPECT_TRUE(groups[1].ends_with(", Seed 6/Gruppe B")) << groups[1];
  EXPECT_NE(categories({"--anzahl=2", "--seed=7"}), categories({"--anzahl=2", "--seed=8"}));
  EXPECT_EQ(categories({"--anzahl=2", "--seed=7"}), categories({"--anzahl=2", "--seed=7"}));
}

}  // namespace
}  // namespace aufgaben
