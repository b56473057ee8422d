/*
 * Turns the numbers of a perpendicular-onto-a-plane exercise into German phrases and formulae, and
 * moves those numbers in and out of flat Int128 lists for the templates. step_values copies a
 * worked Solution into StepValues, solution_shape folds into bit flags the choices the text
 * depends on, and solution_steps and result pick each step's form from those flags. The writers
 * task_numbers and solution_numbers and their readers share the traversals plane_numbers and
 * step_numbers. A list therefore reads back field by field only when the reader gets the same
 * form, own and shape as the writer.
 */
#include "families/lot_ebene/words.h"

#include <string>
#include <utility>

#include "sheet/formats/number_text.h"

namespace aufgaben::lot_ebene {
namespace {

// The classes of a coefficient: 0, 1 or -1, another number.
constexpr std::uint32_t kZero = 0, kUnit = 1, kOther = 2;

// n as the coordinate equation shows it: each coefficient of its class, the sign of a unit from
// the number, another number itself.
Whole3 shaped(const Whole3& n, std::uint32_t classes) {
  // Only each coefficient's class and the sign of a unit reach the text. With classes 38 (kOther,
  // kUnit, kOther) and n = (−4, −3, 5) the result is (−4, −1, 5), and a coefficient of class kZero
  // becomes 0 whatever n holds.
  Whole3 c;
  for (int i = 1; i <= 3; ++i) {
    // The shift binds tighter than &, so this is (classes >> 2(i−1)) & 3. Bits 0–1 hold x₁'s
    // class, bits 2–3 x₂'s and bits 4–5 x₃'s.
    const std::uint32_t kind = classes >> (2 * (i - 1)) & 3;
    c[i] = kind == kZero ? 0 : kind == kUnit ? (n[i] < 0 ? -1 : 1) : n[i];
  }
  return c;
}

// a − b, or a + |b| where b is negative: the text of either depends on b's sign and digits.
Formula less(Formula a, Int128 b) {
  // For a = 6 and b = −12 this is the sum printed as 6 + 12; for a = 4 and b = 32 it is the
  // difference 4 − 32.
  return b < 0 ? sum(terms(std::move(a), number(-b))) : difference(std::move(a), number(b));
}

std::vector<Formula> squares(const Whole3& v) {
  return terms(square(number(v[1])), square(number(v[2])), square(number(v[3])));
}

// These are the term-by-term products of a dot product. For n = (2, 1, 2) and R = (6, 8, −1) they
// are 2 · 6, 1 · 8 and 2 · (−1).
std::vector<Formula> products(const Whole3& a, const Whole3& b) {
  return terms(product(number(a[1]), number(b[1])), product(number(a[2]), number(b[2])),
               product(number(a[3]), number(b[3])));
}

// s as a number, or p / q.
Formula s_value(const Fraction& s, bool whole) {
  return whole ? number(s.numerator) : quotient(number(s.numerator), number(s.denominator));
}
// s as a factor: a fraction in parentheses, as a sum of one term is set.
Formula s_factor(const Fraction& s, bool whole) {
  return whole ? number(s.numerator) : sum(terms(s_value(s, false)));
}

// The distance's value: a whole number, √b, or a · √b.
Formula distance_value(const StepValues& v, std::uint32_t shape) {
  // A whole distance is tested first, and solution_shape sets kShapeFactorOne only where |n| is
  // not whole. With factor 2 and radicand 14 the value is 2 · √14; with factor 1 it is √14.
  if (shape & kShapeWholeDistance) return number(v.d_factor);
  if (shape & kShapeFactorOne) return root(number(v.d_radicand));
  return product(number(v.d_factor), root(number(v.d_radicand)));
}

// The symbolic line l: X = R + s · n, a line of named vectors.
Formula symbolic_line() {
  Formula l;
  l.kind = Formula::Kind::kLine;
  l.name = "l";
  l.parts = terms(symbol("s"), vector_name("R"), vector_name("n"));
  return l;
}

// The numbers of a task or a solution, in their order: `fn` on each, as written or as read.
template <typename Plane, typename Fn>
void plane_numbers(PlaneForm form, bool with_normal, Plane& p, Fn&& fn) {
  const auto triple = [&](auto& t) {
    fn(t[1]);
    fn(t[2]);
    fn(t[3]);
  };
  // Without the normal, the coordinate form hands n and C (4 numbers), the normal form P and n
  // (6), and the parameter form P, u and v (9). With the normal, the normal form adds C and the
  // parameter form adds n and C; the coordinate form is the same either way.
  switch (form) {
    case PlaneForm::kCoordinates:
      triple(p.n);
      fn(p.C);
      return;
    case PlaneForm::kNormal:
      triple(p.P);
      triple(p.n);
      if (with_normal) fn(p.C);
      return;
    case PlaneForm::kParametric:
      triple(p.P);
      triple(p.u);
      triple(p.v);
      if (with_normal) {
        triple(p.n);
        fn(p.C);
      }
      return;
  }
}

template <typename Plane, typename Values, typename Fn>
void step_numbers(PlaneForm form, bool own, std::uint32_t shape, Plane& p, Values& v, Fn&& fn) {
  const auto triple = [&](auto& t) {
    fn(t[1]);
    fn(t[2]);
    fn(t[3]);
  };
  // With own, the plane comes first, including the n and C the steps compute with. After that,
  // shape's flags decide which numbers follow. The longest list is the parameter form with its own
  // plane, a fractional s, a whole distance and the mirror point: 13 + 3 + 2 + 2 + 3 + 2 + 2 + 3 =
  // 30.
  if (own) plane_numbers(form, true, p, fn);
  triple(v.R);
  fn(v.n_dot_R);
  fn(v.n_dot_n);
  fn(v.s.numerator);
  // A whole s is shown without its denominator, so none is handed, and a reader keeps the
  // denominator StepValues starts with.
  if (!(shape & kShapeWholeS)) fn(v.s.denominator);
  triple(v.F);
  fn(v.d_squared);
  fn(v.d_factor);
  // The Hesse step needs |n| and |n · R − C|, while a root needs its radicand. d_factor is handed
  // in both cases, since a whole distance is d_factor itself.
  if (shape & kShapeWholeDistance) {
    fn(v.n_length);
    fn(v.hesse);
  } else {
    fn(v.d_radicand);
  }
  if (shape & kShapeMirror) triple(v.mirror);
}

}  // namespace

// For n = (2, 1, 2): kOther | kUnit << 2 | kOther << 4 = 2 + 4 + 32 = 38. Both 1 and −1 are kUnit;
// the sign stays with n.
std::uint32_t coefficient_classes(const Whole3& n) {
  std::uint32_t classes = 0;
  for (int i = 1; i <= 3; ++i) {
    const std::uint32_t kind = n[i] == 0 ? kZero : n[i] == 1 || n[i] == -1 ? kUnit : kOther;
    classes |= kind << (2 * (i - 1));
  }
  return classes;
}

// Only the coordinate form uses classes; the normal and parameter forms set n, P, u and v as they
// are. The coordinate case breaks out of the switch to the last return. That return builds the
// equation from shaped(p.n, classes), so a zero or unit coefficient's text follows its class and
// sign rather than n's digits.
Givens plane_givens(PlaneForm form, const PlaneGivens& p, std::uint32_t classes) {
  switch (form) {
    case PlaneForm::kCoordinates:
      break;
    case PlaneForm::kNormal:
      return {{words("Die Ebene "), math(symbol("E")), words(" geht durch den Punkt "),
               math(point("P", p.P)), words(" und hat den Normalenvektor "),
               math(named_vector("n", p.n))},
              plane_normal("E", p.P, p.n)};
    case PlaneForm::kParametric:
      return {{words("Die Ebene "), math(symbol("E")), words(" hat den Aufpunkt "),
               math(point("P", p.P)), words(" und die Richtungsvektoren "),
               math(named_vector("u", p.u)), words(" und "), math(named_vector("v", p.v))},
              plane_parametric("E", p.P, p.u, p.v, "r", "t")};
  }
  return {{words("Die Ebene "), math(symbol("E")), words(" ist in Koordinatenform gegeben")},
          plane_coordinates("E", shaped(p.n, classes), p.C)};
}

// With mirror there are three things to compute, so F is followed by a comma and the mirror point
// is joined with und. Without it, F and d are joined with und.
Phrase task(const Whole3& R, bool mirror) {
  Phrase phrase = {words("Vom Punkt "),
                   math(point("R", R)),
                   words(" wird das Lot auf die Ebene "),
                   math(symbol("E")),
                   words(" gefällt. Berechne den Fußpunkt "),
                   math(symbol("F")),
                   words(mirror ? ", den Abstand " : " und den Abstand "),
                   math(distance("R", "E"))};
  if (mirror) {
    phrase.insert(phrase.end(),
                  {words(" und den Spiegelpunkt "), math(symbol("R'")), words(" von "),
                   math(symbol("R")), words(" an "), math(symbol("E"))});
  }
  phrase.push_back(words("."));
  return phrase;
}

// A Solution whose n_length is empty leaves 0 here, and solution_shape reads 0 as a distance that
// is not whole.
StepValues step_values(const Solution& x) {
  StepValues v;
  v.R = x.R;
  v.F = x.F;
  v.mirror = x.R_mirror;
  v.n_dot_R = x.n_dot_R;
  v.n_dot_n = x.n_dot_n;
  v.s = x.s;
  v.d_squared = x.d_squared;
  v.d_factor = x.d_factor;
  v.d_radicand = x.d_radicand;
  v.n_length = x.n_length.value_or(0);
  v.hesse = x.hesse_numerator;
  return v;
}

// Take the first worked case: n = (2, 1, 2), mirror, s = −1, |n| = 3. It gives 1 | 2 | 4 | 38 << 4
// = 7 + 608 = 615. The classes occupy six bits from bit 4 up.
std::uint32_t solution_shape(const StepValues& v, const Whole3& n, bool mirror) {
  return (mirror ? kShapeMirror : 0) | (v.s.is_whole() ? kShapeWholeS : 0) |
         (v.n_length != 0 ? kShapeWholeDistance : 0) |
         (v.n_length == 0 && v.d_factor == 1 ? kShapeFactorOne : 0) |
         coefficient_classes(n) << kShapeClassesShift;
}

// Each step carries a label (empty, l in E, Probe or HNF), pointers into k for its symbolic side
// and optional symbolic middle, and the chain of number terms. The form decides only the opening
// steps. After them, the distance's last term, the Hesse step and the mirror steps are chosen by
// shape.
std::vector<SolutionStep> solution_steps(PlaneForm form, const PlaneGivens& p, const StepValues& v,
                                         std::uint32_t shape) {
  // What every solution says alike: the steps' names, and the formulae before their numbers.
  struct Symbolic {
    Formula n = vector_name("n");
    Formula u_cross_v = cross(vector_name("u"), vector_name("v"));
    Formula C = symbol("C");
    Formula n_dot_P = dot(vector_name("n"), vector_name("P"));
    Formula l = symbolic_line();
    Formula inserted =
        dot(vector_name("n"), sum(terms(vector_name("R"), product(symbol("s"), vector_name("n")))));
    // n . n in parentheses, as a sum of one term is set.
    Formula expanded =
        sum(terms(dot(vector_name("n"), vector_name("R")),
                  product(symbol("s"), sum(terms(dot(vector_name("n"), vector_name("n")))))));
    Formula n_dot_R = dot(vector_name("n"), vector_name("R"));
    Formula n_dot_n = dot(vector_name("n"), vector_name("n"));
    Formula s = symbol("s");
    Formula s_quotient = quotient(difference(symbol("C"), dot(vector_name("n"), vector_name("R"))),
                                  dot(vector_name("n"), vector_name("n")));
    Formula F = vector_name("F");
    Formula R_plus_s_n = sum(terms(vector_name("R"), product(symbol("s"), vector_name("n"))));
    Formula n_dot_F = dot(vector_name("n"), vector_name("F"));
    Formula d = distance("R", "E");
    Formula RF = segment("RF");
    Formula hesse =
        quotient(absolute(difference(dot(vector_name("n"), vector_name("R")), symbol("C"))),
                 absolute(vector_name("n")));
    Formula mirror = vector_name("R'");
    Formula R_plus_2_s_n =
        sum(terms(vector_name("R"), product(number(2), product(symbol("s"), vector_name("n")))));
    Formula midpoint = quotient(sum(terms(vector_name("R"), vector_name("R'"))), number(2));
  };
  // k is static, so it is built on the first call, and the returned steps' pointers into it stay
  // valid for the rest of the program.
  static const Symbolic k;
  const bool whole_s = (shape & kShapeWholeS) != 0;
  std::vector<SolutionStep> steps;
  steps.reserve(12);
  switch (form) {
    case PlaneForm::kCoordinates:
      steps.push_back({"", &k.n, nullptr, terms(column(p.n))});
      break;
    case PlaneForm::kParametric:
      steps.push_back(
          {"", &k.n, &k.u_cross_v, terms(cross(column(p.u), column(p.v)), column(p.n))});
      // The parameter form has found n = u × v and still needs C = n · P, which is also the normal
      // form's only opening step.
      [[fallthrough]];
    case PlaneForm::kNormal:
      steps.push_back({"", &k.C, &k.n_dot_P, terms(sum(products(p.n, p.P)), number(p.C))});
      break;
  }
  steps.push_back(
      {"", &k.l, nullptr, terms(sum(terms(column(v.R), product(symbol("s"), column(p.n)))))});
  steps.push_back({"", &k.n_dot_R, nullptr, terms(sum(products(p.n, v.R)), number(v.n_dot_R))});
  steps.push_back({"", &k.n_dot_n, nullptr, terms(sum(squares(p.n)), number(v.n_dot_n))});
  steps.push_back(
      {"l in E", &k.inserted, &k.expanded,
       terms(sum(terms(number(v.n_dot_R), product(number(v.n_dot_n), symbol("s")))), number(p.C))});
  // With C = 6, n · R = −12 and n · n = 36 this gives (6 + 12) / 36, then s_value's 1 / 2.
  steps.push_back(
      {"", &k.s, &k.s_quotient,
       terms(quotient(less(number(p.C), v.n_dot_R), number(v.n_dot_n)), s_value(v.s, whole_s))});
  steps.push_back(
      {"", &k.F, &k.R_plus_s_n,
       terms(sum(terms(column(v.R), product(s_factor(v.s, whole_s), column(p.n)))), column(v.F))});
  steps.push_back({"Probe", &k.n_dot_F, nullptr, terms(sum(products(p.n, v.F)), number(p.C))});
  std::vector<Formula> differences;
  // F₁ − R₁ with F₁ = −3 and R₁ = −4 becomes (−3 + 4)².
  for (int i = 1; i <= 3; ++i) differences.push_back(square(less(number(v.F[i]), v.R[i])));
  std::vector<Formula> distance_terms =
      terms(root(sum(std::move(differences))), root(number(v.d_squared)));
  // With factor 1, √d² already is the value (√14), and a third term would repeat it. Otherwise √9
  // is followed by 3, and √56 by 2 · √14.
  if (!(shape & kShapeFactorOne)) distance_terms.push_back(distance_value(v, shape));
  steps.push_back({"", &k.d, &k.RF, std::move(distance_terms)});
  // With |18 − 9| / 3 = 9 / 3 = 3, n · R − C goes through less, so a negative C turns it into a
  // sum.
  if (shape & kShapeWholeDistance) {
    steps.push_back({"HNF", &k.d, &k.hesse,
                     terms(quotient(absolute(less(number(v.n_dot_R), p.C)), number(v.n_length)),
                           quotient(number(v.hesse), number(v.n_length)), number(v.d_factor))});
  }
  if (shape & kShapeMirror) {
    steps.push_back({"", &k.mirror, &k.R_plus_2_s_n,
                     terms(sum(terms(column(v.R), product(number(2), product(s_factor(v.s, whole_s),
                                                                             column(p.n))))),
                           column(v.mirror))});
    steps.push_back(
        {"Probe", &k.midpoint, nullptr,
         terms(quotient(sum(terms(column(v.R), column(v.mirror))), number(2)), column(v.F))});
  }
  return steps;
}

// The distance comes from distance_value, like the distance step's last term, so the result and
// the steps agree.
Phrase result(const StepValues& v, std::uint32_t shape) {
  Phrase phrase = {words("Fußpunkt "), math(point("F", v.F)), words(", Abstand "),
                   math(equation(distance("R", "E"), distance_value(v, shape)))};
  if (shape & kShapeMirror) {
    phrase.insert(phrase.end(), {words(", Spiegelpunkt "), math(point("R'", v.mirror))});
  }
  return phrase;
}

// out must have room for the returned count, at most 12 (parameter form with its own plane: P, u,
// v and R). A task hands no n or C for the normal and parameter forms.
std::size_t task_numbers(PlaneForm form, bool own, const PlaneGivens& plane, const Whole3& R,
                         std::span<Int128> out) {
  std::size_t count = 0;
  const auto put = [&](const Int128& x) { out[count++] = x; };
  if (own) plane_numbers(form, false, plane, put);
  put(R[1]);
  put(R[2]);
  put(R[3]);
  return count;
}

// Reading starts from shared, so every field the list does not carry keeps the shared value: the
// whole plane without own, or P in the coordinate form.
TaskNumbers read_task_numbers(PlaneForm form, bool own, std::span<const Int128> numbers,
                              const PlaneGivens& shared) {
  TaskNumbers read{shared, {}};
  std::size_t count = 0;
  const auto take = [&](Int128& x) { x = numbers[count++]; };
  if (own) plane_numbers(form, false, read.plane, take);
  take(read.R[1]);
  take(read.R[2]);
  take(read.R[3]);
  return read;
}

std::size_t solution_numbers(PlaneForm form, bool own, std::uint32_t shape,
                             const PlaneGivens& plane, const StepValues& values,
                             std::span<Int128> out) {
  std::size_t count = 0;
  step_numbers(form, own, shape, plane, values, [&](const Int128& x) { out[count++] = x; });
  return count;
}

// Fields not carried keep shared's values or StepValues' starting values. form, own and shape must
// match the writer's.
SolutionNumbers read_solution_numbers(PlaneForm form, bool own, std::uint32_t shape,
                                      std::span<const Int128> numbers, const PlaneGivens& shared) {
  SolutionNumbers read{shared, {}};
  std::size_t count = 0;
  step_numbers(form, own, shape, read.plane, read.values, [&](Int128& x) { x = numbers[count++]; });
  return read;
}

// After the range comes one of three sentences: one for own planes, one for a count drawn from the
// pool with a seed, and one for all of the pool without a seed. The own-planes sentence calls
// seed(), which reads *facts.seed, so it expects a seed.
Phrase about(const SheetKind& h, const SheetFacts& facts) {
  Phrase phrase = {words("Alle Werte liegen zwischen "), math(number(h.lower)), words(" und "),
                   math(number(h.upper)), words(". ")};
  const auto seed = [&] {
    return words(", ausgewählt mit Seed " + std::to_string(*facts.seed) + ".");
  };
  // Each sentence begins with a word, never with a number.
  if (h.own_planes) {
    phrase.insert(phrase.end(),
                  {words("Das Blatt enthält "), math(number(static_cast<Int128>(facts.exercises))),
                   words(facts.exercises == 1 ? " Aufgabe mit ihrer eigenen Ebene "
                                              : " Aufgaben, jede mit ihrer eigenen Ebene "),
                   math(symbol("E")), seed()});
    return phrase;
  }
  Phrase available;
  // An estimate is cut to three digits. With a positive exponent it is set as mantissa ·
  // 10^exponent; otherwise the mantissa is read back as a whole number with std::stoll.
  if (facts.available.estimated) {
    const ThreeDigits digits = three_digits(facts.available.estimate);
    available = {words("etwa "),
                 math(digits.exponent > 0 ? scientific(digits.mantissa, digits.exponent)
                                          : number(std::stoll(digits.mantissa)))};
  } else {
    available = {math(number(static_cast<Int128>(facts.available.exact)))};
  }
  // What the pool's filters keep, in words.
  const std::string kind = std::string(" verschiedenen Aufgaben") +
                           (h.whole_distance ? " mit ganzzahligem Abstand" : "") +
                           (h.mirror ? (h.whole_distance ? " und einem Spiegelpunkt im Bereich"
                                                         : " mit einem Spiegelpunkt im Bereich")
                                     : "");
  // With a seed the sheet holds a selection, as in Das Blatt enthält 5 von 752; without one it
  // speaks of the whole pool, as in Alle 752.
  if (facts.seed) {
    phrase.insert(phrase.end(),
                  {words("Das Blatt enthält "), math(number(static_cast<Int128>(facts.exercises))),
                   words(" von ")});
  } else {
    phrase.push_back(words("Alle "));
  }
  phrase.insert(phrase.end(), available.begin(), available.end());
  phrase.push_back(words(kind));
  if (facts.available.estimated) {
    phrase.insert(
        phrase.end(),
        {words(" (Anzahl mit " + std::to_string(kConfidencePercent) + " % Wahrscheinlichkeit auf "),
         math(number(percent_of(facts.available.relative_error))), words(" % genau)")});
  }
  phrase.push_back(facts.seed ? seed() : words("."));
  return phrase;
}

}  // namespace aufgaben::lot_ebene
