// A small non-validating XML reader over a text held in memory, and the escaping
// that every CDXML writer uses. Elements, attributes, character data, CDATA,
// comments, processing instructions and declarations; no namespaces, no DTD,
// no character-set conversion (numeric references become UTF-8).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::xmlt {

struct XmlNode {
  std::string name;
  std::map<std::string, std::string> attrs;  // byte-wise ascending names
  std::vector<XmlNode> children;
  std::string text;  // all character data directly inside, untrimmed
};

// Deeper nesting is a syntax error: it keeps hostile input from exhausting the stack.
inline constexpr int kMaxXmlDepth = 512;

class XmlReader {
 public:
  explicit XmlReader(const std::string& text) : text_(text) {}
  // Skips the prolog at pos and reads one element into `node`; true when it was
  // read to its end. A false result with ok still set means no element began here.
  bool parse_element(XmlNode& node) { return parse_element_at(node, 0); }

  size_t pos = 0;
  bool ok = true;

 private:
  bool parse_element_at(XmlNode& node, int depth);
  void skip_prolog();
  void skip_space();
  std::string read_name();
  bool starts_with(std::string_view s) const;
  bool fail() {
    ok = false;
    return false;
  }
  const std::string& text_;
};

// Replaces the five XML special characters; every other byte is copied.
std::string xml_escape(std::string_view s);
// Decodes the predefined and numeric references of attribute values and text runs.
std::string xml_decode_entities(std::string_view s);

}  // namespace quorvane::xmlt
