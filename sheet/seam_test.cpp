// The seam between the tool and its families carries a second family: the test family of
// families/testing/point_family.h goes through the options, the count and every form, and its
// exercises are what the family says they are, in each form's notation.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "families/family_table.h"
#include "families/testing/point_family.h"
#include "sheet/worksheet.h"

namespace aufgaben {
namespace {

const bool kAdded = add_family_for_tests(testing::point_family());

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result run(std::vector<std::string_view> arguments) {
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] { return std::uint64_t{5}; };
  environment.threads = 4;
  environment.exercises_per_part = 2;
  environment.parts_as_texts = true;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(Seam, ASecondFamilyIsChosenCountedAndRefusesTheOptionsOfAnother) {
  ASSERT_TRUE(kAdded);
  EXPECT_EQ(run({"--aufgabe=punkte", "--grenzen=0,2", "--zaehlen"}).out, "27\n");
  const Result other = run({"--aufgabe=punkte", "--spiegelpunkt"});
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("--spiegelpunkt gehört nicht zu den Aufgaben punkte, nur zu lot-gerade"),
            std::string::npos)
      << other.err;
  EXPECT_NE(run({"--help"}).out.find("--aufgabe punkte: Summe der Koordinaten eines Punkts"),
            std::string::npos);
}

// Every form carries the family's exercises: JSON its keys, and each form the sum of each
// exercise's point in its notation; the drawn points are distinct.
TEST(Seam, EveryFormCarriesTheFamilysExercises) {
  const std::vector<std::string_view> sheet = {"--aufgabe=punkte", "--grenzen=-2,2", "--anzahl=9",
                                               "--seed=3", "--gruppen=2"};
  std::vector<std::string_view> json = sheet;
  json.push_back("--format=json");
  const Result lines = run(json);
  ASSERT_EQ(lines.status, 0) << lines.err;
  const std::regex line(
      R"re(\{"nummer":(\d+),"gruppe":"([AB])".*"aufgabe":"punkte","P":\[(-?\d+),(-?\d+),(-?\d+)\],"s":(-?\d+),"aus":125,)re");
  std::map<std::string, int> points;  // of each group
  std::vector<std::vector<long long>> exercises;
  for (auto m = std::sregex_iterator(lines.out.begin(), lines.out.end(), line);
       m != std::sregex_iterator(); ++m) {
    const long long x = std::stoll((*m)[3]), y = std::stoll((*m)[4]), z = std::stoll((*m)[5]);
    EXPECT_EQ(std::stoll((*m)[6]), x + y + z) << (*m)[0];
    EXPECT_EQ(++points[(*m)[2].str() + (*m)[3].str() + "," + (*m)[4].str() + "," + (*m)[5].str()],
              1);
    exercises.push_back({x, y, z, x + y + z});
  }
  ASSERT_EQ(exercises.size(), 18u) << lines.out;
  auto minus = [](long long v, const char* sign) {
    return (v < 0 ? std::string(sign) : std::string()) + std::to_string(v < 0 ? -v : v);
  };
  const struct {
    std::string_view format;
    std::function<std::string(const std::vector<long long>&)> says;  // a sum, as the form writes it
  } forms[] = {
      {"text", [&](const auto& e) { return "s = " + minus(e[0], "−") + " + "; }},
      {"markdown", [&](const auto& e) { return "- `s = " + minus(e[0], "−"); }},
      {"html",
       [&](const auto& e) { return "<mn>" + minus(e[3], "−") + "</mn></mrow></mrow></math>"; }},
      {"latex", [&](const auto& e) { return "= " + minus(e[3], "-") + "\n"; }},
      {"moodle", [&](const auto& e) { return "{1:NUMERICAL:=" + minus(e[3], "-") + ":0#Richtig"; }},
      {"uebung",
       [&](const auto& e) { return "<mn>" + minus(e[3], "−") + "</mn></mrow></mrow></math>"; }},
  };
  for (const auto& form : forms) {
    std::vector<std::string_view> arguments = sheet;
    const std::string format = "--format=" + std::string(form.format);
    arguments.push_back(format);
    const Result r = run(arguments);
    ASSERT_EQ(r.status, 0) << form.format << ": " << r.err;
    for (const auto& e : exercises) {
      EXPECT_NE(r.out.find(form.says(e)), std::string::npos) << form.format << ": " << form.says(e);
    }
  }
  // The quiz asks each sum once, and answers the sum without its third coordinate with a hint.
  std::vector<std::string_view> quiz = sheet;
  quiz.push_back("--format=moodle");
  const std::string moodle = run(quiz).out;
  EXPECT_EQ(occurrences(moodle, "<question type=\"cloze\">"), 18);
  EXPECT_GE(occurrences(moodle, "Die dritte Koordinate fehlt."), 10);
  // And whether the sum is even as a choice, the other case answered with its hint.
  int even = 0;
  for (const auto& e : exercises) even += e[3] % 2 == 0;
  EXPECT_EQ(
      occurrences(moodle, "{1:MULTICHOICE:=gerade#Richtig~ungerade#Teile die Summe durch 2.}"),
      even);
  EXPECT_EQ(
      occurrences(moodle, "{1:MULTICHOICE:gerade#Teile die Summe durch 2.~=ungerade#Richtig}"),
      18 - even);
}

}  // namespace
}  // namespace aufgaben
