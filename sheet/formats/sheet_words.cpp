/*
 * Builds the fixed German words of every sheet: headings, point texts, the name line, group names,
 * and plain text of phrases and solution steps with their formulae.
 */
#include "sheet/formats/sheet_words.h"

#include <string>

namespace aufgaben {

std::string exercise_heading(std::uint64_t number) { return "Aufgabe " + std::to_string(number); }

std::string exercise_heading(std::uint64_t number, int points) {
  return exercise_heading(number) + (points > 0 ? " (" + points_text(points) + ")" : "");
}

std::string points_text(int points) { return std::to_string(points) + " BE"; }

std::string total_text(int total) { return "Gesamt: " + points_text(total); }

// Highest first, as a descending row shows them: (21, 24) gives "24–21"; an empty range gives a
// dash.
std::string grade_points_text(int lowest, int highest) {
  if (lowest > highest) return "–";
  if (lowest == highest) return std::to_string(lowest);
  return std::to_string(highest) + "–" + std::to_string(lowest);
}

std::string solution_heading(std::uint64_t number) {
  return "Lösung zu Aufgabe " + std::to_string(number);
}

std::string name_line() {
  std::string line;
  // Fields are separated by three spaces, each followed by its room in underscores, for example
  // "Name: " and 22 of them.
  for (const auto& [field, room] : kNameFields) {
    line += (line.empty() ? "" : "   ") + std::string(field) + ": " +
            std::string(static_cast<std::size_t>(room), '_');
  }
  return line;
}

std::string group_name(int group) {
  // Group 0 is A and group 1 is B.
  return "Gruppe " + std::string(1, static_cast<char>('A' + group));
}

std::string solutions_heading(int group, int groups) {
  return std::string(kSolutionsHeading) + (groups > 1 ? ", " + group_name(group) : "");
}

std::size_t display_width(std::string_view utf8) {
  std::size_t width = 0;
  // Counts each byte that does not have the continuation form 10xxxxxx, that is, one per code
  // point: "Lösung" has 7 bytes and a width of 6.
  for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

std::string plain_text(const Phrase& phrase, Minus minus) {
  std::string text;
  for (const Piece& piece : phrase) {
    if (piece.math) {
      append_plain_text(*piece.math, text, minus);
    } else {
      text += piece.words;
    }
  }
  return text;
}

std::string plain_text(const SolutionStep& step) {
  std::string text;
  // The caption with a colon comes only where the step has one; then the label, and each term
  // after " = ".
  if (!step.caption.empty()) {
    text += step.caption;
    text += ": ";
  }
  append_plain_text(*step.label, text);
  step.for_each_term([&](const Formula& term) {
    text += " = ";
    append_plain_text(term, text);
  });
  return text;
}

}  // namespace aufgaben
