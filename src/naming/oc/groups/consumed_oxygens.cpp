/*
 * Runs two analyses on one centre, as an oxoacid and as a hypervalent centre, over the atoms the
 * caller has not excluded, and picks from their results the ligand atoms that the centre's prefix
 * word covers.
 */
#include "naming/oc/groups/consumed_oxygens.h"

#include "naming/oc/groups/heteroatom_substituent_document.h"

namespace quorvane::naming::oc {
namespace {

std::set<int> allowed_atoms(const Molecule& molecule, int centre, const std::set<int>& excluded) {
  std::set<int> allowed;
  for (const int a : molecule.atom_indices)
    if (!excluded.count(a)) allowed.insert(a);
  // The excluded set may already hold the centre itself; without this insert the analysis would
  // run on a set lacking the atom it is about.
  allowed.insert(centre);
  return allowed;
}

}  // namespace

std::optional<OxoacidCentre> oxo_centre_in_branch(const Molecule& molecule, int centre,
                                                  const std::set<int>& excluded) {
  return analyse_oxo_centre_in_branch(molecule, allowed_atoms(molecule, centre, excluded), centre);
}

std::optional<HypervalentCentre> hypervalent_centre_in_branch(const Molecule& molecule, int centre,
                                                              const std::set<int>& excluded) {
  return analyse_hypervalent_centre(molecule, allowed_atoms(molecule, centre, excluded), centre);
}

std::vector<int> consumed_oxygen_ligands(const Molecule& molecule, int centre,
                                         const std::set<int>& excluded) {
  const std::optional<OxoacidCentre> oxo = oxo_centre_in_branch(molecule, centre, excluded);
  if (oxo && !central_oxo_class_prefix(*oxo).empty()) return oxo->ligand_atoms();
  if (const std::optional<HypervalentCentre> h =
          hypervalent_centre_in_branch(molecule, centre, excluded)) {
    std::vector<int> out;
    for (const CentreLigand& l : h->ligands)
      if (l.kind == centre_oxo || l.kind == centre_oxido) out.push_back(l.atom);
    return out;
  }
  // Reached by an oxo centre that has no class prefix and is not recognised as hypervalent either.
  if (oxo) return oxo->ligand_atoms();
  return {};
}

}  // namespace quorvane::naming::oc
