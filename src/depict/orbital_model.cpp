/*
 * Counts the electrons around an atom to settle its hybridisation, lone pairs and p orbital, then
 * lists the orbitals that result allows. describe_atom_orbitals builds on atom_orbital_model and
 * calls it again for multiply bonded neighbours, because a two-centre pi orbital needs a suitable
 * p orbital at both ends. Aromatic donors come from ring perception and are cached per thread. The
 * kind, ref_atom and index set in each record are what the shape code later uses to rebuild the
 * orbital.
 */
#include "depict/orbital_model.h"

#include <algorithm>
#include <exception>
#include <set>

#include "chem/lone_pair_atoms.h"
#include "chem/sssr.h"
#include "core/elements.h"

namespace quorvane {

namespace {

// Zero marks an element without an orbital model: atom_orbital_model then returns its defaults and
// no orbitals are offered.
int valence_electrons(int z) {
  switch (z) {
    case 1: return 1;
    case 5: case 13: return 3;
    case 6: case 14: return 4;
    case 7: case 15: case 33: return 5;
    case 8: case 16: case 34: return 6;
    case 9: case 17: case 35: case 53: return 7;
    default: return 0;
  }
}

// Lone-pair donors of the aromatic rings, cached per thread for the last
// graph seen (by address and topology).
const std::set<int32_t>& aromatic_donors(const MoleculeGraph& g) {
  thread_local const MoleculeGraph* cached_graph = nullptr;
  thread_local uint64_t cached_hash = 0;
  thread_local std::set<int32_t> cached;
  const uint64_t h = g.topology_hash();
  // The returned reference is to the thread's single cached set, so a later call for another graph
  // or topology overwrites it. A failed ring search is stored as an empty set and is not retried
  // until the key changes.
  if (cached_graph != &g || cached_hash != h) {
    // A structure whose rings cannot be perceived has no aromatic donors to show.
    try {
      cached = lone_pair_ring_atoms(g, find_sssr(g));
    } catch (const std::exception&) {
      cached.clear();
    }
    cached_graph = &g;
    cached_hash = h;
  }
  return cached;
}

const char* hybrid_name(int h) {
  switch (h) {
    case 1: return "sp";
    case 2: return "sp\xC2\xB2";
    default: return "sp\xC2\xB3";
  }
}

}  // namespace

// Looks one bond past the atom: a neighbour counts if it is aromatic or has a multiple bond to
// some other atom. An amide nitrogen qualifies through the carbonyl; the atom's own bonds are
// skipped.
bool lone_pair_is_conjugated(const MoleculeGraph& g, int atom) {
  for (int32_t nb : g.neighbors(atom)) {
    if (g.atoms[size_t(nb)].aromatic) return true;
    for (int32_t b : g.incident_bonds(nb)) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (g.other_atom(b, nb) == atom) continue;
      if (r.bond_type == BT_AROMATIC || r.order >= 2) return true;
    }
  }
  return false;
}

int multiple_bond_order(const MoleculeGraph& g, int a, int b) {
  if (!g.is_atom_live(a) || !g.is_atom_live(b)) return 0;
  const int32_t bond = g.bond_between(a, b);
  if (bond < 0) return 0;
  const BondRecord& r = g.bonds[size_t(bond)];
  return (r.order >= 2 && r.bond_type != BT_AROMATIC) ? r.order : 0;
}

std::string atom_ref_label(const MoleculeGraph& g, int atom) {
  return element_symbol(g.atoms[size_t(atom)].elem) + std::to_string(atom + 1);
}

AtomOrbitalModel atom_orbital_model(const MoleculeGraph& g, int atom, int hyb_override) {
  AtomOrbitalModel m;
  if (!g.is_atom_live(atom)) return m;
  const AtomRecord& a = g.atoms[size_t(atom)];
  const int valence = valence_electrons(a.elem);
  if (valence == 0) return m;
  m.neighbours = g.neighbors(atom);
  m.hydrogens = std::max(g.implicit_hydrogens(atom), 0);
  m.aromatic = a.aromatic != 0;
  m.radical_electrons = a.radical;
  m.sigma_count = m.hydrogens + int(m.neighbours.size());
  int bond_electrons = 0;
  for (int32_t b : g.incident_bonds(atom)) {
    const BondRecord& r = g.bonds[size_t(b)];
    // Aromatic and dative bonds cost one electron whatever their stored order; the aromatic pi
    // share is subtracted further down.
    if (r.bond_type == BT_AROMATIC || r.bond_type == BT_DATIVE) {
      bond_electrons += 1;
    } else {
      bond_electrons += std::max<int>(r.order, 1);
      if (r.order >= 2) m.pi_bonds += r.order - 1;
    }
  }
  // n is what remains for lone pairs and radicals. Water's oxygen has 6 - 0 - 0 - 2 = 4 with
  // implicit hydrogens, hence two lone pairs.
  int n = valence - a.charge - bond_electrons - m.hydrogens;
  // An aromatic atom gives the ring two electrons as a donor, otherwise one. A pyridine nitrogen
  // keeps 5 - 2 - 1 = 2, one lone pair in the plane; a donor N-H nitrogen has 5 - 2 - 1 - 2 = 0
  // left.
  if (m.aromatic) {
    m.aromatic_lone_pair = aromatic_donors(g).count(atom) != 0;
    m.pi_bonds = 1;
    n -= m.aromatic_lone_pair ? 2 : 1;
  }
  // Unpaired electrons come off first, a negative remainder counts as zero, and an odd electron
  // left over is dropped.
  m.lone_pairs = std::max(n - m.radical_electrons, 0) / 2;
  const int steric = m.lone_pairs + m.sigma_count;
  // Pi bonds decide before the steric number does, so an allene's central carbon is sp. A steric
  // number of five or more, as in PF5, gets no hybridisation and therefore no orbitals.
  if (m.aromatic) {
    m.hybridisation = 2;
  } else if (m.pi_bonds >= 2) {
    m.hybridisation = 1;
  } else if (m.pi_bonds == 1) {
    m.hybridisation = 2;
  } else if (steric <= 2) {
    m.hybridisation = 1;
  } else if (steric == 3) {
    m.hybridisation = 2;
    m.empty_p = m.lone_pairs == 0 && m.radical_electrons == 0;
  } else if (steric == 4) {
    // Four groups would mean sp3, but a lone pair next to a pi system is placed in a p orbital,
    // making the atom sp2.
    if ((a.elem == 7 || a.elem == 8 || a.elem == 16) && m.lone_pairs >= 1 && lone_pair_is_conjugated(g, atom)) {
      m.hybridisation = 2;
      m.conjugated_lone_pair = true;
    } else {
      m.hybridisation = 3;
    }
  } else {
    m.hybridisation = 0;
  }
  // Only the hybridisation is replaced; lone pairs, pi bonds and flags stay as counted.
  if (hyb_override >= 1 && hyb_override <= 3) m.hybridisation = hyb_override;
  return m;
}

