// The builder's valency model: element ceilings, default and allowed valencies,
// the per-atom valency rules, substitutable hydrogens, and the four-pass search for
// atoms that can take an unlocanted bond.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

#include "core/elements.h"
#include "core/valence_limits.h"
#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {
namespace {

bool element_in(int z, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), z) != list.end(); }

// Stands for "no ceiling known". It has the same value that fallback_max_valency returns for a
// charge or element outside the table, and suitable_atoms_among reads any negative ceiling as
// unlimited room.
constexpr int X = -1;
// Ceilings for the charges -3 .. +4.
struct FallbackRow {
  std::initializer_list<int> elements;
  // Indexed by charge + 3, so slot 3 is the neutral atom. Nitrogen at +1 reads slot 4 and gets 4;
  // at -1 it reads slot 2 and gets 2.
  int by_charge[8];
};
// Each element stands in one row only, because the lookup stops at the first row that lists it. An
// element with no row counts as having no known ceiling.
const FallbackRow kFallback[] = {
    {{1}, {X, X, X, 1, 0, X, X, X}},
    {{2, 10, 18}, {X, X, X, 0, X, X, X, X}},
    {{11, 19, 37, 55}, {X, X, 0, 1, 0, X, X, X}},
    {{3, 87}, {X, X, X, 1, 0, X, X, X}},
    {{4, 20, 38, 56, 88}, {X, X, X, 2, 1, 0, X, X}},
    {{12}, {X, X, X, 2, X, 0, X, X}},
    {{5}, {X, 3, 4, 3, 2, 1, X, X}},
    {{6}, {X, 2, 3, 4, 3, 2, X, X}},
    {{7}, {X, 1, 2, 3, 4, 3, X, X}},
    {{8}, {X, 0, 1, 2, 5, 4, X, X}},
    {{9}, {X, X, 0, 1, 2, 5, X, X}},
    {{13}, {X, 5, 4, 3, 2, 1, 0, X}},
    {{31, 49}, {X, 5, 4, 3, 0, 1, 0, X}},
    {{14}, {X, 2, 5, 4, 3, 2, X, X}},
    {{32}, {X, 6, 5, 4, 3, X, X, 0}},
    {{50}, {X, 6, 5, 4, 3, 0, X, 0}},
    {{82}, {X, 6, 5, 4, 3, 0, X, X}},
    {{15}, {X, 7, 6, 5, 4, 3, X, X}},
    {{33}, {0, 7, 6, 5, 4, 3, X, X}},
    {{51, 83}, {X, 7, 6, 5, 4, 3, 0, X}},
    {{16, 34, 52}, {X, 0, 7, 6, 5, 4, X, X}},
    {{84}, {X, X, X, 6, X, X, X, X}},
    {{17, 35, 53, 85}, {X, X, 2, 7, 6, 5, X, X}},
    {{36}, {X, X, X, 2, X, X, X, X}},
    {{54, 86}, {X, X, X, 8, X, X, X, X}},
    {{81}, {X, X, X, 3, X, X, X, X}},
};

}  // namespace

// 99 means that no ceiling is listed, and it is not a real bond count. A caller that subtracts
// used bonds from this value must test for 99 first, as substitutable_hydrogen_count does.
int max_valency(int z) {
  if (element_in(z, {1, 3, 9, 11, 19, 37, 55, 87})) return 1;
  if (element_in(z, {4, 12, 20, 38, 56, 88})) return 2;
  if (element_in(z, {8, 13, 31, 49, 81})) return 3;
  if (element_in(z, {5, 7, 14})) return 4;
  if (element_in(z, {15, 16, 32, 33, 34, 50, 51, 52, 82, 83, 84})) return 6;
  if (element_in(z, {17, 35, 53, 85})) return 7;
  return 99;
}

