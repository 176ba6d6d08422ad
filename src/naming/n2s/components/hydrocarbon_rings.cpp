// Ring names that carry their size in the name: annulenes ([18]annulene) and the
// semi-trivial fused hydrocarbons made of a multiplier and a class stem (tetracene,
// tetraphene, pentalene, biphenylene, trinaphthylene, hexahelicene).
#include <cctype>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Computes a SMILES string from the ring size or ring count in a name and puts it into a new group
// that replaces the name's tokens. The acene, aphene and helicene builders walk once round the
// outline: closure labels open in rising order on the way out and close in falling order on the
// way back, with labels 1 and 2 both closing on the last atom. Counts below a builder's minimum
// throw.
std::string L(int k) { return ring_closure_label(k); }

std::string annulene_smiles(const std::string& t) {
  if (t.size() <= 7 || (t[0] != '[' && t[0] != '(' && t[0] != '{')) throw std::runtime_error("Invalid annulen tag");
  size_t i = 1;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  // Brackets without digits give size 0, which the next test refuses together with 1 and 2.
  const int size = i == 1 ? 0 : text_to_int(t.substr(1, i - 1));
  if (size < 3) throw std::runtime_error("Invalid annulene size");
  if (i >= t.size() || (t[i] != ']' && t[i] != ')' && t[i] != '}')) throw std::runtime_error("Invalid annulen tag");
  const std::string rest = to_lower_ascii(t.substr(i + 1));
  if (rest != "annulen" && rest != "annulyn") throw std::runtime_error("Invalid annulen tag");
  // The prefix holds two atoms and the closing 1 lands on the last repeated one: size 18 is 2 + 16
  // carbons. The "annulyn" form puts a triple bond between the first two atoms.
  return (rest == "annulen" ? "c1c" : "C1#C") + repeat_text("c", size - 2) + "1";
}

std::string polyacene(int j) {
  if (j < 4) throw std::runtime_error("Invalid polyacene");
  std::string s = "c1ccc";
  for (int k = 2; k <= j; ++k) s += "c" + L(k) + "c";
  s += "ccc";
  // The loop stops at 3 because label 2 is closed by the final "c12". For j = 4 the string has 18
  // carbons, as tetracene needs.
  for (int k = j; k >= 3; --k) s += "c" + L(k) + "c";
  return s + "c12";
}

std::string polyaphene(int j) {
  if (j < 4) throw std::runtime_error("Invalid polyaphene");
  // The two arms hold a and b rings and share one more, so a + b + 1 equals j: 4 splits into 1 and
  // 2, 5 into 2 and 2. Labels 2 to j are thus each opened and closed once.
  const int a = j % 2 ? (j - 1) / 2 : (j - 2) / 2;
  const int b = j % 2 ? a : a + 1;
  std::string s = "c1ccc";
  for (int k = 2; k <= a + 1; ++k) s += "c" + L(k) + "c";
  for (int k = a + 2; k <= a + b + 1; ++k) s += "cc" + L(k);
  s += "ccc";
  for (int k = a + b + 1; k >= a + 2; --k) s += "cc" + L(k);
  for (int k = a + 1; k >= 3; --k) s += "c" + L(k) + "c";
  return s + "c12";
}

std::string polyalene(int j) {
  if (j < 5) throw std::runtime_error("Invalid polyalene");
  // Two j-membered rings share the atoms "c2" and "c12"; j = 5 gives 1 + 2 + 1 + 3 + 1 = 8
  // carbons, pentalene.
  return "c1" + repeat_text("c", j - 3) + "c2" + repeat_text("c", j - 2) + "c12";
}

std::string polyphenylene(int j) {
  if (j < 2) throw std::runtime_error("Invalid polyphenylene");
  // The outer atoms form the first benzene ring and j - 1 more are strung between its neighbouring
  // atoms. Label 3 can be reused because each repeat closes it; j = 2 gives 12 carbons.
  return "c1cccc2" + repeat_text("c3ccccc3", j - 1) + "c12";
}

std::string polynaphthylene(int j) {
  if (j < 3) throw std::runtime_error("Invalid polynaphthylene");
  return "c1cccc2cc3" + repeat_text("c4cc5ccccc5cc4", j - 1) + "c3cc12";
}

std::string polyhelicene(int j) {
  if (j < 4) throw std::runtime_error("Invalid polyhelicene");
  std::string s = "c1c";
  for (int k = 2; k <= j; ++k) s += "ccc" + L(k);
  s += "cccc";
  // The way back writes one inner atom per ring, against three per ring on the way out, which is
  // what bends the row into a helix.
  for (int k = j; k >= 3; --k) s += "c" + L(k);
  return s + "c12";
}

}  // namespace

void build_semi_trivial_hydrocarbon_rings(PtNode* component) {
  for (PtNode* a : component->children_named("annulen")) {
    auto group = make_node("group", a->value);
    group->set_attribute("value", annulene_smiles(a->value));
    group->set_attribute("labels", "numeric");
    group->set_attribute("type", "ring");
    group->set_attribute("subType", "ring");
    a->parent->replace_child(a, std::move(group));
  }
  for (PtNode* s : component->children_named("hydrocarbonFusedRingSystem")) {
    // The count must stand directly before the stem; any other neighbour, or none, throws.
    PtNode* m = s->previous_sibling();
    if (!s->parent || !m || m->name != "multiplier")
      throw std::runtime_error("Invalid semi-trivially named hydrocarbon fused ring system");
    const int j = int_attribute(*m, "value");
    const std::string cls = s->attribute_or("value", "");
    std::string smiles;
    if (cls == "polyacene") smiles = polyacene(j);
    else if (cls == "polyaphene") smiles = polyaphene(j);
    else if (cls == "polyalene") smiles = polyalene(j);
    else if (cls == "polyphenylene") smiles = polyphenylene(j);
    else if (cls == "polynaphthylene") smiles = polynaphthylene(j);
    else if (cls == "polyhelicene") smiles = polyhelicene(j);
    else throw std::runtime_error("Unknown semi-trivially named hydrocarbon fused ring system");
    // The multiplier's text becomes part of the group's text, so it is read before the multiplier
    // is removed below.
    auto group = make_node("group", m->value + s->value);
    group->set_attribute("value", smiles);
    group->set_attribute("labels", "fusedRing");
    group->set_attribute("type", "ring");
    group->set_attribute("subType", "hydrocarbonFusedRingSystem");
    s->parent->replace_child(s, std::move(group));
    m->remove_from_parent();
  }
}

}  // namespace quorvane::naming
