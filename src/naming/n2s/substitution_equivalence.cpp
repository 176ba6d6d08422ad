// Equivalent atoms for unlocanted substitution: 64-bit classes by iterative
// refinement of atom invariants over a fragment, and the questions asked of them
// (all equivalent, an arbitrary first-come choice, the one set of the size needed).
#include <algorithm>
#include <map>
#include <set>

#include "naming/n2s/structure_building.h"

namespace quorvane::naming {
namespace {

// The result depends on the order in which values are mixed in, so callers must feed them in a
// fixed order. Unsigned overflow wraps and is part of the mixing.
uint64_t combine(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b9ULL + (h << 6) + (h >> 2)); }
uint64_t as_u64(int64_t v) { return uint64_t(v); }

}  // namespace

SubstitutionEquivalence::SubstitutionEquivalence(const Frag& frag, const std::vector<int32_t>& seeds) : frag_(frag) {
  collect_atoms(seeds);
  refine_classes();
}

void SubstitutionEquivalence::collect_atoms(const std::vector<int32_t>& seeds) {
  const MoleculeGraph& g = frag_.graph;
  std::set<int32_t> visited;
  std::vector<int32_t> stack(seeds.begin(), seeds.end());
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    // An atom can be pushed by several neighbours before it is popped, so this test keeps it from
    // entering atoms_ twice.
    if (visited.count(a) || !g.is_atom_live(a)) continue;
    visited.insert(a);
    atoms_.push_back(a);
    for (int32_t n : g.neighbors(a))
      if (!visited.count(n)) stack.push_back(n);
  }
  std::sort(atoms_.begin(), atoms_.end());
}

// Starts from each atom's own invariants, then mixes in the neighbours' classes until a pass adds
// no class. An unbranched chain of five carbons has 2 classes at first (ends, inner), 3 after one
// pass (ends, second atoms, middle) and still 3 after the next, so it stops there.
void SubstitutionEquivalence::refine_classes() {
  const MoleculeGraph& g = frag_.graph;
  for (int32_t x : atoms_) {
    uint64_t h = 0x14650fb0739d0383ULL;
    const AtomRecord& r = g.atoms[size_t(x)];
    h = combine(h, as_u64(r.elem));
    h = combine(h, as_u64(int(r.charge) + 8));
    h = combine(h, r.aromatic ? 1 : 0);
    h = combine(h, as_u64(int64_t(g.neighbors(x).size())));
    int free_h = 0;
    if (frag_.carries_hydrogen(x)) {
      const int v = frag_.equivalence_valency(x);
      const int u = frag_.incoming_valency(x) + frag_.placed_out_valency(x);
      free_h = v > u ? v - u : 0;
    }
    h = combine(h, as_u64(free_h));
    classes_[x] = h;
  }
  size_t c = distinct_class_count();
  for (size_t pass = 0; pass <= atoms_.size(); ++pass) {
    // Built apart from classes_ so that each atom sees the previous pass; writing in place would
    // make the classes depend on the visiting order.
    std::unordered_map<int32_t, uint64_t> next;
    for (int32_t x : atoms_) {
      std::vector<std::pair<uint64_t, uint64_t>> pairs;
      for (int32_t b : g.incident_bonds(x)) {
        const BondRecord& br = g.bonds[size_t(b)];
        // One label for aromatic bonds keeps alternating single and double orders from splitting
        // atoms that are alike.
        const uint64_t label = is_aromatic_bond(br) ? 4 : br.order;
        const int32_t o = g.other_atom(b, x);
        auto it = classes_.find(o);
        pairs.emplace_back(label, it == classes_.end() ? 0 : it->second);
      }
      // The listing order of bonds says nothing about the atom, but combine depends on order;
      // sorting gives like surroundings like hashes.
      std::sort(pairs.begin(), pairs.end());
      uint64_t h = classes_[x];
      for (const auto& [label, cls] : pairs) {
        h = combine(h, label);
        h = combine(h, cls);
      }
      next[x] = h;
    }
    classes_ = std::move(next);
    const size_t c2 = distinct_class_count();
    if (c2 == c) break;
    c = c2;
  }
}

size_t SubstitutionEquivalence::distinct_class_count() const {
  std::set<uint64_t> s;
  for (const auto& [a, cls] : classes_) s.insert(cls);
  return s.size();
}

uint64_t SubstitutionEquivalence::class_of(int32_t atom) const {
  auto it = classes_.find(atom);
  return it == classes_.end() ? 0 : it->second;
}

