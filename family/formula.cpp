/*
 * Builds the nodes of the formula tree: each maker fills one Formula with its kind and only the
 * fields that kind reads. Two local helpers do the work: leaf sets a kind and a name, and node
 * sets a kind and a list of child formulae in parts. Leaf kinds then add their coordinates, number
 * or text. Composite makers put their children in the order the notation reads them, so a caller
 * only passes values and never fills parts by hand.
 */
#include "family/formula.h"

#include <string>
#include <utility>

namespace aufgaben {
namespace {

// Only kind and name are set; number stays 0 and parts stays empty, which is what a leaf kind that
// uses neither needs.
Formula leaf(Formula::Kind kind, std::string_view name = {}) {
  Formula f;
  f.kind = kind;
  f.name = name;
  return f;
}

// Parts come by value and are moved in, so a list built by terms(...) is not copied a second time.
Formula node(Formula::Kind kind, std::vector<Formula> parts) {
  Formula f;
  f.kind = kind;
  f.parts = std::move(parts);
  return f;
}

}  // namespace

Formula number(Int128 value) {
  Formula f = leaf(Formula::Kind::kNumber);
  f.number = value;
  return f;
}
Formula symbol(std::string_view name) { return leaf(Formula::Kind::kSymbol, name); }
Formula vector_name(std::string_view name) { return leaf(Formula::Kind::kVectorName, name); }
Formula column(const Whole3& coordinates) {
  Formula f = leaf(Formula::Kind::kColumn);
  f.coordinates = coordinates;
  return f;
}
Formula point(std::string_view name, const Whole3& coordinates) {
  Formula f = leaf(Formula::Kind::kPoint, name);
  f.coordinates = coordinates;
  return f;
}
Formula named_vector(std::string_view name, const Whole3& coordinates) {
  Formula f = leaf(Formula::Kind::kNamedVector, name);
  f.coordinates = coordinates;
  return f;
}
Formula segment(std::string_view two_points) { return leaf(Formula::Kind::kSegment, two_points); }
// The form without arguments is the family's usual case: the distance of point R from line g.
Formula distance() { return distance("R", "g"); }
Formula distance(std::string_view first, std::string_view second) {
  return node(Formula::Kind::kDistance, terms(symbol(first), symbol(second)));
}
Formula line(const Whole3& anchor, const Whole3& direction) {
  return line("g", "t", anchor, direction);
}
Formula line(std::string_view name, std::string_view parameter, const Whole3& anchor,
             const Whole3& direction) {
  // Parts are ordered parameter, anchor, direction, matching kLine's X = parts[1] + parts[0] ·
  // parts[2]. For t, (1,2,3), (−1,5,7) that gives parts[0] = t, parts[1] = (1,2,3) and parts[2] =
  // (−1,5,7).
  Formula f =
      node(Formula::Kind::kLine, terms(symbol(parameter), column(anchor), column(direction)));
  f.name = name;
  return f;
}
Formula sum(std::vector<Formula> terms) { return node(Formula::Kind::kSum, std::move(terms)); }
Formula difference(Formula a, Formula b) {
  return node(Formula::Kind::kDifference, terms(std::move(a), std::move(b)));
}
Formula product(Formula a, Formula b) {
  return node(Formula::Kind::kProduct, terms(std::move(a), std::move(b)));
}
Formula dot(Formula a, Formula b) {
  return node(Formula::Kind::kDot, terms(std::move(a), std::move(b)));
}
Formula cross(Formula a, Formula b) {
  return node(Formula::Kind::kCross, terms(std::move(a), std::move(b)));
}
Formula square(Formula a) { return node(Formula::Kind::kSquare, terms(std::move(a))); }
Formula quotient(Formula a, Formula b) {
  return node(Formula::Kind::kQuotient, terms(std::move(a), std::move(b)));
}
Formula root(Formula a) { return node(Formula::Kind::kRoot, terms(std::move(a))); }
Formula scientific(std::string mantissa, int exponent) {
  Formula f = leaf(Formula::Kind::kScientific);
  f.text = std::move(mantissa);
  // The exponent reuses the number field and the mantissa the text field. For example,
  // scientific("1,23", 5) stores text "1,23" and number 5.
  f.number = exponent;
  return f;
}

Formula absolute(Formula a) { return node(Formula::Kind::kAbsolute, terms(std::move(a))); }
Formula at_least(Formula a, Formula b) {
  return node(Formula::Kind::kAtLeast, terms(std::move(a), std::move(b)));
}
Formula equation(Formula a, Formula b) {
  return node(Formula::Kind::kEquation, terms(std::move(a), std::move(b)));
}
Formula not_equal(Formula a, Formula b) {
  return node(Formula::Kind::kNotEqual, terms(std::move(a), std::move(b)));
}

Formula prose(std::string words) {
  Formula f = leaf(Formula::Kind::kWords);
  f.text = std::move(words);
  return f;
}

Formula plane_coordinates(std::string_view name, const Whole3& coefficients, Int128 right_side) {
  Formula f = leaf(Formula::Kind::kPlaneCoordinates, name);
  f.coordinates = coefficients;
  // The right side reuses the number field. For E: 2x₁ + x₂ − 2x₃ = 9 this gives coordinates (2,
  // 1, −2) and number 9.
  f.number = right_side;
  return f;
}
Formula plane_normal(std::string_view name, const Whole3& anchor, const Whole3& normal) {
  Formula f = node(Formula::Kind::kPlaneNormal, terms(column(anchor), column(normal)));
  f.name = name;
  return f;
}
Formula plane_parametric(std::string_view name, const Whole3& anchor, const Whole3& first,
                         const Whole3& second, std::string_view first_parameter,
                         std::string_view second_parameter) {
  // The two parameter symbols come first, then the anchor and the two direction columns. That
  // order gives X = parts[2] + parts[0] · parts[3] + parts[1] · parts[4].
  Formula f =
      node(Formula::Kind::kPlaneParametric, terms(symbol(first_parameter), symbol(second_parameter),
                                                  column(anchor), column(first), column(second)));
  f.name = name;
  return f;
}

Formula equation_system(std::vector<Formula> rows) {
  return node(Formula::Kind::kSystem, std::move(rows));
}
Formula case_of(Formula condition, Formula outcome) {
  return node(Formula::Kind::kCase, terms(std::move(condition), std::move(outcome)));
}
Formula case_distinction(std::vector<Formula> cases) {
  return node(Formula::Kind::kCases, std::move(cases));
}
Formula coordinate_sum(const Whole3& coefficients) {
  Formula f = leaf(Formula::Kind::kCoordinateSum);
  f.coordinates = coefficients;
  return f;
}

// Only a kNumber leaf can count here. For example, number(−3) gives true, but a difference or
// product whose value is negative gives false.
bool is_negative_number(const Formula& f) {
  return f.kind == Formula::Kind::kNumber && f.number < 0;
}

}  // namespace aufgaben
