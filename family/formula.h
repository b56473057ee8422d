// The formulae of a sheet as data: a small tree that a family builds and every format writes with
// its own operators and markup (plain text, LaTeX, MathML), so that a formula is built once.
// What each kind of formula is made of is said once for all three
// (sheet/formats/formula_notation.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

struct Formula {
  // What each kind is made of, in every notation alike, is said once in
  // sheet/formats/formula_notation.cpp; the fields a kind uses are named here.
  enum class Kind {
    kNumber,            // number
    kSymbol,            // a letter for a number, a point or an object: t, F, g, R'
    kVectorName,        // a point or vector by name, as a position vector: R, A, w
    kColumn,            // three numbers as a vector
    kPoint,             // a point with its coordinates: R(7 | 5 | -9)
    kNamedVector,       // a vector with its coordinates: w(-1 | 5 | 7)
    kSegment,           // the length of a segment between two named points: |RF|
    kDistance,          // the distance of the objects parts[0] and parts[1]: d(R, g), d(g, h)
    kLine,              // line `name`: X = parts[1] + parts[0] * parts[2], parts[0] its parameter
    kSum,               // parts[0] + parts[1] + ...
    kDifference,        // parts[0] - parts[1]
    kProduct,           // parts[0] times parts[1], a number and a number or a vector
    kDot,               // the scalar product of the vectors parts[0] and parts[1]
    kCross,             // the vector product parts[0] x parts[1]
    kSquare,            // parts[0] squared
    kQuotient,          // parts[0] divided by parts[1]
    kRoot,              // the square root of parts[0]
    kScientific,        // about text * 10^number, the mantissa written out ("1,23")
    kAbsolute,          // |parts[0]|
    kAtLeast,           // parts[0] >= parts[1]
    kWords,             // words amid a formula, the outcome of a case: "schneidend"
    kPlaneCoordinates,  // plane `name`: c1 x1 + c2 x2 + c3 x3 = number, c the coordinates
    kPlaneNormal,       // plane `name`: (X - parts[0]) . parts[1] = 0
    kPlaneParametric,   // plane `name`: X = parts[2] + parts[0] * parts[3] + parts[1] * parts[4]
    kEquation,          // parts[0] = parts[1]
    kNotEqual,          // parts[0] != parts[1]
    kSystem,            // the equations parts[0], parts[1], ... one below the other
    kCase,              // the condition parts[0] and its outcome parts[1]
    kCases,             // the cases parts[0], parts[1], ... one below the other
    kCoordinateSum,     // c1 x1 + c2 x2 + c3 x3 of the coordinates c: x1 alone for (1, 0, 0)
  };

  Kind kind = Kind::kNumber;
  Int128 number = 0;      // or the exponent of kScientific, the right side of kPlaneCoordinates
  std::string_view name;  // of names, points, vectors, segments (two letters), lines and planes
  std::string text;       // the mantissa of kScientific ("1,23"), the words of kWords
  Whole3 coordinates;     // of columns, points, named vectors; a plane's coefficients
  std::vector<Formula> parts;
};

// Names and parameters are kept as views: they must outlive the formula (the sheets' are
// literals). Words and mantissas are kept as copies.
Formula number(Int128 value);
Formula symbol(std::string_view name);
Formula vector_name(std::string_view name);
Formula column(const Whole3& coordinates);
Formula point(std::string_view name, const Whole3& coordinates);
Formula named_vector(std::string_view name, const Whole3& coordinates);
Formula segment(std::string_view two_points);
// d(R, g), and the distance of any two named objects: d(R, E), d(g, h).
Formula distance();
Formula distance(std::string_view first, std::string_view second);
// g: X = A + t · w; and a line of any name and parameter: h: X = B + s · v.
Formula line(const Whole3& anchor, const Whole3& direction);
Formula line(std::string_view name, std::string_view parameter, const Whole3& anchor,
             const Whole3& direction);
// The formulae as a list, each moved (or copied) in once.
template <typename... Formulae>
std::vector<Formula> terms(Formulae&&... formulae) {
  std::vector<Formula> list;
  list.reserve(sizeof...(formulae));
  (list.push_back(std::forward<Formulae>(formulae)), ...);
  return list;
}

Formula sum(std::vector<Formula> terms);
Formula difference(Formula a, Formula b);
Formula product(Formula a, Formula b);
Formula dot(Formula a, Formula b);
Formula cross(Formula a, Formula b);
Formula square(Formula a);
Formula quotient(Formula a, Formula b);
Formula root(Formula a);
// About mantissa * 10^exponent, mantissa as written ("1,23").
Formula scientific(std::string mantissa, int exponent);
Formula absolute(Formula a);
Formula at_least(Formula a, Formula b);
Formula equation(Formula a, Formula b);
Formula not_equal(Formula a, Formula b);

// Words as a part of a formula, the outcome of a case: "schneidend".
Formula prose(std::string words);

// A plane in coordinate form, as a teacher writes it: E: 2x₁ + x₂ − 2x₃ = 9 for the
// coefficients (2, 1, −2) and the right side 9. A coefficient 1 stands without the 1, −1 as a
// minus, a zero term is left out, the first term has no plus; with all three zero the left side
// is 0. So its text depends on whether a coefficient is 0 or ±1, not on its sign and digits
// alone: a piece of a sheet that holds it cannot take the coefficients as the numbers of a
// template (sheet/formats/number_template.h).
Formula plane_coordinates(std::string_view name, const Whole3& coefficients, Int128 right_side);
// E: (X − P) · n = 0, P and n as columns.
Formula plane_normal(std::string_view name, const Whole3& anchor, const Whole3& normal);
// E: X = P + r · u + s · v, P, u and v as columns, with the parameters' names.
Formula plane_parametric(std::string_view name, const Whole3& anchor, const Whole3& first,
                         const Whole3& second, std::string_view first_parameter = "r",
                         std::string_view second_parameter = "s");

// Equations one below the other, aligned at their relation sign (each row an equation, a
// "not equal", an "at least", a line or a plane; any other row stands in the first column).
Formula equation_system(std::vector<Formula> rows);
// A case distinction: each case its condition and its outcome, "n · w ≠ 0: schneidend", one
// below the other, the conditions aligned at the left and the outcomes too.
Formula case_of(Formula condition, Formula outcome);
Formula case_distinction(std::vector<Formula> cases);

// The left side of a plane's coordinate form alone, as plane_coordinates writes it: the
// coordinate x₁ of a point for (1, 0, 0), the name of a row of a system of a point's coordinates.
// Its text depends on whether a coefficient is 0 or ±1, so its coefficients are no numbers of a
// template.
Formula coordinate_sum(const Whole3& coefficients);

// True for a number below 0, which some formats put in parentheses as a factor.
bool is_negative_number(const Formula& f);

}  // namespace aufgaben
