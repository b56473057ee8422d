// The words of an exercise as every form writes them: text with formulae in it, the steps of a
// worked solution, and the given object with its equation. A family builds them; each format
// renders them with its own markup (plain text, Markdown, MathML, LaTeX).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/formula.h"

namespace aufgaben {

// Words, or a formula amid them.
struct Piece {
  std::string words;
  std::optional<Formula> math;
};
using Phrase = std::vector<Piece>;

inline Piece words(std::string text) { return {std::move(text), std::nullopt}; }
inline Piece math(Formula f) { return {{}, std::move(f)}; }

// One step of a worked solution: [caption:] label [= symbolic] = terms[0] = terms[1] = ...,
// the last term being its value. The label and the symbolic form are the same for every
// exercise of a family and kept for the whole run; the terms hold the exercise's numbers.
struct SolutionStep {
  std::string_view caption;
  const Formula* label;
  const Formula* symbolic;  // or nullptr
  std::vector<Formula> terms;

  // Every term after the label, the symbolic one first: f(term) for each.
  template <typename Fn>
  void for_each_term(Fn&& fn) const {
    if (symbolic != nullptr) fn(*symbolic);
    for (const Formula& term : terms) fn(term);
  }
};

// What an exercise is given: a sentence that names it ("Die Gerade g hat den Aufpunkt A(..) und
// den Richtungsvektor w(..)") and its equation ("g: X = A + t · w"), which the forms set after a
// colon.
struct Givens {
  Phrase sentence;
  Formula equation;
};

}  // namespace aufgaben
