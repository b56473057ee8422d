#include "sheet/formats/latex_format.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "sheet/formats/number_text.h"
#include "sheet/formats/recent.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/sketch.h"

namespace aufgaben {
namespace {

// Text as LaTeX sets it with the fonts of any installation (T1 with Latin Modern, or OT1 with
// Computer Modern): the characters LaTeX gives a meaning escaped, the Latin-1 letters kept
// (inputenc composes them), typographic marks written as LaTeX writes them, and anything else
// shown as '?', so that no text of a title can stop the document from compiling.
std::string escape_latex(std::string_view text) {
  static constexpr std::string_view kLetters =
      "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝßàáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ";
  static constexpr std::pair<std::string_view, std::string_view> kMarks[] = {
      {"„", ",,"},       {"“", "``"},      {"”", "''"},      {"‚", ","},          {"‘", "`"},
      {"’", "'"},        {"–", "--"},      {"—", "---"},     {"…", "\\dots{}"},   {"−", "$-$"},
      {"·", "$\\cdot$"}, {"≥", "$\\geq$"}, {"≤", "$\\leq$"}, {"≈", "$\\approx$"}, {"√", "$\\surd$"},
      {"²", "$^2$"},     {"\u00a0", "~"},
  };
  std::string escaped;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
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
          escaped += static_cast<char>(c);
          break;
        case '~':
          escaped += "\\textasciitilde{}";
          break;
        case '^':
          escaped += "\\textasciicircum{}";
          break;
        case '<':
          escaped += "\\textless{}";
          break;
        case '>':
          escaped += "\\textgreater{}";
          break;
        case '|':
          escaped += "$|$";
          break;
        default:
          escaped += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // One UTF-8 character (the options let only valid UTF-8 through).
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    length = std::min(length, text.size() - i);
    const std::string_view character = text.substr(i, length);
    i += length;
    std::string replacement = "?";
    for (std::size_t at = 0; at + 1 < kLetters.size(); at += 2) {
      if (kLetters.substr(at, 2) == character) replacement = std::string(character);
    }
    for (const auto& [mark, latex] : kMarks) {
      if (mark == character) replacement = std::string(latex);
    }
    escaped += replacement;
  }
  return escaped;
}

std::string latex(const Formula& f);

std::string latex_factor(const Formula& f) {
  const bool wrap = is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                    f.kind == Formula::Kind::kDifference;
  return wrap ? "(" + latex(f) + ")" : latex(f);
}

std::string latex_column(const Whole3& c) {
  return "\\begin{pmatrix}" + decimal(c[1]) + "\\\\" + decimal(c[2]) + "\\\\" + decimal(c[3]) +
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
      return std::string(f.name) + "(" + decimal(f.coordinates[1]) + " \\mid " +
             decimal(f.coordinates[2]) + " \\mid " + decimal(f.coordinates[3]) + ")";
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
    case Kind::kScientific: {
      std::string digits = f.digits;
      if (const std::size_t comma = digits.find(','); comma != std::string::npos) {
        digits.replace(comma, 1, "{,}");
      }
      return digits + " \\cdot 10^{" + decimal(f.number) + "}";
    }
    case Kind::kAbsolute:
      return "|" + latex(f.parts[0]) + "|";
    case Kind::kAtLeast:
      return latex(f.parts[0]) + " \\geq " + latex(f.parts[1]);
  }
  return {};
}

std::string latex(const Phrase& phrase) {
  std::string text;
  for (const Piece& piece : phrase) {
    // A box keeps every formula of a sentence on one line: a point or a number never breaks.
    text += piece.math ? "\\mbox{$" + latex(*piece.math) + "$}" : escape_latex(piece.words);
  }
  return text;
}

// The sketches use the picture environment of the LaTeX kernel, whose \line knows only a few
// slopes; every straight line is therefore a \qbezier with its control point in the middle.
// They are written straight into the sheet's output: a sketch is some hundred numbers.
using namespace std::string_view_literals;

// "(x,y)" of a point of the picture.
void tex_coordinates(double x, double y, SheetOutput& out) {
  char* at = out.reserve(2 * kFixedRoom + 3);
  *at++ = '(';
  at = write_fixed(x, 2, at);
  *at++ = ',';
  at = write_fixed(y, 2, at);
  *at++ = ')';
  out.commit(at);
}

void tex_straight(const Point2& a, const Point2& b, SheetOutput& out) {
  out << "\\qbezier"sv;
  tex_coordinates(a.x, a.y, out);
  tex_coordinates((a.x + b.x) / 2, (a.y + b.y) / 2, out);
  tex_coordinates(b.x, b.y, out);
}

