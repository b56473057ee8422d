#include "sheet/formats/latex_format.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "sheet/formats/latex_text.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"
#include "sheet/formats/tex_sketch.h"

namespace aufgaben {
namespace {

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
         << (header_.has_points()
                 // A class test's points stand in the right margin.
                 ? "\\usepackage[margin=2cm,marginparwidth=1.4cm,marginparsep=3mm]{geometry}\n"
                 : "\\usepackage[margin=2cm]{geometry}\n")
         << "\\setlength{\\parindent}{0pt}\n"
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
    if (const std::optional<Givens>& givens = shared_givens_) {
      out_ << givens_latex(*givens) << "\n\n";
    }
    out_ << "{\\footnotesize " << latex(header_.family->about(header_.facts())) << "}\n";
  }
  void exercise(const SheetEntry& entry) override {
    write_task_piece(kExercisePiece, entry,
                     [this](std::uint64_t number, const TaskWords& words, std::string& text) {
                       text += "\n\\subsection*{";
                       text += escape_latex(exercise_heading(number));
                       text += "}\n";
                       if (words.points > 0) {
                         text += "\\leavevmode\\marginpar{\\raggedright\\textbf{" +
                                 points_text(words.points) + "}}";
                       }
                       if (!shared_givens_) {
                         text += givens_latex(words.givens) + "\n\n";
                       }
                       text += latex(words.task);
                       text += "\n";
                     });
  }
  void end_exercises(int) override {
    if (!header_.has_points()) return;
    out_ << "\n\\par\\bigskip\n\\begin{flushright}\n\\textbf{" << total_text(header_.total_points)
         << "}\n";
    if (header_.grades) {
      std::string grades = "Note";
      std::string points = "BE";
      for (const GradeRange& range : grade_ranges(*header_.grades, header_.total_points)) {
        grades += " & " + std::to_string(range.grade);
        points += " & " + escape_latex(grade_points_text(range.lowest, range.highest));
      }
      out_ << "\n\\medskip{\\small " << kGradesHeading << "}\\\\[1mm]\n"
           << "\\begin{tabular}{|l|c|c|c|c|c|c|}\\hline\n"
           << grades << " \\\\\\hline\n"
           << points << " \\\\\\hline\n\\end{tabular}\n";
    }
    out_ << "\\end{flushright}\n";
  }
  void begin_solutions(int group) override {
    if (group > 0 || header_.part != SheetPart::kSolutions) out_ << "\n\\newpage\n";
    out_ << "\\section*{" << escape_latex(solutions_heading(group, header_.groups)) << "}\n";
  }
  // The steps and the result through their templates, the sketch of each exercise drawn anew.
  void solution(const SheetEntry& entry) override {
    write_solution_piece(kSolutionPiece, entry,
                         [this](std::uint64_t number, const SolutionWords& words,
                                std::string& text) { append_steps(number, words, text); });
    // On a class test the steps take the whole width, for their points, and the sketch follows
    // them.
    entry.family.scene(entry.item, scene_);
    out_ << (header_.has_points() ? "\\begin{center}\\begin{minipage}{0.36\\textwidth}\n"
                                  : "\\begin{minipage}[t]{0.36\\textwidth}\\vspace{0pt}\n");
    tex_sketch(scene_, out_);
    out_ << (header_.has_points() ? "\\end{minipage}\\end{center}\n" : "\\end{minipage}\n");
  }
  void finish() override { out_ << "\n\\end{document}\n"; }

 private:
  static std::string givens_latex(const Givens& givens) {
    return latex(givens.sentence) + ":\\quad $" + latex(givens.equation) + "$.";
  }
  // The heading, the givens where each exercise has its own, the steps and the result.
  void append_steps(std::uint64_t number, const SolutionWords& words, std::string& text) const {
    text += "\n\\subsection*{";
    text += escape_latex(solution_heading(number));
    text += "}\n";
    if (!shared_givens_) text += givens_latex(words.givens) + "\n\n";
    // On a class test the steps take the whole width, each step's points at its right.
    const bool points = words.points > 0;
    text += points ? "\\begin{minipage}[t]{\\textwidth}\\vspace{0pt}\n\\small\n"
                   : "\\begin{minipage}[t]{0.6\\textwidth}\\vspace{0pt}\n\\small\n";
    text += "\\begin{align*}\n";
    const std::vector<SolutionStep>& steps = words.steps;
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
      if (step_points(words, i) > 0) {
        text += "\\tag*{\\footnotesize " + points_text(step_points(words, i)) + "}";
      }
      text += i + 1 < steps.size() ? "\\\\\n" : "\n";
    }
    text += "\\end{align*}\n";
    text += latex(words.result);
    text += points ? "\n\\end{minipage}\n" : "\n\\end{minipage}\\hfill\n";
  }
  Scene scene_;  // of the last sketch, for its room
};

}  // namespace

std::unique_ptr<SheetWriter> make_latex_writer(std::ostream& out) {
  return std::make_unique<LatexWriter>(out);
}

}  // namespace aufgaben
