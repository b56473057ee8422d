/*
 * Renders a sheet as plain text, Markdown or one JSON object per line, and builds the German
 * phrases and worked solution steps these writers share. make_sheet_writer chooses the writer for
 * a SheetFormat: it hands HTML, LaTeX and Moodle to make_markup_writer and falls back to text.
 * Each writer keeps the parameters given to begin, because exercise and solution receive only the
 * exercise and its solution. Text and Markdown print solution_steps in a section of their own.
 * JSON works out each solution inside its exercise line and reports no solution section.
 */
#include "sheet/sheet_formats.h"

#include "sheet/markup_formats.h"

#include <string>
#include <vector>

namespace aufgaben {
namespace {

std::string join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// WideInt arrays are read at indices 0 to 2, so {1, 2, 3} gives "(1 | 2 | 3)". The Vector3
// overload below reads indices 1 to 3.
std::string coordinates(const std::array<WideInt, 3>& v) {
  return join({"(", decimal(v[0]), " | ", decimal(v[1]), " | ", decimal(v[2]), ")"});
}

class TextWriter final : public SheetWriter {
 public:
  explicit TextWriter(std::ostream& out) : out_(out) {}

  // The parameters must be stored here, because solution needs them for solution_steps and gets no
  // header of its own.
  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    out_ << "Aufgabenblatt: Lot von einem Punkt auf eine Gerade\n"
         << "==================================================\n\n"
         << "Die Gerade g hat den Aufpunkt A" << coordinates(h.parameters.A)
         << " und den Richtungsvektor w" << coordinates(h.parameters.w) << ":\n"
         << "  " << line_g_text(h.parameters) << "\n"
         << about_text(h) << "\n";
  }
  void exercise(std::uint64_t n, const Exercise& e) override {
    out_ << "\nAufgabe " << n << "\n  " << task_text(e) << "\n";
  }
  void begin_solutions() override { out_ << "\n\nLoesungen\n=========\n"; }
  // The exercise is unused: every step comes from the stored line and the worked solution.
  void solution(std::uint64_t n, const Exercise&, const WorkedSolution& s) override {
    out_ << "\nLoesung zu Aufgabe " << n << "\n";
    for (const std::string& step : solution_steps(parameters_, s)) out_ << "  " << step << "\n";
  }

 private:
  std::ostream& out_;
  Parameters parameters_;
};

class MarkdownWriter final : public SheetWriter {
 public:
  explicit MarkdownWriter(std::ostream& out) : out_(out) {}

  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    out_ << "# Aufgabenblatt: Lot von einem Punkt auf eine Gerade\n\n"
         << "Die Gerade g hat den Aufpunkt A" << coordinates(h.parameters.A)
         << " und den Richtungsvektor w" << coordinates(h.parameters.w) << ": `"
         << line_g_text(h.parameters) << "`\n\n"
         << about_text(h) << "\n";
  }
  void exercise(std::uint64_t n, const Exercise& e) override {
    out_ << "\n## Aufgabe " << n << "\n\n" << task_text(e) << "\n";
  }
  void begin_solutions() override { out_ << "\n## Loesungen\n"; }
  void solution(std::uint64_t n, const Exercise&, const WorkedSolution& s) override {
    out_ << "\n### Loesung zu Aufgabe " << n << "\n\n";
    for (const std::string& step : solution_steps(parameters_, s)) out_ << "- `" << step << "`\n";
  }

 private:
  std::ostream& out_;
  Parameters parameters_;
};

std::string json_array(const Vector3& v) {
  return join({"[", whole_text(v[1]), ",", whole_text(v[2]), ",", whole_text(v[3]), "]"});
}

// One JSON object per line and exercise, for scripts.
class JsonWriter final : public SheetWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  // Writes nothing for the header and keeps only what each exercise line repeats: the line and the
  // optional seed.
  void begin(const SheetHeader& h) override {
    parameters_ = h.parameters;
    seed_ = h.seed;
  }
  void exercise(std::uint64_t n, const Exercise& e) override {
    // The distance squared is worked out per exercise, because this form has no solution section
    // to carry it.
    const WorkedSolution s = work_out(parameters_, e);
    out_ << "{\"nummer\":" << n;
    if (seed_) out_ << ",\"seed\":" << *seed_;
    out_ << ",\"t\":" << whole_text(e.t) << ",\"u\":" << json_array(e.u)
         << ",\"k\":" << whole_text(e.k) << ",\"A\":" << json_array(parameters_.A)
         << ",\"w\":" << json_array(parameters_.w) << ",\"R\":" << json_array(e.R)
         << ",\"F\":" << json_array(e.F) << ",\"d2\":" << decimal(s.distance_squared) << "}\n";
  }
  // Reporting false, with an empty solution, keeps each exercise to exactly one line of output.
  bool has_solution_section() const override { return false; }
  void solution(std::uint64_t, const Exercise&, const WorkedSolution&) override {}

 private:
  std::ostream& out_;
  Parameters parameters_;
  std::optional<std::uint64_t> seed_;
};

}  // namespace

