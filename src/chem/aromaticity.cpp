#include "chem/aromaticity.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <utility>

#include "chem/kekule_matching.h"
#include "core/adjacency_table.h"
#include "core/elements.h"
#include "core/rounding.h"
#include "core/valence_model.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

constexpr size_t kMaxFusedRingBonds = 24;
constexpr size_t kMaxRingsPerChoice = 6;

enum class Donor { Vacant, One, Two, Any, None };

Donor donor_class(const MoleculeGraph& g, int32_t atom, const std::vector<int>& h_after,
                  const std::vector<char>& ring_bond) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  if (a.elem == 0) return has_ring_multiple_bond(g, atom, ring_bond) ? Donor::One : Donor::Any;
  const int e = available_pi_electrons(g, atom, h_after);
  const int32_t partner = exocyclic_multiple_partner(g, atom, ring_bond);
  const double own = pauling_electronegativity(a.elem);
  const bool pulled = partner >= 0 && pauling_electronegativity(g.atoms[size_t(partner)].elem) > own;
  if (e < 0) return Donor::None;
  if (e == 0) {
    if (partner >= 0) return Donor::Vacant;
    return has_ring_multiple_bond(g, atom, ring_bond) ? Donor::One : Donor::None;
  }
  if (e == 1) {
    if (partner >= 0) return pulled ? Donor::Vacant : Donor::One;
    if (has_multiple_bond(g, atom)) return Donor::One;
    return a.charge == 1 ? Donor::Vacant : Donor::None;
  }
  const int n = pulled ? e - 1 : e;
  return (n % 2 == 1) ? Donor::One : Donor::Two;
}

bool is_aromatic_candidate(const MoleculeGraph& g, int32_t atom, Donor donor, int expected) {
  const AtomRecord& a = g.atoms[size_t(atom)];
  if (a.elem > 18 && a.elem != 34 && a.elem != 52) return false;
  if (donor == Donor::None) return false;
  if (element_default_valence(a.elem) > 0) {
    // Compared with the isoelectronic neutral element (N+ as C, N- as O).
    const int z = a.elem - a.charge;
    const int limit = (z >= 1 && z <= 118) ? element_default_valence(z) : 0;
    if (expected > limit) return false;
  }
  if (a.radical > 0 && !(a.elem == 6 && a.charge == 0)) return false;
  const BondsAt incident = bonds_at(g, atom);
  if (round_half_away(bond_valence_total(g, atom)) - int(incident.count()) < 2) return true;
  int multiple = 0;
  for (const auto [b, other] : incident) {
    (void)other;
    const uint8_t t = g.bonds[size_t(b)].bond_type;
    if (t == BT_DOUBLE || t == BT_TRIPLE) ++multiple;
  }
  return multiple < 2;
}

// Views of a ring and its bonds, which outlive the candidates.
struct CandidateRing {
  std::span<const int32_t> atoms;
  std::span<const int32_t> bonds;
  std::vector<size_t> neighbours;  // candidate-ring indices sharing exactly one bond
};

// Per-slot use counts of the choice being tested; all zero between choices.
struct UseCounts {
  std::vector<int> atom_uses, bond_uses;
  // Lists of the choices, kept between systems.
  std::vector<int32_t> all_bonds;
  // The bonds marked in the system (by slot, cleared again after it) and their count.
  std::vector<char> marked;
  size_t marked_count = 0;
  // The connected choices: each candidate ring's position in the system (-1
  // outside it), the neighbours by position in compressed rows, how many chosen
  // rings cover each position, the choice and the extension at each depth.
  std::vector<int> position, near_at, near, covered;
  std::vector<size_t> chosen;
  std::vector<std::vector<int>> extensions;
};

