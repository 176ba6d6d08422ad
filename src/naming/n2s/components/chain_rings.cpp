// Small rewrites that prepare rings and ring positions: "cyclo" closes a chain,
// o-/m-/p- become locants, ring-bridge prefixes (methano, ethano) become bridge
// elements, and a phane's node count becomes its skeleton chain.
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Counts capital letters other than H, so a two-letter symbol counts once: "C[SiH2]C" gives 3.
int chain_atom_count(const std::string& s) {
  int n = 0;
  for (char c : s)
    if (c >= 'A' && c <= 'Z' && c != 'H') ++n;
  return n;
}

}  // namespace

// Closes the chain by putting ring digit 1 after its first and last atoms: "CCCCCC" becomes
// "C1CCCCC1". At least three atoms are needed, which is checked before the tree is touched.
void cyclise_chain(PtNode* group, PtNode* cyclo) {
  std::string s = group->attribute_or("value", "");
  const int n = chain_atom_count(s);
  if (n <= 2) throw std::runtime_error("Heteroatom chain too small to create a ring: " + std::to_string(n));
  s += "1";
  // The opening digit must follow the whole first atom: after the "]" of a bracket atom, or after
  // both letters of a two-letter symbol. "[SiH2]O[SiH2]O" becomes "[SiH2]1O[SiH2]O1".
  size_t at = 1;
  if (s[0] == '[') at = s.find(']') + 1;
  else if (s.size() > 1 && s[1] >= 'a' && s[1] <= 'z') at = 2;
  s.insert(at, "1");
  group->set_attribute("value", s);
  // In a six-membered ring, positions 2, 3 and 4 also answer to the words that
  // convert_ortho_meta_para writes as locants.
  if (n == 6) group->set_attribute("labels", "1/2,ortho/3,meta/4,para/5/6");
  group->set_attribute("type", "ring");
  group->remove_attribute("usableAsAJoiner");
  cyclo->remove_from_parent();
}

// True when the token has to place two things: a multiplier of 2 follows, the next element lists
// several outIDs, or the next group is followed by a multiplier of 2 that belongs to a suffix.
bool ortho_meta_para_means_two_locants(const PtNode* token) {
  const PtNode* n = token->next_sibling();
  if (!n) return false;
  if (n->name == "multiplier" && n->attribute_or("value", "") == "2") return true;
  if (const std::string* out = n->attribute("outIDs"); out && out->find(',') != std::string::npos) return true;
  if (n->name != "group") return false;
  const PtNode* v = n->next_sibling();
  if (!v || v->name != "multiplier" || v->attribute_or("value", "") != "2") return false;
  const PtNode* s = v->next_sibling_skipping({"infix", "suffixPrefix"});
  return s && s->name == "suffix";
}

void convert_ortho_meta_para(PtNode* component) {
  for (PtNode* x : component->children_named("orthoMetaPara")) {
    const char first = x->value.empty() ? '\0' : to_lower_ascii(x->value.substr(0, 1))[0];
    const char* word = first == 'o' ? "ortho" : first == 'm' ? "meta" : first == 'p' ? "para" : nullptr;
    if (!word) throw std::runtime_error(x->value + " was not identified as ortho/meta/para");
    x->name = "locant";
    x->set_attribute("type", "orthoMetaPara");
    // "p-" becomes "para" for one position and "1,para" for two, as the first of the pair is then
    // position 1.
    x->value = ortho_meta_para_means_two_locants(x) ? std::string("1,") + word : std::string(word);
  }
}

// Applies only to an alkane stem followed by an unsaturator and then a bridgeFormingO, and leaves
// other groups untouched. A value of "CC" becomes "-CC-", with an open bond at each end.
void convert_ring_bridge_prefix(PtNode* group) {
  if (group->attribute_or("subType", "") != "alkaneStem" || !group->parent) return;
  PtNode* b = group->next_sibling();
  if (!b || b->name != "unsaturator") return;
  PtNode* e = b->next_sibling_skipping({"unsaturator"});
  if (!e || e->name != "bridgeFormingO") return;
  group->name = "fusedRingBridge";
  group->set_attribute("value", "-" + group->attribute_or("value", "") + "-");
  e->remove_from_parent();
  b->remove_from_parent();
}

void build_phane_skeleton_chain(PtNode* group) {
  if (group->attribute_or("subType", "") != "phane") return;
  PtNode* m = group->previous_sibling();
  if (!group->parent || !m || m->name != "multiplier")
    throw std::runtime_error("Expected a multiplier indicating the number of nodes before phane");
  const int n = text_to_int(m->attribute_or("value", ""));
  const PtNode* w = m->previous_sibling();
  // Two nodes are accepted for an open chain but not after "cyclo", since two atoms cannot form a
  // ring.
  if (n < 2 || (n == 2 && w && w->name == "cyclo"))
    throw std::runtime_error("Phane skeleton has too few nodes: " + std::to_string(n));
  // A multiplier of 5 gives "CCCCC". A preceding "cyclo" is still in the tree, so cyclise_chain
  // can close this chain afterwards.
  group->set_attribute("value", repeat_text("C", n));
  m->remove_from_parent();
}

}  // namespace quorvane::naming