// -1 means the element has no default. Callers must test for it before doing arithmetic with the
// result.
int default_valency(int z) {
  if (element_in(z, {9, 17, 35, 53, 85})) return 1;
  if (element_in(z, {8, 16, 34, 52, 84})) return 2;
  if (element_in(z, {5, 7, 13, 15, 31, 33, 49, 51, 81, 83})) return 3;
  if (element_in(z, {6, 14, 32, 50, 82})) return 4;
  return -1;
}

// Each list is in ascending order, and atom_valency depends on that: it takes the first entry that
// is large enough, which must be the smallest. An empty list means "no rule here", not "no bonds
// allowed"; carbon and oxygen get one at every charge.
std::vector<int> allowed_valencies(int z, int q) {
  if (z == 5 || z == 7) {
    // Both rows start at charge -2, so the index is q + 2: nitrogen at +1 reads index 3 and gets
    // 4, boron at -1 reads index 1 and gets 4. The range test below keeps the index inside the
    // five entries.
    static const int boron[5] = {3, 4, 3, 2, 1}, nitrogen[5] = {1, 2, 3, 4, 3};
    if (q < -2 || q > 2) return {};
    return {(z == 5 ? boron : nitrogen)[q + 2]};
  }
  if (element_in(z, {15, 33, 51, 83})) {
    switch (q) {
      case -3: return {0};
      case -2: return {1, 3, 5, 7};
      case -1: return {2, 4, 6};
      case 0: return {3, 5};
      case 1: return {4};
      case 2: return {3};
      default: return {};
    }
  }
  if (element_in(z, {16, 34, 52})) {
    switch (q) {
      case -2: return {0};
      case -1: return {1, 3, 5, 7};
      case 0: return {2, 4, 6};
      case 1: return {3, 5};
      case 2: return {4};
      default: return {};
    }
  }
  if (element_in(z, {17, 35, 53, 85})) {
    switch (q) {
      case -1: return {0, 2};
      case 0: return {1, 3, 5, 7};
      case 1: return {2, 4, 6};
      case 2: return {3, 5};
      default: return {};
    }
  }
  return {};
}

// Leading zeros are dropped first, so "006" reads as 6, and a text that is empty or all zeros
// gives 0.
int lambda_bonding_number(const std::string& text, int z) {
  const size_t first = text.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const std::string digits = text.substr(first);
  // Text with a non-digit or with more than two digits becomes 99, which exceeds every limit below
  // and so ends in the lambda error. std::stoi therefore sees one or two plain digits and cannot
  // throw.
  const int v = digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string::npos ? std::stoi(digits) : 99;
  // Hypervalent atoms and ate complexes (PF6-, [MgR4]2-, IF8-) reach eight bonds;
  // an atom of the second period keeps its octet, hydrogen bridges two atoms.
  const int most = z == 1 ? 2 : z >= 3 && z <= 10 ? 4 : 8;
  if (v > most) throw std::runtime_error("lambda" + text + " is not a bonding number of " + element_symbol(z));
  return v;
}

bool has_no_allowed_valencies(int z, int q) { return allowed_valencies(z, q).empty(); }

// The range test keeps q + 3 within the eight slots of by_charge.
int fallback_max_valency(int z, int q) {
  if (q < -3 || q > 4) return -1;
  for (const FallbackRow& row : kFallback)
    if (element_in(z, row.elements)) return row.by_charge[q + 3];
  return -1;
}

std::vector<int> neutral_valencies(int z) {
  if (z == 5 || z == 7) return {3};
  if (z == 6 || z == 14 || z == 32) return {4};
  if (z == 8) return {2};
  if (element_in(z, {15, 33, 51, 83})) return {3, 5};
  if (element_in(z, {16, 34, 52})) return {2, 4, 6};
  return {};
}

