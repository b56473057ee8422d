#include "sheet/formats/number_text.h"

#include <gtest/gtest.h>

namespace aufgaben {
namespace {

TEST(NumberText, WholeNumbersOfEveryWidth) {
  EXPECT_EQ(decimal(0), "0");
  EXPECT_EQ(decimal(-75), "-75");
  const Int128 big = Int128{1} << 100;
  EXPECT_EQ(decimal(big), "1267650600228229401496703205376");
  EXPECT_EQ(decimal(-big), "-1267650600228229401496703205376");
  EXPECT_EQ(whole_text(-2147483648.0), "-2147483648");
  EXPECT_EQ(whole_text(-0.0), "0");
}

}  // namespace
}  // namespace aufgaben
