// Heteroatom locants of a fusion component written in brackets before it
// ("[1,2,4]triazolo", "pyrido[2,3-e][1,2,4]triazine", "[1,3]oxazolo"): the
// component's heteroatoms, most senior first, go to those locants of its ring,
// whatever places its own token or its Hantzsch-Widman stem gave them.
#include <algorithm>
#include <cctype>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/rings/fused_ring_builder.h"

namespace quorvane::naming {
namespace {

// Seniority of ring heteroatoms in names (oxa before thia before aza ...).
int heteroatom_seniority(int z) {
  static constexpr int order[] = {9, 17, 35, 53, 8, 16, 34, 52, 7, 15, 33, 51, 83, 14, 32, 50, 82, 5, 80};
  const auto it = std::find(std::begin(order), std::end(order), z);
  return it == std::end(order) ? 100 + z : int(it - std::begin(order));
}

bool plain_locant_list(const std::string& text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',') return false;
  return text.back() != ',';
}

}  // namespace

bool relocate_bracketed_heteroatoms(BuildState& state, PtNode* group) {
  PtNode* bracket = group->previous_sibling();
  if (!bracket || bracket->name != "fusion") return false;
  // Between two components a bracket of plain locants is a fusion descriptor;
  // after another bracket or at the start it belongs to the component after it.
  const PtNode* before = bracket->previous_sibling();
  if (before && before->name == "group") return false;
  const std::string text = fusion_descriptor_text(*bracket);
  if (!plain_locant_list(text)) return false;
  Frag* f = state.frag_of(group);
  if (!f) return false;
  const std::vector<std::string> locants = split_string(text, ',');
  std::vector<int32_t> ring = f->live_atom_list();
  std::vector<int> hetero;
  for (const int32_t a : ring)
    if (f->element(a) != 6) hetero.push_back(f->element(a));
  if (hetero.size() != locants.size()) return false;
  std::stable_sort(hetero.begin(), hetero.end(),
                   [](int a, int b) { return heteroatom_seniority(a) < heteroatom_seniority(b); });
  std::vector<int32_t> targets;
  for (const std::string& l : locants) targets.push_back(f->atom_position_by_locant_or_throw(l));
  if (std::set<int32_t>(targets.begin(), targets.end()).size() != targets.size())
    throw_deferred_feature("fused ring: repeated heteroatom locant in " + text);
  // Start again from the all-carbon ring, every atom free to take a double bond,
  // as a Hantzsch-Widman ring starts; a saturated ring ("[1,3]dioxolane") stays
  // saturated.
  const bool saturated = std::none_of(ring.begin(), ring.end(), [&](int32_t a) { return f->spare(a); });
  for (const int32_t a : ring) {
    f->graph.atoms[size_t(a)].elem = 6;
    f->graph.atoms[size_t(a)].explicit_h = -1;
    if (!saturated) f->set_spare(a, true);
  }
  f->aromatic_hydrogen_atoms.clear();
  for (size_t i = 0; i < targets.size(); ++i) f->graph.atoms[size_t(targets[i])].elem = int16_t(hetero[i]);
  bracket->remove_from_parent();
  return true;
}

}  // namespace quorvane::naming
