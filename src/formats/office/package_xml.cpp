/*
 * Reads XML text into a tree of elements and attributes in a single forward pass. Open elements
 * wait on a stack; a closing tag moves the top one into its parent, or into the result when it was
 * the outermost. Character data, CDATA sections, comments and processing instructions are passed
 * over and leave nothing in the tree. Markup the scanner cannot match ends the parse with false,
 * with no attempt to recover.
 */
#include "formats/office/package_xml.h"

#include <algorithm>
#include <cstdint>

#include "depict/html_format.h"

namespace quorvane {

namespace {

// Limits how many elements may be open at once, and with that the depth that recursive code
// walking the tree has to handle.
constexpr size_t kMaxDepth = 512;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Defined by what ends a name, so it accepts more than XML does. A colon is a name character,
// which keeps a prefixed name such as "w:object" in one piece.
bool is_name_char(char c) {
  return !is_space(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' && c != '&' &&
         c != '\0' && c != '?' && c != '!';
}

// Replaces the five named references and numeric character references.
bool decode_references(std::string_view raw, std::string& out) {
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '<') return false;
    if (raw[i] != '&') {
      out.push_back(raw[i]);
      continue;
    }
    const size_t end = raw.find(';', i);
    // A bare ampersand fails here, either for want of a semicolon or because the next one is too
    // far off. At most eleven characters may stand between the two.
    if (end == std::string_view::npos || end - i > 12) return false;
    const std::string_view ref = raw.substr(i + 1, end - i - 1);
    if (ref == "lt") out.push_back('<');
    else if (ref == "gt") out.push_back('>');
    else if (ref == "amp") out.push_back('&');
    else if (ref == "quot") out.push_back('"');
    else if (ref == "apos") out.push_back('\'');
    else if (ref.size() > 1 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      if (digits.empty()) return false;
      uint32_t v = 0;
      for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        // "&#x41;" gives 4, then 4 * 16 + 1 = 65, the letter A. Testing the limit after every
        // digit also keeps v from overflowing.
        v = v * (hex ? 16 : 10) + uint32_t(d);
        if (v > 0x10FFFF) return false;
      }
      out += utf8_encode(v);
    } else {
      return false;
    }
    // The loop's own increment then steps over the semicolon.
    i = end;
  }
  return true;
}

class Scanner {
 public:
  explicit Scanner(std::string_view t) : t_(t) {}

  bool parse(PackageXmlNode& root) {
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    bool have_root = false;
    std::vector<PackageXmlNode> stack;
    while (pos_ < t_.size()) {
      if (t_[pos_] != '<') {
        const size_t next = t_.find('<', pos_);
        const std::string_view text = t_.substr(pos_, next == std::string_view::npos ? t_.npos : next - pos_);
        // Outside the document element only blanks may stand.
        if (stack.empty() && std::any_of(text.begin(), text.end(), [](char c) { return !is_space(c); }))
          return false;
        pos_ = next == std::string_view::npos ? t_.size() : next;
        continue;
      }
      // The order of these tests matters: comments and CDATA sections also begin with "<!", so
      // they must be tried before the declaration branch.
      if (starts("<?")) {
        if (!skip_past("?>")) return false;
      } else if (starts("<!--")) {
        if (!skip_past("-->")) return false;
      } else if (starts("<![CDATA[")) {
        if (stack.empty() || !skip_past("]]>")) return false;
      } else if (starts("<!")) {
        // A declaration is accepted only before the document element, not inside or after it.
        if (!stack.empty() || have_root || !skip_declaration()) return false;
      } else if (starts("</")) {
        pos_ += 2;
        const std::string_view name = read_name();
        skip_spaces();
        if (stack.empty() || name != stack.back().name || !eat('>')) return false;
        // The element is moved out before the pop destroys its slot; after the pop, the top of the
        // stack is its parent.
        PackageXmlNode done = std::move(stack.back());
        stack.pop_back();
        if (stack.empty()) {
          root = std::move(done);
          have_root = true;
        } else {
          stack.back().children.push_back(std::move(done));
        }
      } else {
        // A second document element is refused.
        if (stack.empty() && have_root) return false;
        ++pos_;
        PackageXmlNode node;
        node.name.assign(read_name());
        if (node.name.empty()) return false;
        bool empty_element = false;
        for (;;) {
          // Blanks are optional before the closing bracket but required before an attribute, so
          // a="1"b="2" is rejected.
          const bool spaced = skip_spaces();
          if (eat('>')) break;
          if (starts("/>")) {
            pos_ += 2;
            empty_element = true;
            break;
          }
          if (!spaced) return false;
          std::string name(read_name());
          skip_spaces();
          if (name.empty() || !eat('=')) return false;
          skip_spaces();
          if (pos_ >= t_.size() || (t_[pos_] != '"' && t_[pos_] != '\'')) return false;
          const char quote = t_[pos_++];
          // The value runs to the next quote of the same kind, so the other kind may appear inside
          // it.
          const size_t end = t_.find(quote, pos_);
          if (end == std::string_view::npos) return false;
          std::string value;
          if (!decode_references(t_.substr(pos_, end - pos_), value)) return false;
          pos_ = end + 1;
          node.attributes.emplace_back(std::move(name), std::move(value));
        }
        // Attributes end up ordered by name, not as written. The stable sort keeps repeated names
        // in their written order.
        std::stable_sort(node.attributes.begin(), node.attributes.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (empty_element) {
          if (stack.empty()) {
            root = std::move(node);
            have_root = true;
          } else {
            stack.back().children.push_back(std::move(node));
          }
        } else {
          // An empty element is not pushed, so it does not count against the limit.
          if (stack.size() >= kMaxDepth) return false;
          stack.push_back(std::move(node));
        }
      }
    }
    // Fails for input without an element and for input that ends while elements are still open.
    return have_root && stack.empty();
  }

 private:
  bool starts(std::string_view s) const { return t_.substr(pos_, s.size()) == s; }
  bool eat(char c) {
    if (pos_ < t_.size() && t_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool skip_spaces() {
    const size_t from = pos_;
    while (pos_ < t_.size() && is_space(t_[pos_])) ++pos_;
    return pos_ > from;
  }
  bool skip_past(std::string_view end) {
    const size_t at = t_.find(end, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + end.size();
    return true;
  }
  // <!DOCTYPE ...> with an optional internal subset in brackets.
  bool skip_declaration() {
    // A ">" inside the brackets does not end the declaration: in <!DOCTYPE a [<!ENTITY b "c">]>
    // the last one does. Entities declared there are not recorded, so an attribute value that uses
    // one is rejected by decode_references.
    int brackets = 0;
    for (; pos_ < t_.size(); ++pos_) {
      const char c = t_[pos_];
      if (c == '[') ++brackets;
      else if (c == ']') --brackets;
      else if (c == '>' && brackets <= 0) {
        ++pos_;
        return true;
      }
    }
    return false;
  }
  std::string_view read_name() {
    const size_t from = pos_;
    while (pos_ < t_.size() && is_name_char(t_[pos_])) ++pos_;
    return t_.substr(from, pos_ - from);
  }

  // A view of the caller's text, which must stay alive during the parse.
  std::string_view t_;
  size_t pos_ = 0;
};

}  // namespace

bool parse_package_xml(std::string_view text, PackageXmlNode& root) {
  // Clears any earlier tree. A failure after the document element has closed still leaves that
  // element here, so callers must go by the return value and not by whether the root is filled.
  root = PackageXmlNode{};
  return Scanner(text).parse(root);
}

}  // namespace quorvane
