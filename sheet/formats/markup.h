// Text that goes into HTML or XML, and into the JSON that a page's script reads.
#pragma once

#include <string>
#include <string_view>

namespace aufgaben {

// `text` with &, <, >, " and ' written as character references, so that it stands as text in
// HTML and XML, in element content and in attribute values alike. Every text that the sheets
// put into HTML or XML passes through here.
std::string escape_markup(std::string_view text);

// The same for element content alone: only &, < and > written as references, quotes as they
// are. A Moodle question's HTML takes this, where "&#39;" would carry a "#" into the cloze
// syntax, which ends an answer there.
std::string escape_text(std::string_view text);

// `text` as inline text of Markdown: each ASCII punctuation character that Markdown or its
// common extensions read (\ ` * _ { } [ ] ( ) # + - . ! | ~ $ ^ =) behind a backslash, and &,
// < and > as references, so that neither Markdown nor the HTML it passes on reads markup in
// it. Other characters, UTF-8 among them, stay as they are.
std::string escape_markdown(std::string_view text);

// `text` as a JSON string, in quotes: " and \ escaped, control characters as \n or \u00XX,
// and < as \u003c, so that the JSON may stand inside a <script> element without ending it.
// Other bytes, UTF-8 among them, stay as they are.
std::string json_string(std::string_view text);

// The same of a text that stays where it is for the whole run (a hint of the sheets, a
// constant): made once for each, and found again by the text's address.
const std::string& escape_markup_once(std::string_view constant);
const std::string& escape_text_once(std::string_view constant);
const std::string& json_string_once(std::string_view constant);

}  // namespace aufgaben