std::vector<OrbitalChoice> describe_atom_orbitals(const MoleculeGraph& g, int atom, uint8_t hyb_override) {
  std::vector<OrbitalChoice> out;
  const AtomOrbitalModel m = atom_orbital_model(g, atom, hyb_override);
  if (m.hybridisation == 0) return out;
  // Occupancy 0 leaves the number of electrons to the shape code's automatic choice.
  auto offer = [&](uint8_t kind, int32_t ref, int32_t index, std::string label) {
    OrbitalChoice c;
    c.record.atom = atom;
    c.record.kind = kind;
    c.record.ref_atom = ref;
    c.record.index = index;
    c.record.phase = 1;
    c.record.occupancy = 0;
    c.record.scale = 1;
    c.record.stretch = 1;
    c.record.layer = 0;
    c.record.flags = 0;
    c.record.color_rgb = 0;
    c.record.hyb_override = int8_t(hyb_override);
    c.label = std::move(label);
    out.push_back(std::move(c));
  };
  if (m.hybridisation == 2) {
    const char* label = "p (\xCF\x80)";
    // The order matters: a donating lone pair must be named before the general aromatic case,
    // which would also match.
    if (m.aromatic_lone_pair || m.conjugated_lone_pair) label = "p (lone pair, conjugated)";
    else if (m.empty_p) label = "p (empty)";
    else if (m.radical_electrons > 0 && m.pi_bonds == 0) label = "p (radical)";
    else if (m.aromatic) label = "p (aromatic \xCF\x80)";
    offer(1, -1, 0, label);
  } else if (m.hybridisation == 1) {
    offer(1, -1, 0, "p (\xCF\x80, in the page)");
    offer(1, -1, 1, "p (\xCF\x80', out of the page)");
  }
  const std::string symbol = element_symbol(g.atoms[size_t(atom)].elem);
  for (int32_t b : m.neighbours) {
    const int L = multiple_bond_order(g, atom, b);
    if (L <= 1) continue;
    const int hb = atom_orbital_model(g, b, 0).hybridisation;
    if (hb != 1 && hb != 2) continue;
    // Must agree with the count in pi_bond_frame, which rejects an index beyond it.
    const int c = (m.hybridisation == 1 && hb == 1) ? L - 1 : 1;
    const std::string bond_text = symbol + (L < 3 ? "=" : "\xE2\x89\xA1") + atom_ref_label(g, b);
    for (int i = 0; i < c; ++i) {
      const std::string suffix = (c > 1 && i > 0) ? "'" : "";
      offer(5, b, i, "\xCF\x80" + suffix + " " + bond_text + " (two-centre MO)");
      offer(6, b, i, "\xCF\x80*" + suffix + " " + bond_text + " (two-centre MO)");
    }
  }
  for (int32_t b : m.neighbours) {
    offer(2, b, 0, std::string(hybrid_name(m.hybridisation)) + " \xCF\x83 to " + atom_ref_label(g, b));
    offer(3, b, 0, "\xCF\x83* to " + atom_ref_label(g, b));
  }
  // The conjugated pair was already offered as the p orbital, so it is left out here; an amide
  // nitrogen has 1 - 1 = 0 hybrid lone pairs.
  const int k = m.lone_pairs - (m.conjugated_lone_pair ? 1 : 0);
  for (int i = 0; i < k; ++i) {
    std::string label = std::string(hybrid_name(m.hybridisation)) + " lone pair";
    if (k >= 2) label += " " + std::to_string(i + 1);
    offer(4, -1, i, label);
  }
  offer(0, -1, 0, "s");
  return out;
}

}  // namespace quorvane
