// Whole numbers as the sheets write them.
#pragma once

#include <string>

#include "search/whole_numbers.h"

namespace aufgaben {

// `value` in decimal, with a leading '-' when negative.
std::string decimal(Int128 value);

// A whole number held in a double, in decimal.
std::string whole_text(double value);

// A coordinate of a drawing, to two decimals: 12.50.
std::string two_decimals(double value);

}  // namespace aufgaben
