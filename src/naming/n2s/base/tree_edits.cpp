/*
 * Builds loose nodes, steps through a tree in document order and converts the short texts that
 * nodes carry, such as locants and numbers. The walkers keep no state: they climb parent pointers
 * and look up siblings afresh, so they follow edits made between calls. A missing neighbour is
 * answered with null, whereas a number that does not fit an int throws.
 */
#include "naming/n2s/base/tree_edits.h"

#include <cctype>
#include <climits>
#include <stdexcept>

namespace quorvane::naming {

std::unique_ptr<PtNode> make_node(std::string_view element_name) {
  return std::make_unique<PtNode>(std::string(element_name));
}

std::unique_ptr<PtNode> make_node(std::string_view element_name, std::string_view text) {
  return std::make_unique<PtNode>(std::string(element_name), std::string(text));
}

namespace {
// Takes the deepest last descendant of the previous sibling, or climbs a level when there is none,
// so the result is a leaf and not an ancestor. When bounded, the walk ends once the parent is a
// molecule: a direct child of a molecule gets null even if it has earlier siblings.
PtNode* preceding(const PtNode* node, bool bounded) {
  const PtNode* cur = node;
  while (true) {
    const PtNode* p = cur->parent;
    if (!p || (bounded && p->name == "molecule")) return nullptr;
    if (PtNode* s = cur->previous_sibling()) {
      while (!s->children.empty()) s = s->children.back().get();
      return s;
    }
    cur = p;
  }
}
}  // namespace

PtNode* preceding_element(const PtNode* node) { return node ? preceding(node, true) : nullptr; }
PtNode* preceding_element_unbounded(const PtNode* node) { return node ? preceding(node, false) : nullptr; }

// Unlike the backward walk, this can return a node that has children, and it does not stop at a
// molecule.
PtNode* following_element(const PtNode* node) {
  if (!node) return nullptr;
  if (!node->children.empty()) return node->children.front().get();
  for (const PtNode* cur = node; cur; cur = cur->parent)
    if (PtNode* s = cur->next_sibling()) return s;
  return nullptr;
}

// The node itself counts, so a wordRule is its own answer.
PtNode* enclosing_word_rule(PtNode* node) {
  for (PtNode* cur = node; cur; cur = cur->parent)
    if (cur->name == "wordRule") return cur;
  return nullptr;
}

// Removes one hyphen; a text ending in two keeps the other.
std::string strip_trailing_hyphen(std::string_view text) {
  if (!text.empty() && text.back() == '-') text.remove_suffix(1);
  return std::string(text);
}

// Changes digits followed by one letter from A to G: 4A becomes 4a, while 4H, N4A and a lone A
// come back unchanged.
std::string lowercase_locant_letter(std::string_view text) {
  std::string out(text);
  if (out.size() < 2) return out;
  const char last = out.back();
  if (last < 'A' || last > 'G') return out;
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(out[i]))) return out;
  out.back() = char(last - 'A' + 'a');
  return out;
}

// Empty pieces are kept: "1,,2" gives three parts, and an empty text gives one empty part.
std::vector<std::string> split_at_commas(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string join_with_commas(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ',';
    out += parts[i];
  }
  return out;
}

// Accepts leading white space, a sign and digits, and ignores what follows, so 12a reads as 12.
// Text without digits throws invalid_argument.
int text_to_int(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digits_start = i;
  long long v = 0;
  bool overflow = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (!overflow) v = v * 10 + (text[i] - '0');
    // Stops accumulating long before v itself could overflow. The bound lets 2147483648 through,
    // which is valid after a minus sign; without one the range check below refuses it.
    if (v > 1LL + INT_MAX) overflow = true;
  }
  if (i == digits_start) throw std::invalid_argument("invalid stoi argument");
  if (negative) v = -v;
  if (overflow || v > INT_MAX || v < INT_MIN) throw std::out_of_range("stoi argument out of range");
  return int(v);
}

// Text without a leading digit gives 0, so the caller cannot tell it from a real zero.
int leading_number(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
  return n == 0 ? 0 : text_to_int(text.substr(0, n));
}

// A missing attribute is read as empty text and so throws invalid_argument, just as one without a
// number does.
int int_attribute(const PtNode& node, std::string_view attr) {
  const std::string* v = node.attribute(attr);
  return text_to_int(v ? std::string_view(*v) : std::string_view());
}

// A zero or negative count gives an empty text.
std::string repeat_text(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}


}  // namespace quorvane::naming

namespace quorvane::naming {

// Does not return; radical_warning relies on the throw to stop before it records its warning.
void throw_deferred_feature(std::string_view text) {
  throw std::runtime_error("ZODEV port: deferred feature: " + std::string(text));
}

}  // namespace quorvane::naming
