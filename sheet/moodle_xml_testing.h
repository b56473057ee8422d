// The quiz's XML read two ways, for the tests: whole, as XML means it, and as Moodle's import
// reads it. Moodle hands PHP's XML parser the file in pieces of 4096 bytes and drops every run
// of character data that is only white space. The parser reports character data in runs that
// end at markup, at every reference (each its own run), at a line end (expat reports it alone),
// at a piece's edge (a character cut by the edge goes with the next piece), and, over libxml2,
// where ASCII text meets other characters; in a CDATA section only at a line end and a piece's
// edge. A run may end at more places than one parser would end it: a text that survives these
// survives each of them.
//
// The quiz's XML is simple: a declaration, elements with attributes in double quotes, text with
// the predefined and numeric references, CDATA sections and white space between elements; no
// comments, no doctype. Anything else is reported as malformed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aufgaben::moodle_xml {

// The character data of one element without child elements, by its path ("quiz/question/
// name/text") and place in the document.
struct LeafText {
  std::string path;
  std::string text;
  bool operator==(const LeafText&) const = default;
};

struct Reading {
  std::vector<LeafText> leaves;
  std::string error;  // empty where the document was read to its end
};

namespace internal {

inline void append_utf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The character a reference names ("amp", "#8722", "#x2212"), or nothing.
inline std::optional<std::string> reference(std::string_view name) {
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x';
  std::uint32_t code = 0;
  for (const char c : name.substr(hex ? 2 : 1)) {
    const int digit = c >= '0' && c <= '9'          ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
    if (digit < 0 || code > 0x10FFFF) return std::nullopt;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  std::string text;
  append_utf8(code, text);
  return text;
}

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool only_blanks(std::string_view text) {
  for (const char c : text) {
    if (!blank(c)) return false;
  }
  return true;
}
inline bool ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }
inline bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Reads the document; with `piece` > 0 as Moodle does, in pieces of that many bytes.
inline Reading read(std::string_view xml, std::size_t piece) {
  Reading reading;
  struct Open {
    std::string name;
    std::string text;
    bool children = false;
  };
  std::vector<Open> open;
  // Hands the raw character data [from, to) to the innermost element, in the runs that Moodle's
  // parser reports: ended at line ends and at the edges of pieces always, and outside CDATA where
  // ASCII meets other characters. Runs of white space alone are dropped.
  auto take = [&](std::size_t from, std::size_t to, bool in_cdata) {
    if (piece == 0) {
      open.back().text += xml.substr(from, to - from);
      return;
    }
    std::vector<std::size_t> ends;
    for (std::size_t edge = (from / piece + 1) * piece; edge < to; edge += piece) {
      std::size_t at = edge;
      while (at > from && continuation(xml[at])) --at;
      ends.push_back(at);
    }
    for (std::size_t at = from; at < to; ++at) {
      if (xml[at] == '\n') {
        ends.push_back(at);
        ends.push_back(at + 1);
      }
      if (!in_cdata && at > from && !continuation(xml[at])) {
        std::size_t previous = at - 1;
        while (previous > from && continuation(xml[previous])) --previous;
        if (ascii(xml[at]) != ascii(xml[previous])) ends.push_back(at);
      }
    }
    ends.push_back(to);
    std::sort(ends.begin(), ends.end());
    std::size_t start = from;
    for (const std::size_t end : ends) {
      if (end <= start) continue;
      const std::string_view run = xml.substr(start, end - start);
      if (!only_blanks(run)) open.back().text += run;
      start = end;
    }
  };
  std::size_t at = 0;
  if (xml.starts_with("<?xml")) {
    at = xml.find("?>");
    if (at == std::string_view::npos) return {{}, "unended declaration"};
    at += 2;
  }
  while (at < xml.size()) {
    const std::string_view rest = xml.substr(at);
    if (rest.starts_with("<![CDATA[")) {
      const std::size_t end = xml.find("]]>", at + 9);
      if (end == std::string_view::npos || open.empty()) return {reading.leaves, "bad CDATA"};
      take(at + 9, end, true);
      at = end + 3;
    } else if (rest.starts_with("</")) {
      const std::size_t end = xml.find('>', at);
      if (end == std::string_view::npos) return {reading.leaves, "unended tag"};
      const std::string_view name = xml.substr(at + 2, end - at - 2);
      if (open.empty() || open.back().name != name) {
        return {reading.leaves, "mismatched </" + std::string(name) + ">"};
      }
      if (!open.back().children) {
        std::string path;
        for (const Open& o : open) path += (path.empty() ? "" : "/") + o.name;
        reading.leaves.push_back({path, open.back().text});
      }
      open.pop_back();
      at = end + 1;
    } else if (rest.starts_with('<')) {
      const std::size_t end = xml.find('>', at);
      if (end == std::string_view::npos) return {reading.leaves, "unended tag"};
      std::string_view tag = xml.substr(at + 1, end - at - 1);
      at = end + 1;
      const bool empty = tag.ends_with('/');
      if (empty) tag.remove_suffix(1);
      const std::string name(tag.substr(0, tag.find(' ')));
      if (name.empty() || tag.find('<') != std::string_view::npos || tag.starts_with('!') ||
          tag.starts_with('?')) {
        return {reading.leaves, "bad tag <" + std::string(tag) + ">"};
      }
      if (!open.empty()) open.back().children = true;
      if (!empty) open.push_back({name, {}, false});
    } else if (rest.starts_with('&')) {
      const std::size_t end = xml.find(';', at);
      if (end == std::string_view::npos || end - at > 12) return {reading.leaves, "bad reference"};
      const std::optional<std::string> character = reference(xml.substr(at + 1, end - at - 1));
      if (!character || open.empty()) return {reading.leaves, "unknown reference"};
      // A reference is a run of its own.
      if (piece == 0 || !only_blanks(*character)) open.back().text += *character;
      at = end + 1;
    } else {
      std::size_t end = at;
      while (end < xml.size() && xml[end] != '<' && xml[end] != '&') ++end;
      if (open.empty()) {
        if (!only_blanks(xml.substr(at, end - at))) return {reading.leaves, "text outside"};
      } else {
        take(at, end, false);
      }
      at = end;
    }
  }
  if (!open.empty()) reading.error = "unclosed <" + open.back().name + ">";
  return reading;
}

}  // namespace internal

// The document as XML means it.
inline Reading read_whole(std::string_view xml) { return internal::read(xml, 0); }

// The document as Moodle's import reads it, in pieces of `piece` bytes.
inline Reading read_as_moodle(std::string_view xml, std::size_t piece = 4096) {
  return internal::read(xml, piece);
}

// The character data of the elements at `path`, in their order.
inline std::vector<std::string> texts_at(const Reading& reading, std::string_view path) {
  std::vector<std::string> texts;
  for (const LeafText& leaf : reading.leaves) {
    if (leaf.path == path) texts.push_back(leaf.text);
  }
  return texts;
}

}  // namespace aufgaben::moodle_xml
