// The texts of the console dialogue as the program has always written them, byte for byte:
// the reference that the tests of the entry, the dialogue, the built program and the fuzzers
// hold the program's own copies (app/program_flow.cpp, entry/parameter_entry.cpp) to. Kept
// apart from those on purpose: a change of the program's texts must fail these tests.
#pragma once

#include <string>
#include <string_view>

namespace aufgaben::pinned {

// The start-up text with the built-in settings, ending with the question.
inline constexpr std::string_view kStartUp =
    "Dies ist ein A U F G A B E N - G E N E R A T O R (Aufgaben-Erstellungsprogramm)\n"
    "fuer Aufgaben der folgenden Form:\n"
    "\n"
    "Die Gerade g hat den Aufpunkt A(1 | 2 | 3) und den Richtungsvektor w(-1 , 5, 7)\n"
    "Vom Punkt R(? | ? | ?) wird das Lot (senkrechte Gerade h)\n"
    "auf diese Gerade g geworfen.\n"
    "Wie lautet der Fusspunkt F (wo trifft h die Gerade g ?)\n"
    "Alle gegebenen und gesuchten Werte sind \"schoene\", ganze Zahlen\n"
    "d.h. liegen zwischen -10 und 10\n"
    "Wollen Sie die Grenzen, den Aufpunkt A oder den Vektor w aendern? (j/n)?\n";
inline constexpr std::string_view kQuestionEnd = "aendern? (j/n)?\n";

// The pause after each exercise.
inline constexpr std::string_view kPause = "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n";

// The first and the last exercise block of the built-in settings, each with its pause.
inline constexpr std::string_view kFirstBlock =
    "Vom Punkt R(10 | 7 | -10)\n"
    "wird das Lot (senkrechte Gerade h) auf eine Gerade g geworfen.\n"
    "Die Gerade g hat den Aufpunkt A(1 | 2 | 3)\n"
    "und den Richtungsvektor w(-1 , 5 , 7)\n"
    "Die senkrechte Gerade h trifft die Gerade g im Fusspunkt:\n"
    "F(2 | -3 | -4)\n"
    "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n";
inline constexpr std::string_view kLastBlock =
    "Vom Punkt R(8 | 10 | 9)\n"
    "wird das Lot (senkrechte Gerade h) auf eine Gerade g geworfen.\n"
    "Die Gerade g hat den Aufpunkt A(1 | 2 | 3)\n"
    "und den Richtungsvektor w(-1 , 5 , 7)\n"
    "Die senkrechte Gerade h trifft die Gerade g im Fusspunkt:\n"
    "F(0 | 7 | 10)\n"
    "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n";

// The eight prompts of the parameter entry, in their order.
inline constexpr std::string_view kPrompts[] = {
    "Bitte ganzzahlige x1-Koordinate von A eingeben\n",
    "Bitte ganzzahlige x2-Koordinate von A eingeben\n",
    "Bitte ganzzahlige x3-Koordinate von A eingeben\n",
    "Bitte ganzzahlige w1-Koordinate vom Richtungsvektor w eingeben\n",
    "Bitte ganzzahlige w2-Koordinate vom Richtungsvektor w eingeben\n",
    "Bitte ganzzahlige w3-Koordinate vom Richtungsvektor w eingeben\n",
    "untere ganzzahlige Grenze eingeben\n",
    "obere ganzzahlige Grenze eingeben\n",
};

// The last line, after which the program waits once more and ends.
inline constexpr std::string_view kFinal = "Bitte Programm beenden mit ENTER\n";

// The count and the last line.
inline std::string closing(int count) {
  return "Es gibt " + std::to_string(count) + " Aufgaben zum Ueben\n\n\n" + std::string(kFinal);
}

}  // namespace aufgaben::pinned
