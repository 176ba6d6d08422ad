// Stereocentre perception.
//
// The stored parity of an atom reads against its reference order with a
// three-entry order's implicit hydrogen (or lone pair) at position 1, "@@" being
// 1 and "@" being 2; the SMILES reader stores ring-closure partners directly
// after the preceding atom, so the order needs no further correction for ring
// closures. The parity-flip bit of an atom is the one correction that stays.
#include "chem/stereo_perception.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "chem/double_bond_marks.h"
#include "chem/ring_closure.h"
#include "core/adjacency_table.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

// Hashes atoms into symmetry classes and uses these to decide which atoms are stereocentres and
// how stored parities read as configurations. mark_stereocentres runs the chain of hydrogen
// counts, classes and flags, then writes the flags to the atoms. Inside it, stereocentre_flags
// feeds the sense of known centres back into the classes until no new centre turns up.
// perceive_configurations works from the classes it is given and adds a ring test for tied
// neighbours. The vectors passed between these steps are indexed by atom slot, so they must come
// from the same state of the graph.
constexpr uint64_t kSeed = 0x14650fb0739d0383ULL;

// The result depends on the order of the calls, so callers feed fields in a fixed order or sort
// first. Unsigned arithmetic lets the sum wrap without harm.
uint64_t combine(uint64_t h, int64_t v) {
  return h ^ (uint64_t(v) + 0x9e3779b9ULL + (h << 6) + (h >> 2));
}

// Order 0 passes as well as order 1; either aromatic mark rules the bond out.
bool plain_single(const BondRecord& b) {
  return b.order <= 1 && !b.aromatic && b.bond_type != BT_AROMATIC;
}

bool all_bonds_plain_single(const MoleculeGraph& g, int32_t atom) {
  for (const auto [b, other] : bonds_at(g, atom)) {
    (void)other;
    if (!plain_single(g.bonds[size_t(b)])) return false;
  }
  return true;
}

// Aromatic bonds share the key 4 whatever order they store, so an alternating single and double
// pattern in a ring does not split equivalent atoms.
int64_t bond_key(const BondRecord& b) {
  return is_aromatic_bond(b) ? 4 : int64_t(b.order);
}

// One refinement pass over the pairs (bond key, neighbour class); with
// heavy_only, hydrogen neighbours are left out and an atom without other
// neighbours keeps its value.
void refine_pass(const MoleculeGraph& g, const AdjacencyTable& adj, const std::vector<uint64_t>& prev,
                 bool heavy_only, std::vector<uint64_t>& next,
                 std::vector<std::pair<int64_t, uint64_t>>& pairs) {
  // Starting from a copy keeps dead slots and skipped atoms at their old value. Neighbour values
  // are read from prev, so the result does not depend on the order in which atoms are visited.
  next = prev;
  for (int32_t a : g.atom_slots()) {
    pairs.clear();
    for (const AdjacentBond& ab : adj[a]) {
      const int32_t n = ab.other;
      if (heavy_only && g.atoms[size_t(n)].elem == 1) continue;
      pairs.emplace_back(bond_key(g.bonds[size_t(ab.bond)]), prev[size_t(n)]);
    }
    if (heavy_only && pairs.empty()) continue;
    // Sorting removes the influence of bond order in the adjacency table; without it equivalent
    // atoms could hash differently.
    std::sort(pairs.begin(), pairs.end());
    uint64_t h = prev[size_t(a)];
    for (const auto& [k, c] : pairs) {
      h = combine(h, k);
      h = combine(h, int64_t(c));
    }
    next[size_t(a)] = h;
  }
}

bool keys_pairwise_different(const std::vector<uint64_t>& keys) {
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j)
      if (keys[i] == keys[j]) return false;
  return true;
}

// The parity of the stored order against the same atoms sorted by class (then
// id): a sense that symmetric centres share exactly when their configurations
// correspond, whatever their atom ids.
int stored_parity_sign(const MoleculeGraph& g, int32_t atom, const std::vector<uint64_t>& classes) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  const std::vector<int32_t> ref = g.reference_order(atom);
  std::vector<int64_t> seq(ref.begin(), ref.end());
  std::vector<int32_t> sorted = ref;
  auto cls = [&](int32_t id) {
    // An id that is not live is not used as an index; it takes class 0 instead.
    return g.is_atom_live(id) ? classes[size_t(id)] : uint64_t(0);
  };
  std::sort(sorted.begin(), sorted.end(), [&](int32_t x, int32_t y) {
    if (cls(x) != cls(y)) return cls(x) < cls(y);
    return x < y;
  });
  const std::vector<int64_t> target(sorted.begin(), sorted.end());
  const bool odd = count_transpositions(seq, target) % 2 != 0;
  // Parity 1 with an even permutation gives +1 and with an odd one -1; parity 2 gives the reverse.
  return ((a.chirality == 1) != odd) ? 1 : -1;
}

}  // namespace

