/*
 * Drives the console dialogue: the start-up text with the current parameters, a one-character
 * answer that decides whether parameters are entered, the exercise listing with a pause after each
 * block, and a closing with the count and a final wait. run_program gives search_exercises a
 * visitor that prints each exercise through ExercisePrinter, reads one character as the pause and
 * returns false once the output is lost, so the search stops early and the run returns 1. The
 * printer is built only after the entry, because it renders A and w from the final parameters.
 */
#include "app/program_flow.h"

#include <cstdint>
#include <cstring>

#include "entry/parameter_entry.h"
#include "search/exercise_search.h"

namespace aufgaben {
namespace {

void print_start_up(ConsoleOutput& output, const Parameters& p) {
  output.print(
      "Dies ist ein A U F G A B E N - G E N E R A T O R (Aufgaben-Erstellungsprogramm)\n"
      "fuer Aufgaben der folgenden Form:\n"
      "\n"
      "Die Gerade g hat den Aufpunkt A(%.0f | %.0f | %.0f) und den Richtungsvektor "
      "w(%.0f , %.0f, %.0f)\n"
      "Vom Punkt R(? | ? | ?) wird das Lot (senkrechte Gerade h)\n"
      "auf diese Gerade g geworfen.\n"
      "Wie lautet der Fusspunkt F (wo trifft h die Gerade g ?)\n"
      "Alle gegebenen und gesuchten Werte sind \"schoene\", ganze Zahlen\n"
      "d.h. liegen zwischen %d und %d\n"
      "Wollen Sie die Grenzen, den Aufpunkt A oder den Vektor w aendern? (j/n)?\n",
      {p.A[1], p.A[2], p.A[3], p.w[1], p.w[2], p.w[3], p.lower, p.upper});
}

}  // namespace

std::optional<char> read_char(ConsoleInput& input) {
  const int c = input.get();
  if (c == ConsoleInput::kEnd) return std::nullopt;
  return static_cast<char>(c);
}

ExercisePrinter::ExercisePrinter(const Parameters& p) {
  // Rendered once from A and w; every block reuses these lines unchanged.
  append_template(line_g_,
                  "wird das Lot (senkrechte Gerade h) auf eine Gerade g geworfen.\n"
                  "Die Gerade g hat den Aufpunkt A(%.0f | %.0f | %.0f)\n"
                  "und den Richtungsvektor w(%.0f , %.0f , %.0f)\n"
                  "Die senkrechte Gerade h trifft die Gerade g im Fusspunkt:\n",
                  {p.A[1], p.A[2], p.A[3], p.w[1], p.w[2], p.w[3]});
}

void ExercisePrinter::print_exercise(ConsoleOutput& output, const Exercise& e) {
  // Compared bit for bit: a foot point of -0 would be shown differently from 0.
  if (!have_F_ || std::memcmp(&F_, &e.F, sizeof F_) != 0) {
    F_ = e.F;
    have_F_ = true;
    // Starting again from line_g_ means only F and the key request are formatted for each new foot
    // point; consecutive exercises that share F reuse after_R_ as it is.
    after_R_ = line_g_;
    append_template(after_R_,
                    "F(%.0f | %.0f | %.0f)\n"
                    "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n",
                    {e.F[1], e.F[2], e.F[3]});
  }
  output.print("Vom Punkt R(%.0f | %.0f | %.0f)\n", {e.R[1], e.R[2], e.R[3]});
  output.write(after_R_);
}

int run_program(ConsoleInput& input, ConsoleOutput& output) {
  Parameters parameters;
  // 64 bits: a listing over a wide range may hold more than 2^31 exercises.
  std::int64_t count = 0;

  print_start_up(output, parameters);
  // Only one character is taken: the line end typed after n stays pending and serves the first
  // pause, and an upper-case J does not open the entry.
  const std::optional<char> answer = read_char(input);
  if (answer == 'j') enter_parameters(input, output, parameters);

  ExercisePrinter printer(parameters);
  FunctionVisitor listing([&](const Exercise& exercise) {
    printer.print_exercise(output, exercise);
    // The pause's character is dropped; at end of input the read returns at once, so the rest of
    // the listing goes out without waiting.
    read_char(input);
    ++count;
    return !output.lost();
  });
  search_exercises(parameters, listing);
  if (output.lost()) return 1;

  output.print(
      "Es gibt %d Aufgaben zum Ueben\n"
      "\n"
      "\n"
      "Bitte Programm beenden mit ENTER\n",
      {count});
  read_char(input);
  return output.flush() ? 0 : 1;
}

}  // namespace aufgaben