// The counts of the rings chosen so far, kept as rings join and leave the
// choice: uses per atom and bond, and the pi electrons the atoms in at most two
// of the rings give (atoms inside three or more rings give nothing).
class RingTally {
 public:
  RingTally(const std::vector<CandidateRing>& rings, const std::vector<Donor>& donor, UseCounts& c)
      : rings_(rings), donor_(donor), c_(c) {}
  void add(size_t r) {
    for (int32_t a : rings_[r].atoms) {
      const int uses = ++c_.atom_uses[size_t(a)];
      if (uses == 1) count(a, +1);
      if (uses == 3) count(a, -1);
    }
    for (int32_t b : rings_[r].bonds) ++c_.bond_uses[size_t(b)];
  }
  void remove(size_t r) {
    for (int32_t a : rings_[r].atoms) {
      const int uses = c_.atom_uses[size_t(a)]--;
      if (uses == 3) count(a, +1);
      if (uses == 1) count(a, -1);
    }
    for (int32_t b : rings_[r].bonds) --c_.bond_uses[size_t(b)];
  }
  // Hückel's rule over the electrons counted.
  bool aromatic() const {
    if (any_ >= 2) return false;
    if (high_ == 2) return true;
    if (high_ >= 6)
      for (int v = low_; v <= high_; ++v)
        if (v % 4 == 2) return true;
    return false;
  }
  // Marks the bonds of the chosen rings that lie in one of them alone.
  void mark(MoleculeGraph& g, const std::vector<size_t>& chosen) const {
    for (size_t r : chosen)
      for (int32_t b : rings_[r].bonds) {
        if (c_.bond_uses[size_t(b)] != 1) continue;
        BondRecord& rb = g.bonds[size_t(b)];
        rb.aromatic = 1;
        if (rb.bond_type == BT_SINGLE || rb.bond_type == BT_DOUBLE) {
          rb.order = 1;
          rb.bond_type = BT_AROMATIC;
          g.atoms[size_t(rb.atom1)].aromatic = 1;
          g.atoms[size_t(rb.atom2)].aromatic = 1;
        }
        if (!c_.marked[size_t(b)]) {
          c_.marked[size_t(b)] = 1;
          ++c_.marked_count;
        }
      }
  }

 private:
  void count(int32_t a, int by) {
    switch (donor_[size_t(a)]) {
      case Donor::One: low_ += by; high_ += by; break;
      case Donor::Two: low_ += 2 * by; high_ += 2 * by; break;
      case Donor::Any: low_ += by; high_ += 2 * by; any_ += by; break;
      default: break;
    }
  }

  const std::vector<CandidateRing>& rings_;
  const std::vector<Donor>& donor_;
  UseCounts& c_;
  int low_ = 0, high_ = 0, any_ = 0;
};

// Every connected choice of `k` rings of the system (by positions in `system`)
// once, grown from its lowest position: each step adds a ring from the
// extension, and a ring joins the extension only through the ring just added
// when no ring chosen before is it or neighbours it (so no choice is reached
// twice). The lists live in the caller's counts, one extension per depth.
class ConnectedChoices {
 public:
  ConnectedChoices(const std::vector<CandidateRing>& rings, const std::vector<size_t>& system,
                   UseCounts& c)
      : system_(system), c_(c) {
    std::vector<int>& position = c.position;
    if (position.size() < rings.size()) position.assign(rings.size(), -1);
    for (size_t i = 0; i < system.size(); ++i) position[system[i]] = int(i);
    c.near_at.assign(1, 0);
    c.near.clear();
    for (size_t r : system) {
      for (size_t n : rings[r].neighbours)
        if (position[n] >= 0) c.near.push_back(position[n]);
      c.near_at.push_back(int(c.near.size()));
    }
    for (size_t r : system) position[r] = -1;
    c.covered.assign(system.size(), 0);
  }
  // Calls visit(chosen) for each choice, the tally holding the choice's rings.
  template <class Visit>
  void each(size_t k, RingTally& tally, Visit visit) {
    if (c_.extensions.size() < k + 1) c_.extensions.resize(k + 1);
    for (size_t v = 0; v < system_.size(); ++v) {
      c_.chosen.assign(1, system_[v]);
      std::vector<int>& extension = c_.extensions[1];
      extension.clear();
      cover(int(v), +1);
      tally.add(system_[v]);
      for (int i = c_.near_at[v]; i < c_.near_at[v + 1]; ++i)
        if (size_t(c_.near[size_t(i)]) > v) extension.push_back(c_.near[size_t(i)]);
      grow(k, int(v), tally, visit);
      tally.remove(system_[v]);
      cover(int(v), -1);
    }
  }