StereoHydrogenCounts stereo_hydrogen_counts(const MoleculeGraph& graph) {
  StereoHydrogenCounts c;
  c.total.assign(size_t(graph.atom_slot_count), 0);
  c.implicit.assign(size_t(graph.atom_slot_count), 0);
  const AdjacencyTable adj(graph);
  for (int32_t a : graph.atom_slots()) {
    const int h = graph.implicit_hydrogens(a);
    int explicit_atoms = 0;
    for (const AdjacentBond& ab : adj[a])
      if (graph.atoms[size_t(ab.other)].elem == 1) ++explicit_atoms;
    c.implicit[size_t(a)] = h;
    c.total[size_t(a)] = h + explicit_atoms;
  }
  return c;
}

// Stored parities take no part here, so mirror-image centres start out in the same class;
// stereocentre_flags separates them later.
std::vector<uint64_t> atom_symmetry_classes(const MoleculeGraph& graph) {
  const AdjacencyTable adj(graph);
  std::vector<uint64_t> cls(size_t(graph.atom_slot_count), 0), next;
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    uint64_t h = kSeed;
    h = combine(h, r.elem);
    h = combine(h, int64_t(r.charge) + 8);
    h = combine(h, r.aromatic ? 1 : 0);
    h = combine(h, int64_t(adj.degree(a)));
    cls[size_t(a)] = h;
  }
  std::vector<std::pair<int64_t, uint64_t>> pairs;
  // Each pass carries information one bond further, so after four a class reflects atoms up to
  // four bonds away.
  for (int it = 0; it < 4; ++it) {
    refine_pass(graph, adj, cls, false, next, pairs);
    cls.swap(next);
  }
  return cls;
}

std::vector<int32_t> smiles_neighbor_order(const MoleculeGraph& graph, int32_t atom,
                                           int32_t exclude) {
  std::vector<int32_t> tree;
  int32_t closures[8];
  std::vector<int32_t> more_closures;  // only for atoms with more than eight
  size_t closure_count = 0;
  for (const auto [b, n] : bonds_at(graph, atom)) {
    if (n == exclude) continue;
    if (!is_ring_closure_bond(graph, b)) {
      tree.push_back(n);
    } else if (closure_count < 8) {
      closures[closure_count++] = n;
    } else {
      more_closures.push_back(n);
    }
  }
  // Closures go after the tree neighbours, both in incident order: neighbours 5 (closure), 2, 9
  // (closure), 4 come out as 2, 4, 5, 9.
  tree.insert(tree.end(), closures, closures + closure_count);
  tree.insert(tree.end(), more_closures.begin(), more_closures.end());
  return tree;
}

// Puts the right entry into each position by one swap with a later one. From 3,1,2 to 1,2,3 it
// swaps to 1,3,2 and then 1,2,3, giving 2. The callers here use the result's parity, which needs
// both lists to hold the same distinct entries; a target entry that is not found is passed over
// uncounted.
int count_transpositions(std::vector<int64_t> s, const std::vector<int64_t>& t) {
  int count = 0;
  for (size_t i = 0; i < s.size() && i < t.size(); ++i) {
    if (s[i] == t[i]) continue;
    for (size_t j = i + 1; j < s.size(); ++j) {
      if (s[j] == t[i]) {
        std::swap(s[i], s[j]);
        ++count;
        break;
      }
    }
  }
  return count;
}

NeighbourClassKeys neighbour_class_keys(const MoleculeGraph& graph, int32_t atom,
                                        const std::vector<int>& total_h,
                                        const std::vector<uint64_t>& classes) {
  NeighbourClassKeys k;
  for (int32_t n : graph.neighbors(atom, false)) {
    if (graph.atoms[size_t(n)].elem == 1) continue;
    k.keys.push_back(classes[size_t(n)]);
    k.ids.push_back(n);
  }
  // Three heavy neighbours and a hydrogen, implicit or explicit, make four keys, while ids stays
  // at three. Without a hydrogen the atom keeps three keys and fails the four-key tests of the
  // callers.
  if (k.ids.size() == 3 && total_h[size_t(atom)] >= 1) k.keys.push_back(0);
  return k;
}

// The classes stay fixed during the sweep, so a centre flagged here cannot influence a later atom
// of the same sweep. The returned count tells stereocentre_flags whether another round is
// worthwhile.
int mark_new_stereocentres(const MoleculeGraph& graph, std::vector<int>& flags,
                           const std::vector<uint64_t>& classes, const std::vector<int>& total_h,
                           int iteration) {
  int marked = 0;
  for (int32_t a : graph.atom_slots()) {
    if (flags[size_t(a)] != 0 || !all_bonds_plain_single(graph, a)) continue;
    const NeighbourClassKeys k = neighbour_class_keys(graph, a, total_h, classes);
    if (k.keys.size() != 4 || !keys_pairwise_different(k.keys)) continue;
    flags[size_t(a)] = iteration == 0 ? 1 : 2;
    ++marked;
  }
  return marked;
}

