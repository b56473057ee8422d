/*
 * Turns a line-and-plane exercise into German sheet text and into a flat list of Int128 numbers
 * that a wording can be refilled from. A 32-bit shape packs the case, the plane's form, the
 * coordinate form's 0/±1 pattern and two distance flags; task_shape and solution_shape build it,
 * and case_in and form_in read it. Each writer and its reader walk the same function,
 * plane_numbers or solution_numbers_of, so numbers return in order only when both get the same
 * shape.
 */
#include "families/gerade_ebene/words.h"

#include <string>
#include <utility>

#include "families/gerade_ebene/solution.h"
#include "families/lot_ebene/forms.h"
#include "search/whole_distance.h"
#include "sheet/formats/number_text.h"

namespace aufgaben::gerade_ebene {
namespace {

// The three products a_i · b_i, in order, that a written-out dot product sums; callers follow them
// with its value.
std::vector<Formula> products(const Whole3& a, const Whole3& b) {
  return terms(product(number(a[1]), number(b[1])), product(number(a[2]), number(b[2])),
               product(number(a[3]), number(b[3])));
}

// 0, 1 or 2 for a coefficient 0, +-1 or other, as the coordinate form writes it.
std::uint32_t coefficient_kind(Int128 c) { return c == 0 ? 0 : (c == 1 || c == -1) ? 1 : 2; }

// The coefficients of the coordinate form as the shape says them: 0 and +-1 (with the number's
// sign) from the shape, the others the numbers themselves.
Whole3 shown_coefficients(const Whole3& n, std::uint32_t shape) {
  // One base-3 digit per coefficient, n_1 lowest; at most 2 + 2·3 + 2·9 = 26, so five bits hold
  // it. Pattern 19 with n = (−1, 0, 4) reads digits 1, 0, 2 and gives (−1, 0, 4).
  std::uint32_t pattern = (shape >> kPatternShift) & 31;
  Whole3 c;
  for (int i = 1; i <= 3; ++i, pattern /= 3) {
    const std::uint32_t kind = pattern % 3;
    c[i] = kind == 0 ? 0 : kind == 1 ? (n[i] < 0 ? -1 : 1) : n[i];
  }
  return c;
}

// Each number of the plane as shown, in the order of the task (and, for `solution`, the n and C
// that the solution computes where the form does not show them), to fn(number&).
template <typename Plane, typename Fn>
void plane_numbers(Plane& p, bool solution, Fn&& fn) {
  auto triple = [&](auto& v) {
    fn(v[1]);
    fn(v[2]);
    fn(v[3]);
  };
  // Per form: coordinates n, C (4 numbers); normal P, n (6); parametric P, u, v (9). The solution
  // adds what it derives: C for the normal form, n and C for the parametric.
  switch (p.form) {
    case PlaneForm::kCoordinates:
      triple(p.n);
      fn(p.C);
      return;
    case PlaneForm::kNormal:
      triple(p.P);
      triple(p.n);
      if (solution) fn(p.C);
      return;
    case PlaneForm::kParametric:
      triple(p.P);
      triple(p.u);
      triple(p.v);
      if (solution) {
        triple(p.n);
        fn(p.C);
      }
      return;
  }
}

// After the plane come A, w, n·A and n·w, then by the shape's case: rest, t, S; or offset, n·n
// and, under kWholeNorm, norm and the distance's two parts; or A + w. The case comes from the
// shape, so another shape misaligns every later number.
template <typename W, typename Fn>
void solution_numbers_of(W& x, std::uint32_t shape, Fn&& fn) {
  auto triple = [&](auto& v) {
    fn(v[1]);
    fn(v[2]);
    fn(v[3]);
  };
  plane_numbers(x.plane, true, fn);
  triple(x.A);
  triple(x.w);
  fn(x.n_dot_A);
  fn(x.n_dot_w);
  switch (case_in(shape)) {
    case Case::kIntersecting:
      fn(x.rest);
      fn(x.t);
      triple(x.S);
      return;
    case Case::kParallel:
      fn(x.offset);
      fn(x.n_dot_n);
      if (shape & kWholeNorm) {
        fn(x.norm);
        fn(x.distance_numerator);
        fn(x.distance_denominator);
      }
      return;
    case Case::kContained:
      triple(x.A_plus_w);
      return;
  }
}

// A writer and a reader of numbers in turn.
struct NumberOut {
  std::span<Int128> out;
  std::size_t count = 0;
  // out needs room for every number walked; count then equals how many were written, which the
  // write functions return.
  void operator()(const Int128& x) { out[count++] = x; }
};
struct NumberIn {
  std::span<const Int128> in;
  std::size_t count = 0;
  // in must hold at least as many numbers as the matching writer wrote for the same shape.
  void operator()(Int128& x) { x = in[count++]; }
};

}  // namespace

std::optional<ShownPlane> shown_plane(PlaneForm form, const Setting& setting) {
  ShownPlane p;
  p.form = form;
  p.n = convert<Int128>(setting.n);
  p.C = setting.C;
  // The other forms need a point, or a point and two directions, from lot_ebene, and give nullopt
  // when it finds none.
  if (form == PlaneForm::kCoordinates) return p;
  const lot_ebene::Setting plane = plane_setting(setting);
  if (form == PlaneForm::kNormal) {
    const std::optional<Whole3> P = lot_ebene::normal_point(plane);
    if (!P) return std::nullopt;
    p.P = *P;
    // P lies on the plane, so the normal form's solution can derive C as n·P.
    assert(dot(p.n, p.P) == p.C);
    return p;
  }
  const std::optional<lot_ebene::ParameterForm> f = lot_ebene::parameter_form(plane);
  if (!f) return std::nullopt;
  p.P = f->P;
  p.u = f->u;
  p.v = f->v;
  // n and C become u × v and n·P, so work_out and every step use the normal that follows from the
  // shown vectors.
  p.n = lot_ebene::cross(f->u, f->v);
  p.C = dot(p.n, p.P);
  return p;
}

namespace {

Givens givens_of(const ShownPlane& p, std::uint32_t shape) {
  // Indexed by the form's integer value, so the order must be PlaneForm's: coordinates, normal,
  // parametric.
  static constexpr std::string_view kKinds[] = {
      " hat die Koordinatengleichung", " hat die Normalengleichung", " hat die Parametergleichung"};
  Phrase sentence = {words("Die Ebene "), math(symbol("E")),
                     words(std::string(kKinds[static_cast<int>(p.form)]))};
  switch (p.form) {
    case PlaneForm::kCoordinates:
      return {std::move(sentence), plane_coordinates("E", shown_coefficients(p.n, shape), p.C)};
    case PlaneForm::kNormal:
      return {std::move(sentence), plane_normal("E", p.P, p.n)};
    case PlaneForm::kParametric:
      return {std::move(sentence), plane_parametric("E", p.P, p.u, p.v)};
  }
  return {};
}

}  // namespace

Givens plane_givens(const ShownPlane& plane) {
  // givens_of reads only the shape's coefficient pattern, so the case chosen here does not change
  // the result.
  return givens_of(plane, task_shape(Case::kIntersecting, plane));
}

Phrase task(const Whole3& A, const Whole3& w) {
  return {words("Die Gerade "),
          math(symbol("g")),
          words(" hat den Aufpunkt "),
          math(point("A", A)),
          words(" und den Richtungsvektor "),
          math(named_vector("w", w)),
          words(". Untersuche die gegenseitige Lage der Geraden "),
          math(symbol("g")),
          words(" und der Ebene "),
          math(symbol("E")),
          words(" und berechne gegebenenfalls den Schnittpunkt "),
          math(symbol("S")),
          words(".")};
}

std::uint32_t task_shape(Case lage, const ShownPlane& plane) {
  // The case's value sits in the low bits (case_in masks two), the form at kFormShift (form_in
  // masks two).
  std::uint32_t shape = static_cast<std::uint32_t>(lage) | static_cast<std::uint32_t>(plane.form)
                                                               << kFormShift;
  if (plane.form == PlaneForm::kCoordinates) {
    // n = (1, 0, −3) has kinds 1, 0, 2 and pattern 1 + 0 + 18 = 19.
    const std::uint32_t pattern = coefficient_kind(plane.n[1]) + 3 * coefficient_kind(plane.n[2]) +
                                  9 * coefficient_kind(plane.n[3]);
    shape |= pattern << kPatternShift;
  }
  return shape;
}

// The low two bits index kCases, so the value task_shape stores for a case must be its index
// there.
Case case_in(std::uint32_t shape) { return kCases[shape & 3]; }

PlaneForm form_in(std::uint32_t shape) { return static_cast<PlaneForm>((shape >> kFormShift) & 3); }

std::size_t write_task_numbers(const TaskNumbers& n, std::uint32_t shape, std::span<Int128> out) {
  NumberOut put{out};
  // The shape, not n.plane.form, decides the layout. Counts: 10 numbers for the coordinate form,
  // 12 for the normal, 15 for the parametric.
  ShownPlane plane = n.plane;
  plane.form = form_in(shape);
  plane_numbers(static_cast<const ShownPlane&>(plane), false, put);
  for (const Whole3* v : {&n.A, &n.w}) {
    for (int i = 1; i <= 3; ++i) put((*v)[i]);
  }
  return put.count;
}

TaskNumbers read_task_numbers(std::span<const Int128> numbers, std::uint32_t shape) {
  TaskNumbers n;
  n.plane.form = form_in(shape);
  NumberIn get{numbers};
  // Fields outside the layout stay default: C for the normal form, n and C for the parametric;
  // givens_of reads neither for those forms.
  plane_numbers(n.plane, false, get);
  for (Whole3* v : {&n.A, &n.w}) {
    for (int i = 1; i <= 3; ++i) get((*v)[i]);
  }
  return n;
}

TaskWords task_words(const TaskNumbers& n, std::uint32_t shape) {
  return {givens_of(n.plane, shape), task(n.A, n.w)};
}

Worked work_out(const ShownPlane& plane, const Key& key) {
  Setting setting;
  // Solves with the plane as shown, whose n is u × v for the parametric form, narrowed to 32 bits
  // for the Setting.
  setting.n = convert<std::int32_t>(plane.n);
  setting.C = plane.C;
  const Solution s = work_out(setting, key);
  Worked x;
  x.lage = s.lage;
  x.plane = plane;
  x.A = s.A;
  x.w = s.w;
  x.n_dot_A = s.n_dot_A;
  x.n_dot_w = s.n_dot_w;
  switch (s.lage) {
    case Case::kIntersecting:
      assert(s.t.is_whole() && s.S.is_whole());
      x.rest = plane.C - s.n_dot_A;
      x.t = s.t.numerator;
      x.S = s.S.numerator;
      break;
    case Case::kParallel:
      x.offset = s.offset;
      x.n_dot_n = s.n_dot_n;
      // The distance is exact only for a square n·n: n = (1, 2, 2) gives 9 and norm 3, and offset
      // −6 gives 6 / 3 = 2 / 1. Otherwise norm and the distance parts stay 0.
      if (is_square(s.n_dot_n)) {
        x.norm = floor_sqrt(s.n_dot_n);
        const Fraction d = Fraction::of(s.offset < 0 ? -s.offset : s.offset, x.norm);
        x.distance_numerator = d.numerator;
        x.distance_denominator = d.denominator;
      }
      break;
    case Case::kContained:
      // B = A + w, a second point of g, checks that all of g lies in E.
      x.A_plus_w = s.A + s.w;
      break;
  }
  return x;
}

std::uint32_t solution_shape(const Worked& x) {
  std::uint32_t shape = task_shape(x.lage, x.plane);
  // norm is nonzero only where n·n was a square; a distance like 2 / 1 also gets kWholeDistance.
  if (x.lage == Case::kParallel && x.norm != 0) {
    shape |= kWholeNorm;
    if (x.distance_denominator == 1) shape |= kWholeDistance;
  }
  return shape;
}

std::size_t write_solution_numbers(const Worked& x, std::uint32_t shape, std::span<Int128> out) {
  NumberOut put{out};
  solution_numbers_of(x, shape, put);
  return put.count;
}

Worked read_solution_numbers(std::span<const Int128> numbers, std::uint32_t shape) {
  Worked x;
  x.lage = case_in(shape);
  x.plane.form = form_in(shape);
  NumberIn get{numbers};
  solution_numbers_of(x, shape, get);
  return x;
}

std::vector<SolutionStep> solution_steps(const Worked& x, std::uint32_t shape) {
  // What every solution says alike: the steps' names, and the formulae before their numbers.
  struct Symbolic {
    Formula n = vector_name("n");
    Formula u_cross_v = cross(vector_name("u"), vector_name("v"));
    Formula C = symbol("C");
    Formula n_dot_P = dot(vector_name("n"), vector_name("P"));
    Formula n_dot_A = dot(vector_name("n"), vector_name("A"));
    Formula n_dot_w = dot(vector_name("n"), vector_name("w"));
    Formula n_dot_line =
        dot(vector_name("n"), sum(terms(vector_name("A"), product(symbol("t"), vector_name("w")))));
    Formula t = symbol("t");
    Formula t_quotient = quotient(difference(symbol("C"), dot(vector_name("n"), vector_name("A"))),
                                  dot(vector_name("n"), vector_name("w")));
    Formula S = vector_name("S");
    Formula A_plus_t_w = sum(terms(vector_name("A"), product(symbol("t"), vector_name("w"))));
    Formula n_dot_S = dot(vector_name("n"), vector_name("S"));
    Formula d = distance("g", "E");
    Formula d_quotient =
        quotient(absolute(difference(dot(vector_name("n"), vector_name("A")), symbol("C"))),
                 absolute(vector_name("n")));
    Formula n_dot_B = dot(vector_name("n"), vector_name("B"));
  };
  // Built once; steps hold pointers into it, which stay valid for the whole run.
  static const Symbolic k;
  const ShownPlane& E = x.plane;
  const PlaneForm form = form_in(shape);
  std::vector<SolutionStep> steps;
  // Eight is the most: two parametric plane steps, n·A, n·w and a meeting point's four.
  steps.reserve(8);
  if (form == PlaneForm::kParametric) {
    // The solution first brings E to the coordinate form: n = u × v for the parametric form, then
    // C = n·P for every form but coordinates.
    steps.push_back({"", &k.n, &k.u_cross_v, terms(cross(column(E.u), column(E.v)), column(E.n))});
  }
  if (form != PlaneForm::kCoordinates) {
    steps.push_back(
        {"Koordinatenform", &k.C, &k.n_dot_P, terms(sum(products(E.n, E.P)), number(E.C))});
  }
  steps.push_back({"", &k.n_dot_A, nullptr, terms(sum(products(E.n, x.A)), number(x.n_dot_A))});
  steps.push_back({"", &k.n_dot_w, nullptr, terms(sum(products(E.n, x.w)), number(x.n_dot_w))});
  // n·A + (n·w)·t, moved into exactly one case's step.
  Formula inserted = sum(terms(number(x.n_dot_A), product(number(x.n_dot_w), symbol("t"))));
  switch (case_in(shape)) {
    case Case::kIntersecting:
      steps.push_back(
          {"eingesetzt", &k.n_dot_line, nullptr, terms(std::move(inserted), number(E.C))});
      steps.push_back({"eine Lösung", &k.t, &k.t_quotient,
                       terms(quotient(number(x.rest), number(x.n_dot_w)), number(x.t))});
      steps.push_back(
          {"Schnittpunkt", &k.S, &k.A_plus_t_w,
           terms(sum(terms(column(x.A), product(number(x.t), column(x.w)))), column(x.S))});
      steps.push_back({"Probe", &k.n_dot_S, nullptr, terms(sum(products(E.n, x.S)), number(E.C))});
      break;
    case Case::kParallel: {
      steps.push_back({"eingesetzt", &k.n_dot_line, nullptr,
                       terms(std::move(inserted), not_equal(number(x.n_dot_A), number(E.C)))});
      // |n·A − C| / √(n·n) always; then the whole distance under kWholeDistance, the reduced
      // fraction under kWholeNorm alone, nothing more without a square.
      std::vector<Formula> apart =
          terms(quotient(number(x.offset < 0 ? -x.offset : x.offset), root(number(x.n_dot_n))));
      if (shape & kWholeDistance) {
        apart.push_back(number(x.distance_numerator));
      } else if (shape & kWholeNorm) {
        apart.push_back(quotient(number(x.distance_numerator), number(x.distance_denominator)));
      }
      steps.push_back({"parallel, Abstand", &k.d, &k.d_quotient, std::move(apart)});
      break;
    }
    case Case::kContained:
      steps.push_back(
          {"eingesetzt", &k.n_dot_line, nullptr, terms(std::move(inserted), number(E.C))});
      steps.push_back({"g in E, Probe mit B = A + w", &k.n_dot_B, nullptr,
                       terms(sum(products(E.n, x.A_plus_w)), number(E.C))});
      break;
  }
  return steps;
}

Phrase result(const Worked& x, std::uint32_t shape) {
  switch (case_in(shape)) {
    case Case::kIntersecting:
      return {words("Die Gerade "),
              math(symbol("g")),
              words(" schneidet die Ebene "),
              math(symbol("E")),
              words(" im Punkt "),
              math(point("S", x.S)),
              words(".")};
    case Case::kParallel:
      return {words("Die Gerade "), math(symbol("g")), words(" ist parallel zur Ebene "),
              math(symbol("E")), words(" und hat keinen Punkt mit ihr gemeinsam.")};
    case Case::kContained:
      return {words("Die Gerade "), math(symbol("g")), words(" liegt in der Ebene "),
              math(symbol("E")), words(".")};
  }
  return {};
}

SolutionWords solution_words(const Worked& x, std::uint32_t shape) {
  return {givens_of(x.plane, shape), solution_steps(x, shape), result(x, shape)};
}

std::vector<PointMistake> point_mistakes(const Worked& x) {
  std::vector<PointMistake> mistakes;
  if (x.lage != Case::kIntersecting) return mistakes;
  const PointMistake all[] = {
      {x.A - x.t * x.w,
       "Das Vorzeichen von t ist vertauscht: aus n · A + t · (n · w) = C folgt t = (C − n · A) "
       "geteilt durch (n · w)."},
      {x.t * x.w, "A vergessen: S = A + t · w, nicht nur t · w."},
  };
  // A mistake equal to S is dropped; with w ≠ 0, A − t·w = S only for t = 0, and t·w = S only for
  // A = 0. A = (1,0,0), w = (0,1,0), t = 2 give S = (1,2,0) and keep both (1,−2,0) and (0,2,0).
  for (const PointMistake& m : all) {
    if (!(m.S == x.S)) mistakes.push_back(m);
  }
  return mistakes;
}

std::optional<ChoiceMistake> choice_mistake(Case lage) {
  // Pairs the two cases that differ only in whether n·A = C; a meeting point has no case to swap.
  switch (lage) {
    case Case::kIntersecting:
      return std::nullopt;
    case Case::kParallel:
      return ChoiceMistake{Case::kContained,
                           "A liegt nicht in E: n · A ≠ C. Mit n · w = 0 ist g dann parallel "
                           "zu E und hat keinen Punkt mit E gemeinsam."};
    case Case::kContained:
      return ChoiceMistake{Case::kParallel,
                           "A liegt in E: n · A = C. Mit n · w = 0 liegt dann die ganze Gerade "
                           "g in E, sie ist nicht nur parallel zu E."};
  }
  return std::nullopt;
}

namespace {

// "etwa 1,23 · 10^9" or "752": a pool's size as the sentence about a sheet says it.
Phrase size_words(const PoolSize& size) {
  // An exact size is written whole; an estimate as "etwa", or "höchstens" for an upper bound, with
  // its three digits in scientific form when the exponent is positive.
  if (!size.estimated) return {math(number(static_cast<Int128>(size.exact)))};
  const ThreeDigits digits = three_digits(size.estimate);
  return {words(size.at_most ? "höchstens " : "etwa "),
          math(digits.exponent > 0 ? scientific(digits.mantissa, digits.exponent)
                                   : number(std::stoll(digits.mantissa)))};
}

bool none(const PoolSize& size) {
  // An estimate that is only an upper bound counts as none, as does a size of 0.
  return size.estimated ? size.estimate == 0 || size.at_most : size.exact == 0;
}

// What the lines of a case do, after "Geraden, die": "E schneiden".
Phrase case_clause(Case c) {
  switch (c) {
    case Case::kIntersecting:
      return {math(symbol("E")), words(" schneiden")};
    case Case::kParallel:
      return {words("zu "), math(symbol("E")), words(" parallel sind")};
    case Case::kContained:
      return {words("in "), math(symbol("E")), words(" liegen")};
  }
  return {};
}

void append(Phrase& to, Phrase more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

Phrase about(const SheetKind& h, const SheetFacts& facts, std::span<const PoolSize> each) {
  Phrase phrase = {words("Alle Werte liegen zwischen "),
                   math(number(h.lower)),
                   words(" und "),
                   math(number(h.upper)),
                   words(", die Komponenten von "),
                   math(symbol("w")),
                   words(" zwischen "),
                   math(number(-h.direction_bound)),
                   words(" und "),
                   math(number(h.direction_bound)),
                   words(". ")};
  if (h.least_t > 1) {
    append(phrase, {words("Nur Schnittpunkte mit "),
                    math(at_least(absolute(symbol("t")), number(h.least_t))), words(". ")});
  }
  // The cases are named only when the sheet leaves some out, joined with "oder".
  if (h.cases.size() < kCases.size()) {
    phrase.push_back(words("Nur Geraden, die "));
    for (std::size_t i = 0; i < h.cases.size(); ++i) {
      if (i > 0) phrase.push_back(words(" oder "));
      append(phrase, case_clause(h.cases[i]));
    }
    phrase.push_back(words(". "));
  }
  // Dereferences facts.seed, so it may run only when the sheet has a seed; own-plane sheets always
  // call it.
  const auto seed = [&] {
    return words(", ausgewählt mit Seed " + std::to_string(*facts.seed) + ".");
  };
  // Each sentence begins with a word, never with a number.
  if (h.own_planes) {
    // Own planes give no pool size, only the count of exercises.
    append(phrase, {words("Das Blatt enthält "), math(number(static_cast<Int128>(facts.exercises))),
                    words(facts.exercises == 1 ? " Aufgabe mit ihrer eigenen Ebene "
                                               : " Aufgaben, jede mit ihrer eigenen Ebene "),
                    math(symbol("E"))});
    if (h.cases.size() > 1) {
      phrase.push_back(words(" und einer ihrer Lagen, jede gleich wahrscheinlich"));
    }
    phrase.push_back(seed());
    return phrase;
  }
  // With a seed the sheet names its part of the pool; without one it holds all of it.
  if (facts.seed) {
    append(phrase, {words("Das Blatt enthält "), math(number(static_cast<Int128>(facts.exercises))),
                    words(" von ")});
  } else {
    phrase.push_back(words("Alle "));
  }
  append(phrase, size_words(facts.available));
  phrase.push_back(words(" verschiedenen Aufgaben"));
  if (facts.available.estimated) {
    append(phrase, {words(" (Anzahl mit " + std::to_string(kConfidencePercent) +
                          " % Wahrscheinlichkeit auf "),
                    math(number(percent_of(facts.available.relative_error))), words(" % genau)")});
  }
  // Shares are listed only for several cases with exactly one size each, in the order of h.cases.
  if (h.cases.size() > 1 && each.size() == h.cases.size()) {
    // Each case's share, a case without exercises said so.
    phrase.push_back(words(": "));
    std::size_t with = 0;
    for (std::size_t i = 0; i < each.size(); ++i) {
      if (i > 0) phrase.push_back(words(", "));
      phrase.push_back(words(std::string(case_name(h.cases[i])) + " "));
      if (none(each[i])) {
        phrase.push_back(words("keine"));
      } else {
        append(phrase, size_words(each[i]));
        ++with;
      }
    }
    // Equal chance is said only for a seeded choice among at least two cases that have exercises.
    if (facts.seed && with > 1)
      phrase.push_back(words("; jede dieser Lagen gleich wahrscheinlich"));
  }
  phrase.push_back(facts.seed ? seed() : words("."));
  return phrase;
}

}  // namespace aufgaben::gerade_ebene