 private:
  template <class Visit>
  void grow(size_t k, int root, RingTally& tally, Visit& visit) {
    const size_t depth = c_.chosen.size();
    if (depth == k) {
      visit(c_.chosen);
      return;
    }
    std::vector<int>& extension = c_.extensions[depth];
    while (!extension.empty()) {
      const int w = extension.back();
      extension.pop_back();
      std::vector<int>& next = c_.extensions[depth + 1];
      next.assign(extension.begin(), extension.end());
      for (int i = c_.near_at[size_t(w)]; i < c_.near_at[size_t(w) + 1]; ++i) {
        const int u = c_.near[size_t(i)];
        if (u > root && c_.covered[size_t(u)] == 0) next.push_back(u);
      }
      c_.chosen.push_back(system_[size_t(w)]);
      cover(w, +1);
      tally.add(system_[size_t(w)]);
      grow(k, root, tally, visit);
      tally.remove(system_[size_t(w)]);
      cover(w, -1);
      c_.chosen.pop_back();
    }
  }
  // covered[u]: the chosen rings that are u or neighbour it.
  void cover(int p, int by) {
    c_.covered[size_t(p)] += by;
    for (int i = c_.near_at[size_t(p)]; i < c_.near_at[size_t(p) + 1]; ++i)
      c_.covered[size_t(c_.near[size_t(i)])] += by;
  }

  const std::vector<size_t>& system_;
  UseCounts& c_;
};

// Marks the aromatic bonds of one fused system: every connected choice of up to
// kMaxRingsPerChoice of its rings that is aromatic marks the bonds that lie in
// one of its rings alone.
void mark_aromatic_fused_system(MoleculeGraph& g, const std::vector<CandidateRing>& rings,
                                const std::vector<size_t>& system,
                                const std::vector<Donor>& donor, UseCounts& counts) {
  std::vector<int32_t>& all_bonds = counts.all_bonds;
  all_bonds.clear();
  for (size_t r : system) all_bonds.insert(all_bonds.end(), rings[r].bonds.begin(), rings[r].bonds.end());
  std::sort(all_bonds.begin(), all_bonds.end());
  all_bonds.erase(std::unique(all_bonds.begin(), all_bonds.end()), all_bonds.end());
  counts.marked_count = 0;
  ConnectedChoices choices(rings, system, counts);
  RingTally tally(rings, donor, counts);
  for (size_t k = 1; k <= std::min(system.size(), kMaxRingsPerChoice); ++k) {
    if (counts.marked_count == all_bonds.size()) break;
    choices.each(k, tally, [&](const std::vector<size_t>& chosen) {
      if (tally.aromatic()) tally.mark(g, chosen);
    });
  }
  for (int32_t b : all_bonds) counts.marked[size_t(b)] = 0;
}

}  // namespace

double bond_valence_total(const MoleculeGraph& graph, int32_t atom) {
  double total = std::max<int>(0, graph.atoms[size_t(atom)].explicit_h);
  for (const auto [b, other] : bonds_at(graph, atom)) {
    (void)other;
    total += bond_valence_weight(graph.bonds[size_t(b)]);
  }
  return total;
}

bool has_ring_multiple_bond(const MoleculeGraph& graph, int32_t atom,
                            const std::vector<char>& ring_bond) {
  for (const auto [b, other] : bonds_at(graph, atom)) {
    (void)other;
    if (ring_bond[size_t(b)] && bond_valence_weight(graph.bonds[size_t(b)]) >= 2.0f) return true;
  }
  return false;
}

int32_t exocyclic_multiple_partner(const MoleculeGraph& graph, int32_t atom,
                                   const std::vector<char>& ring_bond) {
  for (const auto [b, other] : bonds_at(graph, atom))
    if (!ring_bond[size_t(b)] && bond_valence_weight(graph.bonds[size_t(b)]) >= 2.0f)
      return graph.other_atom(b, atom);
  return -1;
}

