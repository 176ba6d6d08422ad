/*
 * Reads a node tree from a small subset of XML and writes one back. Reader keeps a single cursor
 * into the text: each step leaves it after what it consumed, and a mismatch throws with the byte
 * offset. Nested tags are read by recursion, so the call stack grows with the depth of the tree.
 * Writing is a matching recursive walk that appends to one string.
 */
#include "naming/n2s/base/parse_tree_xml.h"

#include <cctype>
#include <stdexcept>

namespace quorvane::naming {
namespace {

[[noreturn]] void fail(const std::string& what, size_t at) {
  throw std::runtime_error("parse tree XML: " + what + " at byte " + std::to_string(at));
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.'; }

struct Reader {
  std::string_view s;
  size_t i = 0;

  void skip_blanks() {
    while (i < s.size() && blank(s[i])) ++i;
  }
  std::string name() {
    const size_t start = i;
    while (i < s.size() && name_char(s[i])) ++i;
    if (i == start) fail("a name expected", i);
    return std::string(s.substr(start, i - start));
  }
  void expect(char c) {
    if (i >= s.size() || s[i] != c) fail(std::string("'") + c + "' expected", i);
    ++i;
  }
  // Character data up to the next '<' or the given quote, entities decoded.
  std::string chars(char stop) {
    // The stopping character stays unread, so the caller decides whether it is the right one. A
    // raw '<' in an attribute value ends the run and then fails the caller's check for the closing
    // quote.
    std::string out;
    while (i < s.size() && s[i] != stop && s[i] != '<') {
      if (s[i] != '&') {
        out += s[i++];
        continue;
      }
      const size_t semi = s.find(';', i);
      if (semi == std::string_view::npos) fail("unterminated entity", i);
      // Five named entities are known; a numeric reference fails as unknown.
      const std::string_view ent = s.substr(i + 1, semi - i - 1);
      if (ent == "lt") out += '<';
      else if (ent == "gt") out += '>';
      else if (ent == "amp") out += '&';
      else if (ent == "quot") out += '"';
      else if (ent == "apos") out += '\'';
      else fail("unknown entity", i);
      i = semi + 1;
    }
    return out;
  }
  // Also run after the root element, where blanks and comments may follow.
  void skip_prolog() {
    while (true) {
      skip_blanks();
      if (s.substr(i, 2) == "<?") {
        const size_t e = s.find("?>", i);
        if (e == std::string_view::npos) fail("unterminated declaration", i);
        i = e + 2;
      } else if (s.substr(i, 4) == "<!--") {
        const size_t e = s.find("-->", i);
        if (e == std::string_view::npos) fail("unterminated comment", i);
        i = e + 3;
      } else {
        return;
      }
    }
  }
  // The cursor must stand on the '<' of a start tag and ends up just past the element, whether
  // that closed itself or had an end tag.
  std::unique_ptr<PtNode> element() {
    expect('<');
    auto node = std::make_unique<PtNode>(name());
    while (true) {
      skip_blanks();
      if (i >= s.size()) fail("unterminated tag", i);
      if (s[i] == '/') {
        ++i;
        expect('>');
        return node;
      }
      if (s[i] == '>') {
        ++i;
        break;
      }
      std::string attr = name();
      skip_blanks();
      expect('=');
      skip_blanks();
      if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) fail("a quoted value expected", i);
      const char q = s[i++];
      std::string val = chars(q);
      expect(q);
      // Refused here because emplace_back would store a second pair, and attribute names must stay
      // unique in a node.
      if (node->attribute(attr)) fail("attribute given twice", i);
      node->attributes.emplace_back(std::move(attr), std::move(val));
    }
    std::string text;
    while (true) {
      // Blank runs between tags are dropped as layout, while a run with other characters keeps its
      // blanks. Runs around children are joined: x, a child, then y gives the value xy, and the
      // child's place within the text is lost.
      const std::string run = chars('<');
      bool only_blanks = true;
      for (char c : run) only_blanks = only_blanks && blank(c);
      if (!only_blanks) text += run;
      if (i >= s.size()) fail("unterminated element", i);
      // Must be tested before the fallback, which would take the comment for a child element and
      // fail on its name.
      if (s.substr(i, 4) == "<!--") {
        const size_t e = s.find("-->", i);
        if (e == std::string_view::npos) fail("unterminated comment", i);
        i = e + 3;
      } else if (s.substr(i, 2) == "</") {
        i += 2;
        if (name() != node->name) fail("mismatched end tag", i);
        skip_blanks();
        expect('>');
        node->value = std::move(text);
        return node;
      } else {
        node->add_child(element());
      }
    }
  }
};

// Double quotes need escaping just in attributes, since write encloses attribute values in them.
void escape(std::string& out, std::string_view text, bool in_attribute) {
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"' && in_attribute) out += "&quot;";
    else out += c;
  }
}

void write(std::string& out, const PtNode& n) {
  out += '<';
  out += n.name;
  for (const auto& [k, v] : n.attributes) {
    out += ' ';
    out += k;
    out += "=\"";
    escape(out, v, true);
    out += '"';
  }
  // An element with neither text nor children takes the short form; the reader turns both forms
  // into the same node.
  if (n.value.empty() && n.children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  escape(out, n.value, false);
  for (const auto& c : n.children) write(out, *c);
  out += "</";
  out += n.name;
  out += '>';
}

}  // namespace

std::unique_ptr<PtNode> parse_tree_from_xml(std::string_view xml) {
  Reader r{xml};
  r.skip_prolog();
  auto root = r.element();
  r.skip_prolog();
  // A second root or stray text leaves the cursor short of the end.
  if (r.i != xml.size()) fail("text after the element", r.i);
  return root;
}

std::string parse_tree_to_xml(const PtNode& node) {
  std::string out;
  write(out, node);
  return out;
}

}  // namespace quorvane::naming
