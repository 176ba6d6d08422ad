/*
 * Reads the oxygen neighbours of an atom as oxo, oxido, hydroxy, alkoxy or peroxy ligands and
 * gathers them into a centre record. Both analyses walk the centre's neighbours in order and hand
 * the oxygens to one classifier, and a single oxygen it cannot read discards the whole centre. The
 * strict analysis refuses a neighbour that is not an allowed oxygen, where the branch analysis
 * skips it. The search over a set runs the strict form on its atoms.
 */
#include "naming/oc/ring_systems/oxoacid_centres.h"

namespace quorvane::naming {

// A chlorine drawn with a single bond to a terminal O- thus reads the same as one drawn with Cl=O.
bool Molecule::is_halogen_oxo_bond(int centre, int oxygen) const {
  const std::string& s = atom(centre).symbol;
  return (s == "Cl" || s == "Br" || s == "I") && bond_order(centre, oxygen) == 1 && atom(oxygen).charge < 0 &&
         degree(oxygen) == 1;
}

}  // namespace quorvane::naming

namespace quorvane::naming::oc {

int OxoacidCentre::count_ligands_of_kind(int kind) const {
  int n = 0;
  for (const OxoLigand& l : ligands) n += l.kind == kind ? 1 : 0;
  return n;
}

std::vector<int> OxoacidCentre::ligand_atoms() const {
  std::vector<int> out;
  for (const OxoLigand& l : ligands) out.push_back(l.oxygen);
  return out;
}

// Oxo is the one kind left out of the first number, so it comes by subtraction: three hydroxy and
// one oxo give {3, 1}.
std::pair<int, int> OxoacidCentre::ligand_kind_counts() const {
  const int doubled = count_ligands_of_kind(oxo);
  return {int(ligands.size()) - doubled, doubled};
}

std::optional<OxoLigand> classify_oxo_ligand(const Molecule& m, const std::set<int>& allowed, int centre, int oxygen) {
  const Molecule::Bond* bond = m.bond_between(centre, oxygen);
  if (!bond) return std::nullopt;
  // Tested before the charge, or the O- of a halogen would come out as oxido.
  if (bond->order == 2 || m.is_halogen_oxo_bond(centre, oxygen)) return OxoLigand{oxygen, oxo, -1};
  std::vector<int> others;
  // Neighbours outside the allowed set are gathered too, so an oxygen that leads out of the set is
  // refused below instead of passing for a hydroxy.
  for (const int n : m.neighbors(oxygen))
    if (n != centre) others.push_back(n);
  if (others.empty()) return OxoLigand{oxygen, m.atom(oxygen).charge < 0 ? oxido : hydroxy, -1};
  if (others.size() > 1 || !allowed.count(others[0])) return std::nullopt;
  const std::string& s = m.atom(others[0]).symbol;
  if (s == "C") return OxoLigand{oxygen, alkoxy, others[0]};
  if (s == "O") return OxoLigand{oxygen, peroxy, others[0]};
  return std::nullopt;
}

std::optional<OxoacidCentre> analyse_oxoacid_centre(const Molecule& m, const std::set<int>& allowed, int centre) {
  // Without the test for no neighbours, a lone atom would pass the loop below and become a centre
  // with no ligands.
  if (!allowed.count(centre) || m.neighbors(centre).empty()) return std::nullopt;
  for (const int n : m.neighbors(centre))
    if (!allowed.count(n) || m.atom(n).symbol != "O") return std::nullopt;
  OxoacidCentre c{centre, m.atom(centre).symbol, {}};
  for (const int n : m.neighbors(centre)) {
    const std::optional<OxoLigand> l = classify_oxo_ligand(m, allowed, centre, n);
    if (!l) return std::nullopt;
    c.ligands.push_back(*l);
  }
  return c;
}

std::optional<OxoacidCentre> analyse_oxo_centre_in_branch(const Molecule& m, const std::set<int>& allowed,
                                                          int centre) {
  if (!allowed.count(centre)) return std::nullopt;
  OxoacidCentre c{centre, m.atom(centre).symbol, {}};
  for (const int n : m.neighbors(centre)) {
    if (!allowed.count(n) || m.atom(n).symbol != "O") continue;
    const std::optional<OxoLigand> l = classify_oxo_ligand(m, allowed, centre, n);
    if (!l) return std::nullopt;
    c.ligands.push_back(*l);
  }
  if (c.ligands.empty()) return std::nullopt;
  return c;
}

std::vector<OxoacidCentre> find_oxoacid_centres(const Molecule& m, const std::set<int>& atoms) {
  std::vector<OxoacidCentre> out;
  for (const int a : atoms)
    if (std::optional<OxoacidCentre> c = analyse_oxoacid_centre(m, atoms, a)) out.push_back(std::move(*c));
  return out;
}

}  // namespace quorvane::naming::oc
