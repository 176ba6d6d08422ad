/*
 * Sorts the bonds of a possible hypervalent centre into ligand kinds and gathers them into one
 * record. Each neighbour within the allowed atoms is classified by its element, charge, bond order
 * and, for oxygen, by what lies beyond it. A single bond that cannot be classified rejects the
 * whole centre, and so does a centre where nothing differs from plain neutral sigma bonding. The
 * ligands are sorted by name, so the result does not depend on the order of the neighbours.
 */
#include "naming/oc/ring_systems/hypervalent_centres.h"

#include <algorithm>

namespace quorvane::naming::oc {

std::string ligand_kind_name(int kind) {
  // The position in this table is the value in CentreLigandKind, so both must change together,
  // along with the bound 10 below.
  static const char* const names[] = {"oxo",     "thioxo", "imino",  "imido",       "oxido",
                                      "hydroxy", "alkoxy", "peroxy", "charge_pair", "sigma"};
  return kind >= 0 && kind < 10 ? names[kind] : "";
}

bool is_hypervalent_element(const std::string& symbol) {
  return symbol == "P" || symbol == "S" || symbol == "Se" || symbol == "Cl" || symbol == "Br" ||
         symbol == "I";
}

std::optional<CentreLigand> classify_centre_bond(const Molecule& molecule,
                                                 const std::set<int>& allowed, int centre,
                                                 int neighbour) {
  const Molecule::Bond* bond = molecule.bond_between(centre, neighbour);
  if (!bond) return std::nullopt;
  const Molecule::Atom& c = molecule.atom(centre);
  const Molecule::Atom& n = molecule.atom(neighbour);
  // Sigma is the starting kind and stays for neighbours that no branch below picks out, such as
  // carbon.
  CentreLigand ligand{neighbour, centre_sigma, bond->index, -1};
  if (n.symbol == "O") {
    // Takes in neighbours outside allowed as well, so an oxygen that leads out of the allowed
    // atoms is not mistaken for a hydroxy.
    std::vector<int> beyond;
    for (const int x : molecule.neighbors(neighbour))
      if (x != centre) beyond.push_back(x);
    if (bond->order == 2 || (bond->order == 1 && n.charge < 0 && beyond.empty() &&
                             is_hypervalent_element(c.symbol) && c.charge > 0)) {
      ligand.kind = centre_oxo;  // a P+-O- or Cl+-O- bond stands for P=O, Cl=O
    } else if (beyond.empty()) {
      ligand.kind = n.charge < 0 ? centre_oxido : centre_hydroxy;
    } else if (beyond.size() == 1 && allowed.count(beyond[0])) {
      const std::string& s = molecule.atom(beyond[0]).symbol;
      // An oxygen leading to another element, as in P-O-P, stays sigma but still records its
      // partner.
      ligand.kind = s == "O" ? centre_peroxy : s == "C" ? centre_alkoxy : centre_sigma;
      ligand.partner = beyond[0];
    } else {
      return std::nullopt;
    }
  } else if (n.charge != 0 && c.charge != 0) {
    // Tested before the sulfur and nitrogen kinds, so N- on P+ is a charge pair, while N- on a
    // neutral centre becomes imido.
    ligand.kind = centre_charge_pair;
  } else if (n.symbol == "S" && bond->order == 2) {
    ligand.kind = centre_thioxo;
  } else if (n.symbol == "N") {
    ligand.kind = bond->order == 2                   ? centre_imino
                  : bond->order == 1 && n.charge < 0 ? centre_imido
                                                     : centre_sigma;
  }
  return ligand;
}

std::optional<HypervalentCentre> analyse_hypervalent_centre(const Molecule& molecule,
                                                            const std::set<int>& allowed,
                                                            int centre) {
  if (!allowed.count(centre)) return std::nullopt;
  const Molecule::Atom& c = molecule.atom(centre);
  if (!is_hypervalent_element(c.symbol)) return std::nullopt;
  HypervalentCentre out{centre, c.symbol, {}};
  for (const int n : molecule.neighbors(centre)) {
    if (!allowed.count(n)) continue;
    const std::optional<CentreLigand> ligand = classify_centre_bond(molecule, allowed, centre, n);
    if (!ligand) return std::nullopt;
    out.ligands.push_back(*ligand);
  }
  if (out.ligands.empty()) return std::nullopt;
  // Only sigma bonds and no charge: an ordinary centre, not a hypervalent one.
  bool telling = c.charge != 0;
  // One telling ligand is enough. A neutral sulfide with two carbon neighbours has none and is
  // turned away; a sulfoxide passes through its oxo.
  for (const CentreLigand& l : out.ligands)
    telling =
        telling || l.kind != centre_sigma || (c.charge == 0 && molecule.atom(l.atom).charge != 0);
  if (!telling) return std::nullopt;
  // Compares the names, not the enum values: alkoxy (6) comes before oxo (0).
  std::sort(out.ligands.begin(), out.ligands.end(),
            [](const CentreLigand& x, const CentreLigand& y) {
              const std::string a = ligand_kind_name(x.kind), b = ligand_kind_name(y.kind);
              return a != b ? a < b : x.atom < y.atom;
            });
  return out;
}

}  // namespace quorvane::naming::oc