Point2 along(const Point2& a, const Point2& b, double fraction) {
  return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

void tex_dashed(const Point2& a, const Point2& b, SheetOutput& out) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const int dashes = std::max(1, static_cast<int>(length / 6));
  for (int i = 0; i < dashes; ++i) {
    tex_straight(along(a, b, (i + 0.0) / dashes), along(a, b, (i + 0.6) / dashes), out);
    out << '\n';
  }
}

void tex_arrow(const Point2& from, const Point2& to, SheetOutput& out) {
  const double length = std::max(std::hypot(to.x - from.x, to.y - from.y), 1e-9);
  const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
  const Point2 left{to.x - 5 * ux - 2.5 * uy, to.y - 5 * uy + 2.5 * ux};
  const Point2 right{to.x - 5 * ux + 2.5 * uy, to.y - 5 * uy - 2.5 * ux};
  tex_straight(from, to, out);
  tex_straight(left, to, out);
  tex_straight(right, to, out);
  out << '\n';
}

// The axes' names with their numbers as indices: x2 is $x_2$.
std::string axis_names_as_math(std::string text) {
  for (const char* digit : {"1", "2", "3"}) {
    const std::string name = std::string("x") + digit;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      text.replace(at, 2, "$x_" + std::string(digit) + "$");
    }
  }
  return text;
}

// The sketch's style in points: labels $A$ in 10pt math italic, about 7pt a letter.
constexpr SketchStyle kTexStyle{170, 135, 6.5, 7, 1.5};

// A label in its box: $A$, or $x_1$ for an axis.
void tex_label(const Label& label, SheetOutput& out) {
  out << "\\put"sv;
  tex_coordinates(label.corner.x, label.corner.y, out);
  out << "{\\makebox(0,0)[bl]{$"sv;
  // x1 is x_1; R' stays R'.
  if (label.text.size() > 1 && label.text[1] != '\'') {
    out << label.text[0] << '_' << std::string_view(label.text).substr(1);
  } else {
    out << label.text;
  }
  out << "$}}\n"sv;
}

// The text of a sketch's axis cross, the same in every sketch of one view: kept for the last
// few crosses, found again by what they draw.
const std::string& axis_cross_tex(const Sketch& s) {
  struct Cross {
    Point2 origin;
    std::array<Sketch::Axis, 3> axes;
  };
  const auto same = [](const Cross& a, const Cross& b) {
    auto at = [](Point2 p, Point2 q) { return p.x == q.x && p.y == q.y; };
    if (!at(a.origin, b.origin)) return false;
    for (std::size_t i = 0; i < 3; ++i) {
      const Sketch::Axis &x = a.axes[i], &y = b.axes[i];
      if (x.shown != y.shown || !at(x.tip, y.tip) || !at(x.label.corner, y.label.corner) ||
          x.label.text != y.label.text) {
        return false;
      }
    }
    return true;
  };
  thread_local Recent<Cross, std::string, 4> kept;
  return kept.get({s.axis_origin, s.axes}, same, [&] {
    std::ostringstream stream;
    {
      SheetOutput out(stream);
      out << "{\\color[gray]{0.45}\n"sv;
      for (const Sketch::Axis& axis : s.axes) {
        if (!axis.shown) continue;
        tex_arrow(s.axis_origin, axis.tip, out);
        tex_label(axis.label, out);
      }
      out << "}\n"sv;
    }
    return stream.str();
  });
}

void tex_sketch(const Parameters& p, const Exercise& e, bool mirror, SheetOutput& out) {
  const Sketch s = make_sketch(p, e, kTexStyle, nullptr, mirror);
  out << "\\setlength{\\unitlength}{1pt}\n\\begin{picture}(170,135)\n"sv;
  if (!s.caption.empty()) {
    // The few captions there are, each made LaTeX once.
    thread_local std::string caption, caption_tex;
    if (s.caption != caption) {
      caption = s.caption;
      caption_tex = axis_names_as_math(escape_latex(s.caption));
    }
    out << "\\put"sv;
    tex_coordinates(s.caption_corner.x, s.caption_corner.y, out);
    out << "{\\makebox(0,0)[bl]{\\scriptsize "sv << caption_tex << "}}\n"sv;
  }
  out << axis_cross_tex(s) << "\\linethickness{0.9pt}\n"sv;
  tex_straight(s.g_from, s.g_to, out);
  out << '\n';
  tex_label(s.g_label, out);
  out << "\\thinlines\n"sv;
  if (s.has_perpendicular) {
    tex_dashed(s.R, s.has_mirror ? s.mirror : s.F, out);
    tex_straight(s.right_angle[0], s.right_angle[1], out);
    tex_straight(s.right_angle[1], s.right_angle[2], out);
    out << '\n';
  }
  const Point2 points[] = {s.A, s.F, s.R, s.mirror};
  for (std::size_t i = 0; i < (s.has_mirror ? 4u : 3u); ++i) {
    out << "\\put"sv;
    tex_coordinates(points[i].x, points[i].y, out);
    out << "{\\circle*{3}}\n"sv;
  }
  for (const Label* label : {&s.A_label, &s.F_label, &s.R_label}) tex_label(*label, out);
  if (s.has_mirror) tex_label(s.mirror_label, out);
  out << "\\end{picture}\n"sv;
}

