// The oxygens that functional replacement may replace: candidate lists of an acid
// group, the locant test of a candidate, and the order of candidates by the bond
// with which the replacing group attaches. Candidates are (fragment, atom) pairs:
// atom ids are local to their fragment, so every test compares both.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "naming/n2s/components/functional_replacement.h"

namespace quorvane::naming {
namespace {

bool is_numeric_for_search(std::string t) {
  while (!t.empty() && t.back() == '\'') t.pop_back();
  if (!t.empty() && std::isalpha(static_cast<unsigned char>(t.back()))) t.pop_back();
  if (t.empty()) return false;
  return std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool carries_numeric_locant(const Frag& f, int32_t atom) {
  if (size_t(atom) >= f.locants.size()) return false;
  for (const std::string& l : f.locants[size_t(atom)])
    if (is_numeric_for_search(l)) return true;
  return false;
}

// The suffix siblings that follow a group, up to the first element that is not one.
// The ending and multiplier of a systematic stem come before its first suffix
// ("propan" + "oic acid", "hexane" + "di" + "oic acid") and are stepped over.
template <class Visit>
void walk_following_suffixes(BuildState& state, const PtNode* group, Visit visit) {
  const PtNode* s = group->next_sibling();
  while (s && (s->name == "unsaturator" || s->name == "multiplier")) s = s->next_sibling();
  for (; s && s->name == "suffix"; s = s->next_sibling())
    if (Frag* f = state.frag_of(s)) visit(s, f);
}

bool contains(const OxygenCandidates& list, const std::pair<Frag*, int32_t>& c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

std::vector<int32_t> live_oxygens(const Frag& frag) {
  std::vector<int32_t> out;
  for (int32_t a = 0; a < frag.graph.atom_slot_count; ++a)
    if (frag.graph.is_atom_live(a) && frag.graph.atoms[size_t(a)].elem == 8) out.push_back(a);
  return out;
}

std::vector<int32_t> functional_oxygens(const Frag& frag) {
  std::vector<int32_t> out;
  for (int32_t a : frag.functional_atoms)
    if (frag.graph.is_atom_live(a) && frag.graph.atoms[size_t(a)].elem == 8) out.push_back(a);
  return out;
}

std::vector<int32_t> bridging_oxygens(const Frag& frag) {
  std::vector<int32_t> out;
  for (int32_t a : live_oxygens(frag))
    if (frag.graph.atoms[size_t(a)].charge == 0 && frag.graph.incident_bonds(a).size() == 2 &&
        bond_order_sum(frag, a) == 2)
      out.push_back(a);
  return out;
}

OxygenCandidates functional_oxygens_of_suffixes(BuildState& state, const PtNode* group) {
  OxygenCandidates out;
  walk_following_suffixes(state, group, [&](const PtNode*, Frag* f) {
    for (int32_t o : functional_oxygens(*f)) out.emplace_back(f, o);
  });
  return out;
}

OxygenCandidates suffix_oxygens_for_replacement(BuildState& state, const PtNode* group) {
  OxygenCandidates out;
  const bool acid_stem = group->attribute_or("type", "") == "acidStem";
  walk_following_suffixes(state, group, [&](const PtNode* s, Frag* f) {
    if (f->functional_atoms.empty() && !acid_stem && s->attribute_or("value", "") != "aldehyde") return;
    for (int32_t o : live_oxygens(*f)) out.emplace_back(f, o);
  });
  return out;
}

bool Frag::oxygen_matches_locants(int32_t oxygen, const std::vector<std::string>& wanted) const {
  auto in_wanted = [&](const std::string& l) { return std::find(wanted.begin(), wanted.end(), l) != wanted.end(); };
  // An oxygen named by the atom it stands on ("O2", "O4'") answers to that atom's
  // locant too: 2-thiouridine and 4'-thiouridine replace O2 and the ring oxygen O4'.
  auto named_for = [&](const std::string& l) { return l.size() > 1 && l[0] == 'O' && in_wanted(l.substr(1)); };
  if (size_t(oxygen) < locants.size() && !locants[size_t(oxygen)].empty())
    return std::any_of(locants[size_t(oxygen)].begin(), locants[size_t(oxygen)].end(),
                       [&](const std::string& l) { return in_wanted(l) || named_for(l); });
  if (!wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [](const std::string& l) { return l == "P"; })) {
    for (int32_t n : graph.neighbors(oxygen))
      if (graph.atoms[size_t(n)].elem == 15) return true;
    return false;
  }
  const int32_t b = nearest_numbered_atom(*this, oxygen);
  if (b < 0) return false;
  return std::any_of(locants[size_t(b)].begin(), locants[size_t(b)].end(), in_wanted);
}

int32_t nearest_numbered_atom(const Frag& frag, int32_t atom) {
  std::vector<uint8_t> visited(size_t(frag.graph.atom_slot_count), 0);
  std::vector<int32_t> stack{atom};
  while (!stack.empty()) {
    const int32_t p = stack.back();
    stack.pop_back();
    visited[size_t(p)] = 1;
    for (int32_t n : frag.graph.neighbors(p)) {
      if (visited[size_t(n)]) continue;
      if (carries_numeric_locant(frag, n)) return n;
      stack.push_back(n);
    }
  }
  return -1;
}

TerminalOxygenLists select_oxygens_for_bond_kind(BondKind kind, OxygenCandidates& candidates) {
  TerminalOxygenLists lists;
  for (const auto& c : candidates) {
    const Frag& f = *c.first;
    if (f.graph.atoms[size_t(c.second)].elem != 8 || f.graph.incident_bonds(c.second).size() != 1) continue;
    const int sum = bond_order_sum(f, c.second);
    if (sum == 2) lists.oxo_like.push_back(c);
    else if (sum == 1) lists.hydroxy_like.push_back(c);
  }
  OxygenCandidates kept;
  switch (kind) {
    case BondKind::single:
      for (const auto& c : candidates)
        if (!contains(lists.oxo_like, c)) kept.push_back(c);
      break;
    case BondKind::double_bond:
      for (const auto& c : candidates)
        if (!contains(lists.hydroxy_like, c) && !contains(lists.oxo_like, c)) kept.push_back(c);
      for (const auto& c : candidates)
        if (contains(lists.oxo_like, c)) kept.push_back(c);
      break;
    case BondKind::triple:
      if (lists.hydroxy_like.empty() || lists.oxo_like.empty())
        throw std::runtime_error("Both a -OH and =O are required for nitrido prefix functional replacement");
      for (const auto& c : candidates)
        if (!contains(lists.hydroxy_like, c)) kept.push_back(c);
      break;
  }
  candidates = std::move(kept);
  return lists;
}

}  // namespace quorvane::naming
