// Oxygen replacement by prefixes: a chalcogen put in place of an oxygen (thio), a
// prefix's fragment put in its place (chloro, amido, imido, nitrido, hydrazono),
// or an extra oxygen inserted (peroxy).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/functional_replacement.h"

namespace quorvane::naming {
namespace {

OxygenCandidates acid_candidates(BuildState& state, PtNode* acid) {
  // The acid's own oxygens are a fallback, taken only when the suffixes after it give none, so one
  // list never mixes the two sources. With no suffix oxygens and no fragment the list stays empty
  // and nothing is replaced.
  OxygenCandidates c = suffix_oxygens_for_replacement(state, acid);
  if (c.empty())
    if (Frag* f = state.frag_of(acid))
      for (int32_t o : live_oxygens(*f)) c.emplace_back(f, o);
  return c;
}

// Keeps the candidates that pass the test when there are at least count of them
// and marks the locant element used; otherwise the count falls back to 1.
template <class Test>
void apply_locants(PtNode*& locant, int& count, OxygenCandidates& candidates, Test test) {
  if (!locant) return;
  const std::vector<std::string> wanted = split_at_commas(locant->value);
  OxygenCandidates kept;
  for (const auto& c : candidates)
    if (test(c, wanted)) kept.push_back(c);
  // Too few matches leave the locant non-null and the candidates unfiltered, so the replacement
  // goes on with a count of 1 and the locant stays in the tree.
  if (int(kept.size()) < count) {
    count = 1;
    return;
  }
  // Nulling the caller's pointer is the signal that the locant is spent;
  // apply_prefix_functional_replacement then removes that element from the tree.
  locant = nullptr;
  candidates = std::move(kept);
}

// How many of the chosen candidates are treated: 0 when there are too few.
int treated_count(int count, size_t chosen) {
  int n = count;
  // A multiplier that cannot be met falls to a single treatment: count 3 with 2 chosen gives 1,
  // count 2 with 3 chosen gives 2, and count 1 with none chosen gives 0.
  if (n > 1 && int(chosen) < n) n = 1;
  return int(chosen) < n ? 0 : n;
}

bool has_locant_of(const std::pair<Frag*, int32_t>& c, const std::vector<std::string>& wanted) {
  for (const std::string& l : wanted)
    if (c.first->atom_has_locant(c.second, l)) return true;
  return false;
}

// The list must not be empty, because the last pick is dereferenced; the caller tests for that
// first. The entry taken is erased, so the next nitrido of the same prefix cannot use it again.
std::pair<Frag*, int32_t> take_hydroxy_for(OxygenCandidates& hydroxy, Frag* f, int32_t oxo) {
  // A terminal oxygen has one neighbour, so equal neighbour lists within one fragment mean that
  // both oxygens hang on the same atom.
  const std::vector<int32_t> centre = f->graph.neighbors(oxo);
  auto pick = [&](auto test) {
    for (auto it = hydroxy.begin(); it != hydroxy.end(); ++it)
      if (test(*it)) {
        // The pair is copied before the erase, which invalidates the iterator and the element it
        // refers to.
        const auto c = *it;
        hydroxy.erase(it);
        return std::optional(c);
      }
    return std::optional<std::pair<Frag*, int32_t>>();
  };
  if (auto c = pick([&](const auto& h) { return h.first == f && f->graph.neighbors(h.second) == centre; })) return *c;
  if (auto c = pick([&](const auto& h) { return h.first == f; })) return *c;
  return *pick([](const auto&) { return true; });
}

int bond_count(const std::pair<Frag*, int32_t>& c) { return int(c.first->graph.incident_bonds(c.second).size()); }
int order_sum(const std::pair<Frag*, int32_t>& c) { return bond_order_sum(*c.first, c.second); }

// The numeric locant of the atom an oxygen hangs on, or a large number.
int oxygen_locant(const std::pair<Frag*, int32_t>& c) {
  const int32_t b = nearest_numbered_atom(*c.first, c.second);
  // An oxygen with no numbered atom in reach sorts behind those that have one, and the stable sort
  // keeps such oxygens in their former order.
  if (b < 0) return 1 << 20;
  int best = 1 << 20;
  for (const std::string& l : c.first->locants[size_t(b)]) {
    // Locants that start with a letter are skipped, and atoi stops at the first non-digit, so "4'"
    // and "4a" both rank as 4.
    if (l.empty() || !std::isdigit(static_cast<unsigned char>(l[0]))) continue;
    best = std::min(best, std::atoi(l.c_str()));
  }
  return best;
}

// Unlocanted replacement takes the oxygen of the lowest locant, not the first in the
// fragment's atom order: thiohydantoin, thiouracil and thiobarbituric acid are the
// 2-thio compounds.
void take_lowest_locants_first(OxygenCandidates& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& x, const auto& y) { return oxygen_locant(x) < oxygen_locant(y); });
}

}  // namespace

