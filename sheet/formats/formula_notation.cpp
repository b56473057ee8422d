// Every kind's layout: the one place that says what a formula of each kind is made of.
#include "sheet/formats/formula_notation.h"

namespace aufgaben {
namespace {

using K = PieceKind;

// The pieces of the layouts below, each with the fields it reads.
constexpr LayoutPiece piece(PieceKind kind, std::uint8_t part = 0) {
  // Value-initialising starts every piece from the struct's defaults: kind kNumber, part 0, sign
  // kPlus, table kAtRelation, value 0, no letters. Each helper below then sets only the field that
  // its kind reads.
  LayoutPiece p{};
  p.kind = kind;
  p.part = part;
  return p;
}
// These three differ only in how a renderer wraps part i: as it stands, as one group, or as a
// factor, which is put in parentheses when factor_in_parentheses says so.
constexpr LayoutPiece part(std::uint8_t i) { return piece(K::kPart, i); }
constexpr LayoutPiece grouped(std::uint8_t i) { return piece(K::kGrouped, i); }
constexpr LayoutPiece factor(std::uint8_t i) { return piece(K::kFactor, i); }
constexpr LayoutPiece sign(Sign s) {
  LayoutPiece p = piece(K::kSign);
  p.sign = s;
  return p;
}
// Reuses the `sign` field for the sign written between the parts, so kEachPart needs no field of
// its own.
constexpr LayoutPiece each_part(Sign between) {
  LayoutPiece p = piece(K::kEachPart);
  p.sign = between;
  return p;
}
// `value` is an int8_t, so a constant or exponent piece holds only −128 to 127; the layouts below
// use 10 and 2.
constexpr LayoutPiece constant(std::int8_t value) {
  LayoutPiece p = piece(K::kConstant);
  p.value = value;
  return p;
}
constexpr LayoutPiece exponent(std::int8_t value) {
  LayoutPiece p = piece(K::kExponent);
  p.value = value;
  return p;
}
// The string_view must outlive the layout that holds it; every call below passes a string literal,
// which has static storage.
constexpr LayoutPiece letters(std::string_view text) {
  LayoutPiece p = piece(K::kLetters);
  p.letters = text;
  return p;
}
constexpr LayoutPiece rows(Table table) {
  LayoutPiece p = piece(K::kRows);
  p.table = table;
  return p;
}
// Shared pieces that read no field beyond their kind.
constexpr LayoutPiece kName = piece(K::kName);
constexpr LayoutPiece kBreak = piece(K::kCellBreak);

}  // namespace

// A relation sign at the top of a statement has a cell break before it, so that the statement
// lines up there as a row of a system.
Layout layout(Formula::Kind kind) {
  using Kind = Formula::Kind;
  constexpr Binding kTight = Binding::kTight, kFactors = Binding::kFactors,
                    kTerms = Binding::kTerms;
  // Each case returns a span over a function-local static constexpr array; the static storage is
  // what keeps the span valid after layout returns.
  switch (kind) {
    case Kind::kNumber: {
      static constexpr LayoutPiece k[] = {piece(K::kNumber)};
      return {k, kTight};
    }
    case Kind::kSymbol: {
      static constexpr LayoutPiece k[] = {kName};
      return {k, kTight};
    }
    case Kind::kVectorName: {
      static constexpr LayoutPiece k[] = {piece(K::kArrow)};
      return {k, kTight};
    }
    case Kind::kColumn: {
      static constexpr LayoutPiece k[] = {piece(K::kColumn)};
      return {k, kTight};
    }
    case Kind::kPoint: {
      static constexpr LayoutPiece k[] = {kName, piece(K::kCoordinates)};
      return {k, kTight};
    }
    case Kind::kNamedVector: {
      static constexpr LayoutPiece k[] = {piece(K::kArrow), piece(K::kVectorValue)};
      return {k, kTight};
    }
    case Kind::kSegment: {
      // Bars around the long arrow give the segment's length, |RF|.
      static constexpr LayoutPiece k[] = {sign(Sign::kBar), piece(K::kWideArrow), sign(Sign::kBar)};
      return {k, kTight};
    }
    case Kind::kDistance: {  // d(R, g)
      // "d" is written letter by letter as kName writes a name; parts 0 and 1 are the two named
      // objects, d(R, g).
      static constexpr LayoutPiece k[] = {letters("d"), sign(Sign::kOpen),
                                          part(0),      sign(Sign::kComma),
                                          part(1),      sign(Sign::kClose)};
      return {k, kTight};
    }
    case Kind::kLine: {  // g: X = A + t · w
      // The parts are not written in index order: part 1 is the support point, part 0 the
      // parameter t and part 2 the direction. So line({1, 2, 3}, {-1, 5, 7}) writes (1 | 2 | 3) +
      // t · (−1 | 5 | 7).
      static constexpr LayoutPiece k[] = {kName,
                                          sign(Sign::kColon),
                                          piece(K::kPositionVector),
                                          kBreak,
                                          sign(Sign::kEquals),
                                          part(1),
                                          sign(Sign::kPlus),
                                          part(0),
                                          sign(Sign::kTimes),
                                          part(2)};
      return {k, kTight};
    }
    case Kind::kSum: {
      // Binding kTerms makes a sum take parentheses as a factor and in a one-line quotient.
      static constexpr LayoutPiece k[] = {each_part(Sign::kPlus)};
      return {k, kTerms};
    }
    case Kind::kDifference: {
      static constexpr LayoutPiece k[] = {grouped(0), sign(Sign::kMinus), grouped(1)};
      return {k, kTerms};
    }
    case Kind::kProduct: {
      // Only parts 0 and 1 are written. kTimesFactor lets MathML and LaTeX drop the dot before a
      // root, 10√2, while plain text keeps 10 · √2.
      static constexpr LayoutPiece k[] = {factor(0), piece(K::kTimesFactor, 1)};
      return {k, kFactors};
    }
    case Kind::kDot: {
      static constexpr LayoutPiece k[] = {factor(0), sign(Sign::kTimes), factor(1)};
      return {k, kFactors};
    }
    case Kind::kCross: {
      // Unlike the dot product, a cross product binds as terms, so as a factor it is bracketed: (u
      // × v) · w.
      static constexpr LayoutPiece k[] = {factor(0), sign(Sign::kCross), factor(1)};
      return {k, kTerms};
    }
    case Kind::kSquare: {
      // The base is written as a factor, so a negative number is squared as (−3)²; exponent(2)
      // closes the superscript that kSuperscriptBase opened.
      static constexpr LayoutPiece k[] = {piece(K::kSuperscriptBase), factor(0), exponent(2)};
      return {k, kTight};
    }
    case Kind::kQuotient: {
      // One piece covers the whole quotient: kFraction reads part 0 and part 1 as numerator and
      // denominator.
      static constexpr LayoutPiece k[] = {piece(K::kFraction, 0)};
      return {k, kFactors};
    }
    case Kind::kRoot: {
      static constexpr LayoutPiece k[] = {piece(K::kRoot, 0)};
      return {k, kTight};
    }
    case Kind::kScientific: {  // 1,23 · 10¹²
      // The base 10 is a constant piece; the exponent is the formula's own number and the mantissa
      // is its text, with its decimal comma.
      static constexpr LayoutPiece k[] = {piece(K::kDigits), sign(Sign::kTimes),
                                          piece(K::kSuperscriptBase), constant(10),
                                          piece(K::kOwnExponent)};
      return {k, kTight};
    }
    case Kind::kAbsolute: {
      static constexpr LayoutPiece k[] = {sign(Sign::kBar), part(0), sign(Sign::kBar)};
      return {k, kTight};
    }
    case Kind::kAtLeast: {
      static constexpr LayoutPiece k[] = {part(0), kBreak, sign(Sign::kAtLeast), part(1)};
      return {k, kTight};
    }
    case Kind::kWords: {
      static constexpr LayoutPiece k[] = {piece(K::kWords)};
      return {k, kTight};
    }
    case Kind::kPlaneCoordinates: {  // E: 2x₁ + x₂ − 2x₃ = 9
      // kCoordinateTerms writes 0 on the left when all three coefficients are 0, so E: 0 = 3 still
      // has a left side.
      static constexpr LayoutPiece k[] = {kName,  sign(Sign::kColon),  piece(K::kCoordinateTerms),
                                          kBreak, sign(Sign::kEquals), piece(K::kNumber)};
      return {k, kTight};
    }
    case Kind::kPlaneNormal: {  // E: (X − P) · n = 0
      // The growing parentheses enclose X − P because P is a column; part 0 is the point and part
      // 1 the normal vector.
      static constexpr LayoutPiece k[] = {kName,
                                          sign(Sign::kColon),
                                          sign(Sign::kGrowOpen),
                                          piece(K::kPositionVector),
                                          sign(Sign::kMinus),
                                          part(0),
                                          sign(Sign::kGrowClose),
                                          sign(Sign::kTimes),
                                          part(1),
                                          kBreak,
                                          sign(Sign::kEquals),
                                          constant(0)};
      return {k, kTight};
    }
    case Kind::kPlaneParametric: {  // E: X = P + r · u + s · v
      // Part 2 is the support point, parts 0 and 1 the parameters r and s, parts 3 and 4 their
      // direction vectors.
      static constexpr LayoutPiece k[] = {kName,
                                          sign(Sign::kColon),
                                          piece(K::kPositionVector),
                                          kBreak,
                                          sign(Sign::kEquals),
                                          part(2),
                                          sign(Sign::kPlus),
                                          part(0),
                                          sign(Sign::kTimes),
                                          part(3),
                                          sign(Sign::kPlus),
                                          part(1),
                                          sign(Sign::kTimes),
                                          part(4)};
      return {k, kTight};
    }
    case Kind::kEquation: {
      static constexpr LayoutPiece k[] = {part(0), kBreak, sign(Sign::kEquals), part(1)};
      return {k, kTight};
    }
    case Kind::kNotEqual: {
      static constexpr LayoutPiece k[] = {part(0), kBreak, sign(Sign::kNotEqual), part(1)};
      return {k, kTight};
    }
    case Kind::kSystem: {
      // Every part of a system becomes one row, split into cells at that row's own kBreak.
      static constexpr LayoutPiece k[] = {rows(Table::kAtRelation)};
      return {k, kTight};
    }
    case Kind::kCase: {  // n · w ≠ 0: schneidend
      // The break comes after the colon, so the condition keeps its own relation sign in the first
      // cell and the outcome fills the second.
      static constexpr LayoutPiece k[] = {part(0), sign(Sign::kColon), kBreak, part(1)};
      return {k, kTight};
    }
    case Kind::kCases: {
      static constexpr LayoutPiece k[] = {rows(Table::kCases)};
      return {k, kTight};
    }
    case Kind::kCoordinateSum: {  // x₁, or 2x₁ + x₂ − 2x₃
      // Binding kTerms brackets even a coordinate sum used as a factor: 3 · (x₁ − 2x₃).
      static constexpr LayoutPiece k[] = {piece(K::kCoordinateTerms)};
      return {k, kTerms};
    }
  }
  // A kind outside the enumeration (a cast of a wrong value) is written as nothing.
  return {{}, kTight};
}

}  // namespace aufgaben
