// The formulae of a sheet as data: a small tree that every format writes with its own
// operators and markup (plain text, LaTeX, MathML), so that a formula is built once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "search/whole_numbers.h"
#include "search/whole_setting.h"

namespace aufgaben {

struct Formula {
  enum class Kind {
    kNumber,       // number
    kSymbol,       // a letter for a number, a point or the line: t, F, g
    kVectorName,   // a point or vector by name, as a position vector: R, A, w
    kColumn,       // three numbers as a vector
    kPoint,        // a point with its coordinates: R(7 | 5 | -9)
    kNamedVector,  // a vector with its coordinates: w(-1 | 5 | 7)
    kSegment,      // the length of a segment between two named points: |RF|
    kDistance,     // the distance of a point from the line: d(R, g)
    kLine,         // the equation of the line g through parts[0] along parts[1]
    kSum,          // parts[0] + parts[1] + ...
    kDifference,   // parts[0] - parts[1]
    kProduct,      // parts[0] times parts[1], a number and a number or a vector
    kDot,          // the scalar product of the vectors parts[0] and parts[1]
    kSquare,       // parts[0] squared
    kQuotient,     // parts[0] divided by parts[1]
    kRoot,         // the square root of parts[0]
    kScientific,   // about digits * 10^number, the digits written out ("1,23")
    kAbsolute,     // |parts[0]|
    kAtLeast,      // parts[0] >= parts[1]
  };

  Kind kind = Kind::kNumber;
  Int128 number = 0;      // or the exponent of kScientific
  std::string_view name;  // of names, points, vectors and segments (two letters)
  std::string digits;     // the mantissa of kScientific: "1,23"
  Whole3 coordinates;
  std::vector<Formula> parts;
};

Formula number(Int128 value);
Formula symbol(std::string_view name);
Formula vector_name(std::string_view name);
Formula column(const Whole3& coordinates);
Formula point(std::string_view name, const Whole3& coordinates);
Formula named_vector(std::string_view name, const Whole3& coordinates);
Formula segment(std::string_view two_points);
Formula distance();
Formula line(const Whole3& anchor, const Whole3& direction);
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
Formula square(Formula a);
Formula quotient(Formula a, Formula b);
Formula root(Formula a);
// About mantissa * 10^exponent, mantissa as written ("1,23").
Formula scientific(std::string mantissa, int exponent);
Formula absolute(Formula a);
Formula at_least(Formula a, Formula b);

// True for a number below 0, which some formats put in parentheses as a factor.
bool is_negative_number(const Formula& f);

// The sign of negative numbers in plain text: the minus sign U+2212 of print, or the ASCII
// hyphen-minus that keyboards type, for what a learner may copy into an answer field.
enum class Minus { kTypographic, kAscii };

// A formula as plain UTF-8 text, as it is written by hand: (1 | 2 | −3), a · b, a², a / b, √a,
// g: X = A + t · w.
std::string plain_text(const Formula& f, Minus minus = Minus::kTypographic);
void append_plain_text(const Formula& f, std::string& out, Minus minus = Minus::kTypographic);

// A whole number with the minus sign U+2212.
std::string signed_text(Int128 value);

// Superscript digits and minus, for exponents in plain text: ¹², ⁻³.
std::string superscript(Int128 value);

}  // namespace aufgaben