void Frag::hand_over_functional_atom(int32_t oxygen, Frag* replacement) {
  if (std::find(functional_atoms.begin(), functional_atoms.end(), oxygen) == functional_atoms.end()) return;
  std::erase(functional_atoms, oxygen);
  AtomRecord& o = graph.atoms[size_t(oxygen)];
  // The last atom of the replacement inherits the role and the charge, and only if it is O, S, Se
  // or Te with a single bond or standing alone. For the peroxy fragment "OO" that is the outer
  // oxygen.
  if (!replacement->atoms.empty() && replacement->atoms.back() >= 0) {
    const int32_t t = replacement->atoms.back();
    AtomRecord& tr = replacement->graph.atoms[size_t(t)];
    const bool chalcogen = tr.elem == 8 || tr.elem == 16 || tr.elem == 34 || tr.elem == 52;
    if (chalcogen && (bond_order_sum(*replacement, t) == 1 || replacement->atoms.size() == 1)) {
      replacement->add_unique_index(t);
      tr.charge = o.charge;
    }
  }
  // The charge is cleared even when the replacement could not take it over, so a nitrogen put in
  // place of an anionic oxygen does not bring the minus sign along.
  o.charge = 0;
}

int replace_oxygens_by_chalcogen(BuildState& state, PtNode* acid, PtNode*& locant, int count, std::string smiles,
                                 bool hydroxy_first) {
  OxygenCandidates candidates = acid_candidates(state, acid);
  if (!locant) take_lowest_locants_first(candidates);
  apply_locants(locant, count, candidates, [](const std::pair<Frag*, int32_t>& c, const std::vector<std::string>& l) {
    return c.first->oxygen_matches_locants(c.second, l);
  });
  OxygenCandidates chosen;
  // A leading "=" limits the replacement to oxo oxygens. The mark is cut off because the remaining
  // text is handed on as the bare heteroatom.
  if (!smiles.empty() && smiles[0] == '=') {
    smiles.erase(0, 1);
    for (const auto& c : candidates)
      if (bond_count(c) == 1 && order_sum(c) == 2) chosen.push_back(c);
  } else {
    // The pairs are (number of bonds, sum of bond orders): {1,2} is =O, {1,1} is -OH or -O-, and
    // {2,2} is a bridging oxygen, which comes last. On C(=O)OH a count of 1 replaces the =O, or
    // the -OH when hydroxy_first is set; a count of 2 replaces both.
    const std::pair<int, int> oxo{1, 2}, hydroxy{1, 1};
    for (auto [bonds, sum] : {hydroxy_first ? hydroxy : oxo, hydroxy_first ? oxo : hydroxy, std::pair{2, 2}})
      for (const auto& c : candidates)
        if (bond_count(c) == bonds && order_sum(c) == sum) chosen.push_back(c);
  }
  const int n = treated_count(count, chosen.size());
  for (int i = 0; i < n; ++i) chosen[size_t(i)].first->replace_atom_by_heteroatom(chosen[size_t(i)].second, smiles);
  return n;
}

