#include "sheet/formats/markup.h"

#include <gtest/gtest.h>

namespace aufgaben {
namespace {

TEST(EscapeMarkup, WritesEverySpecialCharacterAsAReference) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"R(1 | 2 | 3)", "R(1 | 2 | 3)"},
      {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
      {"\"quoted\" and 'single'", "&quot;quoted&quot; and &#39;single&#39;"},
      {"</text><evil/>", "&lt;/text&gt;&lt;evil/&gt;"},
      {"&amp;", "&amp;amp;"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escape_markup(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace aufgaben
