// Formulae in plain text, MathML and LaTeX: the rules a notation has of its own, the kinds of
// the families of points, lines and planes, and trees that lack their parts.
#include "sheet/formats/formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/formats/html_parts.h"
#include "sheet/formats/latex_text.h"

namespace aufgaben {
namespace {

// One formula with its expected text in all three notations; `what` names the case when a check
// fails.
struct Written {
  const char* what;
  Formula formula;
  std::string text, mathml, latex;
};

// plain_text is called with its default, the typographic minus. EXPECT_EQ does not stop the test,
// so one failing notation still lets the other two and the later cases be checked.
void expect_written(const std::vector<Written>& cases) {
  for (const Written& c : cases) {
    // Adds `what` to every failure reported in this iteration of the loop.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plain_text(c.formula), c.text);
    EXPECT_EQ(mathml(c.formula), c.mathml);
    EXPECT_EQ(latex(c.formula), c.latex);
  }
}

// The MathML and LaTeX of the pieces that recur below.
std::string arrow(const std::string& letters_mathml) {
  // The expected MathML of kArrow and kWideArrow alike. It takes MathML that is already built, so
  // a name of several letters such as RF fits inside the mrow.
  return "<mover accent=\"true\"><mrow>" + letters_mathml + "</mrow><mo>→</mo></mover>";
}
std::string arrow_mi(const char* letter) { return arrow(std::string("<mi>") + letter + "</mi>"); }
// Each coordinate goes in an mn, so callers pass numbers only, negatives with U+2212. The wrapping
// matches the spelling of Sign::kGrowOpen and kGrowClose.
std::string column_mathml(const char* a, const char* b, const char* c) {
  std::string text = "<mrow><mo>(</mo><mtable>";
  for (const char* n : {a, b, c}) text += std::string("<mtr><mtd><mn>") + n + "</mn></mtd></mtr>";
  return text + "</mtable><mo>)</mo></mrow>";
}
// Rows are separated by the LaTeX row break "\\" with no spaces, as the renderer writes them.
std::string pmatrix(const char* a, const char* b, const char* c) {
  return std::string("\\begin{pmatrix}") + a + "\\\\" + b + "\\\\" + c + "\\end{pmatrix}";
}
// The tight parentheses that kFactor writes in MathML: no stretching and no space on either side.
// This spelling is not one of kSignSpellings.
const std::string kTightOpen = "<mo stretchy=\"false\" lspace=\"0\" rspace=\"0\">(</mo>";
const std::string kTightClose = "<mo stretchy=\"false\" lspace=\"0\" rspace=\"0\">)</mo>";
// The MathML spelling of Sign::kOpen and kClose, which surround a point's coordinates and a
// distance's names.
const std::string kOpen = "<mo stretchy=\"false\">(</mo>";
const std::string kClose = "<mo stretchy=\"false\">)</mo>";

// Each case shows a rule that only some of the notations follow, so the three expected texts
// differ.
TEST(Formula, EachNotationKeepsItsOwnRules) {
  expect_written({
      {"a number before a root: a dot in plain text alone", product(number(10), root(number(2))),
       "10 · √2", "<mrow><mn>10</mn></mrow><msqrt><mn>2</mn></msqrt>", "10\\sqrt{2}"},
      {"a negative number and a sum as factors, in parentheses",
       product(number(-3), sum(terms(symbol("a"), symbol("b")))), "(−3) · (a + b)",
       "<mrow>" + kTightOpen + "<mn>−3</mn>" + kTightClose + "</mrow><mo>·</mo><mrow>" +
           kTightOpen + "<mrow><mi>a</mi></mrow><mo>+</mo><mrow><mi>b</mi></mrow>" + kTightClose +
           "</mrow>",
       "(-3) \\cdot (a + b)"},
      {"a quotient: on one line with its compound parts in parentheses in plain text alone",
       quotient(sum(terms(number(1), number(2))), dot(vector_name("w"), vector_name("w"))),
       "(1 + 2) / (w · w)",
       "<mfrac><mrow><mrow><mn>1</mn></mrow><mo>+</mo><mrow><mn>2</mn></mrow></mrow><mrow><mrow>" +
           arrow_mi("w") + "</mrow><mo>·</mo><mrow>" + arrow_mi("w") + "</mrow></mrow></mfrac>",
       "\\frac{1 + 2}{\\vec{w} \\cdot \\vec{w}}"},
      {"a root of a sum of squares", root(sum(terms(square(number(-3)), square(number(4))))),
       "√((−3)² + 4²)",
       "<msqrt><mrow><msup><mrow>" + kTightOpen + "<mn>−3</mn>" + kTightClose +
           "</mrow><mn>2</mn></msup></mrow><mo>+</mo><mrow><msup><mrow><mn>4</mn></mrow><mn>2</mn>"
           "</msup></mrow></msqrt>",
       "\\sqrt{(-3)^2 + 4^2}"},
      {"an exponent of the formula's own braced in LaTeX, one digit as well", scientific("1,23", 7),
       "1,23 · 10⁷", "<mn>1,23</mn><mo>·</mo><msup><mn>10</mn><mn>7</mn></msup>",
       "1{,}23 \\cdot 10^{7}"},
      {"the line: X in plain text, an arrow over x in the others", line({1, 2, 3}, {-1, 5, 7}),
       "g: X = (1 | 2 | 3) + t · (−1 | 5 | 7)",
       "<mi>g</mi><mo>:</mo>" + arrow_mi("x") + "<mo>=</mo>" + column_mathml("1", "2", "3") +
           "<mo>+</mo><mi>t</mi><mo>·</mo>" + column_mathml("−1", "5", "7"),
       "g\\colon \\vec{x} = " + pmatrix("1", "2", "3") + " + t \\cdot " + pmatrix("-1", "5", "7")},
      {"a named vector: as a point in plain text, equal to its column in the others",
       named_vector("w", {-1, 5, 7}), "w(−1 | 5 | 7)",
       arrow_mi("w") + "<mo>=</mo>" + column_mathml("−1", "5", "7"),
       "\\vec{w} = " + pmatrix("-1", "5", "7")},
      {"a segment's length, with the long arrow of LaTeX", segment("RF"), "|RF|",
       "<mo>|</mo>" + arrow("<mi>R</mi><mi>F</mi>") + "<mo>|</mo>", "|\\overrightarrow{RF}|"},
      {"a mirror point with the prime of print in MathML", point("R'", {7, 5, -9}),
       "R'(7 | 5 | −9)",
       "<mi>R</mi><mo>′</mo>" + kOpen + "<mn>7</mn><mo>|</mo><mn>5</mn><mo>|</mo><mn>−9</mn>" +
           kClose,
       "R'(7 \\mid 5 \\mid -9)"},
      {"at least", at_least(absolute(symbol("t")), number(2)), "|t| ≥ 2",
       "<mo>|</mo><mi>t</mi><mo>|</mo><mo>≥</mo><mn>2</mn>", "|t| \\geq 2"},
  });
}

// Names and parameters passed in replace the default g, t, r and s.
TEST(Formula, LinesPlanesAndDistancesByTheirOwnNames) {
  expect_written({
      {"a line with its own name and parameter", line("h", "s", {0, 0, 1}, {2, -1, 0}),
       "h: X = (0 | 0 | 1) + s · (2 | −1 | 0)",
       "<mi>h</mi><mo>:</mo>" + arrow_mi("x") + "<mo>=</mo>" + column_mathml("0", "0", "1") +
           "<mo>+</mo><mi>s</mi><mo>·</mo>" + column_mathml("2", "−1", "0"),
       "h\\colon \\vec{x} = " + pmatrix("0", "0", "1") + " + s \\cdot " + pmatrix("2", "-1", "0")},
      {"the distance of a point from a plane", distance("R", "E"), "d(R, E)",
       "<mi>d</mi>" + kOpen + "<mi>R</mi><mo>,</mo><mi>E</mi>" + kClose, "d(R, E)"},
      {"the distance of two lines", distance("g", "h"), "d(g, h)",
       "<mi>d</mi>" + kOpen + "<mi>g</mi><mo>,</mo><mi>h</mi>" + kClose, "d(g, h)"},
      {"a plane in normal form, in parentheses that grow around the column",
       plane_normal("E", {1, 2, 3}, {2, 1, 2}), "E: (X − (1 | 2 | 3)) · (2 | 1 | 2) = 0",
       "<mi>E</mi><mo>:</mo><mrow><mo>(</mo>" + arrow_mi("x") + "<mo>−</mo>" +
           column_mathml("1", "2", "3") + "<mo>)</mo></mrow><mo>·</mo>" +
           column_mathml("2", "1", "2") + "<mo>=</mo><mn>0</mn>",
       "E\\colon \\left(\\vec{x} - " + pmatrix("1", "2", "3") + "\\right) \\cdot " +
           pmatrix("2", "1", "2") + " = 0"},
      {"a plane in parameter form", plane_parametric("E", {1, 2, 3}, {1, 0, -1}, {0, 1, 1}),
       "E: X = (1 | 2 | 3) + r · (1 | 0 | −1) + s · (0 | 1 | 1)",
       "<mi>E</mi><mo>:</mo>" + arrow_mi("x") + "<mo>=</mo>" + column_mathml("1", "2", "3") +
           "<mo>+</mo><mi>r</mi><mo>·</mo>" + column_mathml("1", "0", "−1") +
           "<mo>+</mo><mi>s</mi><mo>·</mo>" + column_mathml("0", "1", "1"),
       "E\\colon \\vec{x} = " + pmatrix("1", "2", "3") + " + r \\cdot " + pmatrix("1", "0", "-1") +
           " + s \\cdot " + pmatrix("0", "1", "1")},
  });
  // The two trailing arguments rename the parameters of the plane's equation.
  EXPECT_EQ(plain_text(plane_parametric("F", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "k", "l")),
            "F: X = (0 | 0 | 0) + k · (1 | 0 | 0) + l · (0 | 1 | 0)");
}

TEST(Formula, PlaneInCoordinateFormAsATeacherWritesIt) {
  // Each row gives coefficients, a right side and the expected plain text. The cases cover zero
  // terms, ±1 coefficients written without the 1, a negative first term and three zeros.
  const struct {
    Whole3 coefficients;
    Int128 right_side;
    const char* text;
  } cases[] = {
      {{2, 1, -2}, 9, "E: 2x₁ + x₂ − 2x₃ = 9"},
      {{-1, 0, 3}, -4, "E: −x₁ + 3x₃ = −4"},
      {{0, -2, 0}, 0, "E: −2x₂ = 0"},
      {{0, 0, 1}, 5, "E: x₃ = 5"},
      {{1, -1, -1}, 0, "E: x₁ − x₂ − x₃ = 0"},
      {{-12, 0, 10}, -7, "E: −12x₁ + 10x₃ = −7"},
      {{0, 0, 0}, 3, "E: 0 = 3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plain_text(plane_coordinates("E", c.coefficients, c.right_side)), c.text);
  }
  // MathML gets no mrow around the terms here: kCoordinateTerms writes mn and msub side by side,
  // and a leading minus is its own mo.
  expect_written({
      {"coefficients 2, 1 and -2", plane_coordinates("E", {2, 1, -2}, 9), "E: 2x₁ + x₂ − 2x₃ = 9",
       "<mi>E</mi><mo>:</mo><mn>2</mn><msub><mi>x</mi><mn>1</mn></msub><mo>+</mo><msub><mi>x</mi>"
       "<mn>2</mn></msub><mo>−</mo><mn>2</mn><msub><mi>x</mi><mn>3</mn></msub><mo>=</mo><mn>9</mn>",
       "E\\colon 2x_1 + x_2 - 2x_3 = 9"},
      {"a first term of -1 and a zero term", plane_coordinates("E", {-1, 0, 3}, -4),
       "E: −x₁ + 3x₃ = −4",
       "<mi>E</mi><mo>:</mo><mo>−</mo><msub><mi>x</mi><mn>1</mn></msub><mo>+</mo><mn>3</mn><msub>"
       "<mi>x</mi><mn>3</mn></msub><mo>=</mo><mn>−4</mn>",
       "E\\colon -x_1 + 3x_3 = -4"},
      {"no term", plane_coordinates("E", {0, 0, 0}, 0), "E: 0 = 0",
       "<mi>E</mi><mo>:</mo><mn>0</mn><mo>=</mo><mn>0</mn>", "E\\colon 0 = 0"},
  });
  // With Minus::kAscii, every minus becomes a hyphen-minus: the first term's sign, the sign
  // between terms and a negative right side.
  EXPECT_EQ(plain_text(plane_coordinates("E", {-1, 0, -3}, -4), Minus::kAscii),
            "E: -x₁ - 3x₃ = -4");
}

// Cross products bind as terms and equations bind tightly; these cases show where that brings
// parentheses.
TEST(Formula, CrossProductsEquationsAndNotEqual) {
  expect_written({
      {"a column times a column", cross(column({1, 2, 3}), column({0, -1, 1})),
       "(1 | 2 | 3) × (0 | −1 | 1)",
       "<mrow>" + column_mathml("1", "2", "3") + "</mrow><mo>×</mo><mrow>" +
           column_mathml("0", "−1", "1") + "</mrow>",
       pmatrix("1", "2", "3") + " \\times " + pmatrix("0", "-1", "1")},
      {"a cross product as a factor, in parentheses",
       dot(cross(vector_name("u"), vector_name("v")), vector_name("w")), "(u × v) · w",
       "<mrow>" + kTightOpen + "<mrow>" + arrow_mi("u") + "</mrow><mo>×</mo><mrow>" +
           arrow_mi("v") + "</mrow>" + kTightClose + "</mrow><mo>·</mo><mrow>" + arrow_mi("w") +
           "</mrow>",
       "(\\vec{u} \\times \\vec{v}) \\cdot \\vec{w}"},
      {"a cross product over a number on one line",
       quotient(cross(vector_name("a"), vector_name("b")), number(2)), "(a × b) / 2",
       "<mfrac><mrow><mrow>" + arrow_mi("a") + "</mrow><mo>×</mo><mrow>" + arrow_mi("b") +
           "</mrow></mrow><mrow><mn>2</mn></mrow></mfrac>",
       "\\frac{\\vec{a} \\times \\vec{b}}{2}"},
      {"a contradiction", equation(number(0), number(5)), "0 = 5", "<mn>0</mn><mo>=</mo><mn>5</mn>",
       "0 = 5"},
      {"a check", not_equal(dot(vector_name("n"), vector_name("w")), number(0)), "n · w ≠ 0",
       "<mrow>" + arrow_mi("n") + "</mrow><mo>·</mo><mrow>" + arrow_mi("w") +
           "</mrow><mo>≠</mo><mn>0</mn>",
       "\\vec{n} \\cdot \\vec{w} \\neq 0"},
  });
}

// The cells of a row in MathML: lined up at the relation sign, or both to the left.
const std::string kRight =
    "<mtd columnalign=\"right\" style=\"text-align:right;text-align:-webkit-right;"
    "padding-right:0\">";
// padding-left:0 on the sign's cell and padding-right:0 on kRight close the gap at the alignment
// point. The case table's kLeft keeps its padding.
const std::string kLeftAtSign =
    "<mtd columnalign=\"left\" style=\"text-align:left;text-align:-webkit-left;padding-left:0\">";
const std::string kLeft =
    "<mtd columnalign=\"left\" style=\"text-align:left;text-align:-webkit-left\">";

// Rows break at kBreak: as a system at the relation sign, as cases after the colon.
TEST(Formula, SystemsAndCasesRowByRow) {
  // Both conditions share the left side n · w, so the two rows differ only in their relation sign.
  const Formula n_dot_w = dot(vector_name("n"), vector_name("w"));
  const std::string n_dot_w_mathml =
      "<mrow>" + arrow_mi("n") + "</mrow><mo>·</mo><mrow>" + arrow_mi("w") + "</mrow>";
  // In LaTeX, the & sits before each relation sign, which is where kBreak falls. In plain text,
  // the rows are joined by "; ".
  expect_written({
      {"a system lined up at its equals signs",
       equation_system(
           terms(equation(sum(terms(number(1), product(number(2), symbol("r")))), number(3)),
                 equation(symbol("s"), number(-4)), at_least(symbol("k"), number(0)))),
       "1 + 2 · r = 3; s = −4; k ≥ 0",
       "<mtable><mtr>" + kRight +
           "<mrow><mn>1</mn></mrow><mo>+</mo><mrow><mrow><mn>2</mn></mrow><mo>·</mo><mrow><mi>r"
           "</mi></mrow></mrow></mtd>" +
           kLeftAtSign + "<mo>=</mo><mn>3</mn></mtd></mtr><mtr>" + kRight + "<mi>s</mi></mtd>" +
           kLeftAtSign + "<mo>=</mo><mn>−4</mn></mtd></mtr><mtr>" + kRight + "<mi>k</mi></mtd>" +
           kLeftAtSign + "<mo>≥</mo><mn>0</mn></mtd></mtr></mtable>",
       "\\begin{aligned}1 + 2 \\cdot r& = 3\\\\s& = -4\\\\k& \\geq 0\\end{aligned}"},
      // A condition's own relation sign stays in its cell: a row breaks at its own piece alone.
      {"a case distinction, its words escaped",
       case_distinction(terms(case_of(not_equal(n_dot_w, number(0)), prose("schneidend")),
                              case_of(equation(n_dot_w, number(0)), prose("parallel & <echt>")))),
       "n · w ≠ 0: schneidend; n · w = 0: parallel & <echt>",
       "<mtable><mtr>" + kLeft + n_dot_w_mathml + "<mo>≠</mo><mn>0</mn><mo>:</mo></mtd>" + kLeft +
           "<mtext>schneidend</mtext></mtd></mtr><mtr>" + kLeft + n_dot_w_mathml +
           "<mo>=</mo><mn>0</mn><mo>:</mo></mtd>" + kLeft +
           "<mtext>parallel &amp; &lt;echt&gt;</mtext></mtd></mtr></mtable>",
       "\\begin{array}{@{}ll@{}}\\vec{n} \\cdot \\vec{w} \\neq 0\\colon &\\text{schneidend}\\\\"
       "\\vec{n} \\cdot \\vec{w} = 0\\colon &\\text{parallel \\& \\textless{}echt\\textgreater{}}"
       "\\end{array}"},
      {"a system in a case's outcome keeps its own rows",
       case_of(symbol("a"), equation_system(terms(equation(symbol("x"), number(1))))), "a: x = 1",
       "<mi>a</mi><mo>:</mo><mtable><mtr>" + kRight + "<mi>x</mi></mtd>" + kLeftAtSign +
           "<mo>=</mo><mn>1</mn></mtd></mtr></mtable>",
       "a\\colon \\begin{aligned}x& = 1\\end{aligned}"},
  });
}

// Checks the two minus signs on one formula.
TEST(Formula, PlainTextWithTheMinusOfKeyboards) {
  const Formula f =
      difference(column({-1, 0, 2}), product(number(-3), sum(terms(vector_name("w"), number(-5)))));
  // Only a factor puts a negative number in parentheses, (−3). Inside a sum it stands as it is, w
  // + -5, because kEachPart groups its parts rather than writing them as factors.
  EXPECT_EQ(plain_text(f, Minus::kAscii), "(-1 | 0 | 2) - (-3) · (w + -5)");
  EXPECT_EQ(plain_text(f), "(−1 | 0 | 2) − (−3) · (w + −5)");
}

// These trees are built by hand rather than by the builders, so they lack parts or carry a kind
// the switch has no case for.
TEST(Formula, PartsATreeLacksAreWrittenAsNothing) {
  // No name and no parts: only the signs and the position vector are written, which leaves double
  // spaces where parts are missing.
  Formula bare_line;
  bare_line.kind = Formula::Kind::kLine;
  Formula half_quotient;
  half_quotient.kind = Formula::Kind::kQuotient;
  // Only the numerator is given; the missing denominator is written as an empty mrow in MathML and
  // as empty braces in LaTeX.
  half_quotient.parts = terms(number(1));
  Formula unknown;
  // The test treats this value as outside the enumeration. layout's switch falls through to its
  // empty layout, so every notation writes nothing.
  unknown.kind = static_cast<Formula::Kind>(200);
  // The outer row's layout has no kBreak, so the whole inner table fills one right-aligned cell.
  // Only the inner row is split at its own equals sign.
  expect_written({
      {"a line without parts", bare_line, ": X =  +  · ",
       "<mo>:</mo>" + arrow_mi("x") + "<mo>=</mo><mo>+</mo><mo>·</mo>",
       "\\colon \\vec{x} =  +  \\cdot "},
      {"a quotient without its denominator", half_quotient, "1 / ",
       "<mfrac><mrow><mn>1</mn></mrow><mrow></mrow></mfrac>", "\\frac{1}{}"},
      {"a kind outside the enumeration", unknown, "", "", ""},
      {"a system in a system", equation_system(terms(equation_system(terms(bare_line)))),
       ": X =  +  · ",
       "<mtable><mtr>" + kRight + "<mtable><mtr>" + kRight + "<mo>:</mo>" + arrow_mi("x") +
           "</mtd>" + kLeftAtSign +
           "<mo>=</mo><mo>+</mo><mo>·</mo></mtd></mtr></mtable></mtd></mtr>"
           "</mtable>",
       "\\begin{aligned}\\begin{aligned}\\colon \\vec{x}& =  +  \\cdot "
       "\\end{aligned}\\end{aligned}"},
  });
}

// The coordinates alone, as the rows of a system of a point's coordinates name them: x₂ = ...,
// and a sum of them in parentheses as a factor.
TEST(Formula, CoordinatesAloneAsTheLeftSideOfAPlaneWritesThem) {
  // A coefficient of 1 is written without the 1, so {0, 1, 0} is just x₂. Two terms as a factor
  // take tight parentheses.
  expect_written({
      {"one coordinate as a row's name",
       equation(coordinate_sum({0, 1, 0}), sum(terms(number(2), product(number(5), symbol("s"))))),
       "x₂ = 2 + 5 · s",
       "<msub><mi>x</mi><mn>2</mn></msub><mo>=</mo><mrow><mn>2</mn></mrow><mo>+</mo><mrow><mrow>"
       "<mn>5</mn></mrow><mo>·</mo><mrow><mi>s</mi></mrow></mrow>",
       "x_2 = 2 + 5 \\cdot s"},
      {"a sum of coordinates as a factor", product(number(3), coordinate_sum({1, 0, -2})),
       "3 · (x₁ − 2x₃)",
       "<mrow><mn>3</mn></mrow><mo>·</mo><mrow>" + kTightOpen +
           "<msub><mi>x</mi><mn>1</mn></msub><mo>−</mo><mn>2</mn><msub><mi>x</mi><mn>3</mn>"
           "</msub>" +
           kTightClose + "</mrow>",
       "3 \\cdot (x_1 - 2x_3)"},
  });
}

}  // namespace
}  // namespace aufgaben
