// What a learner enters for an exercise, as the quiz and the practice page ask for it, and the
// typical mistakes that a wrong entry may show, each with its hint.
//
// An answer has a form, the same for every exercise of a sheet (what is asked, by which words,
// in which fields), and a value with its mistakes, which are the exercise's own. The forms of a
// family come in the order the quiz asks them; the practice page sets the points first, each in
// a group of three fields, and the other answers after them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "search/exercise.h"
#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

enum class AnswerKind {
  kPoint,   // three whole coordinates
  kRoot,    // a distance a · √b, exactly (a whole number where b = 1)
  kWhole,   // one whole number
  kChoice,  // one of a few named cases
};

struct AnswerForm {
  AnswerKind kind = {};
  // The words of the quiz, which set the fields after "label = ": "Fußpunkt F".
  std::string_view label = {};
  // The practice page's words: the legend of a point's fields ("Spiegelpunkt R′"), the label of
  // another field ("Abstand d(R, g), als Dezimalzahl oder Wurzel").
  std::string_view page_label = {};
  // A point's name in the label of each coordinate ("x₁ von F"), and the letters that the
  // practice page's ids of the answer begin with ("f" for f1-3 .. f3-3).
  std::string_view name = {};
  std::string_view key = {};
  // What a field shows while empty, where it needs an example ("z. B. 8,6 oder √74").
  std::string_view placeholder = {};
  // The sentence of the quiz's instructions that says how to enter it, where it needs one.
  std::string_view instruction = {};
  // A root's name in the worked feedback, d(R, g) = √74 ≈ 8,602, as plain text.
  std::string_view value_name = {};
  // The hints of a root entered wrongly: not simplified (√56 for 2 · √14), or its square.
  std::string_view unsimplified_hint = {};
  std::string_view square_hint = {};
  // The names of the cases of a choice, in the order offered.
  std::vector<std::string_view> choices = {};
  // The practice page's notes beside a field other than a point's: empty ("Bitte trage auch
  // den Abstand ein."), right, wrong; and its verdict where the answer is wrong and no typical
  // mistake explains it ("F stimmt noch nicht.").
  std::string_view page_missing = {};
  std::string_view page_right = {};
  std::string_view page_wrong = {};
  std::string_view verdict_wrong = {};
};

// A wrong value that a typical mistake gives, with the hint it deserves. The hints avoid the
// characters that Moodle's cloze syntax reserves: } # ~ / " and the backslash.
struct AnswerMistake {
  Vector3 point = {};  // of a point, where the mistake's coordinates need not be whole
  bool whole = true;
  Int128 value = 0;        // of a whole number
  std::size_t choice = 0;  // of a choice
  std::string_view hint = {};
};

struct AnswerValue {
  Whole3 point;       // kPoint
  Int128 whole = 0;   // kWhole
  Int128 factor = 0;  // kRoot: factor · √radicand, radicand square-free, = √square
  Int128 radicand = 1;
  Int128 square = 0;
  std::size_t choice = 0;  // kChoice
  std::vector<AnswerMistake> mistakes;
};

}  // namespace aufgaben
