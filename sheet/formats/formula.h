// Formulae as plain UTF-8 text, as they are written by hand, and the signed numbers of text.
#pragma once

#include <string>

#include "family/formula.h"
#include "search/whole_numbers.h"

namespace aufgaben {

// The sign of negative numbers in plain text: the minus sign U+2212 of print, or the ASCII
// hyphen-minus that keyboards type, for what a learner may copy into an answer field.
enum class Minus { kTypographic, kAscii };

// A formula as plain UTF-8 text, as it is written by hand: (1 | 2 | −3), a · b, a², a / b, √a,
// g: X = A + t · w, E: 2x₁ + x₂ − 2x₃ = 9. Text keeps to one line: the rows of a system or a
// case distinction are joined by "; ", for the text stands in sentences, in one line of a step,
// in Markdown's inline code and in JSON strings, none of which may break.
std::string plain_text(const Formula& f, Minus minus = Minus::kTypographic);
void append_plain_text(const Formula& f, std::string& out, Minus minus = Minus::kTypographic);

// A whole number with the minus sign U+2212.
std::string signed_text(Int128 value);

// Superscript digits and minus, for exponents in plain text: ¹², ⁻³.
std::string superscript(Int128 value);

}  // namespace aufgaben