bool has_multiple_bond(const MoleculeGraph& graph, int32_t atom) {
  const BondsAt incident = bonds_at(graph, atom);
  int dative = 0, count = 0;
  for (const auto [b, other] : incident) {
    (void)other;
    ++count;
    if (round_half_away(bond_valence_weight(graph.bonds[size_t(b)])) == 0) ++dative;
  }
  const int plain = std::max<int>(0, graph.atoms[size_t(atom)].explicit_h) + count - dative;
  return plain != round_half_away(bond_valence_total(graph, atom));
}

int expected_valence(const MoleculeGraph& graph, int32_t atom, int hydrogens) {
  const BondsAt incident = bonds_at(graph, atom);
  int aromatic = 0, count = 0;
  double x = hydrogens;
  bool exocyclic = false;
  for (const auto [b, other] : incident) {
    (void)other;
    ++count;
    const BondRecord& r = graph.bonds[size_t(b)];
    if (is_aromatic_bond(r)) {
      ++aromatic;
    } else if (r.bond_type != BT_DATIVE) {
      x += r.order;
      exocyclic = exocyclic || r.order >= 2;
    }
  }
  if (aromatic == 0) return round_half_away(x);
  const AtomRecord& a = graph.atoms[size_t(atom)];
  double v = x + aromatic;
  if (!exocyclic &&
      !rdkit_arom::keeps_lone_pair(a.elem, a.charge, count, hydrogens, exocyclic))
    v += 1;
  return round_half_away(v);
}

namespace {

// form, when given, is kekule_assign(graph) for the graph as it comes in.
void aromatize(MoleculeGraph& graph, const RingSet& rings, const std::map<int32_t, int>* form = nullptr);

}  // namespace

void perceive_aromaticity(MoleculeGraph& graph, const RingSet& given, const std::map<int32_t, int>* kekule_form) {
  if (!given.empty()) {
    aromatize(graph, given, kekule_form);
    return;
  }
  // Aromaticity reads which rings there are, not their order or the way each
  // is listed.
  aromatize(graph, sssr_in_any_order(graph, true), kekule_form);
}

namespace {

thread_local uint64_t aromatize_calls = 0;

uint64_t& last_perceived_key() {
  thread_local uint64_t key = 0;
  return key;
}

}  // namespace

void perceive_aromaticity(MoleculeGraph& graph, RingCache& cache) { aromatize(graph, cached_sssr(graph, cache)); }

void perceive_aromaticity_noted(MoleculeGraph& graph, RingCache& cache) {
  last_perceived_key() = 0;
  aromatize(graph, cached_sssr(graph, cache));
  last_perceived_key() = perception_state_key(graph);
}

namespace {

bool nonmetal(int z) {
  switch (z) {
    case 1: case 5: case 6: case 7: case 8: case 9: case 14: case 15: case 16: case 17:
    case 33: case 34: case 35: case 52: case 53: return true;
    default: return false;
  }
}

// Perceiving again keeps what the first perception marked, except where an
// aromatic atom is charged or bonded to a metal: an [O+] ring bonded to copper,
// marked from its Kekule form, is no longer marked from its aromatic one.
bool perceives_again_alike(const MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    if (!r.aromatic) continue;
    if (r.charge != 0 || !nonmetal(r.elem)) return false;
    for (const auto [b, other] : bonds_at(graph, a, true)) {
      (void)b;
      if (!nonmetal(graph.atoms[size_t(other)].elem)) return false;
    }
  }
  return true;
}

}  // namespace

uint64_t aromaticity_perception_count() { return aromatize_calls; }

bool aromaticity_current(const MoleculeGraph& graph) {
  return last_perceived_key() != 0 && last_perceived_key() == perception_state_key(graph) &&
         perceives_again_alike(graph);
}

