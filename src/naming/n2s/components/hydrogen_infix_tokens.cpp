// Indicated-hydrogen lists (2H,6H-) split into one element per position, isotope
// lists ((1-13C,15N)) into one element per isotope, and functional-replacement
// infixes collected onto the suffix they modify.
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Breaks list tokens of a component into single elements and gathers infixes on their suffix. The
// two list passes insert the new elements before the old one, which keeps their written order, and
// then remove it. The infix pass stores values in the suffix's "infix" attribute, joined by
// semicolons, and reads that attribute back for the next infix of the same suffix, so several
// infixes add up.
bool ends_in_h(const std::string& t) { return !t.empty() && (t.back() == 'h' || t.back() == 'H'); }

// Empty fields are kept: "a,,b" gives three pieces and empty text gives one empty piece, which
// lets callers notice a stray separator.
std::vector<std::string> split_at(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

std::string join(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace

void split_indicated_hydrogen(PtNode* component) {
  for (PtNode* x : component->children_named("indicatedHydrogen")) {
    std::string t = strip_trailing_hyphen(x->value);
    if (t.empty()) throw std::out_of_range("invalid string position");
    // Text that does not end in H is taken as bracketed and loses its first and last character:
    // "(2H,6H)" becomes "2H,6H", giving locants 2 and 6. A single other character becomes empty
    // and fails the check in the loop.
    if (!ends_in_h(t)) t = t.size() < 2 ? std::string() : t.substr(1, t.size() - 2);
    for (const std::string& piece : split_at(t, ',')) {
      if (!ends_in_h(piece)) throw std::runtime_error("ZODEV bug: malformed indicated hydrogen element!");
      auto h = make_node("indicatedHydrogen");
      h->set_attribute("locant", lowercase_locant_letter(piece.substr(0, piece.size() - 1)));
      x->insert_before(std::move(h));
    }
    x->remove_from_parent();
  }
}

void split_isotope_lists(PtNode* component) {
  // An item ends with its mass and symbol; the pieces before it are its locants.
  const auto names_isotope = [](const std::string& piece) {
    // A capital directly after a digit marks the isotope: "13C" and "2-13C" match, a bare locant
    // "1" does not.
    for (size_t i = 1; i < piece.size(); ++i)
      if (piece[i] >= 'A' && piece[i] <= 'Z' && piece[i - 1] >= '0' && piece[i - 1] <= '9') return true;
    return false;
  };
  for (PtNode* x : component->children_named("isotopeSpecification")) {
    const std::string& t = x->value;
    if (x->attribute_or("type", "") != "iupacSystem" || t.size() < 3) continue;
    std::vector<std::string> items;
    std::string current;
    for (const std::string& piece : split_at(t.substr(1, t.size() - 2), ',')) {
      current += (current.empty() ? "" : ",") + piece;
      // "(1,2-13C,15N)" collects "1", then "1,2-13C" as the first item and "15N" as the second.
      // The clear puts the moved-from string back into a known empty state.
      if (names_isotope(piece)) items.push_back(std::move(current)), current.clear();
    }
    // With fewer than two items, or locants left over without an isotope, the element stays whole.
    if (items.size() < 2 || !current.empty()) continue;
    for (const std::string& item : items) {
      // Every item gets the list's own brackets back. Since t refers to the old element's text,
      // that element must outlive this loop.
      auto y = make_node("isotopeSpecification", t.front() + item + t.back());
      y->set_attribute("type", "iupacSystem");
      x->insert_before(std::move(y));
    }
    x->remove_from_parent();
  }
}

void attach_infixes_to_suffix(PtNode* component) {
  for (PtNode* x : component->children_named("infix")) {
    PtNode* s = x->next_sibling_skipping({"infix", "suffixPrefix", "multiplier"});
    if (!s || s->name != "suffix") throw std::runtime_error("No suffix found next to infix: " + x->value);
    std::vector<std::string> list;
    if (const std::string* existing = s->attribute("infix")) list = split_at(*existing, ';');
    const std::string value = x->attribute_or("value", "");
    list.push_back(value);
    const std::string text = x->value;
    // Worked out here, while x is certain to be set, but thrown after the edits below.
    const bool misread = (text == "amid" || text == "hydrazid") &&
                         x->attribute_or("subsequentUnsemanticToken", "") == "o" && s->value == "oxy";
    PtNode* m = x->previous_sibling();
    PtNode* b = nullptr;
    bool by_count = false;
    if (m && m->name == "multiplier") {
      const PtNode* p = x->previous_sibling_skipping({"multiplier", "infix"});
      const PtNode* mm = m->previous_sibling();
      // The multiplier counts the infix when a suffix prefix precedes it, when a second multiplier
      // stands before it, or when the suffix already carried an infix (the list includes the value
      // just added).
      by_count = (p && p->name == "suffixPrefix") || (mm && mm->name == "multiplier") || list.size() >= 2;
      b = m->previous_sibling();
    } else {
      b = m;
      m = nullptr;
      x->remove_from_parent();
      x = nullptr;
    }
    auto copies = [&] {
      const int n = int_attribute(*m, "value");
      // One copy is already in the list, so a multiplier of 2 adds one more and the attribute
      // reads "v;v" for a value v.
      for (int k = 1; k < n; ++k) list.push_back(value);
    };
    if (b && b->name == "structuralOpenBracket") {
      // Brackets round an infix block must close right after the suffix. Inside them a multiplier
      // counts the infix, whatever by_count says.
      PtNode* c = s->next_sibling();
      if (!c || c->name != "structuralCloseBracket")
        throw std::runtime_error("Matching closing bracket not found around infix/suffix block");
      if (m) {
        copies();
        m->remove_from_parent();
        x->remove_from_parent();
      }
      b->remove_from_parent();
      c->remove_from_parent();
    } else if (by_count) {
      copies();
      m->remove_from_parent();
      x->remove_from_parent();
    } else if (m && m->attribute_or("type", "") == "group") {
      // A group multiplier stays in front of the suffix and multiplies the suffix with its infix
      // as a unit.
      x->remove_from_parent();
    }
    if (misread) throw std::runtime_error(text + "o in this context is a suffix, not an infix");
    s->set_attribute("infix", join(list, ';'));
  }
}

}  // namespace quorvane::naming
