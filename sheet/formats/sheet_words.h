// The words every sheet has, whatever its exercises: the headings of exercises, solutions and
// groups, the line for name, class and date, and words with formulae as plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "family/exercise_family.h"
#include "family/phrase.h"
#include "sheet/formats/formula.h"

namespace aufgaben {

inline constexpr std::string_view kSolutionsHeading = "Lösungen";

// The fields a pupil fills in at the head of a sheet, with the characters of room each.
inline constexpr std::pair<std::string_view, int> kNameFields[] = {
    {"Name", 22}, {"Klasse", 8}, {"Datum", 14}};
// The fields as one line of text: "Name: ______   Klasse: ____   Datum: ______".
std::string name_line();

std::string exercise_heading(std::uint64_t number);  // Aufgabe 3
// "Aufgabe 3 (5 BE)" on a class test, where points is above 0; else as above.
std::string exercise_heading(std::uint64_t number, int points);
// The points of a class test: "5 BE", "Gesamt: 24 BE", and the points of a grade as its row
// of the table shows them: "24–21", "3", or "–" for none.
std::string points_text(int points);
std::string total_text(int total);
inline constexpr std::string_view kGradesHeading = "Notenschlüssel";
// The points of step i of a class test's solution; 0 for a step without any, and on any other
// sheet, where a step shows none.
inline int step_points(const SolutionWords& words, std::size_t i) {
  return i < words.step_points.size() ? words.step_points[i] : 0;
}
std::string grade_points_text(int lowest, int highest);
std::string solution_heading(std::uint64_t number);  // Lösung zu Aufgabe 3
std::string group_name(int group);                   // Gruppe A for 0
// "Lösungen", or "Lösungen, Gruppe B" where there are groups.
std::string solutions_heading(int group, int groups);

// How many characters a UTF-8 text shows (its code points): the length of an underline.
std::size_t display_width(std::string_view utf8);

// In plain UTF-8, formulae as plain_text writes them.
std::string plain_text(const Phrase& phrase, Minus minus = Minus::kTypographic);
std::string plain_text(const SolutionStep& step);

}  // namespace aufgaben
