/*
 * Builds the German text of the perpendicular-from-a-point-onto-a-line exercise as Phrase and
 * Formula values: the givens, the task, the result, the sentence about a sheet, the worked
 * solution's steps and the wrong answers from typical mistakes. solution_steps takes its numbers
 * from a WorkedSolution and its choice of forms from a shape bit set, so callers compute
 * solution_shape first and pass it in. solution_numbers and read_solution_numbers, like
 * task_numbers and read_task_numbers, flatten the values into a fixed index layout and read them
 * back by the same indices.
 */
#include "families/lot_gerade/words.h"

#include <cmath>
#include <string>

#include "sheet/formats/number_text.h"

namespace aufgaben::lot_gerade {
namespace {

// Writes each coordinate pair as its own product term, for a dot product spelled out in full;
// Whole3 is indexed 1 to 3 here. For example, (9, −2, −8) and w = (−1, 5, 7) give 9 · (−1), (−2) ·
// 5 and (−8) · 7.
std::vector<Formula> products(const Whole3& a, const Whole3& b) {
  return terms(product(number(a[1]), number(b[1])), product(number(a[2]), number(b[2])),
               product(number(a[3]), number(b[3])));
}

// Gives the three coordinate squares, used both for w · w and for the sum under the root of |RF|.
std::vector<Formula> squares(const Whole3& v) {
  return terms(square(number(v[1])), square(number(v[2])), square(number(v[3])));
}

}  // namespace

Phrase line_sentence(const Whole3& A, const Whole3& w) {
  return {words("Die Gerade "),
          math(symbol("g")),
          words(" hat den Aufpunkt "),
          math(point("A", A)),
          words(" und den Richtungsvektor "),
          math(named_vector("w", w))};
}

Formula line_equation(const Whole3& A, const Whole3& w) { return line(A, w); }

Givens line_givens(const Whole3& A, const Whole3& w) {
  return {line_sentence(A, w), line_equation(A, w)};
}

// Always opens with the range sentence, then adds an optional |t| sentence. After that it gives
// either the own-lines sentence, which returns early, or the pool sentence with its count, filters
// and seed.
Phrase about(const SheetKind& h, const SheetFacts& facts) {
  Phrase phrase = {words("Alle Werte liegen zwischen "), math(number(h.lower)), words(" und "),
                   math(number(h.upper)), words(". ")};
  // The default least_t of 1 adds nothing; least_t = 2 adds "Nur Aufgaben mit |t| ≥ 2."
  if (h.least_t > 1) {
    phrase.insert(phrase.end(),
                  {words("Nur Aufgaben mit "),
                   math(at_least(absolute(symbol("t")), number(h.least_t))), words(". ")});
  }
  // This is a lambda, so facts.seed is dereferenced only at the places where the seed clause is
  // placed.
  const auto seed = [&] {
    return words(", ausgewählt mit Seed " + std::to_string(*facts.seed) + ".");
  };
  // Each sentence begins with a word, never with a number.
  if (h.own_lines) {
    phrase.insert(phrase.end(),
                  {words("Das Blatt enthält "), math(number(static_cast<Int128>(facts.exercises))),
                   words(facts.exercises == 1 ? " Aufgabe mit ihrer eigenen Geraden "
                                              : " Aufgaben, jede mit ihrer eigenen Geraden "),
                   math(symbol("g")), seed()});
    return phrase;
  }
  // The pool's size, either as an estimate prefixed with "etwa" or as an exact whole number.
  Phrase available;
  if (facts.available.estimated) {
    // An estimate of 1.234e12 renders as 1,23 · 10¹². With exponent 0, the mantissa string is read
    // back with std::stoll and printed as a plain number.
    const ThreeDigits digits = three_digits(facts.available.estimate);
    available = {words("etwa "),
                 math(digits.exponent > 0 ? scientific(digits.mantissa, digits.exponent)
                                          : number(std::stoll(digits.mantissa)))};
  } else {
    available = {math(number(static_cast<Int128>(facts.available.exact)))};
  }
  // What the pool's filters keep, in words.
  const std::string kind =
      std::string(h.all_candidates ? " Kandidaten" : " verschiedenen Aufgaben") +
      (h.whole_distance ? " mit ganzzahligem Abstand" : "") +
      (h.mirror ? (h.whole_distance ? " und einem Spiegelpunkt im Bereich"
                                    : " mit einem Spiegelpunkt im Bereich")
                : "");
  // With a seed the sentence reads "Das Blatt enthält 5 von 57 …"; without one it reads "Alle 57
  // …". Either way the count is inserted next.
  if (facts.seed) {
    phrase.insert(phrase.end(),
                  {words("Das Blatt enthält "), math(number(static_cast<Int128>(facts.exercises))),
                   words(" von ")});
  } else {
    phrase.push_back(words("Alle "));
  }
  phrase.insert(phrase.end(), available.begin(), available.end());
  phrase.push_back(words(kind));
  // Only an estimated count carries its accuracy; a relative error of 0.011 is printed as 2 %.
  if (facts.available.estimated) {
    phrase.insert(
        phrase.end(),
        {words(" (Anzahl mit " + std::to_string(kConfidencePercent) + " % Wahrscheinlichkeit auf "),
         math(number(percent_of(facts.available.relative_error))), words(" % genau)")});
  }
  // The sentence ends either with the seed clause or with a plain full stop.
  phrase.push_back(facts.seed ? seed() : words("."));
  return phrase;
}

// With the mirror point, F and d are separated by a comma so that the list reads "F, d und R'"
// instead of using "und" twice.
Phrase task(const Whole3& R, bool mirror) {
  Phrase phrase = {words("Vom Punkt "),
                   math(point("R", R)),
                   words(" wird das Lot auf die Gerade "),
                   math(symbol("g")),
                   words(" gefällt. Berechne den Fußpunkt "),
                   math(symbol("F")),
                   words(mirror ? ", den Abstand " : " und den Abstand "),
                   math(distance())};
  if (mirror) {
    phrase.insert(phrase.end(),
                  {words(" und den Spiegelpunkt "), math(symbol("R'")), words(" von "),
                   math(symbol("R")), words(" an "), math(symbol("g"))});
  }
  phrase.push_back(words("."));
  return phrase;
}

// Only the points appear here; the distance is not part of this phrase.
Phrase result(const WorkedSolution& s, bool mirror) {
  Phrase phrase = {words("Fußpunkt "), math(point("F", s.F))};
  if (mirror) phrase.insert(phrase.end(), {words(", Spiegelpunkt "), math(point("R'", s.mirror))});
  return phrase;
}

// The bits are independent. The distance √74 (factor 1, radicand 74) sets only kShapeFactorOne.
// The distance 5 (radicand 1, factor 5) sets kShapeWholeDistance. 10 · √2 sets neither.
std::uint32_t solution_shape(const WorkedSolution& s, bool mirror) {
  return (mirror ? kShapeMirror : 0) | (s.distance_radicand == 1 ? kShapeWholeDistance : 0) |
         (s.distance_factor == 1 ? kShapeFactorOne : 0);
}

std::vector<SolutionStep> solution_steps(const Whole3& A, const Whole3& w, const WorkedSolution& s,
                                         std::uint32_t shape) {
  // What every solution says alike: the steps' names, and the formulae before their numbers.
  struct Symbolic {
    Formula R_minus_A = difference(vector_name("R"), vector_name("A"));
    Formula R_minus_A_dot_w = dot(R_minus_A, vector_name("w"));
    Formula w_dot_w = dot(vector_name("w"), vector_name("w"));
    Formula t = symbol("t");
    Formula t_quotient = quotient(R_minus_A_dot_w, w_dot_w);
    Formula F = vector_name("F");
    Formula A_plus_t_w = sum(terms(vector_name("A"), product(symbol("t"), vector_name("w"))));
    Formula check = dot(difference(vector_name("R"), vector_name("F")), vector_name("w"));
    Formula d = distance();
    Formula RF = segment("RF");
    Formula mirror = vector_name("R'");
    Formula two_F_minus_R = difference(product(number(2), vector_name("F")), vector_name("R"));
    Formula midpoint = quotient(sum(terms(vector_name("R"), vector_name("R'"))), number(2));
  };
  // This is static so that it is built once, and so that the pointers into it stored in each
  // SolutionStep stay valid after this function returns.
  static const Symbolic k;
  // The distance line always shows the root of the three squares and then the root of their sum.
  // The branches below add a simplified last term: √25 = 5, or √200 = 10 · √2. For √74, with
  // factor 1, nothing is added.
  std::vector<Formula> distance_terms =
      terms(root(sum(squares(s.R_minus_F))), root(number(s.distance_squared)));
  // The shape is read, not s, so the caller's shape decides the form. A radicand of 1 ends the
  // line with the whole factor.
  if (shape & kShapeWholeDistance) {
    distance_terms.push_back(number(s.distance_factor));
  } else if (!(shape & kShapeFactorOne)) {
    distance_terms.push_back(product(number(s.distance_factor), root(number(s.distance_radicand))));
  }
  std::vector<SolutionStep> steps;
  // Seven steps, plus two for the mirror shape.
  steps.reserve(9);
  // An empty label leaves the step unnamed; only the two checks are labelled "Probe".
  steps.push_back({"", &k.R_minus_A, nullptr, terms(column(s.R_minus_A))});
  steps.push_back({"", &k.R_minus_A_dot_w, nullptr,
                   terms(sum(products(s.R_minus_A, w)), number(s.R_minus_A_dot_w))});
  steps.push_back({"", &k.w_dot_w, nullptr, terms(sum(squares(w)), number(s.w_dot_w))});
  steps.push_back({"", &k.t, &k.t_quotient,
                   terms(quotient(number(s.R_minus_A_dot_w), number(s.w_dot_w)), number(s.t))});
  steps.push_back({"", &k.F, &k.A_plus_t_w,
                   terms(sum(terms(column(A), product(number(s.t), column(w)))), column(s.F))});
  // The check that R − F is perpendicular to w; s.check is expected to be 0.
  steps.push_back(
      {"Probe", &k.check, nullptr, terms(sum(products(s.R_minus_F, w)), number(s.check))});
  steps.push_back({"", &k.d, &k.RF, std::move(distance_terms)});
  // The mirror steps take R from the worked solution, since this function has no R parameter.
  if (shape & kShapeMirror) {
    const Whole3& R = s.R;
    steps.push_back(
        {"", &k.mirror, &k.two_F_minus_R,
         terms(difference(product(number(2), column(s.F)), column(R)), column(s.mirror))});
    steps.push_back(
        {"Probe", &k.midpoint, nullptr,
         terms(quotient(sum(terms(column(R), column(s.mirror))), number(2)), column(s.F))});
  }
  return steps;
}

// The layout is x1 to x3 of A, then of w, then of R, at indices 0–8; read_task_numbers reads it
// back in the same order.
std::array<Int128, kTaskNumbers> task_numbers(const Whole3& A, const Whole3& w, const Whole3& R) {
  return {A[1], A[2], A[3], w[1], w[2], w[3], R[1], R[2], R[3]};
}

// n must hold at least kTaskNumbers values in task_numbers' order.
TaskNumbers read_task_numbers(std::span<const Int128> n) {
  return {{n[0], n[1], n[2]}, {n[3], n[4], n[5]}, {n[6], n[7], n[8]}};
}

std::array<Int128, kSolutionNumbers> solution_numbers(const Whole3& A, const Whole3& w,
                                                      const WorkedSolution& s) {
  // The layout is: 0–2 A, 3–5 w, 6–8 R, 9–11 R − A, 12 (R − A) · w, 13 w · w, 14 t, 15–17 F, 18–20
  // R − F, 21 check, 22 d², 23 factor, 24 radicand, 25–27 R'.
  return {A[1],
          A[2],
          A[3],
          w[1],
          w[2],
          w[3],
          s.R[1],
          s.R[2],
          s.R[3],
          s.R_minus_A[1],
          s.R_minus_A[2],
          s.R_minus_A[3],
          s.R_minus_A_dot_w,
          s.w_dot_w,
          s.t,
          s.F[1],
          s.F[2],
          s.F[3],
          s.R_minus_F[1],
          s.R_minus_F[2],
          s.R_minus_F[3],
          s.check,
          s.distance_squared,
          s.distance_factor,
          s.distance_radicand,
          s.mirror[1],
          s.mirror[2],
          s.mirror[3]};
}

// This is the inverse of solution_numbers, index for index; any field of WorkedSolution outside
// that layout keeps its default.
SolutionNumbers read_solution_numbers(std::span<const Int128> n) {
  auto triple = [&](std::size_t at) { return Whole3{n[at], n[at + 1], n[at + 2]}; };
  // A and w come first; the solution starts value-initialised and is filled in field by field
  // below.
  SolutionNumbers read{triple(0), triple(3), {}};
  WorkedSolution& s = read.solution;
  s.R = triple(6);
  s.R_minus_A = triple(9);
  s.R_minus_A_dot_w = n[12];
  s.w_dot_w = n[13];
  s.t = n[14];
  s.F = triple(15);
  s.R_minus_F = triple(18);
  s.check = n[21];
  s.distance_squared = n[22];
  s.distance_factor = n[23];
  s.distance_radicand = n[24];
  s.mirror = triple(25);
  return read;
}

std::vector<TypicalMistake> typical_mistakes(const Whole3& A, const Whole3& w, const Whole3& R,
                                             const WorkedSolution& s) {
  // The first three mistakes give whole coordinates when all inputs are whole; the |w| mistake
  // divides by a square root, so it is marked as not whole.
  TypicalMistake turned{
      {}, true, "Das Vorzeichen von t ist vertauscht: t = ((R − A) · w) geteilt durch (w · w)."};
  TypicalMistake without_A{{}, true, "A vergessen: F = A + t · w, nicht nur t · w."};
  TypicalMistake difference{
      {}, true, "Das ist R − F, der Vektor von F nach R; gesucht ist der Punkt F."};
  TypicalMistake length{
      {},
      false,
      "t ist mit |w| gerechnet, nicht mit w · w: t = ((R − A) · w) geteilt durch (w · w)."};
  // This is (R − A) · w divided by |w| instead of w · w. When w · w = 1, as with w = (1, 0, 0), it
  // equals t.
  const double t_with_length =
      static_cast<double>(s.R_minus_A_dot_w) / std::sqrt(static_cast<double>(s.w_dot_w));
  // Each candidate F is built coordinate by coordinate from the same t, A, w and R that the
  // solution uses.
  for (int i = 1; i <= 3; ++i) {
    turned.F[i] = static_cast<double>(A[i] - s.t * w[i]);
    without_A.F[i] = static_cast<double>(s.t * w[i]);
    difference.F[i] = static_cast<double>(R[i] - s.F[i]);
    length.F[i] = static_cast<double>(A[i]) + t_with_length * static_cast<double>(w[i]);
  }
  std::vector<TypicalMistake> mistakes;
  // A candidate is dropped when all three coordinates are within 0.05 of the true F. With A = (0,
  // 0, 0), w = (1, 0, 0) and R = (2, 3, −4), F = (2, 0, 0): forgetting A and using |w| both give
  // the right F, so only the sign mistake and R − F remain.
  for (const TypicalMistake& m : {turned, without_A, difference, length}) {
    bool right = true;
    for (int i = 1; i <= 3; ++i) {
      right = right && std::abs(m.F[i] - static_cast<double>(s.F[i])) < 0.05;
    }
    if (!right) mistakes.push_back(m);
  }
  return mistakes;
}

// Each candidate is an exact whole point; with R = (10, 0, −5) and F = (2, −3, −4) they are (18,
// 3, −6), (−8, −3, 1) and (12, −3, −9).
std::vector<MirrorMistake> mirror_mistakes(const Whole3& R, const WorkedSolution& s) {
  const MirrorMistake all[] = {
      {Int128{2} * R - s.F,
       "Das ist F an R gespiegelt; gespiegelt wird R an g: R' = 2 · F − R, also F + (F − R)."},
      {s.F - R, "Das ist F − R, der Vektor von R nach F; gesucht ist der Punkt R' = F + (F − R)."},
      {R + s.F, "R + F ist kein Punkt der Spiegelung: R' = F + (F − R) = 2 · F − R."},
  };
  std::vector<MirrorMistake> mistakes;
  // A candidate equal to the true R' is dropped. If R lies on g, then F = R = R' and 2 · R − F
  // equals R', so that candidate is removed.
  for (const MirrorMistake& m : all) {
    if (!(m.mirror == s.mirror)) mistakes.push_back(m);
  }
  return mistakes;
}

}  // namespace aufgaben::lot_gerade
