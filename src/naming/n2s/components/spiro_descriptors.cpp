// Spiro descriptors of monocycles (spiro[4.5]decane, dispiro[4.2.4^8.2^5]...): the
// chain becomes a ring SMILES whose k-th "C" is the atom with spiro number k.
#include <cctype>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Turns the bracketed part of a spiro descriptor into segments, then walks them in order to build
// a ring SMILES that replaces the group's chain value. Atoms are only appended, in spiro numbering
// order, while closure labels may be inserted later, so a superscript can be looked up by counting
// "C" in the text built so far. The checks that throw run before the tree is edited.
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The position of the k-th "C" of the text (k from 1), or npos.
size_t nth_carbon(const std::string& text, int k) {
  // The count uses k up, so a k of 0 matches nothing and gives npos, which the caller reports as
  // an error.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == 'C' && --k == 0) return i;
  return std::string::npos;
}

}  // namespace

std::vector<SpiroSegment> parse_spiro_descriptor(const std::string& text) {
  const size_t open = text.find('[');
  const size_t close = text.rfind(']');
  if (open == std::string::npos || close == std::string::npos || open >= close)
    throw std::runtime_error("Invalid spiro descriptor: " + text);
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text.substr(open + 1, close - open - 1)) {
    if (c == '.' || c == ',') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  std::vector<SpiroSegment> segments;
  for (const std::string& p : pieces) {
    std::vector<std::string> runs;
    for (size_t i = 0; i < p.size();) {
      if (!is_digit(p[i])) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < p.size() && is_digit(p[j])) ++j;
      runs.push_back(p.substr(i, j - i));
      i = j;
    }
    if (runs.empty()) throw std::runtime_error("Invalid spiro descriptor entry: " + p);
    SpiroSegment s;
    if (runs.size() == 1) {
      // A lone run such as "08" means no atoms and superscript 8. The superscripted flag is not
      // set here, so the builder also tests for a nonzero superscript.
      if (p.size() >= 2 && p[0] == '0') s.superscript = leading_number(p.substr(1));
      else s.atoms = text_to_int(runs[0]);
    } else {
      s.atoms = text_to_int(runs[0]);
      s.superscripted = true;
      // Digits split by marks are joined again: "2^1^1" gives 2 atoms and superscript 11.
      std::string rest;
      for (size_t r = 1; r < runs.size(); ++r) rest += runs[r];
      s.superscript = text_to_int(rest);
    }
    segments.push_back(s);
  }
  // Guarantees the first segment that apply_spiro_descriptor reads without a check.
  if (segments.empty()) throw std::runtime_error("Invalid spiro descriptor: " + text);
  return segments;
}

void apply_spiro_descriptor(PtNode* group, PtNode* spiro) {
  const std::vector<SpiroSegment> segments = parse_spiro_descriptor(spiro->value);
  PtNode* before = spiro->previous_sibling();
  const bool counted = before && before->name == "multiplier" && before->attribute_or("type", "") == "basic";
  const int spiro_count = counted ? leading_number(before->attribute_or("value", "")) : 1;
  // Segment lengths leave out the spiro atoms: spiro[4.5] needs 1 + 4 + 5 = 10, which matches
  // decane.
  int expected = spiro_count;
  for (const SpiroSegment& s : segments) expected += s.atoms;
  int chain_atoms = 0;
  for (char c : group->attribute_or("value", ""))
    if (c >= 'A' && c <= 'Z' && c != 'H') ++chain_atoms;
  if (expected != chain_atoms)
    throw std::runtime_error("Disagreement between number of atoms in spiro descriptor: " + std::to_string(expected) +
                             " and chain length: " + std::to_string(chain_atoms));
  std::string text = "C0" + repeat_text("C", segments[0].atoms) + "10(";
  int made = 1;
  int next = 2;
  for (size_t i = 1; i < segments.size(); ++i) {
    const SpiroSegment& s = segments[i];
    // The superscript names the spiro atom this segment returns to. For dispiro[4.2.4^8.2^5] the
    // text has reached "C0CCCC10(CCC2(": the 8th C carries label 2, so "CCCC2)" is added, and 2^5
    // then adds "CC1)".
    if (s.superscripted || s.superscript != 0) {
      const size_t at = nth_carbon(text, s.superscript);
      if (at == std::string::npos)
        throw std::runtime_error("Unable to find atom corresponding to number indicated by superscript in spiro descriptor");
      std::string label;
      size_t m = at + 1;
      if (m < text.size()) {
        label = text.substr(m, 1);
        ++m;
        if (label == "%" && m < text.size()) {
          while (m < text.size() && is_digit(text[m])) label += text[m++];
        }
      }
      if (text.find("C" + label, m) == std::string::npos) {
        text += repeat_text("C", s.atoms) + label + ")";
      } else {
        // The atom's first label is already closed, so a further ring on it needs a new one.
        text.insert(m, ring_closure_label(next));
        text += "(" + repeat_text("C", s.atoms) + ring_closure_label(next) + ")";
        ++next;
      }
    } else if (made < spiro_count) {
      // While spiro atoms remain, a plain segment ends in the next one, which opens its own ring.
      text += repeat_text("C", s.atoms) + "C" + ring_closure_label(next) + "(";
      ++next;
      ++made;
    } else {
      // Once all are placed, plain segments close the open rings from the innermost outwards.
      text += repeat_text("C", s.atoms) + ring_closure_label(next - 1) + ")";
      --next;
    }
  }
  // The multiplier counted spiro atoms, so it must not stay behind to multiply something else.
  if (counted) before->remove_from_parent();
  group->set_attribute("value", text);
  group->set_attribute("type", "ring");
  group->remove_attribute("usableAsAJoiner");
  spiro->remove_from_parent();
}

}  // namespace quorvane::naming