std::vector<int> stereocentre_flags(const MoleculeGraph& graph, const std::vector<int>& total_h,
                                    const std::vector<int>& implicit_h,
                                    const std::vector<uint64_t>& classes) {
  (void)implicit_h;
  const size_t slots = size_t(graph.atom_slot_count);
  std::vector<int> flags(slots, 0), sign(slots, 0);
  for (int32_t a : graph.atom_slots()) {
    if (graph.atoms[size_t(a)].chirality == 0) continue;
    const size_t len = graph.reference_order(a).size();
    if (len != 3 && len != 4) continue;
    sign[size_t(a)] = stored_parity_sign(graph, a, classes);
    // A stored parity with a usable order counts as a centre without any test of its neighbours'
    // classes.
    flags[size_t(a)] = 1;
  }
  mark_new_stereocentres(graph, flags, classes, total_h, 0);
  const AdjacencyTable adj(graph);
  std::vector<uint64_t> refined;
  std::vector<std::pair<int64_t, uint64_t>> pairs;
  std::vector<uint64_t> current = classes;
  // Centres found in one round add their sense in the next. For a carbon between two otherwise
  // equal arms whose centres have signs +1 and -1, the arms' classes split, its four keys become
  // different and it gets flag 2; with equal signs the arms stay tied.
  for (int u = 1; u <= 10; ++u) {
    std::vector<int> pseudo(slots, 0);
    for (int32_t a : graph.atom_slots()) {
      if (flags[size_t(a)] == 0) continue;
      if (sign[size_t(a)] != 0) {
        pseudo[size_t(a)] = sign[size_t(a)];
        continue;
      }
      // A centre without a stored sign gets a provisional one, from the parity of its heavy
      // neighbours' order against their order by current class, with ids breaking ties.
      std::vector<int32_t> heavy;
      for (int32_t n : graph.neighbors(a, false))
        if (graph.atoms[size_t(n)].elem != 1) heavy.push_back(n);
      std::vector<int32_t> sorted = heavy;
      std::sort(sorted.begin(), sorted.end(), [&](int32_t x, int32_t y) {
        if (current[size_t(x)] != current[size_t(y)]) return current[size_t(x)] < current[size_t(y)];
        return x < y;
      });
      const int t = count_transpositions(std::vector<int64_t>(heavy.begin(), heavy.end()),
                                         std::vector<int64_t>(sorted.begin(), sorted.end()));
      pseudo[size_t(a)] = t % 2 == 0 ? 1 : -1;
    }
    // Each round restarts from the original classes, so the senses of earlier rounds are not mixed
    // in twice.
    std::vector<uint64_t> next = classes;
    for (int32_t a : graph.atom_slots()) {
      const int p = pseudo[size_t(a)];
      if (p == 0) continue;
      uint64_t& c = next[size_t(a)];
      // The two senses mix in different constants, which is what separates centres of equal class
      // and opposite sign.
      const uint64_t k = p > 0 ? 0x9e8bc010ULL : 0xf27abd10ULL;
      c = c ^ ((c << 6) + (c >> 2) + k);
    }
    for (int pass = 0; pass < 30; ++pass) {
      refine_pass(graph, adj, next, true, refined, pairs);
      // This compares hash values, not the grouping they form, so the loop ends early when no
      // value moves, as when no atom has a heavy neighbour. Otherwise the cap of 30 passes ends
      // it.
      const bool changed = refined != next;
      next.swap(refined);
      if (!changed) break;
    }
    current = std::move(next);
    if (mark_new_stereocentres(graph, flags, current, total_h, u) == 0) break;
  }
  return flags;
}

void mark_stereocentres(MoleculeGraph& graph) {
  const StereoHydrogenCounts h = stereo_hydrogen_counts(graph);
  const std::vector<uint64_t> cls = atom_symmetry_classes(graph);
  const std::vector<int> flags = stereocentre_flags(graph, h.total, h.implicit, cls);
  for (int32_t a : graph.atom_slots()) graph.atoms[size_t(a)].stereocentre = uint8_t(flags[size_t(a)]);
}