namespace {

// Per-slot arrays of aromatize, kept per thread: perception runs on many small
// graphs, where allocating them each time costs more than filling them.
struct AromatizeScratch {
  std::vector<int32_t> ring_atoms;
  std::vector<char> in_ring, ring_bond, classified, candidate;
  std::vector<int> expected, h_after;
  std::vector<Donor> donor;
  UseCounts counts;
  std::vector<std::vector<int32_t>> bonds_of;
  std::vector<CandidateRing> candidates;
  std::vector<int> system_of;
  std::vector<size_t> members, stack;
  std::vector<int32_t> rings_at, rings_on_bond, rings_fill, rings_shared, rings_met;
};

void aromatize(MoleculeGraph& graph, const RingSet& rings, const std::map<int32_t, int>* form) {
  ++aromatize_calls;
  const size_t atom_slots = size_t(graph.atom_slot_count);
  if (rings.empty()) {
    // No ring and no aromatic mark: nothing below would change the graph.
    bool marked = false;
    for (int32_t a : graph.atom_slots()) marked = marked || graph.atoms[size_t(a)].aromatic;
    for (int32_t b : graph.bond_slots()) marked = marked || is_aromatic_bond(graph.bonds[size_t(b)]);
    if (!marked) return;
  }
  thread_local AromatizeScratch w;

  // Hydrogen counts and expected valences are read for ring atoms only.
  std::vector<int32_t>& ring_atoms = w.ring_atoms;
  ring_atoms.clear();
  {
    std::vector<char>& in_ring = w.in_ring;
    in_ring.assign(atom_slots, 0);
    for (const Ring& r : rings)
      for (int32_t a : r)
        if (!in_ring[size_t(a)]) {
          in_ring[size_t(a)] = 1;
          ring_atoms.push_back(a);
        }
  }
  std::vector<char>& ring_bond = w.ring_bond;
  ring_bond.assign(size_t(graph.bond_slot_count), 0);
  std::vector<std::vector<int32_t>>& bonds_of = w.bonds_of;
  if (bonds_of.size() < rings.size()) bonds_of.resize(rings.size());
  for (size_t i = 0; i < rings.size(); ++i) {
    ring_bonds_into(graph, rings[i], bonds_of[i]);
    for (int32_t b : bonds_of[i]) ring_bond[size_t(b)] = 1;
  }
  std::vector<int>& expected = w.expected;
  expected.assign(atom_slots, 0);
  std::vector<int>& h_after = w.h_after;
  h_after.assign(atom_slots, 0);
  for (int32_t a : ring_atoms) {
    h_after[size_t(a)] = graph.implicit_hydrogens(a);
    expected[size_t(a)] = expected_valence(graph, a, h_after[size_t(a)]);
  }

  // Kekulé form first, so that aromatic and alternating input end alike. Kekulé
  // input (no aromatic atom or bond) is left as it is, and so are its hydrogen
  // counts; the assignment's trace is still written when asked for.
  bool aromatic_input = false;
  for (int32_t a : graph.atom_slots()) aromatic_input = aromatic_input || graph.atoms[size_t(a)].aromatic;
  for (int32_t b : graph.bond_slots()) aromatic_input = aromatic_input || is_aromatic_bond(graph.bonds[size_t(b)]);
  static const bool trace_kekule = platform::switch_on(platform::Switch::aromaticity_trace);
  if (aromatic_input || trace_kekule) {
    std::map<int32_t, int> found;
    if (!form) found = rdkit_arom::kekule_assign(graph);
    const std::map<int32_t, int>& doubles = form ? *form : found;
    for (int32_t a : graph.atom_slots()) graph.atoms[size_t(a)].aromatic = 0;
    for (int32_t b : graph.bond_slots()) {
      BondRecord& r = graph.bonds[size_t(b)];
      if (!is_aromatic_bond(r)) continue;
      r.aromatic = 0;
      const bool dbl = doubles.count(b) != 0;
      r.order = dbl ? 2 : 1;
      r.bond_type = dbl ? BT_DOUBLE : BT_SINGLE;
    }
    if (aromatic_input)
      for (int32_t a : ring_atoms) h_after[size_t(a)] = graph.implicit_hydrogens(a);
  }

  std::vector<Donor>& donor = w.donor;
  donor.assign(atom_slots, Donor::None);
  std::vector<char>& classified = w.classified;
  std::vector<char>& candidate = w.candidate;
  classified.assign(atom_slots, 0);
  candidate.assign(atom_slots, 0);
  std::vector<CandidateRing>& candidates = w.candidates;
  candidates.clear();
  for (size_t i = 0; i < rings.size(); ++i) {
    bool all = true;
    for (int32_t a : rings[i]) {
      if (!classified[size_t(a)]) {
        classified[size_t(a)] = 1;
        donor[size_t(a)] = donor_class(graph, a, h_after, ring_bond);
        candidate[size_t(a)] = is_aromatic_candidate(graph, a, donor[size_t(a)], expected[size_t(a)]);
      }
      all = all && candidate[size_t(a)];
    }
    if (all) candidates.push_back({rings[i], bonds_of[i], {}});
  }
  if (candidates.empty()) return;

  // Rings sharing exactly one bond are neighbours. The pairs are found through
  // the rings on each bond, not by comparing every pair of rings (a chain of
  // hundreds of rings); each list comes out in ascending ring order, as the pair
  // loop gave it.
  {
    std::vector<int32_t>& at = w.rings_at;
    std::vector<int32_t>& on_bond = w.rings_on_bond;
    at.assign(size_t(graph.bond_slot_count) + 1, 0);
    for (const CandidateRing& c : candidates)
      if (c.bonds.size() <= kMaxFusedRingBonds)
        for (int32_t b : c.bonds) ++at[size_t(b) + 1];
    for (size_t b = 0; b < size_t(graph.bond_slot_count); ++b) at[b + 1] += at[b];
    on_bond.resize(size_t(at.back()));
    std::vector<int32_t>& fill = w.rings_fill;
    fill.assign(at.begin(), at.end() - 1);
    for (size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i].bonds.size() <= kMaxFusedRingBonds)
        for (int32_t b : candidates[i].bonds) on_bond[size_t(fill[size_t(b)]++)] = int32_t(i);
    // shared[j]: bonds ring i shares with ring j, counted as the pair loop counted them.
    std::vector<int32_t>& shared = w.rings_shared;
    std::vector<int32_t>& met = w.rings_met;
    shared.assign(candidates.size(), 0);
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].bonds.size() > kMaxFusedRingBonds) continue;
      met.clear();
      for (int32_t b : candidates[i].bonds)
        for (int32_t k = at[size_t(b)]; k < at[size_t(b) + 1]; ++k) {
          const int32_t j = on_bond[size_t(k)];
          if (size_t(j) == i) continue;
          if (shared[size_t(j)]++ == 0) met.push_back(j);
        }
      std::sort(met.begin(), met.end());
      for (int32_t j : met) {
        if (shared[size_t(j)] == 1) candidates[i].neighbours.push_back(size_t(j));
        shared[size_t(j)] = 0;
      }
    }
  }
  std::vector<int>& system_of = w.system_of;
  system_of.assign(candidates.size(), -1);
  int systems = 0;
  UseCounts& counts = w.counts;
  counts.atom_uses.assign(size_t(graph.atom_slot_count), 0);
  counts.bond_uses.assign(size_t(graph.bond_slot_count), 0);
  counts.marked.assign(size_t(graph.bond_slot_count), 0);
  std::vector<size_t>& members = w.members;
  std::vector<size_t>& stack = w.stack;
  for (size_t start = 0; start < candidates.size(); ++start) {
    if (system_of[start] >= 0) continue;
    members.clear();
    stack.assign(1, start);
    system_of[start] = systems;
    while (!stack.empty()) {
      const size_t r = stack.back();
      stack.pop_back();
      members.push_back(r);
      for (size_t n : candidates[r].neighbours)
        if (system_of[n] < 0) {
          system_of[n] = systems;
          stack.push_back(n);
        }
    }
    std::sort(members.begin(), members.end());
    mark_aromatic_fused_system(graph, candidates, members, donor, counts);
    ++systems;
  }

  // Keep the hydrogen of pyrrole-type N and P, which the aromatic count alone would lose.
  for (int32_t a : graph.atom_slots()) {
    AtomRecord& at = graph.atoms[size_t(a)];
    if (!at.aromatic || at.charge != 0 || (at.elem != 7 && at.elem != 15) || at.explicit_h >= 0)
      continue;
    if (h_after[size_t(a)] > graph.implicit_hydrogens(a)) at.explicit_h = int8_t(h_after[size_t(a)]);
  }
}

}  // namespace

}  // namespace quorvane
