// Text that goes into HTML or XML, and into the JSON that a page's script reads.
#pragma once

#include <string>
#include <string_view>

namespace aufgaben {

// `text` with &, <, >, " and ' written as character references, so that it stands as text in
// HTML and XML, in element content and in attribute values alike. Every text that the sheets
// put into HTML or XML passes through here.
std::string escape_markup(std::string_view text);

// `text` as a JSON string, in quotes: " and \ escaped, control characters as \n or \u00XX,
// and < as \u003c, so that the JSON may stand inside a <script> element without ending it.
// Other bytes, UTF-8 among them, stay as they are.
std::string json_string(std::string_view text);

}  // namespace aufgaben
