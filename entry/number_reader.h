// Decimal numbers read straight from the console input, in bounded memory.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console_input.h"

namespace aufgaben {

// Takes blanks, tabs and line ends (also CR, VT, FF) until some other byte or the end of input.
void skip_white_space(ConsoleInput& input);

// Reads a real number in decimal notation: an optional sign, digits with an optional full stop
// and further digits (at least one digit in all), then an optional exponent (e or E, an
// optional sign, digits). An e without digits is no exponent. Stops before the first byte that
// cannot continue the number. Returns the correctly rounded double (an infinity beyond the
// double range), or nothing when no digit came; the bytes taken stay taken. However long the
// number, memory stays bounded.
std::optional<double> read_real(ConsoleInput& input);

// Reads a whole number: an optional sign and decimal digits, stopping before the first byte
// that is not a digit. Values beyond the 32-bit range saturate. Returns nothing when no digit
// came.
std::optional<std::int32_t> read_whole(ConsoleInput& input);

}  // namespace aufgaben