// The pieces that the templates fill in.
enum Piece : std::uint32_t { kExercisePiece = 1, kSolutionPiece = 2 };

class LatexWriter final : public SheetWriter {
 public:
  explicit LatexWriter(std::ostream& out) : SheetWriter(out, true) {}

  void start() override {
    // Latin Modern in T1 where it is installed; else the Computer Modern of every installation.
    // Both are vector fonts.
    out_ << "\\documentclass[a4paper,11pt]{article}\n"
            "\\IfFileExists{lmodern.sty}{\\usepackage[T1]{fontenc}\\usepackage{lmodern}}{}\n"
            "\\usepackage[utf8]{inputenc}\n"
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
    // The group stands apart from the title, in a box at the right, as on a class test.
    out_ << "\\section*{" << escape_latex(header_.title);
    if (header_.groups > 1) out_ << "\\hfill\\fbox{\\normalsize " << group_name(group) << "}";
    out_ << "}\n";
    for (const auto& [field, length] : kNameFields) {
      out_ << escape_latex(field) << ": \\underline{\\hspace{" << length * 0.25 << "cm}}\\quad ";
    }
    out_ << "\n\n";
    if (!header_.own_lines) {
      const Parameters& p = header_.parameters;
      out_ << line_latex(exact_whole(p.A), exact_whole(p.w)) << "\n\n";
    }
    out_ << "{\\footnotesize " << latex(about(header_)) << "}\n";
  }
  void exercise(const SheetEntry& entry) override {
    write_exercise_piece(kExercisePiece, entry,
                         [this](const ExerciseNumbers& n, std::string& text) {
                           text += "\n\\subsection*{";
                           text += escape_latex(exercise_heading(n.number));
                           text += "}\n";
                           if (header_.own_lines) text += line_latex(n.A, n.w) + "\n\n";
                           text += latex(task(n.R, header_.mirror));
                           text += "\n";
                         });
  }
  void begin_solutions(int group) override {
    if (group > 0 || header_.part != SheetPart::kSolutions) out_ << "\n\\newpage\n";
    out_ << "\\section*{" << escape_latex(solutions_heading(group, header_.groups)) << "}\n";
  }
  // The steps and the result through their templates, the sketch of each exercise drawn anew.
  void solution(const SheetEntry& entry) override {
    write_solution_piece(
        kSolutionPiece, entry,
        [this](const SolutionNumbers& n, std::string& text) { append_steps(n, text); });
    out_ << "\\begin{minipage}[t]{0.36\\textwidth}\\vspace{0pt}\n";
    tex_sketch(entry.line, entry.exercise, header_.mirror, out_);
    out_ << "\\end{minipage}\n";
  }
  void finish() override { out_ << "\n\\end{document}\n"; }

 private:
  static std::string line_latex(const Whole3& A, const Whole3& w) {
    return latex(line_sentence(A, w)) + ":\\quad $" + latex(line_equation(A, w)) + "$.";
  }
  // The heading, the line where each exercise has its own, the steps and the result.
  void append_steps(const SolutionNumbers& n, std::string& text) const {
    text += "\n\\subsection*{";
    text += escape_latex(solution_heading(n.number));
    text += "}\n";
    if (header_.own_lines) text += line_latex(n.A, n.w) + "\n\n";
    text += "\\begin{minipage}[t]{0.6\\textwidth}\\vspace{0pt}\n\\small\n\\begin{align*}\n";
    const std::vector<SolutionStep> steps = solution_steps(n.A, n.w, n.solution, n.shape);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const SolutionStep& step = steps[i];
      if (!step.caption.empty()) text += "\\text{" + escape_latex(step.caption) + ": } ";
      text += latex(*step.label);
      text += " &= ";
      bool first = true;
      step.for_each_term([&](const Formula& term) {
        if (!first) text += " = ";
        text += latex(term);
        first = false;
      });
      text += i + 1 < steps.size() ? "\\\\\n" : "\n";
    }
    text += "\\end{align*}\n";
    text += latex(result(n.solution, header_.mirror));
    text += "\n\\end{minipage}\\hfill\n";
  }
};

}  // namespace

std::unique_ptr<SheetWriter> make_latex_writer(std::ostream& out) {
  return std::make_unique<LatexWriter>(out);
}

}  // namespace aufgaben
