/*
 * Turns the solution of an exercise into the numbers and German text of a sheet. worked_of copies
 * work_out's fractions into a flat Worked. solution_shape packs into 32 bits the case, whether the
 * distance is asked, the rows where w_i = 0, the chosen pair of rows and which values are whole.
 * each_solution_number walks exactly the numbers a shape calls for, in one fixed order, so
 * solution_numbers and read_solution_numbers write and read the same sequence. solution_steps and
 * result build the steps and the answer from the Numbers and the shape alone. case_mistakes,
 * meeting_mistakes and foot_mistakes give the hints for typical wrong answers.
 */
#include "families/gerade_gerade/words.h"

#include <cmath>
#include <string>

#include "families/gerade_gerade/solution.h"
#include "sheet/formats/number_text.h"

namespace aufgaben::gerade_gerade {
namespace {

// The bits of a solution's shape: the case, the method of the directions, and per row whether
// w_i = 0; then the values' forms, which the parallel and the other directions use apart.
constexpr std::uint32_t kCaseBits = 3;
// Set where the distance is asked; such solutions compare directions by n = w × v instead of row
// quotients.
constexpr std::uint32_t kCross = 1u << 2;
// zero_w(1) is bit 3, zero_w(3) bit 5.
constexpr std::uint32_t zero_w(int i) { return 1u << (2 + i); }      // bits 3..5
constexpr std::uint32_t row_flag(int i) { return 1u << (5 + i); }    // bits 6..8
// The point flags share bits 9..11 with kRowsBits and kFirstWhole. Only parallel shapes set point
// flags, and only other shapes set the pair of rows and the whole bits, so no bit is read both
// ways.
constexpr std::uint32_t point_flag(int i) { return 1u << (8 + i); }  // bits 9..11
constexpr int kRowsShift = 9;                                        // bits 9..10
constexpr std::uint32_t kRowsBits = 3u << kRowsShift;
constexpr std::uint32_t kFirstWhole = 1u << 11;   // s, or the foot's s
constexpr std::uint32_t kSecondWhole = 1u << 12;  // t, or the foot's t
constexpr std::uint32_t kThirdGWhole = 1u << 13;  // the third row on g, or d whole
constexpr std::uint32_t kThirdHWhole = 1u << 14;  // the third row on h, or d's factor 1

// Indexed by the rows code of worked_of: 0 for (1, 2), 1 for (1, 3), 2 for (2, 3). The last entry
// of each row is the check row.
constexpr int kRowPairs[3][3] = {{1, 2, 3}, {1, 3, 2}, {2, 3, 1}};

bool parallel_directions(Case lage) { return lage == Case::kIdentical || lage == Case::kParallel; }
bool has(std::uint32_t shape, std::uint32_t bit) { return (shape & bit) != 0; }

Ratio ratio_of(const Fraction& f) { return {f.numerator, f.denominator}; }
Whole3 whole_of(const RationalPoint& p) { return p.numerator; }

// A ratio as a number where the shape says it is whole, else as a quotient.
Formula ratio(const Ratio& r, bool whole) {
  return whole ? number(r.p) : quotient(number(r.p), number(r.q));
}
// c * r as a term: c · 2, or (c · p) / q.
Formula times_ratio(Int128 c, const Ratio& r, bool whole) {
  return whole ? product(number(c), number(r.p))
               : quotient(product(number(c), number(r.p)), number(r.q));
}
// a - b of two numbers, as a teacher writes it: "5 − 3", and "5 + 3" for b = -3. The text
// depends on b through its sign and digits alone, as the templates of the numbers ask.
Formula minus_number(Int128 a, Int128 b) {
  // For example a = 5, b = -3 gives "5 + 3"; b = 3 gives "5 − 3".
  return b < 0 ? sum(terms(number(a), number(-b))) : difference(number(a), number(b));
}
// P + r * c for a point P and a column c: "P + 2 · c", and for a fraction "P + p / q · c" or,
// where it is negative, "P − |p| / q · c", which stands apart from the plus on one line.
Formula plus_ratio_times_column(const Whole3& P, const Ratio& r, bool whole, const Whole3& c) {
  // For example r = -1/2, not whole, gives "P − 1 / 2 · c"; r = -2, whole, stays a sum with the
  // number -2.
  if (whole || r.p >= 0) return sum(terms(column(P), product(ratio(r, whole), column(c))));
  return difference(column(P), product(quotient(number(-r.p), number(r.q)), column(c)));
}

// Used for the positions of the mistaken points, which may be fractions.
Vector3 as_double(const RationalPoint& p) {
  const double q = static_cast<double>(p.denominator);
  return {static_cast<double>(p.numerator[1]) / q, static_cast<double>(p.numerator[2]) / q,
          static_cast<double>(p.numerator[3]) / q};
}

// What every solution says alike: the steps' labels and symbolic forms.
struct Symbolic {
  Formula r = symbol("r");
  Formula s = symbol("s");
  Formula t = symbol("t");
  Formula r_times_0 = product(symbol("r"), number(0));
  Formula s_times_0 = product(symbol("s"), number(0));
  Formula n = vector_name("n");
  Formula w_cross_v = cross(vector_name("w"), vector_name("v"));
  Formula triple = dot(difference(vector_name("B"), vector_name("A")), vector_name("n"));
  Formula X = vector_name("X");
  std::array<Formula, 3> x = {coordinate_sum({1, 0, 0}), coordinate_sum({0, 1, 0}),
                              coordinate_sum({0, 0, 1})};
  Formula S = vector_name("S");
  Formula P = vector_name("P");
  Formula Q = vector_name("Q");
  Formula A_plus_s_w = sum(terms(vector_name("A"), product(symbol("s"), vector_name("w"))));
  Formula B_plus_t_v = sum(terms(vector_name("B"), product(symbol("t"), vector_name("v"))));
  Formula Q_minus_P = difference(vector_name("Q"), vector_name("P"));
  Formula Q_minus_P_expanded = difference(sum(terms(difference(vector_name("B"), vector_name("A")),
                                                    product(symbol("t"), vector_name("v")))),
                                          product(symbol("s"), vector_name("w")));
  Formula normal_to_w = dot(difference(vector_name("Q"), vector_name("P")), vector_name("w"));
  Formula normal_to_v = dot(difference(vector_name("Q"), vector_name("P")), vector_name("v"));
  Formula d = distance("g", "h");
  Formula PQ = segment("PQ");
};
// Built once with static storage. Steps keep pointers into it (&k.n, &k.s), so it must outlive
// every step, and a function-local static does.
const Symbolic& symbolic() {
  static const Symbolic k;
  return k;
}

// The captions stay short: they stand left of the steps' equals signs, which the forms line up.
constexpr std::string_view kDirectionCaptions[3] = {"Richtungen", "", ""};
constexpr std::string_view kPointTestCaptions[3] = {"Punktprobe", "", ""};

// The case in words, as the last step of what decides it: "Lage = windschief".
SolutionStep verdict(Case lage) {
  // Static for the same reason: a verdict step points at these formulas.
  static const Formula kLabel = prose("Lage");
  static const std::array<Formula, 4> kCaseWords = {prose("identisch"), prose("parallel"),
                                                    prose("schneidend"), prose("windschief")};
  // Indexed by the Case's value, so the words follow the enum's order: identical, parallel,
  // intersecting, skew.
  return {"", &kLabel, &kCaseWords[static_cast<std::size_t>(lage)], {}};
}

// A row of v = r * w or of B - A = s * w: the quotient and its value where w_i != 0, else the
// row "x * 0 = 0", which holds where the other side is 0 and not else.
// Where `quotient_always` is false, a value that is not whole stands alone: the reduced
// quotient of two numbers would repeat it where it is reduced already.
SolutionStep row_step(std::string_view caption, const Formula& unknown, const Formula& times_0,
                      Formula quotient_term, Formula other_side, const Ratio& value, bool zero_w,
                      bool flag, bool quotient_always) {
  // Where w_i != 0, the step is "r = v/w = value", or "r = value" alone for a fraction that is not
  // whole when quotient_always is false. Where w_i = 0, it is "r · 0 = 0" if the other side is 0,
  // else "r · 0 = 0 ≠ 5": no r fits that row.
  if (!zero_w) {
    if (!flag && !quotient_always) return {caption, &unknown, nullptr, terms(ratio(value, flag))};
    return {caption, &unknown, nullptr, terms(std::move(quotient_term), ratio(value, flag))};
  }
  if (flag) return {caption, &times_0, nullptr, terms(std::move(other_side))};
  return {caption, &times_0, nullptr, terms(not_equal(number(0), std::move(other_side)))};
}

}  // namespace

Givens line_givens(const Whole3& A, const Whole3& w) {
  return {{words("Die Gerade "), math(symbol("g")), words(" hat den Aufpunkt "),
           math(point("A", A)), words(" und den Richtungsvektor "), math(named_vector("w", w))},
          line("g", "s", A, w)};
}

Phrase task(const Whole3& B, const Whole3& v, bool with_distance) {
  Phrase phrase = {words("Gegeben ist außerdem die Gerade "),
                   math(line("h", "t", B, v)),
                   words(". Untersuche die gegenseitige Lage der Geraden "),
                   math(symbol("g")),
                   words(" und "),
                   math(symbol("h")),
                   words(". Schneiden sie sich, so berechne ihren Schnittpunkt "),
                   math(symbol("S")),
                   words(".")};
  if (with_distance) {
    phrase.insert(
        phrase.end(),
        {words(" Sind sie windschief, so berechne die Fußpunkte "), math(symbol("P")),
         words(" auf "), math(symbol("g")), words(" und "), math(symbol("Q")), words(" auf "),
         math(symbol("h")), words(" ihres gemeinsamen Lots und den Abstand "),
         math(distance("g", "h")), words(".")});
  }
  return phrase;
}

// Parallel cases stop after r and the point test; the other fields keep their defaults and are
// never among the numbers of such a shape.
Worked worked_of(const Setting& setting, const Key& key) {
  Worked x;
  const Solution s = work_out(setting, key);
  x.lage = s.lage;
  x.cross = setting.distance;
  for (std::size_t i = 0; i < 3; ++i) {
    if (s.lambda[i]) x.r[i] = ratio_of(*s.lambda[i]);
    if (s.point_test[i]) x.point_test[i] = ratio_of(*s.point_test[i]);
  }
  if (parallel_directions(x.lage)) return x;
  if (s.rows) {
    const RowSystem& rows = *s.rows;
    // The rows code is 0 for the rows (1, 2), 1 for (1, 3) and 2 for (2, 3), matching kRowPairs.
    x.rows = rows.first == 1 ? (rows.second == 2 ? 0 : 1) : 2;
    x.s = ratio_of(rows.s);
    x.t = ratio_of(rows.t);
  }
  x.third_g = ratio_of(s.third_on_g);
  x.third_h = ratio_of(s.third_on_h);
  // whole_of keeps only the numerators. That gives the point only where the denominator is 1, as
  // it is for S and the feet of a pool's exercise.
  if (s.S) x.S = whole_of(*s.S);
  if (s.perpendicular) {
    const Solution::Perpendicular& p = *s.perpendicular;
    x.ww = p.system.ww;
    x.wv = p.system.wv;
    x.vv = p.system.vv;
    x.aw = p.system.aw;
    x.av = p.system.av;
    x.foot_s = ratio_of(p.system.s);
    x.foot_t = ratio_of(p.system.t);
    x.P = whole_of(p.F_g);
    x.Q = whole_of(p.F_h);
    // Only the numerator of d² is kept; d² is whole where the feet are whole.
    x.d2 = p.d_squared.numerator;
    x.factor = p.factor;
    x.radicand = p.radicand;
  }
  return x;
}

// These derived values are read by each_solution_number and solution_steps, so complete must run
// after A, w, B, v and worked are filled in.
void complete(Numbers& n) {
  n.n = cross(n.w, n.v);
  n.triple = dot(n.B - n.A, n.n);
  n.PQ = n.worked.Q - n.worked.P;
}

// The case goes in bits 0..1, the distance in bit 2.
std::uint32_t task_shape(Case lage, bool distance) {
  return static_cast<std::uint32_t>(lage) | (distance ? kCross : 0);
}

Case case_of_shape(std::uint32_t shape) { return static_cast<Case>(shape & kCaseBits); }

std::uint32_t solution_shape(const Whole3& A, const Whole3& w, const Whole3& B, const Whole3& v,
                             const Worked& x) {
  std::uint32_t shape = task_shape(x.lage, x.cross);
  for (int i = 1; i <= 3; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    if (w[i] == 0) shape |= zero_w(i);
    // Row flags are set only without kCross. Where w_i = 0, the flag tells whether v_i = 0, so the
    // row holds; else whether lambda_i is whole.
    if (!x.cross && (w[i] == 0 ? v[i] == 0 : x.r[at].q == 1)) shape |= row_flag(i);
  }
  if (parallel_directions(x.lage)) {
    for (int i = 1; i <= 3; ++i) {
      const auto at = static_cast<std::size_t>(i - 1);
      // Same rule for the point test: B_i = A_i where w_i = 0, else whether s_i is whole.
      if (w[i] == 0 ? B[i] == A[i] : x.point_test[at].q == 1) shape |= point_flag(i);
    }
    return shape;
  }
  // Skew with the distance reuses the four whole bits: foot s whole, foot t whole, radicand 1 (d
  // whole), factor 1. For example d² = 12 sets neither of the last two, d² = 9 sets kThirdGWhole
  // and d² = 7 sets kThirdHWhole.
  if (x.cross && x.lage == Case::kSkew) {
    if (x.foot_s.q == 1) shape |= kFirstWhole;
    if (x.foot_t.q == 1) shape |= kSecondWhole;
    if (x.radicand == 1) shape |= kThirdGWhole;
    if (x.factor == 1) shape |= kThirdHWhole;
    return shape;
  }
  shape |= static_cast<std::uint32_t>(x.rows) << kRowsShift;
  if (x.s.q == 1) shape |= kFirstWhole;
  if (x.t.q == 1) shape |= kSecondWhole;
  if (x.third_g.q == 1) shape |= kThirdGWhole;
  if (x.third_h.q == 1) shape |= kThirdHWhole;
  return shape;
}

namespace {

// Every number of a solution of `shape`, in their order: fn(number) for each, to write them or
// to read them back. Which numbers there are follows from the shape and the sheet alone: a
// fraction's denominator only where it is not whole, a distance's factor and radicand only
// where the steps show them.
template <typename N, typename Fn>
void each_solution_number(N& n, std::uint32_t shape, bool own_line, Fn&& fn) {
  auto triple = [&](auto& p) {
    for (int i = 1; i <= 3; ++i) fn(p[i]);
  };
  auto fraction = [&](auto& r, std::uint32_t whole_bit) {
    fn(r.p);
    if (!has(shape, whole_bit)) fn(r.q);
  };
  if (own_line) {
    triple(n.A);
    triple(n.w);
  }
  triple(n.B);
  triple(n.v);
  auto& x = n.worked;
  const Case lage = case_of_shape(shape);
  const bool cross = has(shape, kCross);
  // With the distance asked, the directions are given by n's three components; without it, by the
  // row quotient of each row with w_i != 0.
  if (cross) {
    triple(n.n);
  } else {
    for (int i = 1; i <= 3; ++i) {
      if (!has(shape, zero_w(i))) fraction(x.r[static_cast<std::size_t>(i - 1)], row_flag(i));
    }
  }
  if (parallel_directions(lage)) {
    for (int i = 1; i <= 3; ++i) {
      if (!has(shape, zero_w(i))) {
        fraction(x.point_test[static_cast<std::size_t>(i - 1)], point_flag(i));
      }
    }
    return;
  }
  // The triple product (B - A) · n is shown in both non-parallel cases whenever the distance is
  // asked.
  if (cross) fn(n.triple);
  if (cross && lage == Case::kSkew) {
    // The system's coefficients are listed only for a shared g; with an own line the steps show
    // just "= 0", as solution_steps does.
    if (!own_line) {
      fn(x.ww);
      fn(x.wv);
      fn(x.vv);
      fn(x.aw);
      fn(x.av);
    }
    fraction(x.foot_s, kFirstWhole);
    fraction(x.foot_t, kSecondWhole);
    triple(x.P);
    triple(x.Q);
    triple(n.PQ);
    fn(x.d2);
    // With radicand 1 (whole), the factor alone is d. With factor 1, d stays sqrt(d²) and needs
    // neither number. Otherwise both are needed, as solution_steps and result show d.
    const bool whole = has(shape, kThirdGWhole), factor_one = has(shape, kThirdHWhole);
    if (whole || !factor_one) fn(x.factor);
    if (!whole && !factor_one) fn(x.radicand);
    return;
  }
  fraction(x.s, kFirstWhole);
  fraction(x.t, kSecondWhole);
  fraction(x.third_g, kThirdGWhole);
  // third_h is written only for skew lines: for intersecting lines it equals third_g.
  if (lage == Case::kSkew) fraction(x.third_h, kThirdHWhole);
  if (lage == Case::kIntersecting) triple(x.S);
}

}  // namespace

// out must hold 12 numbers where own_line, else 6.
std::size_t task_numbers(const Numbers& n, bool own_line, std::span<Int128> out) {
  std::size_t at = 0;
  auto put = [&](const Whole3& p) {
    for (int i = 1; i <= 3; ++i) out[at++] = p[i];
  };
  if (own_line) {
    put(n.A);
    put(n.w);
  }
  put(n.B);
  put(n.v);
  return at;
}

void read_task_numbers(std::span<const Int128> in, bool own_line, Numbers& n) {
  std::size_t at = 0;
  auto get = [&](Whole3& p) {
    for (int i = 1; i <= 3; ++i) p[i] = in[at++];
  };
  if (own_line) {
    get(n.A);
    get(n.w);
  }
  get(n.B);
  get(n.v);
}

// Numbers beyond out.size() are dropped, but the returned count is what was written.
std::size_t solution_numbers(Numbers& n, std::uint32_t shape, bool own_line,
                             std::span<Int128> out) {
  // Never more than `out` holds (an exercise of a pool takes at most 30 numbers): a number
  // beyond it is left out.
  std::size_t at = 0;
  each_solution_number(n, shape, own_line, [&](Int128& value) {
    if (at < out.size()) out[at++] = value;
  });
  return at;
}

void read_solution_numbers(std::span<const Int128> in, std::uint32_t shape, bool own_line,
                           Numbers& n) {
  std::size_t at = 0;
  // The case and cross flag are not among the numbers, so they come from the shape.
  n.worked.lage = case_of_shape(shape);
  n.worked.cross = has(shape, kCross);
  each_solution_number(n, shape, own_line, [&](Int128& value) {
    // With too few inputs, the remaining values keep what they held.
    if (at < in.size()) value = in[at++];
  });
}

std::vector<SolutionStep> solution_steps(const Numbers& n, std::uint32_t shape, bool own_line) {
  const Symbolic& k = symbolic();
  const Worked& x = n.worked;
  const Whole3 &A = n.A, &w = n.w, &B = n.B, &v = n.v;
  const Case lage = case_of_shape(shape);
  const bool cross = has(shape, kCross);
  std::vector<SolutionStep> steps;
  // Twelve steps is the most that the skew case with a shared line pushes.
  steps.reserve(12);
  // The directions.
  if (cross) {
    steps.push_back({"Richtungen", &k.n, &k.w_cross_v,
                     terms(aufgaben::cross(column(w), column(v)), column(n.n))});
  } else {
    for (int i = 1; i <= 3; ++i) {
      const auto at = static_cast<std::size_t>(i - 1);
      // The caption stands only on the first row; the other rows' captions are empty.
      steps.push_back(row_step(kDirectionCaptions[at], k.r, k.r_times_0,
                               quotient(number(v[i]), number(w[i])), number(v[i]), x.r[at],
                               has(shape, zero_w(i)), has(shape, row_flag(i)), false));
    }
  }
  if (parallel_directions(lage)) {
    for (int i = 1; i <= 3; ++i) {
      const auto at = static_cast<std::size_t>(i - 1);
      steps.push_back(row_step(kPointTestCaptions[at], k.s, k.s_times_0,
                               quotient(minus_number(B[i], A[i]), number(w[i])),
                               minus_number(B[i], A[i]), x.point_test[at], has(shape, zero_w(i)),
                               has(shape, point_flag(i)), true));
    }
    steps.push_back(verdict(lage));
    return steps;
  }
  if (cross) {
    std::vector<Formula> products;
    for (int i = 1; i <= 3; ++i) {
      products.push_back(product(minus_number(B[i], A[i]), number(n.n[i])));
    }
    // (B - A) · n is 0 exactly where the two lines lie in one plane.
    steps.push_back({"", &k.triple, nullptr, terms(sum(std::move(products)), number(n.triple))});
  }
  if (cross && lage == Case::kSkew) {
    steps.push_back(verdict(lage));
    const bool s_whole = has(shape, kFirstWhole), t_whole = has(shape, kSecondWhole);
    steps.push_back({"Lot", &k.Q_minus_P, &k.Q_minus_P_expanded, {}});
    if (own_line) {
      steps.push_back({"", &k.normal_to_w, nullptr, terms(number(0))});
      steps.push_back({"", &k.normal_to_v, nullptr, terms(number(0))});
    } else {
      // (Q − P) · w expands to aw + wv t − ww s, and (Q − P) · v to av + vv t − wv s.
      steps.push_back(
          {"", &k.normal_to_w, nullptr,
           terms(difference(sum(terms(number(x.aw), product(number(x.wv), symbol("t")))),
                            product(number(x.ww), symbol("s"))),
                 number(0))});
      steps.push_back(
          {"", &k.normal_to_v, nullptr,
           terms(difference(sum(terms(number(x.av), product(number(x.vv), symbol("t")))),
                            product(number(x.wv), symbol("s"))),
                 number(0))});
    }
    steps.push_back({"", &k.s, nullptr, terms(ratio(x.foot_s, s_whole))});
    steps.push_back({"", &k.t, nullptr, terms(ratio(x.foot_t, t_whole))});
    steps.push_back({"", &k.P, &k.A_plus_s_w,
                     terms(plus_ratio_times_column(A, x.foot_s, s_whole, w), column(x.P))});
    steps.push_back({"", &k.Q, &k.B_plus_t_v,
                     terms(plus_ratio_times_column(B, x.foot_t, t_whole, v), column(x.Q))});
    std::vector<Formula> squares;
    for (int i = 1; i <= 3; ++i) squares.push_back(square(number(n.PQ[i])));
    // d is shown as the root of the sum of squares, then the root of d², then a · sqrt(b) or a
    // where the shape allows.
    std::vector<Formula> distance_terms = terms(root(sum(std::move(squares))), root(number(x.d2)));
    if (has(shape, kThirdGWhole)) {
      distance_terms.push_back(number(x.factor));
    } else if (!has(shape, kThirdHWhole)) {
      distance_terms.push_back(product(number(x.factor), root(number(x.radicand))));
    }
    steps.push_back({"", &k.d, &k.PQ, std::move(distance_terms)});
    return steps;
  }
  // The system from two rows, checked in the third.
  const int rows = static_cast<int>((shape & kRowsBits) >> kRowsShift);
  const auto [first, second, third] = kRowPairs[rows < 3 ? rows : 0];
  const bool s_whole = has(shape, kFirstWhole), t_whole = has(shape, kSecondWhole);
  steps.push_back({"gleichsetzen", &k.X, nullptr,
                   terms(sum(terms(column(A), product(symbol("s"), column(w)))),
                         sum(terms(column(B), product(symbol("t"), column(v)))))});
  for (const int i : {first, second}) {
    steps.push_back({"", &k.x[static_cast<std::size_t>(i - 1)], nullptr,
                     terms(sum(terms(number(A[i]), product(number(w[i]), symbol("s")))),
                           sum(terms(number(B[i]), product(number(v[i]), symbol("t")))))});
  }
  steps.push_back({"", &k.s, nullptr, terms(ratio(x.s, s_whole))});
  steps.push_back({"", &k.t, nullptr, terms(ratio(x.t, t_whole))});
  const Formula on_g = sum(terms(number(A[third]), times_ratio(w[third], x.s, s_whole)));
  const Formula on_h = sum(terms(number(B[third]), times_ratio(v[third], x.t, t_whole)));
  const auto third_at = static_cast<std::size_t>(third - 1);
  if (lage == Case::kIntersecting) {
    // Intersecting lines: both sides of the check row give the same value.
    steps.push_back({"Probe", &k.x[third_at], nullptr,
                     terms(on_g, ratio(x.third_g, has(shape, kThirdGWhole)), on_h)});
    steps.push_back(verdict(lage));
    steps.push_back(
        {"", &k.S, &k.A_plus_s_w, terms(plus_ratio_times_column(A, x.s, s_whole, w), column(x.S))});
  } else {
    // Skew lines: the two sides of the check row differ, shown as third_g ≠ third_h.
    steps.push_back({"Probe", &k.x[third_at], nullptr,
                     terms(on_g,
                           not_equal(ratio(x.third_g, has(shape, kThirdGWhole)),
                                     ratio(x.third_h, has(shape, kThirdHWhole))),
                           on_h)});
    steps.push_back(verdict(lage));
  }
  return steps;
}

Phrase result(const Numbers& n, std::uint32_t shape) {
  const Worked& x = n.worked;
  Phrase phrase = {words("Die Geraden "), math(symbol("g")), words(" und "), math(symbol("h"))};
  switch (case_of_shape(shape)) {
    case Case::kIdentical:
      phrase.push_back(words(" sind identisch."));
      break;
    case Case::kParallel:
      phrase.push_back(words(" sind parallel und nicht identisch."));
      break;
    case Case::kIntersecting:
      phrase.insert(phrase.end(),
                    {words(" schneiden sich im Punkt "), math(point("S", x.S)), words(".")});
      break;
    case Case::kSkew:
      phrase.push_back(words(" sind windschief."));
      if (has(shape, kCross)) {
        // The same choice as the last distance step: the factor alone, sqrt(d²), or factor ·
        // sqrt(radicand).
        Formula d = has(shape, kThirdGWhole) ? number(x.factor)
                    : has(shape, kThirdHWhole)
                        ? root(number(x.d2))
                        : product(number(x.factor), root(number(x.radicand)));
        phrase.insert(phrase.end(),
                      {words(" Fußpunkte des gemeinsamen Lots: "), math(point("P", x.P)),
                       words(" auf "), math(symbol("g")), words(" und "), math(point("Q", x.Q)),
                       words(" auf "), math(symbol("h")), words("; Abstand "),
                       math(equation(distance("g", "h"), std::move(d))), words(".")});
      }
      break;
  }
  return phrase;
}

Phrase about(const SheetKind& h, const SheetFacts& facts) {
  Phrase phrase = {words("Alle Werte liegen zwischen "), math(number(h.lower)), words(" und "),
                   math(number(h.upper)), words("; die Richtungsvektoren ")};
  phrase.insert(phrase.end(), {math(symbol("v")), words(h.own_lines ? " und " : "")});
  if (h.own_lines) phrase.push_back(math(symbol("w")));
  phrase.insert(phrase.end(), {words(" haben Komponenten von "), math(number(-h.direction_bound)),
                               words(" bis "), math(number(h.direction_bound)), words(". ")});
  // The cases, and those listed that have no exercise here.
  std::string cases = h.cases.size() == 1 ? "Lage: nur " : "Lagen: ";
  for (std::size_t i = 0; i < h.cases.size(); ++i) {
    // For example, the cases a, b, c give "Lagen: a, b oder c", then ", jede gleich
    // wahrscheinlich"; a single case gives "Lage: nur a".
    cases += (i == 0                    ? ""
              : i + 1 == h.cases.size() ? " oder "
                                        : ", ") +
             std::string(name(h.cases[i]));
  }
  if (h.cases.size() > 1) cases += ", jede gleich wahrscheinlich";
  if (h.distance) {
    cases +=
        h.whole_distance
            ? "; windschiefe nur mit ganzzahligen Fußpunkten im Bereich und ganzzahligem Abstand"
            : "; windschiefe nur mit ganzzahligen Fußpunkten im Bereich";
  }
  cases += ".";
  if (!h.absent.empty()) {
    cases += " Keine Aufgaben gibt es hier für ";
    for (std::size_t i = 0; i < h.absent.size(); ++i) {
      cases += (i == 0                     ? ""
                : i + 1 == h.absent.size() ? " und "
                                           : ", ") +
               std::string(name(h.absent[i]));
    }
    cases += ".";
  }
  phrase.push_back(words(cases + " "));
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
  Phrase available;
  // An estimated count shows "etwa" with three significant digits, in scientific form where the
  // exponent is above 0; an exact count shows the number.
  if (facts.available.estimated) {
    const ThreeDigits digits = three_digits(facts.available.estimate);
    available = {words("etwa "),
                 math(digits.exponent > 0 ? scientific(digits.mantissa, digits.exponent)
                                          : number(std::stoll(digits.mantissa)))};
  } else {
    available = {math(number(static_cast<Int128>(facts.available.exact)))};
  }
  if (facts.seed) {
    phrase.insert(phrase.end(),
                  {words("Das Blatt enthält "), math(number(static_cast<Int128>(facts.exercises))),
                   words(" von ")});
  } else {
    phrase.push_back(words("Alle "));
  }
  phrase.insert(phrase.end(), available.begin(), available.end());
  phrase.push_back(words(" verschiedenen Geraden h"));
  if (facts.available.estimated) {
    phrase.insert(
        phrase.end(),
        {words(" (Anzahl mit " + std::to_string(kConfidencePercent) + " % Wahrscheinlichkeit auf "),
         math(number(percent_of(facts.available.relative_error))), words(" % genau)")});
  }
  phrase.push_back(facts.seed ? seed() : words("."));
  return phrase;
}

// Each case gives the other three as wrong choices; a choice is the Case's value used as an index.
// The hint names the step that tells them apart.
std::vector<AnswerMistake> case_mistakes(Case lage) {
  constexpr std::string_view kMultiple =
      "Die Richtungsvektoren sind Vielfache voneinander: v = r · w mit demselben r in jeder Zeile.";
  constexpr std::string_view kNoMultiple =
      "Die Richtungsvektoren sind keine Vielfachen voneinander: Kein r erfüllt v = r · w in "
      "allen Zeilen.";
  constexpr std::string_view kIdenticalForParallel =
      "B liegt auf g, die Punktprobe geht in jeder Zeile mit demselben s auf: Parallele Geraden "
      "mit einem gemeinsamen Punkt sind identisch.";
  constexpr std::string_view kParallelForIdentical =
      "Parallele Richtungen allein reichen nicht: Die Punktprobe zeigt, dass B nicht auf g liegt.";
  constexpr std::string_view kSkewForMeeting =
      "Rechne die Probe noch einmal nach: s und t aus zwei Zeilen erfüllen auch die dritte Zeile, "
      "die Geraden haben einen gemeinsamen Punkt.";
  constexpr std::string_view kMeetingForSkew =
      "Zwei Zeilen reichen nicht: s und t aus zwei Zeilen müssen auch die dritte Zeile erfüllen, "
      "und die Probe geht nicht auf.";
  constexpr auto kIdentical = static_cast<std::size_t>(Case::kIdentical);
  constexpr auto kParallel = static_cast<std::size_t>(Case::kParallel);
  constexpr auto kIntersecting = static_cast<std::size_t>(Case::kIntersecting);
  constexpr auto kSkew = static_cast<std::size_t>(Case::kSkew);
  switch (lage) {
    case Case::kIdentical:
      return {{.choice = kParallel, .hint = kIdenticalForParallel},
              {.choice = kIntersecting, .hint = kMultiple},
              {.choice = kSkew, .hint = kMultiple}};
    case Case::kParallel:
      return {{.choice = kIdentical, .hint = kParallelForIdentical},
              {.choice = kIntersecting, .hint = kMultiple},
              {.choice = kSkew, .hint = kMultiple}};
    case Case::kIntersecting:
      return {{.choice = kIdentical, .hint = kNoMultiple},
              {.choice = kParallel, .hint = kNoMultiple},
              {.choice = kSkew, .hint = kSkewForMeeting}};
    case Case::kSkew:
      return {{.choice = kIdentical, .hint = kNoMultiple},
              {.choice = kParallel, .hint = kNoMultiple},
              {.choice = kIntersecting, .hint = kMeetingForSkew}};
  }
  // Reached only for a value outside the four cases.
  return {};
}

namespace {

// The mistakes of `right` that give another point.
std::vector<PointMistake> other_than(
    const Whole3& right,
    std::initializer_list<std::pair<std::optional<RationalPoint>, std::string_view>> candidates) {
  // A candidate is dropped where it is missing or equal to the right point, so only mistakes that
  // give a different point remain.
  std::vector<PointMistake> mistakes;
  for (const auto& [point, hint] : candidates) {
    if (!point || *point == RationalPoint::whole(right)) continue;
    mistakes.push_back({as_double(*point), point->is_whole(), hint});
  }
  return mistakes;
}

Fraction fraction_of(const Ratio& r) { return {r.p, r.q}; }

}  // namespace

// The two swap mistakes: t used on g, and s used on h.
std::vector<PointMistake> meeting_mistakes(const Setting& setting, const Key& key,
                                           const Worked& x) {
  const Whole3 A = convert<Int128>(setting.A), w = convert<Int128>(setting.w);
  const Whole3 B = convert<Int128>(key.B), v = convert<Int128>(key.v);
  return other_than(
      x.S, {{moved(A, fraction_of(x.t), w),
             "s und t vertauscht: S = A + s · w mit dem s, das zu g gehört, nicht mit t."},
            {moved(B, fraction_of(x.s), v),
             "s und t vertauscht: S = B + t · v mit dem t, das zu h gehört, nicht mit s."}});
}

std::vector<PointMistake> foot_mistakes(const Setting& setting, const Key& key, const Worked& x,
                                        bool on_g) {
  const Whole3 A = convert<Int128>(setting.A), w = convert<Int128>(setting.w);
  const Whole3 B = convert<Int128>(key.B), v = convert<Int128>(key.v);
  // For P, the mistakes are taking the other foot Q, or swapping in t; for Q, they are taking P,
  // or swapping in s.
  if (on_g) {
    return other_than(x.P, {{RationalPoint::whole(x.Q),
                             "Das ist der Fußpunkt auf h; P liegt auf g: P = A + s · w."},
                            {moved(A, fraction_of(x.foot_t), w),
                             "s und t vertauscht: P = A + s · w mit dem s, das zu g gehört."}});
  }
  return other_than(x.Q, {{RationalPoint::whole(x.P),
                           "Das ist der Fußpunkt auf g; Q liegt auf h: Q = B + t · v."},
                          {moved(B, fraction_of(x.foot_s), v),
                           "s und t vertauscht: Q = B + t · v mit dem t, das zu h gehört."}});
}

}  // namespace aufgaben::gerade_gerade
