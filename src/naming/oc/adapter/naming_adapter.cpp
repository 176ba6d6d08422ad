/*
 * Turns a drawn MoleculeGraph into the Molecule the namer reads. The conversion works on a copy in
 * a fixed order: rewrite nitrogen and sulfur groups to the form the namer expects, find rings,
 * perceive aromaticity, assign Kekule orders, count hydrogens and perceive stereo, then add atoms,
 * ring relations and bonds. Graph slots may have gaps while naming indices have none, and index_of
 * and source_atoms translate between them. Where a ring pair's r/s letters give way to a cis/trans
 * relation, the letters are saved in the result, so that with_ring_pair_letters can put them back
 * without a second conversion.
 */
#include "naming/oc/adapter/naming_adapter.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "chem/aromaticity.h"
#include "chem/kekule_matching.h"
#include "chem/ring_sets.h"
#include "chem/sssr.h"
#include "chem/stereo_descriptors.h"
#include "chem/stereo_perception.h"
#include "core/elements.h"
#include "core/valence_model.h"
#include "naming/oc/adapter/ring_relation.h"

namespace quorvane::naming::oc {
namespace {

const char* const kRadical =
    "naming adapter: radical centre (unfilled valence) \xE2\x80\x94 no substitutive name exists for the radical itself";

int far_atom(const MoleculeGraph& g, int32_t bond, int32_t atom) { return g.other_atom(bond, atom); }

// Ring systems of the rings: each ring merged with every earlier system it shares
// an atom with, the merged set appended after the rest.
std::vector<std::set<int32_t>> ring_systems(const RingSet& rings) {
  // The sets stay pairwise disjoint after each ring. Rings {1,2,3} and {5,6,7} stand apart until
  // {3,4,5} touches both, and then one set {1,...,7} is left. A single shared atom is enough, so
  // spiro rings form one system.
  std::vector<std::set<int32_t>> systems;
  for (const Ring& r : rings) {
    std::set<int32_t> merged(r.begin(), r.end());
    std::vector<std::set<int32_t>> rest;
    for (std::set<int32_t>& s : systems) {
      if (std::any_of(r.begin(), r.end(), [&](int32_t a) { return s.count(a) > 0; })) {
        merged.insert(s.begin(), s.end());
      } else {
        rest.push_back(std::move(s));
      }
    }
    rest.push_back(std::move(merged));
    systems = std::move(rest);
  }
  return systems;
}

}  // namespace

// Valence here is the sum of bond orders plus the explicit hydrogens, with an unset (negative)
// count taken as 0. Both rewrites lower one bond by one order and put -1 on the neighbour and +1
// on the nitrogen, so the total charge and the atom count do not change.
void normalize_pentavalent_nitrogen(MoleculeGraph& g) {
  for (int32_t n = 0; n < g.atom_slot_count; ++n) {
    if (!g.is_atom_live(n)) continue;
    AtomRecord& at = g.atoms[size_t(n)];
    if (at.elem != 7 || at.charge != 0 || at.aromatic) continue;
    const std::vector<int32_t> incident = g.incident_bonds(n);
    int v = std::max<int>(0, at.explicit_h);
    bool aromatic = false;
    for (const int32_t b : incident) {
      v += g.bonds[size_t(b)].order;
      aromatic = aromatic || is_aromatic_bond(g.bonds[size_t(b)]);
    }
    if (aromatic || v <= 3) continue;
    std::vector<int32_t> oxo;
    for (const int32_t b : incident) {
      const int32_t o = far_atom(g, b, n);
      const AtomRecord& oa = g.atoms[size_t(o)];
      // The oxygen must have no other neighbour, because it takes the -1 when its bond to the
      // nitrogen becomes single.
      if (g.bonds[size_t(b)].order == 2 && oa.elem == 8 && oa.charge == 0 && g.neighbors(o).size() == 1)
        oxo.push_back(b);
    }
    // CN(=O)=O has valence 1+2+2 = 5; lowering the first N=O gives C[N+](=O)[O-], with valence 4
    // on the nitrogen.
    if (oxo.size() >= 2) {
      g.bonds[size_t(oxo[0])].order = 1;
      g.bonds[size_t(oxo[0])].bond_type = BT_SINGLE;
      g.atoms[size_t(far_atom(g, oxo[0], n))].charge = -1;
      at.charge = 1;
      continue;
    }
    int32_t triple = -1;
    bool has_double = false;
    for (const int32_t b : incident) {
      const int32_t m = far_atom(g, b, n);
      const AtomRecord& ma = g.atoms[size_t(m)];
      if (ma.elem != 7 || ma.charge != 0) continue;
      if (g.bonds[size_t(b)].order == 3 && g.neighbors(m).size() == 1) triple = b;
      if (g.bonds[size_t(b)].order == 2) has_double = true;
    }
    // In CN=N#N the middle nitrogen has 2+3 = 5 and becomes CN=[N+]=[N-]. The end nitrogen then
    // carries a charge, so the outer loop skips it when it gets there.
    if (has_double && triple >= 0 && v == 5) {
      g.bonds[size_t(triple)].order = 2;
      g.bonds[size_t(triple)].bond_type = BT_DOUBLE;
      g.atoms[size_t(far_atom(g, triple, n))].charge = -1;
      at.charge = 1;
    }
  }
}

// Each bond raised to a double bond cancels one unit of charge at both ends. S2+ with two O-
// therefore becomes S(=O)(=O) in two steps, while S+ with two O- stops after the first and leaves
// the other oxygen charged.
void normalize_charge_separated_sulfur_oxides(MoleculeGraph& g) {
  for (int32_t s = 0; s < g.atom_slot_count; ++s) {
    if (!g.is_atom_live(s)) continue;
    AtomRecord& at = g.atoms[size_t(s)];
    if (at.elem != 16 || at.charge <= 0 || at.aromatic) continue;
    for (const int32_t b : g.incident_bonds(s)) {
      if (at.charge == 0) break;
      BondRecord& bond = g.bonds[size_t(b)];
      AtomRecord& o = g.atoms[size_t(far_atom(g, b, s))];
      if (bond.order != 1 || is_aromatic_bond(bond) || o.elem != 8 || o.charge != -1 ||
          g.neighbors(far_atom(g, b, s)).size() != 1)
        continue;
      bond.order = 2;
      bond.bond_type = BT_DOUBLE;
      o.charge = 0;
      --at.charge;
    }
  }
}

AdaptedMolecule to_naming_molecule(const MoleculeGraph& graph) {
  // source_atoms hands slot numbers of this copy back to callers, who use them on their own graph.
  // The rewrites below may therefore change orders and charges but must not add, remove or
  // renumber atoms.
  MoleculeGraph g = graph.copy_structure();
  normalize_pentavalent_nitrogen(g);
  normalize_charge_separated_sulfur_oxides(g);

  const RingSet rings = find_sssr(g);
  perceive_aromaticity(g, rings);
  // The assignment lists the double bonds only: a ring whose double bonds are all
  // exocyclic (1,2,4-triazolidine-3,5-dione) has a Kekule form with none in it.
  // Without a Kekule form every aromatic bond would reach the namer as a single
  // bond, and the rings would be named as saturated ones.
  bool kekule_found = true;
  const std::map<int32_t, int> kekule = rdkit_arom::kekule_assign(g, &kekule_found);
  if (!kekule_found)
    throw std::invalid_argument("naming adapter: the aromatic rings have no Kekule form");
  const RingSet extended = extended_ring_set(g, rings);
  const RingMembership bond_rings = bond_ring_membership(g, extended);

  const size_t slots = size_t(g.atom_slot_count);
  // implicit counts hydrogens that have no atom of their own, and total adds the drawn hydrogen
  // atoms to it. explicit_h holds the count fixed on the atom, if there is one, plus the drawn
  // ones. A carbon with no fixed count, two implicit hydrogens and one drawn hydrogen ends with 2,
  // 3 and 1.
  std::vector<int> implicit(slots, 0), total(slots, 0), explicit_h(slots, 0);
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    implicit[size_t(a)] = total[size_t(a)] = g.implicit_hydrogens(a);
    if (g.atoms[size_t(a)].explicit_h >= 0) explicit_h[size_t(a)] = g.atoms[size_t(a)].explicit_h;
  }
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    const AtomRecord& at = g.atoms[size_t(a)];
    if (at.radical != 0) throw std::invalid_argument(kRadical);
    // A lone BH2- is the boranide anion, whose name the single-atom rules give.
    const bool boranide = at.elem == 5 && at.charge == -1 && at.explicit_h == 2 && g.neighbors(a).empty();
    // Open valence shows a radical only where the hydrogen count is fixed. With an unset count,
    // implicit hydrogens fill the valence.
    if (at.explicit_h >= 0 && !at.aromatic && at.elem >= 1 && valence_electrons(at.elem) >= 1 &&
        g.implicit_hydrogen_count(a) > 0 && !boranide)
      throw std::invalid_argument(kRadical);
  }
  std::map<int32_t, std::vector<int>> h_isotopes;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a) || g.atoms[size_t(a)].elem != 1) continue;
    for (const int32_t n : g.neighbors(a)) {
      ++total[size_t(n)];
      ++explicit_h[size_t(n)];
      // The hydrogen atom itself is dropped further down, so its isotope has to be kept on the
      // neighbour or a deuterium label would be lost.
      if (g.atoms[size_t(a)].iso != 0) h_isotopes[n].push_back(g.atoms[size_t(a)].iso);
    }
  }

  // This has to wait for the loop above, since the perception takes the total counts with drawn
  // hydrogens already included.
  const std::vector<uint64_t> classes = atom_symmetry_classes(g);
  const PerceivedConfigurations parities = perceive_configurations(g, total, implicit, classes, extended);

  AdaptedMolecule out;
  Molecule& m = out.molecule;
  std::map<int32_t, int> index_of;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    const AtomRecord& at = g.atoms[size_t(a)];
    // A bonded hydrogen is already in its neighbour's counts. One without neighbours, such as a
    // lone proton, stays as an atom of its own.
    if (at.elem == 1 && !g.neighbors(a).empty()) continue;
    if (at.elem < 1) throw std::invalid_argument("naming adapter: R-group ('*') atoms are not supported");
    const std::string symbol = element_symbol(at.elem);
    if (symbol.empty()) throw std::invalid_argument("naming adapter: unknown element Z=" + std::to_string(at.elem));
    const char cip = cip_atom_label(g, a);
    const std::string cip_label = cip ? std::string(1, cip) : std::string();
    std::string chirality;
    // The parity is passed on only where there is no CIP letter, so an atom carries one or the
    // other and not both.
    const int parity = size_t(a) < parities.atoms.size() ? parities.atoms[size_t(a)] : 0;
    if (cip_label.empty() && parity == 1) chirality = "CW";
    if (cip_label.empty() && parity == 2) chirality = "CCW";
    // The index is the position in source_atoms: if slots 0, 2 and 5 are kept, they become naming
    // atoms 0, 1 and 2.
    const int index = int(out.source_atoms.size());
    out.source_atoms.push_back(a);
    index_of[a] = index;
    Molecule::Atom& added = m.add_atom(symbol, index, at.charge, cip_label, chirality, at.aromatic != 0,
                                       explicit_h[size_t(a)], total[size_t(a)], at.iso);
    if (const auto it = h_isotopes.find(a); it != h_isotopes.end()) added.h_isotopes = it->second;
  }

  // Ring cis/trans relations: a ring system with exactly two candidate atoms, each
  // with four connections and one hydrogen or one substituent off the system.
  const RingSet rings2 = find_sssr(g);
  std::set<int32_t> ring_atoms;
  for (const Ring& r : rings2) ring_atoms.insert(r.begin(), r.end());
  for (const std::set<int32_t>& system : ring_systems(rings2)) {
    std::vector<int32_t> candidates;
    for (const int32_t e : system) {
      const std::vector<int32_t> nbrs = g.neighbors(e);
      // A ring carbon of a C=O group has three connections and drops out here. Drawn hydrogens are
      // among the neighbours, so they are not in the implicit count as well.
      if (g.implicit_hydrogens(e) + int(nbrs.size()) != 4) continue;
      int hydrogens = g.implicit_hydrogens(e), off_system = 0;
      for (const int32_t n : nbrs) {
        if (g.atoms[size_t(n)].elem == 1) ++hydrogens;
        if (!system.count(n)) ++off_system;
      }
      // In 1,4-dimethylcyclohexane C1 and C4 have one hydrogen each and pass, while the CH2 atoms
      // have two and fail. A drawn hydrogen also counts as off the system, so the second test asks
      // for no hydrogens first.
      if (hydrogens == 1 || (hydrogens == 0 && off_system == 1)) candidates.push_back(e);
    }
    if (candidates.size() != 2) continue;
    const auto ie = index_of.find(candidates[0]), jf = index_of.find(candidates[1]);
    if (ie == index_of.end() || jf == index_of.end()) continue;
    Molecule::Atom& ea = m.atoms.at(ie->second);
    Molecule::Atom& fa = m.atoms.at(jf->second);
    // The two atoms of a ring pair are pseudo-asymmetric at most ("r"/"s", as in
    // 1,4-dimethylcyclohexane): their relation says the same as those letters and is
    // what the name cites, as cis or trans.
    const auto pseudo = [](const std::string& l) { return l == "r" || l == "s"; };
    const bool both_pseudo = pseudo(ea.cip_label) && pseudo(fa.cip_label);
    // A letter other than r or s on either atom, or a letter on just one of them, keeps the
    // letters and sets no relation.
    if ((!ea.cip_label.empty() || !fa.cip_label.empty()) && !both_pseudo) continue;
    const std::string relation = ring_cis_trans_relation(g, candidates[0], candidates[1], system);
    if (relation.empty()) continue;
    // The letters are saved before they are cleared. A pair that had none adds nothing to the
    // list, as there is nothing to restore for it.
    if (both_pseudo) {
      out.ring_pair_letters.emplace_back(ea.index, ea.cip_label);
      out.ring_pair_letters.emplace_back(fa.index, fa.cip_label);
      ea.cip_label = fa.cip_label = "";
    }
    ea.ring_relation = fa.ring_relation = relation;
    ea.ring_partner = fa.index;
    fa.ring_partner = ea.index;
  }

  for (int32_t b = 0; b < g.bond_slot_count; ++b) {
    if (!g.is_bond_live(b)) continue;
    const BondRecord& br = g.bonds[size_t(b)];
    // A hydrogen bond joins no naming atoms: it is not part of the constitution.
    if (br.bond_type == BT_HYDROGEN) continue;
    const auto i1 = index_of.find(br.atom1), i2 = index_of.find(br.atom2);
    // Bonds to folded hydrogens end here, because those atoms have no entry in index_of.
    if (i1 == index_of.end() || i2 == index_of.end()) continue;
    int order = br.order;
    if (br.bond_type == BT_DATIVE) {
      order = 1;
    } else if (is_aromatic_bond(br)) {
      const auto k = kekule.find(b);
      // In benzene three bonds are found with order 2, and the other three take the default of 1.
      order = k == kekule.end() ? 1 : k->second;
    }
    // One ring of three to seven members is enough: a bond shared by a six-membered and a
    // ten-membered ring is flagged.
    bool small_ring = false;
    if (const auto it = bond_rings.find(b); it != bond_rings.end())
      for (const int32_t r : it->second)
        if (extended[size_t(r)].size() >= 3 && extended[size_t(r)].size() <= 7) small_ring = true;
    const char ez = cip_bond_label(g, b);
    m.add_bond(i1->second, i2->second, order, -1, ez ? std::string(1, ez) : std::string(), small_ring);
  }
  return out;
}

// name_structure falls back on this form when naming with the relations throws. The input is left
// unchanged, and relations of pairs that had no letters stay in the copy.
AdaptedMolecule with_ring_pair_letters(const AdaptedMolecule& adapted) {
  AdaptedMolecule out = adapted;
  for (const auto& [index, letter] : adapted.ring_pair_letters) {
    Molecule::Atom& a = out.molecule.atoms.at(index);
    a.cip_label = letter;
    a.ring_relation.clear();
    a.ring_partner = -1;
  }
  out.ring_pair_letters.clear();
  return out;
}

}  // namespace quorvane::naming::oc
