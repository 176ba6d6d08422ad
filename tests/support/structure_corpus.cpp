/*
 * Grows random molecules by chaining small steps on a Builder, which owns the graph under
 * construction and the random generator behind each choice. The generators seed a Builder, let it
 * lay down rings, bridges or chains, decorate free positions and then move the graph out. Choices
 * depend on the sequence of draws, so adding, removing or reordering a pick or chance call changes
 * the structures that follow from the same seed.
 */
#include "support/structure_corpus.h"

#include <algorithm>
#include <random>

namespace quorvane::testing {

namespace {

class Builder {
 public:
  explicit Builder(uint32_t seed) : rng_(seed) {}

  MoleculeGraph g;

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  int32_t atom(int16_t z = 6, int8_t charge = 0) { return g.add_atom(z, 0, charge); }

  int bonds_of(int32_t a) const { return int(g.incident_bonds(a).size()); }

  // Needs n of at least 3 for a real ring. The atoms come back in ring order, so neighbours in the
  // list are bonded, which fuse's callers rely on.
  std::vector<int32_t> ring(int n) {
    std::vector<int32_t> r;
    for (int i = 0; i < n; ++i) r.push_back(atom(ring_element()));
    for (int i = 0; i < n; ++i) g.add_bond(r[size_t(i)], r[size_t((i + 1) % n)]);
    return r;
  }

  // Alternating double bonds on a fresh six-ring: a Kekulé benzene.
  std::vector<int32_t> benzene() {
    std::vector<int32_t> r;
    // Only the first atom can become nitrogen, with a chance of 0.2, so the ring is a benzene or a
    // pyridine.
    for (int i = 0; i < 6; ++i) r.push_back(atom(i == 0 && chance(0.2) ? 7 : 6));
    for (int i = 0; i < 6; ++i) {
      const uint8_t order = i % 2 == 0 ? 2 : 1;
      g.add_bond(r[size_t(i)], r[size_t((i + 1) % 6)], order, order == 2 ? BT_DOUBLE : BT_SINGLE);
    }
    return r;
  }

  // A new ring of n atoms sharing the bond a-b.
  std::vector<int32_t> fuse(int32_t a, int32_t b, int n) {
    // a and b must already be bonded, as that bond closes the new ring. Only n - 2 atoms are
    // added: n = 6 makes four atoms and five bonds. The list runs from a to b, so adjacent entries
    // are again bonded.
    std::vector<int32_t> r{a};
    int32_t prev = a;
    for (int i = 0; i < n - 2; ++i) {
      const int32_t x = atom(ring_element());
      g.add_bond(prev, x);
      r.push_back(x);
      prev = x;
    }
    g.add_bond(prev, b);
    r.push_back(b);
    return r;
  }

  // A chain of k atoms between a and b (a bridge; k = 0 bonds them directly).
  void bridge(int32_t a, int32_t b, int k) {
    int32_t prev = a;
    for (int i = 0; i < k; ++i) {
      const int32_t x = atom(chance(0.2) ? 8 : 6);
      g.add_bond(prev, x);
      prev = x;
    }
    g.add_bond(prev, b);
  }

  // Builds a ring of n atoms that has only a in common with what exists, adding n - 1 atoms. It
  // gives a two more bonds, so a should have at most two before; a comes first in the result.
  std::vector<int32_t> spiro(int32_t a, int n) {
    std::vector<int32_t> r{a};
    int32_t prev = a;
    for (int i = 0; i < n - 1; ++i) {
      const int32_t x = atom(ring_element());
      g.add_bond(prev, x);
      r.push_back(x);
      prev = x;
    }
    g.add_bond(prev, a);
    return r;
  }

  void chain_from(int32_t root, int length) {
    int32_t prev = root;
    for (int i = 0; i < length; ++i) {
      // An atom with three bonds takes no more, so a chain may come out shorter than asked or add
      // nothing.
      if (bonds_of(prev) >= 3) return;
      const bool last = i == length - 1;
      // A last atom is carbon with chance 0.6, oxygen 0.2, nitrogen 0.1 and fluorine 0.1; atoms
      // before it are carbon.
      const int16_t z = last && chance(0.4) ? (chance(0.5) ? 8 : (chance(0.5) ? 7 : 9)) : 6;
      const int32_t x = atom(z);
      // The double bond needs a carbon with at most two single bonds, since two more from the
      // oxygen bring it to four.
      if (last && z == 8 && bonds_of(prev) <= 2 && g.atoms[size_t(prev)].elem == 6 &&
          chance(0.5) && !has_multiple(prev))
        g.add_bond(prev, x, 2, BT_DOUBLE);
      else
        g.add_bond(prev, x);
      // The side branch is built before the main chain goes on from x, and takes one of the places
      // that x has left.
      if (!last && chance(0.15) && z == 6) chain_from(x, pick(1, 2));
      prev = x;
      if (z == 9) return;
    }
  }

