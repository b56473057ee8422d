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

TEST(JsonString, EscapesWhatWouldEndTheStringOrTheScript) {
  const struct {
    std::string_view text;
    const char* json;
  } cases[] = {
      {"Tipp: Rechne R \u2212 F", "\"Tipp: Rechne R \u2212 F\""},
      {"say \"no\" \\ yes", "\"say \\\"no\\\" \\\\ yes\""},
      {"zwei\nZeilen", "\"zwei\\nZeilen\""},
      {"</script><script>", "\"\\u003c/script>\\u003cscript>\""},
      {std::string_view("\t\x01\0", 3), "\"\\u0009\\u0001\\u0000\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.text;
}

}  // namespace
}  // namespace aufgaben
