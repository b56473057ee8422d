#include "sheet/formats/sheet_words.h"

#include <cmath>
#include <string>

#include "sheet/formats/number_text.h"

namespace aufgaben {
namespace {

Piece words(std::string text) { return {std::move(text), std::nullopt}; }
Piece math(Formula f) { return {{}, std::move(f)}; }

std::vector<Formula> products(const Whole3& a, const Whole3& b) {
  return terms(product(number(a[1]), number(b[1])), product(number(a[2]), number(b[2])),
               product(number(a[3]), number(b[3])));
}

std::vector<Formula> squares(const Whole3& v) {
  return terms(square(number(v[1])), square(number(v[2])), square(number(v[3])));
}

}  // namespace

std::string exercise_heading(std::uint64_t number) { return "Aufgabe " + std::to_string(number); }

std::string solution_heading(std::uint64_t number) {
  return "Lösung zu Aufgabe " + std::to_string(number);
}

std::string name_line() {
  std::string line;
  for (const auto& [field, room] : kNameFields) {
    line += (line.empty() ? "" : "   ") + std::string(field) + ": " +
            std::string(static_cast<std::size_t>(room), '_');
  }
  return line;
}

std::string group_name(int group) {
  return "Gruppe " + std::string(1, static_cast<char>('A' + group));
}

std::string solutions_heading(int group, int groups) {
  return std::string(kSolutionsHeading) + (groups > 1 ? ", " + group_name(group) : "");
}

Phrase line_sentence(const Whole3& A, const Whole3& w) {
  return {words("Die Gerade "),
          math(symbol("g")),
          words(" hat den Aufpunkt "),
          math(point("A", A)),
          words(" und den Richtungsvektor "),
          math(named_vector("w", w))};
}

Phrase line_sentence(const Parameters& p) {
  return line_sentence(exact_whole(p.A), exact_whole(p.w));
}

Formula line_equation(const Whole3& A, const Whole3& w) { return line(A, w); }

Formula line_equation(const Parameters& p) { return line(exact_whole(p.A), exact_whole(p.w)); }

Phrase about(const SheetHeader& h) {
  Phrase phrase = {words("Alle Werte liegen zwischen "), math(number(h.parameters.lower)),
                   words(" und "), math(number(h.parameters.upper)), words(". ")};
  if (h.least_t > 1) {
    phrase.insert(phrase.end(),
                  {words("Nur Aufgaben mit "),
                   math(at_least(absolute(symbol("t")), number(h.least_t))), words(". ")});
  }
  const auto seed = [&] { return words(", ausgewählt mit Seed " + std::to_string(*h.seed) + "."); };
  // Each sentence begins with a word, never with a number.
  if (h.own_lines) {
    phrase.insert(phrase.end(),
                  {words("Das Blatt enthält "), math(number(static_cast<Int128>(h.exercises))),
                   words(h.exercises == 1 ? " Aufgabe mit ihrer eigenen Geraden "
                                          : " Aufgaben, jede mit ihrer eigenen Geraden "),
                   math(symbol("g")), seed()});
    return phrase;
  }
  Phrase available;
  if (h.available.estimated) {
    const ThreeDigits digits = three_digits(h.available.estimate);
    available = {words("etwa "),
                 math(digits.exponent > 0 ? scientific(digits.mantissa, digits.exponent)
                                          : number(std::stoll(digits.mantissa)))};
  } else {
    available = {math(number(static_cast<Int128>(h.available.exact)))};
  }
  // What the pool's filters keep, in words.
  const std::string kind =
      std::string(h.all_candidates ? " Kandidaten" : " verschiedenen Aufgaben") +
      (h.whole_distance ? " mit ganzzahligem Abstand" : "") +
      (h.mirror ? (h.whole_distance ? " und einem Spiegelpunkt im Bereich"
                                    : " mit einem Spiegelpunkt im Bereich")
                : "");
  if (h.seed) {
    phrase.insert(phrase.end(), {words("Das Blatt enthält "),
                                 math(number(static_cast<Int128>(h.exercises))), words(" von ")});
  } else {
    phrase.push_back(words("Alle "));
  }
  phrase.insert(phrase.end(), available.begin(), available.end());
  phrase.push_back(words(kind));
  if (h.available.estimated) {
    phrase.insert(
        phrase.end(),
        {words(" (Anzahl mit " + std::to_string(kConfidencePercent) + " % Wahrscheinlichkeit auf "),
         math(number(percent_of(h.available.relative_error))), words(" % genau)")});
  }
  phrase.push_back(h.seed ? seed() : words("."));
  return phrase;
}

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

Phrase result(const WorkedSolution& s, bool mirror) {
  Phrase phrase = {words("Fußpunkt "), math(point("F", s.F))};
  if (mirror) phrase.insert(phrase.end(), {words(", Spiegelpunkt "), math(point("R'", s.mirror))});
  return phrase;
}

std::vector<SolutionStep> solution_steps(const Parameters& p, const WorkedSolution& s,
                                         bool mirror) {
  return solution_steps(exact_whole(p.A), exact_whole(p.w), s, solution_shape(s, mirror));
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
  static const Symbolic k;
  std::vector<Formula> distance_terms =
      terms(root(sum(squares(s.R_minus_F))), root(number(s.distance_squared)));
  if (shape & kShapeWholeDistance) {
    distance_terms.push_back(number(s.distance_factor));
  } else if (!(shape & kShapeFactorOne)) {
    distance_terms.push_back(product(number(s.distance_factor), root(number(s.distance_radicand))));
  }
  std::vector<SolutionStep> steps;
  steps.reserve(7);
  steps.push_back({"", &k.R_minus_A, nullptr, terms(column(s.R_minus_A))});
  steps.push_back({"", &k.R_minus_A_dot_w, nullptr,
                   terms(sum(products(s.R_minus_A, w)), number(s.R_minus_A_dot_w))});
  steps.push_back({"", &k.w_dot_w, nullptr, terms(sum(squares(w)), number(s.w_dot_w))});
  steps.push_back({"", &k.t, &k.t_quotient,
                   terms(quotient(number(s.R_minus_A_dot_w), number(s.w_dot_w)), number(s.t))});
  steps.push_back({"", &k.F, &k.A_plus_t_w,
                   terms(sum(terms(column(A), product(number(s.t), column(w)))), column(s.F))});
  steps.push_back(
      {"Probe", &k.check, nullptr, terms(sum(products(s.R_minus_F, w)), number(s.check))});
  steps.push_back({"", &k.d, &k.RF, std::move(distance_terms)});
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

std::vector<TypicalMistake> typical_mistakes(const Parameters& line, const Exercise& e,
                                             const WorkedSolution& s) {
  const auto A = exact_whole(line.A), w = exact_whole(line.w);
  const auto R = exact_whole(e.R);
  TypicalMistake turned{
      {}, true, "Das Vorzeichen von t ist vertauscht: t = ((R − A) · w) geteilt durch (w · w)."};
  TypicalMistake without_A{{}, true, "A vergessen: F = A + t · w, nicht nur t · w."};
  TypicalMistake difference{
      {}, true, "Das ist R − F, der Vektor von F nach R; gesucht ist der Punkt F."};
  TypicalMistake length{
      {},
      false,
      "t ist mit |w| gerechnet, nicht mit w · w: t = ((R − A) · w) geteilt durch (w · w)."};
  const double t_with_length =
      static_cast<double>(s.R_minus_A_dot_w) / std::sqrt(static_cast<double>(s.w_dot_w));
  for (int i = 1; i <= 3; ++i) {
    turned.F[i] = static_cast<double>(A[i] - s.t * w[i]);
    without_A.F[i] = static_cast<double>(s.t * w[i]);
    difference.F[i] = static_cast<double>(R[i] - s.F[i]);
    length.F[i] = static_cast<double>(A[i]) + t_with_length * static_cast<double>(w[i]);
  }
  std::vector<TypicalMistake> mistakes;
  for (const TypicalMistake& m : {turned, without_A, difference, length}) {
    bool right = true;
    for (int i = 1; i <= 3; ++i) {
      right = right && std::abs(m.F[i] - static_cast<double>(s.F[i])) < 0.05;
    }
    if (!right) mistakes.push_back(m);
  }
  return mistakes;
}

std::vector<MirrorMistake> mirror_mistakes(const Exercise& e, const WorkedSolution& s) {
  const Whole3 R = exact_whole(e.R);
  const MirrorMistake all[] = {
      {Int128{2} * R - s.F,
       "Das ist F an R gespiegelt; gespiegelt wird R an g: R' = 2 · F − R, also F + (F − R)."},
      {s.F - R, "Das ist F − R, der Vektor von R nach F; gesucht ist der Punkt R' = F + (F − R)."},
      {R + s.F, "R + F ist kein Punkt der Spiegelung: R' = F + (F − R) = 2 · F − R."},
  };
  std::vector<MirrorMistake> mistakes;
  for (const MirrorMistake& m : all) {
    if (!(m.mirror == s.mirror)) mistakes.push_back(m);
  }
  return mistakes;
}

std::size_t display_width(std::string_view utf8) {
  std::size_t width = 0;
  for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::string plain_text(const Phrase& phrase, Minus minus) {
  std::string text;
  for (const Piece& piece : phrase) {
    if (piece.math) {
      append_plain_text(*piece.math, text, minus);
    } else {
      text += piece.words;
    }
  }
  return text;
}

std::string plain_text(const SolutionStep& step) {
  std::string text;
  if (!step.caption.empty()) {
    text += step.caption;
    text += ": ";
  }
  append_plain_text(*step.label, text);
  step.for_each_term([&](const Formula& term) {
    text += " = ";
    append_plain_text(term, text);
  });
  return text;
}

}  // namespace aufgaben