// The tests of neighbour_class_keys without building its lists: the atom's
// non-hydrogen neighbours, and a key 0 for hydrogen.
int ring_stereo_ring(const MoleculeGraph& graph, int32_t atom, const std::vector<int>& total_h,
                     const std::vector<uint64_t>& classes, const AtomRings& rings) {
  int32_t ids[4];
  size_t count = 0;
  for (const auto [b, n] : bonds_at(graph, atom)) {
    (void)b;
    if (graph.atoms[size_t(n)].elem == 1) continue;
    // Leaving here also keeps the four-entry arrays within bounds.
    if (count == 4) return -1;  // five or more keys
    ids[count++] = n;
  }
  uint64_t keys[4];
  for (size_t i = 0; i < count; ++i) keys[i] = classes[size_t(ids[i])];
  size_t key_count = count;
  if (count == 3 && total_h[size_t(atom)] >= 1) keys[key_count++] = 0;
  if (key_count != 4 || !all_bonds_plain_single(graph, atom)) return -1;
  int equal_pairs = 0;
  size_t ti = 0, tj = 0;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j)
      if (keys[i] == keys[j]) {
        ++equal_pairs;
        ti = i;
        tj = j;
      }
  // Three equal keys make three equal pairs and two separate ties make two, so both are refused.
  // The index checks refuse a tie that involves the hydrogen key, which has no entry in ids.
  if (equal_pairs != 1 || ti >= count || tj >= count) return -1;
  const int32_t x = ids[ti], y = ids[tj];
  for (size_t r = 0; r < rings.size(); ++r) {
    const auto& ring = rings[r];
    auto has = [&](int32_t v) { return std::find(ring.begin(), ring.end(), v) != ring.end(); };
    if (has(atom) && has(x) && has(y)) return int(r);
  }
  return -1;
}

PerceivedConfigurations perceive_configurations(const MoleculeGraph& graph,
                                                const std::vector<int>& total_h,
                                                const std::vector<int>& implicit_h,
                                                const std::vector<uint64_t>& classes,
                                                const AtomRings& rings) {
  (void)implicit_h;
  PerceivedConfigurations out;
  out.atoms.assign(size_t(graph.atom_slot_count), 0);
  out.bonds.assign(size_t(graph.bond_slot_count), 0);

  std::vector<int> ring_of(size_t(graph.atom_slot_count), -1);
  std::vector<int> ring_votes(rings.size(), 0);
  // Votes for all atoms must be in before any atom is judged below. Atoms without a stored parity
  // vote too.
  for (int32_t a : graph.atom_slots()) {
    const int r = ring_stereo_ring(graph, a, total_h, classes, rings);
    ring_of[size_t(a)] = r;
    if (r >= 0) ++ring_votes[size_t(r)];
  }

  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& rec = graph.atoms[size_t(a)];
    if (rec.chirality == 0) continue;
    const NeighbourClassKeys k = neighbour_class_keys(graph, a, total_h, classes);
    if (k.keys.size() != 4) continue;
    if (!keys_pairwise_different(k.keys)) {
      const int r = ring_of[size_t(a)];
      // A tied centre needs a second one in the same ring to be described relative to. In
      // 1,4-dimethylcyclohexane both substituted carbons vote for the ring, so both pass; a lone
      // tied centre is dropped.
      if (r < 0 || ring_votes[size_t(r)] < 2) continue;
    }
    const std::vector<int32_t> ref = graph.reference_order(a);
    if (ref.size() != 3 && ref.size() != 4) continue;
    // Input indices are used when every entry has one, otherwise atom ids for the whole order,
    // because mixing two numberings would make the sort meaningless.
    bool by_input = true;
    for (int32_t e : ref)
      if (!graph.is_atom_live(e) || graph.atoms[size_t(e)].input_index < 0) by_input = false;
    std::vector<int64_t> seq;
    for (int32_t e : ref) seq.push_back(by_input ? graph.atoms[size_t(e)].input_index : e);
    std::vector<int64_t> sorted = seq;
    std::sort(sorted.begin(), sorted.end());
    const bool odd = count_transpositions(seq, sorted) % 2 != 0;
    const bool flip = (rec.flags & AF_PARITY_FLIP) != 0;
    // Parity 1 with indices 4,2,7,9 needs one swap to sort, so the odd permutation turns it into
    // 2; a set flip bit turns that back into 1.
    const int result = ((rec.chirality == 1) != odd) != flip ? 1 : 2;
    out.atoms[size_t(a)] = result;
    if (platform::switch_on(platform::Switch::ez_trace))
      std::fprintf(stderr, "  tet atom %d map %d tag %s parity %d nti %d flips %d -> %s\n", a,
                   rec.atom_map, rec.chirality == 1 ? "CW" : "CCW", odd ? 1 : 0, 0, flip ? 1 : 0,
                   result == 1 ? "Tet_CW" : "Tet_CCW");
  }

  // Bonds that are not candidates keep 0 even if direction marks stand next to them.
  const std::vector<uint8_t> candidates = ez_candidate_bonds(graph, total_h, classes, rings);
  for (int32_t b : graph.bond_slots())
    if (candidates[size_t(b)]) out.bonds[size_t(b)] = configuration_from_direction_marks(graph, b);
  return out;
}

}  // namespace quorvane
