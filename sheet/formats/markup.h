// Text that goes into HTML or XML.
#pragma once

#include <string>
#include <string_view>

namespace aufgaben {

// `text` with &, <, >, " and ' written as character references, so that it stands as text in
// HTML and XML, in element content and in attribute values alike. Every text that the sheets
// put into HTML or XML passes through here.
std::string escape_markup(std::string_view text);

}  // namespace aufgaben