// Returns how far the stated hydrogen count lies from a normal valency when that distance equals
// the size of the charge, else 0. Four hydrogens on N+ give 4 - 3 = 1; one hydrogen on O- gives 1
// - 2 = -1. The sign comes from the hydrogens alone: three on a singly charged carbon give -1
// whether the charge is plus or minus.
int heteroatom_valency_adjustment(const AtomRecord& h) {
  const int d = default_valency(h.elem);
  if (d == -1) return 0;
  // A negative count, meaning that none is stated, is taken as zero hydrogens.
  const int k = h.explicit_h > 0 ? h.explicit_h : 0;
  const int c = std::abs(int(h.charge));
  if (k == d && h.charge == 0) return 0;
  if (std::abs(k - d) == c) return k - d;
  std::vector<int> options;
  if (h.elem == 5 || h.elem == 7) options = {3};
  else if (element_in(h.elem, {15, 33, 51, 83})) options = {3, 5};
  else if (element_in(h.elem, {16, 34, 52})) options = {2, 4, 6};
  else if (element_in(h.elem, {17, 35, 53, 85})) options = {1, 3, 5, 7};
  // The higher valencies are tried only after the default has failed. Phosphorus with six
  // hydrogens and charge -1 is 3 away from its default 3 but 1 away from 5, so the result is 1.
  for (int v : options)
    if (std::abs(k - v) == c) return k - v;
  return 0;
}

// The arrays only grow, and existing entries keep their values. New atoms may carry hydrogen and
// have no spare valency, ring flag or proton adjustment.
void Frag::resize_atom_arrays() {
  const size_t n = size_t(graph.atom_slot_count);
  if (locants.size() < n) locants.resize(n);
  if (in_ring.size() < n) in_ring.resize(n, 0);
  if (may_carry_hydrogen.size() < n) may_carry_hydrogen.resize(n, 1);
  if (spare_valency.size() < n) spare_valency.resize(n, 0);
  if (proton_adjustment.size() < n) proton_adjustment.resize(n, 0);
}

int Frag::incoming_valency(int32_t atom) const { return bond_order_sum(*this, atom); }

int Frag::explicit_valency(int32_t atom) const {
  const auto it = explicit_valencies.find(atom);
  if (it == explicit_valencies.end()) return -1;
  // The array can be shorter than the atom list, and a missing entry counts as no adjustment.
  const int adjust = size_t(atom) < proton_adjustment.size() ? proton_adjustment[size_t(atom)] : 0;
  return it->second + adjust;
}

// Picks the smallest valency that holds the required bonds: the explicit one if set, then the
// default, then the allowed list. Neutral sulfur asked for 3 passes over its default 2 and gets 4
// from {2, 4, 6}. When nothing fits, the requirement itself comes back, which callers see as no
// room left. An explicit valency is returned even when it is below the requirement.
int Frag::atom_valency(int32_t atom, int required) const {
  const int ev = explicit_valency(atom);
  if (ev >= 0) return ev;
  const AtomRecord& rec = graph.atoms[size_t(atom)];
  const int adjust = size_t(atom) < proton_adjustment.size() ? proton_adjustment[size_t(atom)] : 0;
  const int d = default_valency(rec.elem);
  // A charged atom uses the default only if a proton adjustment is recorded for it, as with
  // nitrogen at +1 and adjustment +1, which gets 3 + 1 = 4. Other charged atoms go on to the list
  // for their charge.
  if ((rec.charge == 0 || adjust != 0) && d >= 0 && d + adjust >= required) return d + adjust;
  for (int v : allowed_valencies(rec.elem, rec.charge))
    if (v >= required) return v;
  return required;
}

// Ignores the bonds already present, unlike atom_valency. It can return 99 when neither the charge
// table nor the ceilings know the element.
int Frag::expected_valency(int32_t atom) const {
  const int ev = explicit_valency(atom);
  if (ev >= 0) return ev;
  const AtomRecord& rec = graph.atoms[size_t(atom)];
  const int v = valence_for_charge(rec.elem, rec.charge);
  return v > 0 ? v : naming::max_valency(rec.elem);
}

int Frag::explicit_out_valency(int32_t atom) const {
  int sum = 0;
  for (const OutAtom& o : out_atoms)
    if (o.atom == atom && o.set_explicitly) sum += o.valency;
  return sum;
}

