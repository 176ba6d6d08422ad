// Equivalent atoms for unlocanted substitution: atom classes by iterative
// refinement of invariants over a fragment, and the tests built on them (are these
// atoms alike, is the first-come choice ambiguous, which set has the slots needed).
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {
namespace {

// The result depends on the order of the calls, which is why refine_classes sorts its pairs before
// folding them in.
uint64_t combine(uint64_t h, int64_t v) { return h ^ (uint64_t(v) + 0x9e3779b9ULL + (h << 6) + (h >> 2)); }

}  // namespace

// A non-negative explicit valency wins. Otherwise the result is at least what bonds and out
// valences already use, so an atom beyond its expected valency counts as full.
int Frag::equivalence_valency(int32_t x) const {
  const int ev = explicit_valency(x);
  if (ev >= 0) return ev;
  return std::max(expected_valency(x), incoming_valency(x) + explicit_out_valency(x));
}

// Atoms must be gathered first, since refinement reads the classes of their neighbours.
SubstitutionEquivalence::SubstitutionEquivalence(const Frag& f, const std::vector<int32_t>& seeds) : frag(f) {
  collect_atoms(seeds);
  refine_classes();
}

// Walks the bonds from the seeds, so the result is the seeds and the atoms connected to them. An
// atom can be stacked twice before its first visit, hence the check after popping.
void SubstitutionEquivalence::collect_atoms(const std::vector<int32_t>& seeds) {
  std::set<int32_t> visited;
  std::vector<int32_t> stack(seeds.begin(), seeds.end());
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    if (visited.count(a)) continue;
    visited.insert(a);
    atoms.push_back(a);
    for (int32_t n : frag.graph.neighbors(a))
      if (!visited.count(n)) stack.push_back(n);
  }
  std::sort(atoms.begin(), atoms.end());
}

size_t SubstitutionEquivalence::distinct_class_count() const {
  std::set<uint64_t> distinct;
  for (const auto& [a, c] : classes) distinct.insert(c);
  return distinct.size();
}

// Atoms start with a hash of their own properties, and each pass mixes in the classes of their
// neighbours, so differences spread one bond further per pass. A chain of five like carbons starts
// with two classes (ends, inner), the first pass splits off the middle atom to make three, and the
// second finds no more and stops.
void SubstitutionEquivalence::refine_classes() {
  const MoleculeGraph& g = frag.graph;
  for (int32_t x : atoms) {
    const AtomRecord& r = g.atoms[size_t(x)];
    uint64_t h = 0x14650fb0739d0383ULL;
    h = combine(h, r.elem);
    h = combine(h, r.charge + 8);
    h = combine(h, r.aromatic ? 1 : 0);
    h = combine(h, int64_t(g.neighbors(x).size()));
    int free = 0;
    // A zero in may_carry_hydrogen leaves the atom no free valency; an atom beyond the end of that
    // vector is treated as unrestricted.
    if (!(size_t(x) < frag.may_carry_hydrogen.size() && frag.may_carry_hydrogen[size_t(x)] == 0)) {
      const int v = frag.equivalence_valency(x);
      const int u = frag.incoming_valency(x) + frag.explicit_out_valency(x);
      free = v > u ? v - u : 0;
    }
    classes[x] = combine(h, free);
  }
  size_t c = distinct_class_count();
  for (size_t pass = 0; pass <= atoms.size(); ++pass) {
    // Kept apart from classes so that a pass reads the previous round alone; updating in place
    // would make the result depend on atom order.
    std::unordered_map<int32_t, uint64_t> next;
    for (int32_t x : atoms) {
      std::vector<std::pair<uint64_t, uint64_t>> pairs;
      for (int32_t b : g.incident_bonds(x)) {
        const BondRecord& br = g.bonds[size_t(b)];
        // Aromatic bonds share one label whatever their order, so alternating single and double
        // orders in an aromatic ring do not split its atoms.
        const uint64_t label = br.aromatic || br.bond_type == BT_AROMATIC ? 4 : br.order;
        pairs.emplace_back(label, classes[g.other_atom(b, x)]);
      }
      std::sort(pairs.begin(), pairs.end());
      uint64_t h = classes[x];
      for (const auto& [label, cls] : pairs) h = combine(combine(h, int64_t(label)), int64_t(cls));
      next[x] = h;
    }
    classes = std::move(next);
    const size_t after = distinct_class_count();
    // The hashes change in each pass, so the number of classes is compared instead: refinement
    // ends once it splits nothing more.
    if (after == c) break;
    c = after;
  }
}