bool SubstitutionEquivalence::all_equivalent(const std::vector<int32_t>& atoms) const {
  // Valency already placed is compared along with the class. An empty list gives no pair and so
  // false, which is why atoms_equivalent_for_substitution answers for it beforehand.
  std::set<std::pair<uint64_t, int>> pairs;
  for (int32_t a : atoms) pairs.insert({class_of(a), frag_.placed_out_valency(a)});
  return pairs.size() == 1;
}

bool atoms_equivalent_for_substitution(const Frag& frag, const std::vector<int32_t>& atoms) {
  if (atoms.empty()) return true;
  return SubstitutionEquivalence(frag, atoms).all_equivalent(atoms);
}

bool unlocanted_substitution_is_ambiguous(const Frag& frag, const std::vector<int32_t>& a, int n) {
  if (a.empty() || int(a.size()) <= n) return false;
  const int32_t d = frag.default_in_atom;
  if (d >= 0) {
    bool all_d = true;
    // If the first n entries are all the default atom, the choice is settled and no classes need
    // to be computed.
    for (int i = 0; i < n; ++i) all_d = all_d && a[size_t(i)] == d;
    if (all_d) return false;
  }
  std::vector<int32_t> distinct(a.begin(), a.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.size() == 1) return false;
  if (!SubstitutionEquivalence(frag, distinct).all_equivalent(distinct)) return true;
  // Even among like atoms the pattern can differ: two of four may be neighbours or far apart. One
  // alone, or all but one (two of three), comes to the same whichever is taken.
  return n != 1 && int(a.size()) != n + 1;
}

// Picks the one group of like atoms that has exactly n entries; two such groups leave the choice
// open and give an empty list.
std::vector<int32_t> atoms_of_unique_class(const Frag& frag, const std::vector<int32_t>& a, int n) {
  const SubstitutionEquivalence eq(frag, a);
  std::map<std::pair<uint64_t, int>, std::vector<int32_t>> groups;
  for (int32_t x : a) groups[{eq.class_of(x), frag.placed_out_valency(x)}].push_back(x);
  const std::vector<int32_t>* hit = nullptr;
  int hits = 0;
  for (const auto& [key, members] : groups)
    if (int(members.size()) == n) {
      hit = &members;
      ++hits;
    }
  if (hits == 1) return *hit;
  if (hits > 1) return {};
  std::vector<int32_t> chosen;
  int qualifying = 0;
  for (const auto& [key, members] : groups) {
    // Second chance for atoms listed more than once: with n = 2, entries 5, 5, 8, 8 form a group
    // of 4 with 2 distinct atoms, and one entry of each is returned.
    if (int(members.size()) != 2 * n) continue;
    std::vector<int32_t> distinct;
    for (int32_t x : members)
      if (std::find(distinct.begin(), distinct.end(), x) == distinct.end()) distinct.push_back(x);
    if (int(distinct.size()) != n) continue;
    ++qualifying;
    chosen = distinct;
  }
  return qualifying == 1 ? chosen : std::vector<int32_t>{};
}

std::vector<int32_t> atoms_of_unique_environment(const Frag& frag, const std::vector<int32_t>& a, int n) {
  std::map<std::string, std::vector<int32_t>> groups;
  for (int32_t x : a) {
    const int v = frag.equivalence_valency(x);
    // Single bonds cancel out, each adding 1 to the bond count and taking 1 as order. With v = 4,
    // one single and one double bond and nothing placed, the result is 4 + 2 - 3 = 3, and further
    // single bonds would not change it.
    const int free = v + int(frag.graph.incident_bonds(x).size()) - frag.incoming_valency(x) - frag.placed_out_valency(x);
    const std::string key = std::to_string(frag.element(x)) + "\t" + std::to_string(v) + "\t" + std::to_string(free) +
                            "\t" + (frag.spare(x) ? "1" : "0");
    groups[key].push_back(x);
  }
  const std::vector<int32_t>* hit = nullptr;
  int hits = 0;
  for (const auto& [key, members] : groups)
    if (int(members.size()) == n) {
      hit = &members;
      ++hits;
    }
  return hits == 1 ? *hit : std::vector<int32_t>{};
}

// Tries the stricter grouping first, then the looser one that ignores what the neighbours are. An
// empty result means that no set of n entries stood out.
std::vector<int32_t> choose_equivalent_atoms(const Frag& frag, const std::vector<int32_t>& a, int n) {
  if (a.empty() || int(a.size()) < n) return {};
  if (int(a.size()) == n) return a;
  std::vector<int32_t> r = atoms_of_unique_class(frag, a, n);
  if (!r.empty()) return r;
  return atoms_of_unique_environment(frag, a, n);
}

}  // namespace quorvane::naming