// Hydrogens that new bonds could replace: the valency less the graph bonds, the explicit out-atoms
// and the extra order passed in. A neutral carbon with bonds of total order 3 gives 4 - 3 = 1. The
// result is never negative.
int Frag::substitutable_hydrogen_count(int32_t atom, int extra) const {
  if (size_t(atom) < may_carry_hydrogen.size() && may_carry_hydrogen[size_t(atom)] == 0) return 0;
  const int used = explicit_out_valency(atom) + incoming_valency(atom) + extra;
  int v = atom_valency(atom, used);
  const AtomRecord& rec = graph.atoms[size_t(atom)];
  // atom_valency returns the requirement itself when it has no rule, so v equal to used may mean
  // "unknown" and not "full". Elements without an allowed list therefore get a second look, by
  // charge and then by ceiling.
  if (v <= used && has_no_allowed_valencies(rec.elem, rec.charge)) {
    const int c = valence_for_charge(rec.elem, rec.charge);
    if (c > 0 && used <= c) {
      v = c;
    } else {
      const int m = naming::max_valency(rec.elem);
      // A ceiling of 99 is skipped, since it would turn into dozens of hydrogens.
      if (m > 0 && m != 99) v = std::max(m, used);
    }
  }
  return v - used > 0 ? v - used : 0;
}

// Bonds between fragments wait in the queue and are not yet in the graph, so their orders are
// added here. A neutral carbon with one single bond in its graph and a queued double bond has 4 -
// 1 - 2 = 1 left.
int BuildState::substitutable_hydrogen_count(const Frag* frag, int32_t atom) const {
  int extra = 0;
  for (const InterFragmentBond& q : pending_bonds) {
    if (q.order <= 0) continue;
    if (q.frag_a == frag && q.atom_a == atom) extra += q.order;
    if (q.frag_b == frag && q.atom_b == atom) extra += q.order;
  }
  return frag->substitutable_hydrogen_count(atom, extra);
}

bool Frag::is_reserved_atom(int32_t atom) const {
  return reserved_atoms.count(atom) ||
         std::find(functional_atoms.begin(), functional_atoms.end(), atom) != functional_atoms.end();
}

// Atoms that the first search pass leaves alone: suffix atoms, reserved atoms and neutral
// chalcogens whose single bond order makes them hydroxy-like. The last kind becomes available in
// the second pass, unless it is also reserved.
bool Frag::is_unpreferred_atom(int32_t atom, int promised) const {
  if (suffix_atom_set.count(atom)) return true;
  const AtomRecord& rec = graph.atoms[size_t(atom)];
  const bool chalcogen = rec.elem == 8 || rec.elem == 16 || rec.elem == 34 || rec.elem == 52;
  const bool hetero_stem = token && token->attribute_or("subType", "") == "heteroStem";
  if (chalcogen && !hetero_stem && incoming_valency(atom) + promised == 1 && explicit_out_valency(atom) == 0 &&
      rec.charge == 0)
    return true;
  return is_reserved_atom(atom);
}

