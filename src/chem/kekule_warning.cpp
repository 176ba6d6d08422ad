/*
 * Finds the ring systems written aromatic that came out with neither aromatic nor double bonds,
 * and words a warning about them. Atoms joined by aromatic bonds of the graph as read are grouped
 * by union-find, and each group is then looked up in the perceived graph, so both graphs must
 * share atom ids.
 */
#include "chem/kekule_warning.h"

#include <map>
#include <vector>

#include "chem/aromaticity.h"
#include "chem/smiles_writer.h"
#include "chem/sssr.h"
#include "core/graph_transfer.h"
#include "core/union_find.h"

namespace quorvane {

namespace {

bool aromatic_bond(const BondRecord& r) { return r.aromatic || r.bond_type == BT_AROMATIC; }

// Some bond among the atoms is aromatic or double.
bool keeps_bonds(const MoleculeGraph& g) {
  for (int32_t b : g.bond_slots())
    if (aromatic_bond(g.bonds[size_t(b)]) || g.bonds[size_t(b)].order >= 2) return true;
  return false;
}

}  // namespace

std::string kekule_failure_warning(const MoleculeGraph& written, const MoleculeGraph& perceived) {
  // Ring systems of the bonds written aromatic: atoms joined by them (union-find).
  std::map<int32_t, int32_t> parent;
  auto find = [&](int32_t a) { return union_find_root(parent, a); };
  for (int32_t b : written.bond_slots()) {
    const BondRecord& r = written.bonds[size_t(b)];
    if (!aromatic_bond(r)) continue;
    // An atom already in a system keeps its parent, as emplace does not overwrite.
    parent.emplace(r.atom1, r.atom1);
    parent.emplace(r.atom2, r.atom2);
    parent[find(r.atom1)] = find(r.atom2);
  }
  std::map<int32_t, std::vector<int32_t>> systems;
  for (const auto& [a, p] : parent) systems[find(a)].push_back(a);
  std::string culprit;
  int lost = 0;
  for (const auto& [root, atoms] : systems) {
    if (keeps_bonds(extract_subgraph(perceived, atoms))) continue;
    ++lost;
    if (!culprit.empty()) continue;
    // Perceiving the system by itself tells a real culprit from one that failed only alongside
    // another; the latter is just counted.
    MoleculeGraph alone = extract_subgraph(written, atoms);
    perceive_aromaticity(alone, find_sssr(alone));
    if (!keeps_bonds(alone)) culprit = write_smiles(extract_subgraph(perceived, atoms));
  }
  if (lost == 0) return {};
  std::string text = "chemical warning: ";
  text += culprit.empty() ? std::string("an aromatic ring") : "the aromatic ring " + culprit;
  text += " has no Kekul\xC3\xA9 structure and was read with single bonds";
  // Three lost systems read as 2 more aromatic ring systems.
  if (lost > 1) text += " (" + std::to_string(lost - 1) + " more aromatic ring system" + (lost > 2 ? "s" : "") + " with it)";
  return text;
}

}  // namespace quorvane
