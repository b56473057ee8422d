#include "sheet/formats/sheet_words.h"

#include <string>

#include "sheet/formats/number_text.h"

namespace aufgaben {
namespace {

Piece words(std::string text) { return {std::move(text), std::nullopt}; }
Piece math(Formula f) { return {{}, std::move(f)}; }

std::vector<Formula> products(const std::array<Int128, 3>& a, const std::array<Int128, 3>& b) {
  return {product(number(a[0]), number(b[0])), product(number(a[1]), number(b[1])),
          product(number(a[2]), number(b[2]))};
}

std::vector<Formula> squares(const std::array<Int128, 3>& v) {
  return {square(number(v[0])), square(number(v[1])), square(number(v[2]))};
}

}  // namespace

std::string exercise_heading(std::uint64_t number) { return "Aufgabe " + std::to_string(number); }

std::string solution_heading(std::uint64_t number) {
  return "Loesung zu Aufgabe " + std::to_string(number);
}

std::string group_name(int group) {
  return "Gruppe " + std::string(1, static_cast<char>('A' + group));
}

std::string solutions_heading(int group, int groups) {
  return std::string(kSolutionsHeading) + (groups > 1 ? ", " + group_name(group) : "");
}

Phrase line_sentence(const Parameters& p) {
  return {words("Die Gerade "),
          math(symbol("g")),
          words(" hat den Aufpunkt "),
          math(point("A", whole_coordinates(p.A))),
          words(" und den Richtungsvektor "),
          math(named_vector("w", whole_coordinates(p.w)))};
}

Formula line_equation(const Parameters& p) {
  return line(whole_coordinates(p.A), whole_coordinates(p.w));
}

std::string about_text(const SheetHeader& h) {
  const std::string range =
      "Alle Werte liegen zwischen " + std::to_string(h.parameters.lower) + " und " +
      std::to_string(h.parameters.upper) + ". " +
      (h.least_t > 1 ? "Nur Aufgaben mit |t| >= " + std::to_string(h.least_t) + ". " : "");
  if (h.own_lines) {
    return range + std::to_string(h.exercises) +
           " Aufgaben, jede mit ihrer eigenen Geraden g, ausgewaehlt mit Seed " +
           std::to_string(h.seed.value_or(0)) + ".";
  }
  const std::string kind = h.all_candidates ? " Kandidaten" : " verschiedenen Aufgaben";
  const std::string available = count_text(h.available);
  const std::string precision =
      h.available.estimated ? " (Anzahl " + precision_text(h.available) + ")" : "";
  if (h.seed) {
    return range + std::to_string(h.exercises) + " von " + available + kind + precision +
           ", ausgewaehlt mit Seed " + std::to_string(*h.seed) + ".";
  }
  return range + "Alle " + available + kind + precision + ".";
}

Phrase task(const Exercise& e) {
  return {words("Vom Punkt "),
          math(point("R", whole_coordinates(e.R))),
          words(" wird das Lot auf die Gerade "),
          math(symbol("g")),
          words(" gefaellt. Berechne den Fusspunkt "),
          math(symbol("F")),
          words(" und den Abstand "),
          math(distance()),
          words(".")};
}

Phrase result(const Exercise& e) {
  return {words("Fusspunkt "), math(point("F", whole_coordinates(e.F)))};
}

std::vector<SolutionStep> solution_steps(const Parameters& p, const WorkedSolution& s) {
  const std::array<Int128, 3> w = whole_coordinates(p.w), A = whole_coordinates(p.A);
  const Formula R_minus_A = difference(vector_name("R"), vector_name("A"));
  const Formula R_minus_A_dot_w = dot(R_minus_A, vector_name("w"));
  const Formula w_dot_w = dot(vector_name("w"), vector_name("w"));
  std::vector<Formula> distance_terms = {segment("RF"), root(sum(squares(s.R_minus_F))),
                                         root(number(s.distance_squared))};
  if (s.distance_radicand == 1) {
    distance_terms.push_back(number(s.distance_factor));
  } else if (s.distance_factor != 1) {
    distance_terms.push_back(product(number(s.distance_factor), root(number(s.distance_radicand))));
  }
  return {
      {"", R_minus_A, {column(s.R_minus_A)}},
      {"", R_minus_A_dot_w, {sum(products(s.R_minus_A, w)), number(s.R_minus_A_dot_w)}},
      {"", w_dot_w, {sum(squares(w)), number(s.w_dot_w)}},
      {"",
       symbol("t"),
       {quotient(R_minus_A_dot_w, w_dot_w), quotient(number(s.R_minus_A_dot_w), number(s.w_dot_w)),
        number(s.t)}},
      {"",
       vector_name("F"),
       {sum({vector_name("A"), product(symbol("t"), vector_name("w"))}),
        sum({column(A), product(number(s.t), column(w))}), column(s.F)}},
      {"Probe",
       dot(difference(vector_name("R"), vector_name("F")), vector_name("w")),
       {sum(products(s.R_minus_F, w)), number(s.check)}},
      {"", distance(), distance_terms},
  };
}

std::size_t display_width(std::string_view utf8) {
  std::size_t width = 0;
  for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::string plain_text(const Phrase& phrase) {
  std::string text;
  for (const Piece& piece : phrase) text += piece.math ? plain_text(*piece.math) : piece.words;
  return text;
}

std::string plain_text(const SolutionStep& step) {
  std::string text = step.caption.empty() ? "" : std::string(step.caption) + ": ";
  text += plain_text(step.label);
  for (const Formula& term : step.terms) text += " = " + plain_text(term);
  return text;
}

}  // namespace aufgaben
