/*
 * Escapes text for HTML or XML, for Markdown inline text and for JSON strings, each escaper
 * building a new string in one pass over the input. Both markup escapers share one template, and
 * its `quotes` parameter decides at compile time whether " and ' become references too. The
 * `_once` functions cache each result in a per-thread list, keyed by the text's address rather
 * than its content, so equal texts stored at different addresses get separate entries.
 */
#include "sheet/formats/markup.h"

#include <utility>
#include <vector>

namespace aufgaben {

namespace {

// `text` with &, < and > written as references, and with `quotes` " and ' as well.
template <bool quotes>
std::string escaped_text(std::string_view text) {
  // The text between the characters to escape goes over in one piece: most texts have few.
  std::string escaped;
  // One eighth extra room is only a guess at how many references there will be; a text that needs
  // more room simply makes the string grow.
  escaped.reserve(text.size() + text.size() / 8);
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view reference;
    switch (text[i]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        if (!quotes) continue;
        reference = "&quot;";
        break;
      case '\'':
        if (!quotes) continue;
        reference = "&#39;";
        break;
      default:
        continue;
    }
    // Copies the plain run since the last escaped character, then the reference. For "a<b", i = 1
    // appends "a" and "&lt;" and sets from to 2, and the append after the loop adds "b".
    escaped.append(text, from, i - from);
    escaped += reference;
    from = i + 1;
  }
  escaped.append(text, from, std::string_view::npos);
  return escaped;
}

}  // namespace

std::string escape_markup(std::string_view text) { return escaped_text<true>(text); }
std::string escape_text(std::string_view text) { return escaped_text<false>(text); }

std::string escape_markdown(std::string_view text) {
  static constexpr std::string_view kRead = "\\`*_{}[]()#+-.!|~$^=";
  std::string escaped;
  escaped.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else {
      // '&', '<' and '>' are checked first, so they get a reference and never a backslash.
      if (kRead.find(c) != std::string_view::npos) escaped += '\\';
      escaped += c;
    }
  }
  return escaped;
}

std::string json_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string json = "\"";
  json.reserve(text.size() + 2);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (c == '\n') {
      json += "\\n";
    } else if (byte < 0x20 || c == '<') {
      json += "\\u00";
      json += kHex[byte >> 4];
      json += kHex[byte & 15];
    } else {
      json += c;
    }
  }
  return json + "\"";
}

namespace {

// `make(constant)` kept for each constant; a sheet has a few.
template <std::string (*make)(std::string_view)>
const std::string& once(std::string_view constant) {
  // Each thread fills its own list, so no lock is needed.
  thread_local std::vector<std::pair<const char*, std::string>> made;
  for (const auto& [text, result] : made) {
    // Compares pointers, not characters: only the same address finds an earlier result.
    if (text == constant.data()) return result;
  }
  return made.emplace_back(constant.data(), make(constant)).second;
}

}  // namespace

const std::string& escape_markup_once(std::string_view constant) {
  return once<escape_markup>(constant);
}

const std::string& escape_text_once(std::string_view constant) {
  return once<escape_text>(constant);
}

const std::string& json_string_once(std::string_view constant) {
  return once<json_string>(constant);
}

}  // namespace aufgaben
