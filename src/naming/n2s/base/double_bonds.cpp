// Spare valencies to double bonds: the flagged atoms of a fragment are paired off
// along bonds (a Kekule structure is chosen) and the aromatic marks removed, so
// that aromaticity is perceived afresh on the final molecule.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "chem/sssr.h"
#include "naming/n2s/base/build_budget.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/tree_edits.h"

namespace quorvane::naming {
namespace {

bool flagged(const Frag& f, int32_t a) { return size_t(a) < f.spare_valency.size() && f.spare_valency[size_t(a)] != 0; }
bool ring(const Frag& f, int32_t a) { return size_t(a) < f.in_ring.size() && f.in_ring[size_t(a)] != 0; }
int64_t ring_atom_count(const Frag& f) {
  int64_t n = 0;
  for (int32_t a : f.live_atom_list()) n += ring(f, a) ? 1 : 0;
  return n;
}

// The atoms of `atoms` that still want a double bond.
std::vector<int32_t> flagged_among(const Frag& f, const std::vector<int32_t>& atoms) {
  std::vector<int32_t> out;
  for (int32_t a : atoms)
    if (flagged(f, a)) out.push_back(a);
  return out;
}

std::vector<int32_t> all_but(const std::vector<int32_t>& atoms, int32_t x) {
  std::vector<int32_t> out;
  for (int32_t a : atoms)
    if (a != x) out.push_back(a);
  return out;
}

std::vector<int32_t> flagged_neighbours(const Frag& f, int32_t a) {
  std::vector<int32_t> out;
  for (int32_t n : f.live_neighbours(a))
    if (flagged(f, n)) out.push_back(n);
  return out;
}

// A carbon of a mancude ring that carries two single-bonded groups besides its two
// ring bonds has no hydrogen to give up for the ring's double bond. When that leaves
// the ring's other atoms odd in number, no indicated hydrogen explains it:
// "1,1-dichlorobenzene" or a doubled locant ("3,3,5-triiodothyronine" for 3,3',5-)
// names no such ring, and pairing the rest would silently build a cyclohexadiene.
bool overfilled_ring_carbon(const BuildState& state, Frag& f, int32_t a) {
  const AtomRecord& r = f.graph.atoms[size_t(a)];
  if (r.elem != 6 || r.charge != 0 || !ring(f, a) || f.explicit_valency(a) >= 0 || f.explicit_out_valency(a) != 0) return false;
  int ring_partners = 0, groups = 0;
  for (int32_t n : f.live_neighbours(a)) {
    const BondRecord* b = f.bond_between(a, n);
    if (!b || b->order != 1) return false;
    if (ring(f, n) && flagged(f, n)) ++ring_partners;
    else ++groups;  // a ring bond out of the mancude ring (a phane skeleton, a spiro partner) counts too
  }
  for (const InterFragmentBond& q : state.pending_bonds)
    if (q.ends_at(&f, a)) {
      if (q.order != 1) return false;
      ++groups;
    }
  return ring_partners == 2 && groups >= 2;
}

// Whether the name itself takes a ring atom's valence: a proton removed, a group
// bonded to it (outside the ring, or still to be bonded).
bool filled_by_name(const BuildState& state, const Frag& f, int32_t a) {
  if (size_t(a) < f.proton_adjustment.size() && f.proton_adjustment[size_t(a)] < 0) return true;
  for (int32_t n : f.live_neighbours(a))
    if (!ring(f, n)) return true;
  return state.has_pending_bond(&f, a);
}

// A prefix such as diazo or hydrazono bonded double to an atom of an aromatic ring
// ("4-diazobenzoic acid"): pairing the rest would build a cyclohexadiene the name
// does not describe.
bool aromatic_ring_atom_bonded_double(const BuildState& state, const Frag& f, int32_t a) {
  if (!ring(f, a) || !f.graph.atoms[size_t(a)].aromatic) return false;
  for (const InterFragmentBond& q : state.pending_bonds)
    if (q.ends_at(&f, a) && q.order >= 2) return true;
  return false;
}

// A pairing of the open atoms along bonds between them, by search: the atom with
// fewest partners left is paired first, each of its partners tried in turn.
// Empty when there is none (or the search runs past its budget).
std::vector<std::pair<int32_t, int32_t>> exact_pairing(const Frag& f, const std::vector<int32_t>& open) {
  if (open.empty() || open.size() % 2 == 1) return {};
  std::vector<std::vector<int32_t>> next(open.size());
  for (size_t i = 0; i < open.size(); ++i)
    for (int32_t n : f.live_neighbours(open[i])) {
      const auto at = std::find(open.begin(), open.end(), n);
      if (at != open.end()) next[i].push_back(int32_t(at - open.begin()));
    }
  std::vector<uint8_t> used(open.size(), 0);
  std::vector<std::pair<int32_t, int32_t>> chosen;
  long budget = 200000;
  std::function<bool()> search = [&]() -> bool {
    if (--budget < 0) return false;
    int best = -1;
    size_t fewest = SIZE_MAX;
    for (size_t i = 0; i < open.size(); ++i) {
      if (used[i]) continue;
      size_t k = 0;
      for (int32_t j : next[i]) k += !used[size_t(j)];
      if (k < fewest) fewest = k, best = int(i);
    }
    if (best < 0) return true;
    if (fewest == 0) return false;
    used[size_t(best)] = 1;
    for (int32_t j : next[size_t(best)]) {
      if (used[size_t(j)]) continue;
      used[size_t(j)] = 1;
      chosen.emplace_back(open[size_t(best)], open[size_t(j)]);
      if (search()) return true;
      chosen.pop_back();
      used[size_t(j)] = 0;
    }
    used[size_t(best)] = 0;
    return false;
  };
  return search() ? chosen : std::vector<std::pair<int32_t, int32_t>>{};
}

bool pair_flagged_atoms_greedily(Frag& f, const std::vector<int32_t>& atoms, int t);

// Every way the open atoms pair off along their bonds, each handed to `whole` as
// the partner of every atom slot (-1: none), until it answers true or 20,000 steps
// are spent; false when the steps ran out.
bool each_pairing(const Frag& f, const std::vector<int32_t>& open,
                  const std::function<bool(const std::vector<int32_t>& mate)>& whole) {
  std::vector<int32_t> mate(size_t(f.graph.atom_slot_count), -1);
  std::vector<uint8_t> is_open(mate.size(), 0);
  for (int32_t a : open) is_open[size_t(a)] = 1;
  if (open.size() % 2 == 1) return true;
  bool done = false;
  long budget = 20000;
  std::function<void(size_t)> search = [&](size_t i) {
    if (done || --budget < 0) return;
    while (i < open.size() && mate[size_t(open[i])] >= 0) ++i;
    if (i == open.size()) {
      done = whole(mate);
      return;
    }
    const int32_t a = open[i];
    for (int32_t n : f.live_neighbours(a)) {
      if (!is_open[size_t(n)] || mate[size_t(n)] >= 0) continue;
      mate[size_t(a)] = n;
      mate[size_t(n)] = a;
      search(i + 1);
      mate[size_t(a)] = mate[size_t(n)] = -1;
    }
  };
  search(0);
  return budget >= 0;
}

// The most six-membered rings of `sixes` that a pairing of the open atoms makes
// benzenoid (three of the ring's own bonds double), over every pairing; -1 when
// the open atoms do not pair, or the bounded search runs out.
int most_benzenoid_rings(const Frag& f, const std::vector<int32_t>& open, const RingSet& sixes) {
  if (open.size() % 2 == 1) return -1;
  int best = -1;
  const bool finished = each_pairing(f, open, [&](const std::vector<int32_t>& mate) {
    int rings = 0;
    for (const Ring& r : sixes) {
      int doubles = 0;
      for (size_t k = 0; k < r.size(); ++k) doubles += mate[size_t(r[k])] == r[(k + 1) % r.size()];
      rings += doubles == 3;
    }
    best = std::max(best, rings);
    return false;
  });
  return finished ? best : -1;
}

// Whether the ring atom chosen for the hydrogen a fusion name leaves out is the one
// place that leaves the most six-membered rings benzenoid: 1H-2-benzopyran and
// 2H-naphtho[1,8-bc]furan keep their benzene rings; cyclopenta[b]pyridine keeps its
// pyridine as 5H and as 7H, and the name does not say which.
bool sole_benzenoid_place(const Frag& f, const RingSet& rings, const std::vector<int32_t>& atoms, int32_t chosen) {
  RingSet sixes;
  for (const Ring& r : rings)
    if (r.size() == 6) sixes.push_back(r);
  const std::vector<int32_t> flagged_atoms = flagged_among(f, atoms);
  int best = -1, at_best = 0, chosen_score = -1;
  for (int32_t x : flagged_atoms) {
    const int score = most_benzenoid_rings(f, all_but(flagged_atoms, x), sixes);
    if (x == chosen) chosen_score = score;
    if (score > best) best = score, at_best = 0;
    if (score == best) ++at_best;
  }
  return best >= 0 && chosen_score == best && at_best == 1;
}

// Whether some pairing of the open atoms, with the hydrogen on nh, leaves every ring
// aromatic: a six-membered ring with three of its bonds double, a five-membered one
// with two and a lone pair on its fifth atom (the NH, a chalcogen or a nitrogen that
// needs no double bond). Bonds already double count.
bool pairs_with_every_ring_aromatic(const Frag& f, const std::vector<int32_t>& open, const RingSet& rings, int32_t nh) {
  if (open.size() % 2 == 1) return false;
  const auto double_bond = [&](const std::vector<int32_t>& mate, int32_t a, int32_t b) {
    if (mate[size_t(a)] == b) return true;
    const int32_t bond = f.graph.bond_between(a, b);
    return bond >= 0 && f.graph.bonds[size_t(bond)].order == 2;
  };
  const auto aromatic = [&](const std::vector<int32_t>& mate, const Ring& r) {
    int doubles = 0;
    std::vector<uint8_t> in_double(r.size(), 0);
    for (size_t k = 0; k < r.size(); ++k)
      if (double_bond(mate, r[k], r[(k + 1) % r.size()])) ++doubles, in_double[k] = in_double[(k + 1) % r.size()] = 1;
    if (r.size() == 6) return doubles == 3;
    if (r.size() != 5 || doubles != 2) return false;
    for (size_t k = 0; k < r.size(); ++k) {
      if (in_double[k]) continue;
      const int32_t a = r[k];
      const int z = f.element(a);
      return a == nh || z == 8 || z == 16 || z == 34 || z == 52 || (z == 7 && !flagged(f, a) && f.charge(a) == 0);
    }
    return false;
  };
  bool found = false;
  each_pairing(f, open, [&](const std::vector<int32_t>& mate) {
    return found = std::all_of(rings.begin(), rings.end(), [&](const Ring& r) { return aromatic(mate, r); });
  });
  return found;
}

// The place of the hydrogen a fusion name leaves out when it is a nitrogen of a
// five-membered ring that leaves every ring aromatic (pyrrolo[2,3-b]pyridine and
// pyrazolo[3,4-d]pyrimidine are 1H, as indazole is): of the five-membered rings'
// nitrogens whose hydrogen lets the rest pair, the one of lowest locant, when it
// keeps every ring aromatic; else -1 (cyclopenta[b]pyridine and 1,4-benzoxazine have
// no such nitrogen, and pyrazolo[3,4-c]quinoline's lowest, 2H, would be quinoid).
int32_t aromatic_five_ring_nitrogen(const Frag& f, const RingSet& rings, const std::vector<int32_t>& atoms) {
  const std::vector<int32_t> flagged_atoms = flagged_among(f, atoms);
  const auto locant_key = [&](int32_t a) {
    const std::string l = f.first_locant_at(a);
    size_t digits = 0;
    while (digits < l.size() && l[digits] >= '0' && l[digits] <= '9') ++digits;
    return std::make_pair(digits == 0 ? 1 << 20 : std::atoi(l.substr(0, digits).c_str()), l.substr(digits));
  };
  int32_t best = -1;
  std::vector<int32_t> best_open;
  for (int32_t x : flagged_atoms) {
    if (f.element(x) != 7 || f.charge(x) != 0 || f.live_neighbours(x).size() != 2) continue;
    if (std::none_of(rings.begin(), rings.end(), [&](const Ring& r) {
          return r.size() == 5 && std::find(r.begin(), r.end(), x) != r.end();
        }))
      continue;
    std::vector<int32_t> open = all_but(flagged_atoms, x);
    if (exact_pairing(f, open).empty()) continue;
    if (best < 0 || locant_key(x) < locant_key(best)) best = x, best_open = std::move(open);
  }
  if (best < 0) return -1;
  return pairs_with_every_ring_aromatic(f, best_open, rings, best) ? best : -1;
}

// The bond orders, atom records and spare valencies a trial pairing changes.
struct PairingSnapshot {
  std::vector<BondRecord> bonds;
  std::vector<AtomRecord> atoms;
  std::vector<uint8_t> spare;
  explicit PairingSnapshot(const Frag& f) : bonds(f.graph.bonds), atoms(f.graph.atoms), spare(f.spare_valency) {}
  void restore(Frag& f) const {
    f.graph.bonds = bonds;
    f.graph.atoms = atoms;
    f.spare_valency = spare;
  }
};

// Pairs the flagged atoms into double bonds, those with one flagged neighbour
// first; false when some are left over. Where that order strands an atom (the
// macrocycle of porphyrin) and every flagged atom is to be paired, a search finds
// the pairing.
// On false the fragment may be left half paired: every caller restores its own
// snapshot or gives up on the fragment.
bool pair_flagged_atoms(Frag& f, const std::vector<int32_t>& atoms, int t) {
  int count = 0;
  for (int32_t a : atoms) count += flagged(f, a);
  if (count != t) return pair_flagged_atoms_greedily(f, atoms, t);
  const PairingSnapshot before(f);
  if (pair_flagged_atoms_greedily(f, atoms, t)) return true;
  before.restore(f);
  const std::vector<std::pair<int32_t, int32_t>> pairs = exact_pairing(f, flagged_among(f, atoms));
  if (pairs.empty()) return false;
  for (const auto& [a, b] : pairs) f.raise_bond_order(a, b);
  return true;
}

bool pair_flagged_atoms_greedily(Frag& f, const std::vector<int32_t>& atoms, int t) {
  while (t > 0) {
    bool paired = false;
    for (int32_t a : atoms) {
      if (!flagged(f, a)) continue;
      const std::vector<int32_t> n = flagged_neighbours(f, a);
      if (n.size() == 1) {
        f.raise_bond_order(a, n[0]);
        t -= 2;
        paired = true;
      }
    }
    if (paired) continue;
    auto pair_first = [&](bool short_only) {
      for (int32_t a : atoms) {
        if (!flagged(f, a)) continue;
        if (short_only && f.live_neighbours(a).size() >= 3) continue;
        const std::vector<int32_t> n = flagged_neighbours(f, a);
        if (n.empty()) continue;
        f.raise_bond_order(a, n[0]);
        t -= 2;
        return true;
      }
      return false;
    };
    if (!pair_first(true) && !pair_first(false)) return false;
  }
  return true;
}

std::vector<int32_t> ring_neighbours(const Frag& f, int32_t x) {
  std::vector<int32_t> out;
  for (int32_t y : f.live_neighbours(x))
    if (ring(f, y)) out.push_back(y);
  return out;
}

bool between_fusion_atoms(const Frag& f, int32_t a) {
  if (!ring(f, a)) return false;
  const std::vector<int32_t> n = ring_neighbours(f, a);
  return n.size() == 2 && ring_neighbours(f, n[0]).size() >= 3 && ring_neighbours(f, n[1]).size() >= 3;
}

// The added hydrogen a name leaves out ("pyridin-4-one", "quinolin-4-one") goes to
// a ring nitrogen where the rest of the ring still pairs into double bonds: the NH
// tautomer is the compound meant, not a ring CH2 beside the carbonyl. Otherwise the
// carbon chosen stays.
int32_t ring_nitrogen_for_hydrogen(Frag& f, const std::vector<int32_t>& atoms, int t, int32_t carbon) {
  const PairingSnapshot before(f);
  for (int32_t n : atoms) {
    const AtomRecord& r = f.graph.atoms[size_t(n)];
    if (!flagged(f, n) || r.elem != 7 || r.charge != 0 || !ring(f, n)) continue;
    f.spare_valency[size_t(n)] = 0;
    const bool pairs = pair_flagged_atoms(f, atoms, t - 1);
    before.restore(f);
    if (pairs) return n;
  }
  return carbon;
}

}  // namespace

bool between_saturated_chalcogens(const Frag& f, int32_t a) {
  const std::vector<int32_t> n = f.live_neighbours(a);
  if (n.empty()) return false;
  for (int32_t x : n) {
    const AtomRecord& r = f.graph.atoms[size_t(x)];
    if ((r.elem != 8 && r.elem != 16 && r.elem != 34 && r.elem != 52) || r.charge != 0 || f.live_neighbours(x).size() != 2)
      return false;
    for (int32_t b : f.graph.incident_bonds(x))
      if (f.graph.bonds[size_t(b)].order != 1) return false;
  }
  return true;
}

std::vector<int32_t> pairable_ring_atoms(const Frag& f) {
  std::vector<int32_t> open;
  for (const int32_t a : f.live_atom_list()) {
    if (!flagged(f, a) || !ring(f, a) || between_saturated_chalcogens(f, a)) continue;
    int ring_bonds = 0;
    for (const int32_t b : f.graph.incident_bonds(a))
      if (ring(f, f.graph.other_atom(b, a))) ring_bonds += f.graph.bonds[size_t(b)].order;
    const int v = f.explicit_valency(a) >= 0 ? f.explicit_valency(a)
                                             : expected_aromatic_valency(f.element(a)) + f.proton(a);
    if (v - ring_bonds > 0) open.push_back(a);
  }
  return open;
}

bool mancude_parent_pairs_fully(const Frag& f) { return flagged_atoms_pair_off(f, pairable_ring_atoms(f)); }

bool flagged_atoms_pair_off(const Frag& f, const std::vector<int32_t>& open) {
  return open.empty() || !exact_pairing(f, open).empty();
}

std::vector<int32_t> Frag::live_neighbours(int32_t atom) const {
  std::vector<int32_t> out;
  for (int32_t n : graph.neighbors(atom))
    if (graph.is_atom_live(n)) out.push_back(n);
  return out;
}

void Frag::raise_bond_order(int32_t a, int32_t b) {
  BondRecord* bond = bond_between(a, b);
  if (!bond) throw std::runtime_error("ZODEV Bug: atoms to pair for a double bond are not bonded");
  const uint8_t old = bond->order;
  bond->order = uint8_t(old + 1);
  if (bond->bond_type <= 2) bond->bond_type = old == 2 ? BT_TRIPLE : old == 1 ? BT_DOUBLE : BT_SINGLE;
  for (int32_t x : {a, b}) {
    AtomRecord& r = graph.atoms[size_t(x)];
    // The double bond takes a hydrogen written on the atom, unless the atom's valency
    // holds both: the H of a written [nH+] or [cH] stays (pyridinium, not a bare N+).
    if (r.explicit_h > 0) {
      const int limit = !r.aromatic ? -1 : r.charge == 0 ? expected_aromatic_valency(r.elem)
                                         : std::abs(int(r.charge)) == 1 ? charged_aromatic_valency(r.elem, r.charge)
                                                                        : -1;
      if (limit < 0 || bond_order_sum(*this, x) + r.explicit_h > limit) --r.explicit_h;
    }
    spare_valency[size_t(x)] = 0;
  }
}

int32_t Frag::paired_ring_nitrogen(int32_t x) const {
  if (graph.atoms[size_t(x)].elem != 7 || !ring(*this, x)) return -1;
  for (int32_t y : live_neighbours(x)) {
    if (!flagged(*this, y) || graph.atoms[size_t(y)].elem != 6 || !ring(*this, y)) continue;
    for (int32_t z : live_neighbours(y)) {
      const AtomRecord& r = graph.atoms[size_t(z)];
      if (z != x && flagged(*this, z) && r.elem == 7 && ring(*this, z) && r.charge == 0) return z;
    }
  }
  return -1;
}

int32_t Frag::atom_to_drop_spare_valency(const std::vector<int32_t>& list) const {
  for (int32_t a : list)
    if (flagged(*this, a) && flagged_neighbours(*this, a).size() == 1) return a;
  // A ring atom between two fusion atoms (fluorene's 9, xanthene's 9), counting
  // ring bonds only: a suffix group on the atom or on a neighbour (fluoren-9-ol,
  // fluoren-2-ol) must not move the hydrogen into a benzene ring.
  for (int32_t a : list)
    if (flagged(*this, a) && between_fusion_atoms(*this, a)) return a;
  for (int pass = 0; pass < 3; ++pass)
    for (int32_t a : list) {
      if (!flagged(*this, a)) continue;
      const AtomRecord& r = graph.atoms[size_t(a)];
      if (pass == 0 && (r.charge != 0 || r.elem == 6)) continue;
      if (pass == 1 && (r.charge == 0 || r.elem == 6)) continue;
      return a;
    }
  throw std::runtime_error("ZODEV Bug: No atom had spare valency!");
}

void BuildState::convert_spare_valencies(Frag* f) {
  const size_t slots = size_t(f->graph.atom_slot_count);
  if (f->spare_valency.size() < slots) f->spare_valency.resize(slots, 0);
  if (f->proton_adjustment.size() < slots) f->proton_adjustment.resize(slots, 0);
  const std::vector<int32_t> atoms = f->live_atom_list();
  bool overfilled = false;
  for (int32_t a : atoms) overfilled = overfilled || (flagged(*f, a) && overfilled_ring_carbon(*this, *f, a));
  bool ring_carbon_doubly_bonded_out = false;
  for (int32_t a : atoms) ring_carbon_doubly_bonded_out = ring_carbon_doubly_bonded_out || (flagged(*f, a) && aromatic_ring_atom_bonded_double(*this, *f, a));
  // A ring heteroatom whose valence the name fills (1-methylborinine, the proton
  // taken off in phosphinin-1-ide) drops out of the ring's double bonds.
  bool filled_heteroatom = false;
  for (int32_t a : atoms) {
    const bool before = flagged(*f, a);
    recheck_spare_valency(f, a, true);
    if (before && !flagged(*f, a) && f->element(a) != 6 && ring(*f, a))
      filled_heteroatom = filled_heteroatom || filled_by_name(*this, *f, a);
  }
  move_ring_hydrogen_for_substituents(f);
  // Each atom left without a partner takes a hydrogen the name did not give, or
  // keeps the one the parent writes on it (uracil-1-yl's N3).
  int guessed = 0, guessed_unwritten = 0;
  for (int32_t a : atoms)
    if (flagged(*f, a) && flagged_neighbours(*f, a).empty()) {
      f->spare_valency[size_t(a)] = 0;
      // An atom between two ring chalcogens (C2 of 4H-1,3-dioxine) takes no double
      // bond in any reading: its hydrogen is no guess.
      if (between_saturated_chalcogens(*f, a)) continue;
      ++guessed;
      const auto& own = f->aromatic_hydrogen_atoms;
      guessed_unwritten += std::find(own.begin(), own.end(), a) == own.end() ? 1 : 0;
    }
  // A ring heteroatom the name substitutes that had no hydrogen of its own strands
  // its neighbour ("N-methylthiazole", "9-methylcaffeine"): the hydrogen that atom
  // would take is no part of the name.
  if (guessed_unwritten >= 1 && filled_heteroatom && !f->hydrogen_named)
    throw std::runtime_error(
        "A ring heteroatom without a hydrogen of its own is substituted or deprotonated: "
        "the name needs indicated hydrogen");
  // A name that places its ring hydrogen itself leaves none to guess: indicated
  // hydrogen where the parent cannot carry it strands an atom ("4H-1,3-benzodioxole",
  // "4,5,6,7,8,8a-hexahydro-1H-indeno[1,2-c]pyrazole"), and a hydrogen more would
  // build another compound.
  // Added hydrogen after a suffix is as exact ("3-methylquinazolin-4(1H)-one"
  // strands C2 beside the substituted N3): a guess there would be the dihydro compound.
  if (guessed >= 1 && (f->indicated_hydrogen_named || f->added_hydrogen_named))
    throw std::runtime_error(
        "The indicated hydrogen leaves a ring atom without a partner for its double bond: the name gives no "
        "structure");
  std::vector<int32_t> h;
  for (int32_t a : f->aromatic_hydrogen_atoms)
    if (a >= 0 && size_t(a) < slots && f->graph.is_atom_live(a)) h.push_back(a);
  std::vector<int32_t> c;
  for (int32_t a : h)
    if (flagged(*f, a) && f->graph.atoms[size_t(a)].charge == 0) c.push_back(a);
  int32_t drop = c.size() == 1 ? c[0] : -1;
  // Indicated hydrogen in the name places the ring's hydrogens itself: the parent's
  // own NH atoms give theirs up ("22H,24H-porphyrin" is the tautomer of 21H,23H-).
  if (c.size() >= 2 && !f->indicated_hydrogen_named)
    for (int32_t x : c) {
      const AtomRecord& r = f->graph.atoms[size_t(x)];
      if (r.elem != 7 || !ring(*f, x)) {
        f->spare_valency[size_t(x)] = 0;
        continue;
      }
      bool imine_partner = false;
      for (int32_t y : f->live_neighbours(x)) {
        if (f->graph.atoms[size_t(y)].elem != 6 || !ring(*f, y)) continue;
        for (int32_t z : f->live_neighbours(y))
          if (z != x && f->graph.atoms[size_t(z)].elem == 7 && ring(*f, z) &&
              std::find(h.begin(), h.end(), z) == h.end())
            imine_partner = true;
      }
      if (!imine_partner || f->paired_ring_nitrogen(x) >= 0) f->spare_valency[size_t(x)] = 0;
    }
  int t = 0;
  for (int32_t a : atoms) t += flagged(*f, a) ? 1 : 0;
  // The atom that gives up its spare valency for a hydrogen the name leaves out: a
  // ring nitrogen where the rest still pairs, unless the parent has its own place
  // for it (fluorene's 9: 1-azafluorene is 9H).
  const auto added_hydrogen_atom = [&](int remaining) {
    int32_t d = f->atom_to_drop_spare_valency(atoms);
    if (f->graph.atoms[size_t(d)].elem == 6 && !between_fusion_atoms(*f, d))
      d = ring_nitrogen_for_hydrogen(*f, atoms, remaining, d);
    return d;
  };
  // A ring whose own hydrogen atom pairs off once the suffix took an atom out of the
  // ring's double bonds ("pyrrol-2-one", "purin-6-one") keeps no hydrogen the name
  // does not give: the carbonyl stands where the indicated hydrogen would
  // (2H-pyrrol-2-one), as in "pyrrol-3-one" and "pyran-2-one". The lactam tautomers
  // with two hydrogens more are named with them (1,3-dihydro-2H-indol-2-one).
  if (t % 2 == 1) {
    // An indicated hydrogen the mancude parent has no use for ("2H-benzene",
    // "3H-quinoline") leaves its ring odd: a second hydrogen would be a guess.
    if (f->indicated_hydrogen_unneeded)
      throw std::runtime_error("Indicated hydrogen on a ring that needs none: its mancude parent pairs fully without it");
    if (drop < 0 && overfilled)
      throw std::runtime_error("Too many substituents on ring atom: it has no hydrogen left for its ring's double bond");
    if (drop < 0 && ring_carbon_doubly_bonded_out)
      throw std::runtime_error(
          "A double-bonded group on an aromatic ring atom leaves the ring without its double bonds: "
          "the name needs hydro prefixes or indicated hydrogen");
    // Left with an odd number, the ring would need a hydrogen the name does not give.
    if (drop < 0 && filled_heteroatom && !f->hydrogen_named)
      throw std::runtime_error(
          "A ring heteroatom without a hydrogen of its own is substituted or deprotonated: "
          "the name needs indicated hydrogen");
    // Hydro prefixes that strand an atom, or leave one over beside the name's own
    // indicated hydrogen, name no structure ("1,2-dihydroindolizine",
    // "2,3-dihydro-1H-indolizine"): two guessed hydrogens would make a tetrahydro
    // compound. One guess stands for a left-out indicated hydrogen
    // ("2,3-dihydroindene" is indane).
    // Pyran and chromene take their hydrogen at 2 or at 4, both in use: a name that
    // leaves it out ("pyran", "chromene", "pyran-3-ol") says neither. A ring fused
    // from them has its own rule ([2]benzopyran is 1H).
    if (drop < 0 && !f->hydrogen_named && f->token &&
        f->token->attribute_or("indicatedHydrogen", "") == "required" &&
        ring_atom_count(*f) == smiles_atom_count(f->token->attribute_or("value", "")))
      throw std::runtime_error("The name leaves out the indicated hydrogen its ring needs, which could stand at more "
                               "than one place");
    if (drop < 0 && f->hydro_prefixes_named && (guessed >= 1 || f->indicated_hydrogen_named))
      throw std::runtime_error(
          "The hydro prefixes and indicated hydrogen leave a ring atom without a double bond: the name gives no "
          "structure");
    // Indicated hydrogen beside a group on a ring heteroatom that had none of its own
    // ("2-methyl-1H-indazole", "1,9-dimethyl-9H-purine") leaves the ring odd: the
    // hydrogen a guess would add makes a dihydro compound the name never states.
    // (A suffix that takes a ring atom out, "9H-purin-6-one", leaves out an added
    // hydrogen, which names often do.)
    if (drop < 0 && (f->indicated_hydrogen_named || f->added_hydrogen_named) && filled_heteroatom)
      throw std::runtime_error(
          "The indicated hydrogen leaves a ring atom without a partner for its double bond: the name gives no "
          "structure");
    int32_t chosen = drop >= 0 ? drop : added_hydrogen_atom(t);
    // A fusion name builds its system from components whose own hydrogen says
    // nothing of the whole: the indicated hydrogen a system needs and the name
    // leaves out stands only where the base component's own NH gives it
    // ("pyrido[3,4-b]indole" is 9H), where it alone keeps the most benzene rings, or
    // on the five-membered ring's nitrogen that leaves every ring aromatic.
    if (drop < 0 && f->fused_parent_needs_hydrogen && !f->hydrogen_named) {
      const RingSet rings = find_sssr(f->graph);
      if (!sole_benzenoid_place(*f, rings, atoms, chosen)) {
        chosen = aromatic_five_ring_nitrogen(*f, rings, atoms);
        if (chosen < 0)
          throw std::runtime_error("The fusion name leaves out the indicated hydrogen its ring system needs, which "
                                   "could stand at more than one place");
      }
    }
    f->spare_valency[size_t(chosen)] = 0;
    --t;
  }
  if (!pair_flagged_atoms(*f, atoms, t))
    throw_deferred_feature("Failed to assign all double bonds! (Check that indicated hydrogens have been appropriately specified)");
  for (int32_t b = 0; b < f->graph.bond_slot_count; ++b) {
    if (!f->graph.is_bond_live(b)) continue;
    BondRecord& r = f->graph.bonds[size_t(b)];
    if (r.aromatic || r.bond_type == BT_AROMATIC) {
      r.aromatic = 0;
      r.bond_type = r.order == 2 ? BT_DOUBLE : BT_SINGLE;
    }
  }
  for (int32_t a = 0; a < f->graph.atom_slot_count; ++a)
    if (f->graph.is_atom_live(a)) f->graph.atoms[size_t(a)].aromatic = 0;
}

}  // namespace quorvane::naming