int replace_oxygens_by_prefix_fragment(BuildState& state, PtNode* acid, PtNode*& locant, int count,
                                       std::string smiles) {
  const char mark = smiles.empty() ? '\0' : smiles[0];
  if (mark != '-' && mark != '=' && mark != '#')
    throw std::runtime_error("ZODEV port bug: unexpected valency on fragment for prefix functional replacement");
  const BondKind kind = mark == '-' ? BondKind::single : mark == '=' ? BondKind::double_bond : BondKind::triple;
  smiles.erase(0, 1);
  OxygenCandidates candidates = acid_candidates(state, acid);
  if (locant) {
    const std::vector<std::string> wanted = split_at_commas(locant->value);
    OxygenCandidates kept;
    for (const auto& c : candidates)
      if (has_locant_of(c, wanted)) kept.push_back(c);
    // Unsuitable oxygens are dropped before counting: if a locant matches one =O and one -OH, a
    // single-bond prefix counts one match, and a count of 2 leaves the locant unspent.
    select_oxygens_for_bond_kind(kind, kept);
    if (int(kept.size()) < count) {
      count = 1;
    } else {
      locant = nullptr;
      candidates = std::move(kept);
    }
  }
  // For a single bond this drops the oxo oxygens; for a double bond it drops the hydroxy ones and
  // puts the oxo ones last. The returned lists supply the hydroxy oxygens that nitrido uses up.
  TerminalOxygenLists lists = select_oxygens_for_bond_kind(kind, candidates);
  const int n = treated_count(count, candidates.size());
  for (int i = 0; i < n; ++i) {
    auto [f, o] = candidates[size_t(i)];
    Frag* r = state.build_smiles_fragment(smiles, nullptr, "none");
    if (kind == BondKind::triple) {
      const std::vector<int32_t> bonds = f->graph.incident_bonds(o);
      if (bonds.empty()) throw std::runtime_error("nitrido prefix functional replacement: the oxygen has no bond to make triple");
      BondRecord& bond = f->graph.bonds[size_t(bonds.front())];
      // When both oxygens sit on one atom its valency stays balanced: the oxo bond rises from 2 to
      // 3 while the hydroxy bond of 1 is removed below.
      bond.order = 3;
      if (bond.bond_type < 3) bond.bond_type = BT_TRIPLE;
      // Each nitrido takes one hydroxy oxygen: the one on the same atom as the oxo
      // oxygen when there is one, else one of the same fragment, else the first.
      // It leaves its own fragment: atom ids are only unique within a fragment.
      if (lists.hydroxy_like.empty())
        throw std::runtime_error("Both a -OH and =O are required for nitrido prefix functional replacement");
      const auto taken = take_hydroxy_for(lists.hydroxy_like, f, o);
      taken.first->remove_functional_atom(taken.second);
      taken.first->remove_atom_with_bonds(taken.second);
    } else if (kind == BondKind::single) {
      f->hand_over_functional_atom(o, r);
    }
    const int out = f->out_atom_index(o);
    if (out >= 0) {
      // The record is copied before it is removed, then added again on the last atom of the
      // replacement, so a group that was attached through this oxygen is attached through the new
      // fragment. This precedes the swap, since it finds the record by the oxygen's id.
      const OutAtom record = f->out_atoms[size_t(out)];
      f->remove_out_atom_at(out);
      if (!r->atoms.empty() && r->atoms.back() >= 0) r->add_out_atom(r->atoms.back(), record.valency, record.set_explicitly);
    }
    state.replace_atom_with_fragment(f, o, r);
  }
  return n;
}

int insert_peroxy_oxygens(BuildState& state, PtNode* acid, PtNode*& locant, int count) {
  OxygenCandidates candidates = functional_oxygens_of_suffixes(state, acid);
  if (candidates.empty())
    if (Frag* f = state.frag_of(acid)) {
      // Bridging oxygens come before functional ones, so an unlocanted peroxy on an acid with an
      // X-O-X bridge lengthens the bridge first.
      for (int32_t o : bridging_oxygens(*f)) candidates.emplace_back(f, o);
      for (int32_t o : functional_oxygens(*f)) candidates.emplace_back(f, o);
    }
  apply_locants(locant, count, candidates, has_locant_of);
  const int n = treated_count(count, candidates.size());
  for (int i = 0; i < n; ++i) {
    auto [f, o] = candidates[size_t(i)];
    if (bond_count(candidates[size_t(i)]) != 2) {
      Frag* r = state.build_smiles_fragment("OO", nullptr, "none");
      f->hand_over_functional_atom(o, r);
      state.replace_atom_with_fragment(f, o, r);
    } else {
      Frag* r = state.build_smiles_fragment("O", nullptr, "none");
      const int32_t bond = f->graph.incident_bonds(o).front();
      const int32_t q = f->graph.other_atom(bond, o);
      // The old bond must go before the new oxygen is linked to both ends; otherwise the three
      // atoms would close a ring. The result is q-O-O, with the second bond of the original oxygen
      // untouched.
      f->graph.remove_bond(bond);
      state.add_bond(f, q, r, r->first_atom_id(), 1);
      state.add_bond(r, r->first_atom_id(), f, o, 1);
      state.merge_fragment_into(r, f, nullptr);
    }
  }
  return n;
}

}  // namespace quorvane::naming