// Atoms must match in both class and explicit out valence. An empty list gives false, so
// atoms_equivalent_for_substitution answers that case itself.
bool SubstitutionEquivalence::all_equivalent(const std::vector<int32_t>& list) const {
  std::set<std::pair<uint64_t, int>> pairs;
  for (int32_t a : list) pairs.emplace(classes.at(a), frag.explicit_out_valency(a));
  return pairs.size() == 1;
}

bool atoms_equivalent_for_substitution(const Frag& f, const std::vector<int32_t>& list) {
  if (list.empty()) return true;
  return SubstitutionEquivalence(f, list).all_equivalent(list);
}

// Atoms may repeat in the list, and the sizes count the repeats. Up to n entries leave no choice,
// nor does a single distinct atom. Unlike atoms are ambiguous; like ones pass when n is 1 or one
// entry is left over. For n = 2, three like entries pass and four are ambiguous.
bool unlocanted_substitution_is_ambiguous(const Frag& f, const std::vector<int32_t>& a, int n) {
  if (a.empty() || int(a.size()) <= n) return false;
  // The default atom filling the first n entries settles the choice, whatever else the list
  // offers.
  if (f.default_in_atom >= 0 &&
      std::all_of(a.begin(), a.begin() + n, [&](int32_t x) { return x == f.default_in_atom; }))
    return false;
  std::vector<int32_t> distinct(a.begin(), a.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.size() == 1) return false;
  if (!SubstitutionEquivalence(f, distinct).all_equivalent(distinct)) return true;
  return n != 1 && int(a.size()) != n + 1;
}

// Looks for exactly one group of n entries; two or more such groups give an empty result, not a
// guess. With none, a single group of 2n entries over n distinct atoms serves: for n = 2, like
// entries 3, 3, 7, 7 give 3 and 7.
std::vector<int32_t> atoms_of_unique_class(const Frag& f, const std::vector<int32_t>& a, int n) {
  const SubstitutionEquivalence eq(f, a);
  std::map<std::pair<uint64_t, int>, std::vector<int32_t>> groups;
  for (int32_t x : a) groups[{eq.classes.at(x), f.explicit_out_valency(x)}].push_back(x);
  const std::vector<int32_t>* exact = nullptr;
  int exact_count = 0;
  for (const auto& [key, members] : groups)
    if (int(members.size()) == n) exact = &members, ++exact_count;
  if (exact_count == 1) return *exact;
  if (exact_count >= 2) return {};
  std::vector<int32_t> doubled;
  int doubled_count = 0;
  for (const auto& [key, members] : groups) {
    if (int(members.size()) != 2 * n) continue;
    std::vector<int32_t> distinct;
    for (int32_t x : members)
      if (std::find(distinct.begin(), distinct.end(), x) == distinct.end()) distinct.push_back(x);
    if (int(distinct.size()) == n) doubled = distinct, ++doubled_count;
  }
  return doubled_count == 1 ? doubled : std::vector<int32_t>{};
}

// Coarser than the classes: the key does not look at which atoms the neighbours are, so atoms that
// refinement told apart can fall together here. Again exactly one group of n must exist.
std::vector<int32_t> atoms_of_unique_environment(const Frag& f, const std::vector<int32_t>& a, int n) {
  std::map<std::string, std::vector<int32_t>> groups;
  for (int32_t x : a) {
    const int v = f.equivalence_valency(x);
    const int free = v + int(f.graph.incident_bonds(x).size()) - f.incoming_valency(x) - f.explicit_out_valency(x);
    const bool spare = size_t(x) < f.spare_valency.size() && f.spare_valency[size_t(x)];
    const std::string key = std::to_string(f.graph.atoms[size_t(x)].elem) + "\t" + std::to_string(v) + "\t" +
                            std::to_string(free) + "\t" + (spare ? "1" : "0");
    groups[key].push_back(x);
  }
  const std::vector<int32_t>* found = nullptr;
  int count = 0;
  for (const auto& [key, members] : groups)
    if (int(members.size()) == n) found = &members, ++count;
  return count == 1 ? *found : std::vector<int32_t>{};
}

// An empty result means too few entries or no unique choice. A list of exactly n is returned
// untested, as nothing is left to choose; otherwise the strict grouping is tried before the coarse
// one.
std::vector<int32_t> choose_equivalent_atoms(const Frag& f, const std::vector<int32_t>& a, int n) {
  if (a.empty() || int(a.size()) < n) return {};
  if (int(a.size()) == n) return a;
  std::vector<int32_t> r = atoms_of_unique_class(f, a, n);
  if (!r.empty()) return r;
  return atoms_of_unique_environment(f, a, n);
}

}  // namespace quorvane::naming
