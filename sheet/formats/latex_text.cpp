#include "sheet/formats/latex_text.h"

#include <algorithm>
#include <utility>

#include "sheet/formats/number_text.h"

namespace aufgaben {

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

namespace {

std::string latex_factor(const Formula& f) {
  const bool wrap = is_negative_number(f) || f.kind == Formula::Kind::kSum ||
                    f.kind == Formula::Kind::kDifference;
  return wrap ? "(" + latex(f) + ")" : latex(f);
}

std::string latex_column(const Whole3& c) {
  return "\\begin{pmatrix}" + decimal(c[1]) + "\\\\" + decimal(c[2]) + "\\\\" + decimal(c[3]) +
         "\\end{pmatrix}";
}

}  // namespace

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

}  // namespace aufgaben
