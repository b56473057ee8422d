#include "sheet/formats/latex_format.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/sketch.h"

namespace aufgaben {
namespace {

// Text with the characters that LaTeX gives a meaning written as what they show.
std::string escape_latex(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\textbackslash{}";
        break;
      case '&':
      case '%':
      case '$':
      case '#':
      case '_':
      case '{':
      case '}':
        escaped += '\\';
        escaped += c;
        break;
      case '~':
        escaped += "\\textasciitilde{}";
        break;
      case '^':
        escaped += "\\textasciicircum{}";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string latex(const Formula& f);

std::string latex_factor(const Formula& f) {
  const bool wrap = is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                    f.kind == Formula::Kind::kDifference;
  return wrap ? "(" + latex(f) + ")" : latex(f);
}

std::string latex_column(const std::array<Int128, 3>& c) {
  return "\\begin{pmatrix}" + decimal(c[0]) + "\\\\" + decimal(c[1]) + "\\\\" + decimal(c[2]) +
         "\\end{pmatrix}";
}

std::string latex(const Formula& f) {
  using Kind = Formula::Kind;
  switch (f.kind) {
    case Kind::kNumber:
      return decimal(f.number);
    case Kind::kSymbol:
      return std::string(f.name);
    case Kind::kVectorName:
      return "\\vec{" + std::string(f.name) + "}";
    case Kind::kColumn:
      return latex_column(f.coordinates);
    case Kind::kPoint:
      return std::string(f.name) + "(" + decimal(f.coordinates[0]) + " \\mid " +
             decimal(f.coordinates[1]) + " \\mid " + decimal(f.coordinates[2]) + ")";
    case Kind::kNamedVector:
      return "\\vec{" + std::string(f.name) + "} = " + latex_column(f.coordinates);
    case Kind::kSegment:
      return "|\\overrightarrow{" + std::string(f.name) + "}|";
    case Kind::kDistance:
      return "d(R, g)";
    case Kind::kLine:
      return "g\\colon \\vec{x} = " + latex(f.parts[0]) + " + t \\cdot " + latex(f.parts[1]);
    case Kind::kSum: {
      std::string text;
      for (const Formula& term : f.parts) text += (text.empty() ? "" : " + ") + latex(term);
      return text;
    }
    case Kind::kDifference:
      return latex(f.parts[0]) + " - " + latex(f.parts[1]);
    case Kind::kProduct:
      // A number before a root stands without a dot: 10\sqrt{2}.
      if (f.parts[1].kind == Kind::kRoot) return latex_factor(f.parts[0]) + latex(f.parts[1]);
      [[fallthrough]];
    case Kind::kDot:
      return latex_factor(f.parts[0]) + " \\cdot " + latex_factor(f.parts[1]);
    case Kind::kSquare:
      return latex_factor(f.parts[0]) + "^2";
    case Kind::kQuotient:
      return "\\frac{" + latex(f.parts[0]) + "}{" + latex(f.parts[1]) + "}";
    case Kind::kRoot:
      return "\\sqrt{" + latex(f.parts[0]) + "}";
  }
  return {};
}

std::string latex(const Phrase& phrase) {
  std::string text;
  for (const Piece& piece : phrase) {
    text += piece.math ? "$" + latex(*piece.math) + "$" : escape_latex(piece.words);
  }
  return text;
}

// The sketches use the picture environment of the LaTeX kernel, whose \line knows only a few
// slopes; every straight line is therefore a \qbezier with its control point in the middle.
std::string tex_straight(const Point2& a, const Point2& b) {
  return "\\qbezier(" + two_decimals(a.x) + "," + two_decimals(a.y) + ")(" +
         two_decimals((a.x + b.x) / 2) + "," + two_decimals((a.y + b.y) / 2) + ")(" +
         two_decimals(b.x) + "," + two_decimals(b.y) + ")";
}

Point2 along(const Point2& a, const Point2& b, double fraction) {
  return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

std::string tex_dashed(const Point2& a, const Point2& b) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const int dashes = std::max(1, static_cast<int>(length / 6));
  std::string lines;
  for (int i = 0; i < dashes; ++i) {
    lines += tex_straight(along(a, b, (i + 0.0) / dashes), along(a, b, (i + 0.6) / dashes)) + "\n";
  }
  return lines;
}

std::string tex_arrow(const Point2& from, const Point2& to) {
  const double length = std::max(std::hypot(to.x - from.x, to.y - from.y), 1e-9);
  const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
  const Point2 left{to.x - 5 * ux - 2.5 * uy, to.y - 5 * uy + 2.5 * ux};
  const Point2 right{to.x - 5 * ux + 2.5 * uy, to.y - 5 * uy - 2.5 * ux};
  return tex_straight(from, to) + tex_straight(left, to) + tex_straight(right, to) + "\n";
}

std::string tex_label(const Point2& at, std::string_view text) {
  return "\\put(" + two_decimals(at.x + 2) + "," + two_decimals(at.y + 2) +
         "){\\makebox(0,0)[bl]{$" + std::string(text) + "$}}\n";
}

std::string tex_sketch(const Parameters& p, const Exercise& e) {
  const Sketch s = make_sketch(p, e, 170, 135);
  std::string tex = "\\setlength{\\unitlength}{1pt}\n\\begin{picture}(170,135)\n";
  tex += "{\\color[gray]{0.45}\n";
  const char* axis_names[] = {"x_1", "x_2", "x_3"};
  for (int i = 0; i < 3; ++i) {
    tex += tex_arrow(s.axes[i].from, s.axes[i].to) + tex_label(s.axes[i].to, axis_names[i]);
  }
  tex += "}\n\\linethickness{0.9pt}\n" + tex_straight(s.g_from, s.g_to) + "\n" +
         tex_label(s.g_to, "g") + "\\thinlines\n";
  if (s.has_perpendicular) {
    tex += tex_dashed(s.R, s.F) + tex_straight(s.right_angle[0], s.right_angle[1]) +
           tex_straight(s.right_angle[1], s.right_angle[2]) + "\n";
  }
  for (const auto& [at, name] : {std::pair{s.A, "A"}, std::pair{s.F, "F"}, std::pair{s.R, "R"}}) {
    tex += "\\put(" + two_decimals(at.x) + "," + two_decimals(at.y) + "){\\circle*{3}}\n" +
           tex_label(at, name);
  }
  return tex + "\\end{picture}\n";
}

class LatexWriter final : public SheetWriter {
 public:
  explicit LatexWriter(std::ostream& out) : SheetWriter(true), out_(out) {}

  void begin(const SheetHeader& h) override {
    header_ = h;
    out_ << "\\documentclass[a4paper,11pt]{article}\n"
            "\\usepackage[T1]{fontenc}\n"
            "\\usepackage{amsmath}\n"
            "\\usepackage{color}\n"
            "\\usepackage[margin=2cm]{geometry}\n"
            "\\setlength{\\parindent}{0pt}\n"
            "\\setlength{\\parskip}{4pt}\n"
            "\\pagestyle{plain}\n"
            "\\begin{document}\n";
  }
  void begin_exercises(int group) override {
    if (group > 0) out_ << "\n\\newpage\n";
    out_ << "\\section*{" << escape_latex(header_.title);
    if (header_.groups > 1) out_ << " \\hfill " << group_name(group);
    out_ << "}\n" << escape_latex(kNameLine) << "\n\n";
    if (!header_.own_lines) out_ << line_latex(header_.parameters) << "\n\n";
    out_ << "{\\footnotesize " << escape_latex(about_text(header_)) << "}\n";
  }
  void exercise(const SheetEntry& entry) override {
    out_ << "\n\\subsection*{" << escape_latex(exercise_heading(entry.number)) << "}\n";
    if (header_.own_lines) out_ << line_latex(entry.line) << "\n\n";
    out_ << latex(task(entry.exercise)) << "\n";
  }
  void begin_solutions(int group) override {
    if (group > 0 || header_.part != SheetPart::kSolutions) out_ << "\n\\newpage\n";
    out_ << "\\section*{" << escape_latex(solutions_heading(group, header_.groups)) << "}\n";
  }
  void solution(const SheetEntry& entry) override {
    out_ << "\n\\subsection*{" << escape_latex(solution_heading(entry.number)) << "}\n";
    if (header_.own_lines) out_ << line_latex(entry.line) << "\n\n";
    out_ << "\\begin{minipage}[t]{0.6\\textwidth}\\vspace{0pt}\n\\small\n\\begin{align*}\n";
    const std::vector<SolutionStep> steps = solution_steps(entry.line, entry.solution);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const SolutionStep& step = steps[i];
      if (!step.caption.empty()) out_ << "\\text{" << escape_latex(step.caption) << ": } ";
      out_ << latex(step.label) << " &= ";
      for (std::size_t t = 0; t < step.terms.size(); ++t) {
        out_ << (t > 0 ? " = " : "") << latex(step.terms[t]);
      }
      out_ << (i + 1 < steps.size() ? "\\\\\n" : "\n");
    }
    out_ << "\\end{align*}\n"
         << latex(result(entry.exercise)) << "\n\\end{minipage}\\hfill\n"
         << "\\begin{minipage}[t]{0.36\\textwidth}\\vspace{0pt}\n"
         << tex_sketch(entry.line, entry.exercise) << "\\end{minipage}\n";
  }
  void end() override { out_ << "\n\\end{document}\n"; }

 private:
  static std::string line_latex(const Parameters& line) {
    return latex(line_sentence(line)) + ":\\quad $" + latex(line_equation(line)) + "$.";
  }

  std::ostream& out_;
  SheetHeader header_;
};

}  // namespace

std::unique_ptr<SheetWriter> make_latex_writer(std::ostream& out) {
  return std::make_unique<LatexWriter>(out);
}

}  // namespace aufgaben