// The cast truncates toward zero, so only whole-valued doubles print unchanged.
std::string whole_text(double value) { return decimal(static_cast<long long>(value)); }

// A negative value comes wrapped in parentheses, so a product such as 2 * (-3) still reads as one.
std::string factor_text(WideInt value) {
  return value < 0 ? join({"(", decimal(value), ")"}) : decimal(value);
}

std::string coordinates(const Vector3& v) {
  return join({"(", whole_text(v[1]), " | ", whole_text(v[2]), " | ", whole_text(v[3]), ")"});
}

std::string line_g_text(const Parameters& p) {
  return join({"g: X = ", coordinates(p.A), " + t * ", coordinates(p.w)});
}

// A seed means a drawn sheet, reported as "n von m". Without a seed the sheet lists all n. kind
// begins with a space, so it follows the number directly.
std::string about_text(const SheetHeader& h) {
  const std::string range = join({"Alle Werte liegen zwischen ", std::to_string(h.parameters.lower),
                                  " und ", std::to_string(h.parameters.upper), ". "});
  const std::string_view kind = h.all_candidates ? " Kandidaten" : " verschiedenen Aufgaben";
  if (h.seed) {
    return join({range, std::to_string(h.exercises), " von ", std::to_string(h.available), kind,
                 ", ausgewaehlt mit Seed ", std::to_string(*h.seed), "."});
  }
  return join({range, "Alle ", std::to_string(h.exercises), kind, "."});
}

std::string task_text(const Exercise& e) {
  return join({"Vom Punkt R", coordinates(e.R),
               " wird das Lot auf die Gerade g gefaellt. Berechne den Fusspunkt F und den "
               "Abstand d(R, g)."});
}

std::string result_text(const Exercise& e) { return join({"Fusspunkt F", coordinates(e.F)}); }

std::string dot_text(const std::array<WideInt, 3>& a, const std::array<WideInt, 3>& b,
                     std::string_view times) {
  return join({factor_text(a[0]), times, factor_text(b[0]), " + ", factor_text(a[1]), times,
               factor_text(b[1]), " + ", factor_text(a[2]), times, factor_text(b[2])});
}

std::string squares_text(const std::array<WideInt, 3>& v) {
  return join({factor_text(v[0]), "^2 + ", factor_text(v[1]), "^2 + ", factor_text(v[2]), "^2"});
}

// A radicand of 1 means a perfect square, shown as its root. A factor other than 1 gives the
// simplified form, so distance_squared 12, factor 2 and radicand 3 read sqrt(12) = 2 * sqrt(3).
// Otherwise, including radicand 0, only the root itself is shown.
std::string root_text(const WorkedSolution& s, std::string_view open, std::string_view close,
                      std::string_view times) {
  std::string text = join({open, decimal(s.distance_squared), close});
  if (s.distance_radicand == 1) {
    text += join({" = ", decimal(s.distance_factor)});
  } else if (s.distance_factor != 1 && s.distance_radicand != 0) {
    text +=
        join({" = ", decimal(s.distance_factor), times, open, decimal(s.distance_radicand), close});
  }
  return text;
}

// The steps follow the calculation in order: R - A, its dot product with w, w * w, t as their
// quotient, F = A + t * w, the check (R - F) * w, and the distance. Only A and w come from p;
// every number comes from s.
std::vector<std::string> solution_steps(const Parameters& p, const WorkedSolution& s) {
  const std::array<WideInt, 3> w = whole_coordinates(p.w), A = whole_coordinates(p.A);
  return {
      "R - A = " + coordinates(s.R_minus_A),
      "(R - A) * w = " + dot_text(s.R_minus_A, w, " * ") + " = " + decimal(s.R_minus_A_dot_w),
      "w * w = " + squares_text(w) + " = " + decimal(s.w_dot_w),
      "t = ((R - A) * w) / (w * w) = " + decimal(s.R_minus_A_dot_w) + " / " + decimal(s.w_dot_w) +
          " = " + decimal(s.t),
      "F = A + t * w = " + coordinates(A) + " + " + factor_text(s.t) + " * " + coordinates(w) +
          " = " + coordinates(s.F),
      "Probe: (R - F) * w = " + dot_text(s.R_minus_F, w, " * ") + " = " + decimal(s.check),
      "d(R, g) = |RF| = sqrt(" + squares_text(s.R_minus_F) +
          ") = " + root_text(s, "sqrt(", ")", " * "),
  };
}

// kText breaks out of the switch, so the text writer is also the fallback for any value not
// listed.
std::unique_ptr<SheetWriter> make_sheet_writer(SheetFormat format, std::ostream& out) {
  switch (format) {
    case SheetFormat::kMarkdown:
      return std::make_unique<MarkdownWriter>(out);
    case SheetFormat::kJson:
      return std::make_unique<JsonWriter>(out);
    case SheetFormat::kHtml:
    case SheetFormat::kLatex:
    case SheetFormat::kMoodle:
      return make_markup_writer(format, out);
    case SheetFormat::kText:
      break;
  }
  return std::make_unique<TextWriter>(out);
}

}  // namespace aufgaben
