/*
 * Tests the escapers of markup.h against tables of inputs and expected outputs. These include
 * empty text, text that is already escaped (which is escaped again, so "&amp;" becomes
 * "&amp;amp;"), injected tags, and control bytes.
 */
#include "sheet/formats/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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
  for (const auto& c : cases) {
    EXPECT_EQ(escape_markup(c.text), c.escaped) << c.text;
    // Element content alone keeps its quotes: no "#" of "&#39;" in a cloze answer.
    std::string text_only = c.escaped;
    for (const auto& [reference, character] :
         {std::pair<std::string, std::string>{"&quot;", "\""}, {"&#39;", "'"}}) {
      // Finds and replaces again until no occurrence is left.
      for (std::size_t at; (at = text_only.find(reference)) != std::string::npos;) {
        text_only.replace(at, reference.size(), character);
      }
    }
    EXPECT_EQ(escape_text(c.text), text_only) << c.text;
  }
}

// Markdown, and the HTML it passes on, read none of a title's characters as markup; the
// characters that neither reads stay as they are.
TEST(EscapeMarkdown, KeepsTextAsText) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"Übung zum Lot, Klasse 10b: 50 %", "Übung zum Lot, Klasse 10b: 50 %"},
      {"<img src=x onerror=alert(1)>", "&lt;img src\\=x onerror\\=alert\\(1\\)&gt;"},
      {"*a* _b_ `c` [d](e) ![f](g)", "\\*a\\* \\_b\\_ \\`c\\` \\[d\\]\\(e\\) \\!\\[f\\]\\(g\\)"},
      {"&amp; \\ # ~~s~~ | $x$ ^2 {}", "&amp;amp; \\\\ \\# \\~\\~s\\~\\~ \\| \\$x\\$ \\^2 \\{\\}"},
      {"1. + - =", "1\\. \\+ \\- \\="},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escape_markdown(c.text), c.escaped) << c.text;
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