// The result names an atom once for each bond of the given valency it can take, so a neutral
// carbon with two single bonds appears twice for valency 1. The list may be longer than count and
// is not trimmed. It is empty when no pass finds enough places.
std::vector<int32_t> Frag::suitable_atoms_among(const std::vector<int32_t>& list, int32_t preferred, int count,
                                                int valency, bool count_out_atoms, bool no_fallback,
                                                const std::map<int32_t, int>* promised) const {
  std::vector<int32_t> live;
  for (int32_t a : list)
    if (graph.is_atom_live(a)) live.push_back(a);
  if (live.empty()) return {};
  size_t start = 0;
  if (preferred >= 0) {
    const auto it = std::find(live.begin(), live.end(), preferred);
    if (it == live.end())
      throw std::runtime_error("ZODEV Bug: preferredAtom should be part of the list of atoms to search through");
    // The loops start at the preferred atom and wrap round, so in every pass its places come first
    // if it has any.
    start = size_t(it - live.begin());
  }
  const size_t n = live.size();
  auto promised_of = [&](int32_t a) {
    if (!promised) return 0;
    const auto it = promised->find(a);
    return it == promised->end() ? 0 : it->second;
  };
  // Spare valency holds back one unit of bonding, which only the fourth pass gives away.
  auto spare_of = [&](int32_t a) { return size_t(a) < spare_valency.size() && spare_valency[size_t(a)] ? 1 : 0; };
  auto out_of = [&](int32_t a) { return count_out_atoms ? explicit_out_valency(a) : 0; };
  std::vector<int32_t> found;
  auto append = [&](int32_t a, int room) {
    for (int i = 0; i < room; ++i) found.push_back(a);
  };
  auto room_by_rules = [&](int32_t a) {
    const int bonds = incoming_valency(a);
    const int pr = promised_of(a);
    const int out = out_of(a);
    int v = atom_valency(a, bonds + pr + out);
    const int h = graph.atoms[size_t(a)].explicit_h;
    // Stated hydrogens can raise the valency above the rule: an atom with bonds of order 2 and
    // three stated hydrogens counts as at least 5.
    if (h > 0) v = std::max(v, h + bonds);
    // Whole-number division: three free units hold one double bond, not two. A zero or negative
    // result adds no entry.
    return (v - spare_of(a) - bonds - pr - out) / valency;
  };
  for (int pass = 1; pass <= 2; ++pass) {
    found.clear();
    for (size_t i = 0; i < n; ++i) {
      const int32_t a = live[(start + i) % n];
      // A preferred atom wanted for a single bond is considered even when it is reserved, though
      // it still needs room.
      const bool exempt = count == 1 && a == preferred;
      const bool skip = pass == 1 ? is_unpreferred_atom(a, promised_of(a)) : is_reserved_atom(a);
      if (skip && !exempt) continue;
      append(a, room_by_rules(a));
    }
    if (int(found.size()) >= count) return found;
  }
  if (no_fallback) return {};
  // The central atom of an oxoacid stem takes a group only on a hydrogen its token
  // gives it (phosphonic acid's P-H): "methylsulfurous acid" is no CH3-S(=O)(OH)2.
  const int32_t acid_centre =
      token && token->attribute_or("type", "") == "nonCarboxylicAcid" ? first_atom_id() : -1;
  // These passes measure against the charge ceilings in place of the valency rules, and no longer
  // skip reserved or unpreferred atoms.
  for (int pass = 3; pass <= 4; ++pass) {
    found.clear();
    for (size_t i = 0; i < n; ++i) {
      const int32_t a = live[(start + i) % n];
      if (a == acid_centre && graph.atoms[size_t(a)].explicit_h <= 0) continue;
      int v = explicit_valency(a);
      const AtomRecord& rec = graph.atoms[size_t(a)];
      if (v < 0) v = fallback_max_valency(rec.elem, rec.charge);
      // With no known ceiling the atom is listed count times, which alone satisfies the search.
      if (v < 0) {
        if (count > 0) append(a, count);
        continue;
      }
      // For a neutral carbon with bonds of order 3 and spare valency, pass 3 finds 4 - 1 - 3 = 0
      // places and pass 4 finds 1.
      const int spare = pass == 3 ? spare_of(a) : 0;
      append(a, (v - spare - out_of(a) - incoming_valency(a) - promised_of(a)) / valency);
    }
    if (int(found.size()) >= count) return found;
  }
  return {};
}

std::vector<int32_t> Frag::next_suitable_atom(int32_t preferred, int count, int valency, bool count_out_atoms,
                                              bool no_fallback, const std::map<int32_t, int>* promised) const {
  return suitable_atoms_among(atoms, preferred, count, valency, count_out_atoms, no_fallback, promised);
}

}  // namespace quorvane::naming