  // Candidates are drawn with replacement and full ones are skipped without a new try, so
  // substituents is an upper limit.
  void decorate(const std::vector<int32_t>& candidates, int substituents) {
    for (int i = 0; i < substituents && !candidates.empty(); ++i) {
      const int32_t a = candidates[size_t(pick(0, int(candidates.size()) - 1))];
      if (bonds_of(a) < 3) chain_from(a, pick(1, 4));
    }
  }

  bool has_multiple(int32_t a) const {
    for (int32_t b : g.incident_bonds(a))
      if (g.bonds[size_t(b)].order > 1) return true;
    return false;
  }

  // The nested draws give carbon 85%, nitrogen 7.5%, oxygen 4.5% and sulfur 3%.
  int16_t ring_element() {
    if (chance(0.85)) return 6;
    return chance(0.5) ? 7 : (chance(0.6) ? 8 : 16);
  }

  std::vector<int32_t> live_atoms() const {
    std::vector<int32_t> v;
    for (int32_t a : g.atom_slots()) v.push_back(a);
    return v;
  }

 private:
  std::mt19937 rng_;
};

// Adamantane or cubane.
void cage(Builder& b, bool cube) {
  if (cube) {
    std::vector<int32_t> v;
    for (int i = 0; i < 8; ++i) v.push_back(b.atom());
    // Two four-membered rings, 0-3 and 4-7, and four edges that join them corner to corner, so
    // each atom has three bonds.
    const int e[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& x : e) b.g.add_bond(v[size_t(x[0])], v[size_t(x[1])]);
    return;
  }
  std::vector<int32_t> head;
  for (int i = 0; i < 4; ++i) head.push_back(b.atom());
  // Four bridgeheads make six pairs, each joined through one atom, which gives the ten atoms of
  // the cage. A bridging atom may be oxygen, as bridge draws it.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) b.bridge(head[size_t(i)], head[size_t(j)], 1);
}

// Adds one structure of the given kind to the Builder and returns its label. Some labels depend on
// the draws, so the kind number alone does not tell the name.
std::string build_kind(Builder& b, int kind, bool hard) {
  switch (kind) {
    case 0: {
      auto r = b.ring(b.pick(3, 8));
      b.decorate(r, b.pick(0, 3));
      return "ring";
    }
    case 1: {
      auto r = b.benzene();
      for (int i = 0; i < b.pick(0, 2); ++i) {
        const int k = b.pick(0, 5);
        const int32_t at = r[size_t(k)];
        // Aromatic carbons take one substituent; crowded ortho pairs only in the hard set.
        if (b.bonds_of(at) >= 3) continue;
        // Both ring neighbours of position k are checked; adding 5 steps back by one without a
        // negative remainder, so k = 0 looks at 1 and 5.
        if (!hard && (b.bonds_of(r[size_t((k + 1) % 6)]) > 2 || b.bonds_of(r[size_t((k + 5) % 6)]) > 2))
          continue;
        auto s = b.benzene();
        b.g.add_bond(at, s[0]);
      }
      if (hard) b.decorate(b.live_atoms(), b.pick(1, 3));
      else b.decorate(r, 1);
      return "aryl";
    }
    case 2: {
      auto r = b.ring(b.pick(5, 7));
      const int fused = b.pick(1, 3);
      for (int i = 0; i < fused; ++i) {
        // The upper limit of size - 2 keeps k + 1 inside the list. Atoms with more than two bonds
        // are passed over, because fusing there would crowd an atom that is already shared.
        const size_t k = size_t(b.pick(0, int(r.size()) - 2));
        if (b.bonds_of(r[k]) > 2 || b.bonds_of(r[k + 1]) > 2) continue;
        r = b.fuse(r[k], r[k + 1], b.pick(5, 7));
      }
      b.decorate(b.live_atoms(), b.pick(0, 2));
      return "fused";
    }
    case 3: {
      auto r = b.ring(b.pick(4, 6));
      auto s = b.spiro(r[0], b.pick(4, 6));
      if (hard && b.chance(0.4)) {
        // One draw after the other: the order of a call's arguments differs between
        // compilers, and so would the corpus.
        const int n = b.pick(3, 6);
        // Starting at 2 avoids s[0], the shared atom, which already has four bonds.
        b.spiro(s[size_t(b.pick(2, int(s.size()) - 1))], n);
      }
      b.decorate(b.live_atoms(), b.pick(0, 2));
      return "spiro";
    }
    case 4: {
      const int n = b.pick(5, 8);
      auto r = b.ring(n);
      // The bridge spans opposite atoms: with n = 6 it joins atoms 0 and 3, and one bridging atom
      // gives a bicyclo[2.2.1] frame.
      b.bridge(r[0], r[size_t(n / 2)], b.pick(1, n == 5 ? 3 : 2));
      if (hard && n >= 6 && b.chance(0.5)) {
        b.bridge(r[1], r[size_t(n / 2 + 1)], 1);
        b.decorate(b.live_atoms(), b.pick(0, 2));
        return "tricyclic";
      }
      if (b.chance(0.25)) {
        // The bridged ring is thrown away and the cage starts from an empty graph, while the
        // generator carries on from its present state.
        b.g = MoleculeGraph();
        cage(b, b.chance(0.5));
        if (hard) b.decorate(b.live_atoms(), b.pick(0, 2));
        return "cage";
      }
      // Substituents on a bridged system without a template unsettle the
      // library's drawing of it.
      if (hard) b.decorate(b.live_atoms(), b.pick(0, 2));
      return "bridged";
    }
    case 5: {
      // The easy set has even sizes from 12 to 24, the hard set any size from 9 to 24.
      const int n = hard ? b.pick(9, 24) : 2 * b.pick(6, 12);
      auto r = b.ring(n);
      b.decorate(r, b.pick(0, 3));
      return n % 2 ? "odd macrocycle" : "macrocycle";
    }
    case 6: {
      const int32_t root = b.atom(6);
      b.chain_from(root, b.pick(3, 12));
      return "chain";
    }
    default: {
      // A salt: an organic ion beside small counter-ions.
      const int32_t n = b.atom(7, 1);
      for (int i = 0; i < 4; ++i) b.chain_from(n, b.pick(1, 4));
      b.atom(17, -1);
      if (b.chance(0.4)) {
        const int32_t s = b.atom(16);
        for (int i = 0; i < 4; ++i) b.g.add_bond(s, b.atom(8), i < 2 ? 2 : 1, i < 2 ? BT_DOUBLE : BT_SINGLE);
      }
      if (b.chance(0.4)) b.atom(11, 1);
      return "salt";
    }
  }
}

}  // namespace

std::vector<CorpusStructure> generate_structure_corpus(int count, uint32_t seed, bool hard) {
  std::vector<CorpusStructure> out;
  for (int i = 0; i < count; ++i) {
    // Each structure has its own generator, so number i comes out the same whatever the count is.
    // Seed 1 and i = 10 give 7929 and kind 2.
    Builder b(seed * 7919u + uint32_t(i));
    const int kind = i % 8;
    std::string name = build_kind(b, kind, hard);
    // Salts get no extra component, and bridged systems and cages get one only in the hard set.
    // The added part's own label is dropped and shows only as "+", as in "ring+ #8".
    if (kind != 7 && (hard || kind != 4) && b.chance(0.15)) {
      build_kind(b, b.pick(0, 2), hard);  // a second component
      name += "+";
    }
    out.push_back({name + " #" + std::to_string(i), std::move(b.g)});
  }
  return out;
}

// Links ring units until the target is reached. The size is tested between units, so the result
// can exceed it by part of a unit; a target of 0 gives an empty graph.
MoleculeGraph generate_structure_of_size(int heavy_atoms, uint32_t seed) {
  Builder b(seed);
  std::vector<int32_t> anchors;
  while (b.g.live_atom_count < heavy_atoms) {
    std::vector<int32_t> r = b.chance(0.5) ? b.benzene() : b.ring(b.pick(5, 6));
    if (!anchors.empty()) {
      const int32_t a = anchors[size_t(b.pick(0, int(anchors.size()) - 1))];
      int32_t prev = a;
      for (int i = 0; i < b.pick(0, 2); ++i) {
        const int32_t x = b.atom(b.chance(0.3) ? 7 : 6);
        b.g.add_bond(prev, x);
        prev = x;
      }
      b.g.add_bond(prev, r[0]);
    }
    // Only atoms with two bonds can carry a further unit. In a linked ring r[0] already has three
    // and is left out.
    for (int32_t x : r)
      if (b.bonds_of(x) == 2) anchors.push_back(x);
    // Drops the anchor that has just received its third bond, so that it is not picked again.
    anchors.erase(std::remove_if(anchors.begin(), anchors.end(),
                                 [&](int32_t x) { return b.bonds_of(x) >= 3; }),
                  anchors.end());
    if (b.g.live_atom_count < heavy_atoms && b.chance(0.5)) b.decorate(r, 1);
  }
  // The move is needed because a member of a local object is not moved implicitly on return.
  return std::move(b.g);
}

}  // namespace quorvane::testing
