// CIP descriptors and priorities for the rest of the program: atom, bond and
// stored-element letters, ligand comparisons, and the E/Z letter of a drawn double
// bond (references looked up once per topology, the letter from the drawing).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/graph.h"

namespace quorvane {

// -1 when a ranks higher as a ligand of centre, +1 when b does, 0 for a tie.
int cip_compare_ligands(const MoleculeGraph& graph, int32_t centre, int32_t a, int32_t b);
// The same comparisons on the mancude form (every ring atom counted with its
// duplicated pi bonds); cip_compare_atoms_mancude compares two atoms as roots.
int cip_compare_ligands_mancude(const MoleculeGraph& graph, int32_t centre, int32_t a, int32_t b);
int cip_compare_atoms_mancude(const MoleculeGraph& graph, int32_t a, int32_t b);
// 'R', 'S', 'r', 's' or 0 for an atom with stored chirality.
char cip_atom_label(const MoleculeGraph& graph, int32_t atom);
// The descriptor letter of a stored stereo element; rs_form asks R/S instead of
// the axial letters. given fixes the reference atom of each end.
char stereo_element_label(const MoleculeGraph& graph, const StereoElement& element, bool rs_form,
                          std::optional<std::pair<int32_t, int32_t>> given = std::nullopt);
// 'Z' or 'E' for a configured double bond (stereo 6 or 7); 0 otherwise.
char cip_bond_label(const MoleculeGraph& graph, int32_t bond);
// The CIP-preferred substituent at each end of a plain double bond outside small
// rings; false when an end has none, more than two, or two that tie.
bool double_bond_cip_references(const MoleculeGraph& graph, int32_t bond, int32_t& ref_a,
                                int32_t& ref_b);
// 'Z' when the two references lie on the same side of the drawn bond, 'E' when on
// opposite sides, 0 when either lies on the bond line.
char drawn_ez_letter(const MoleculeGraph& graph, int32_t bond, int32_t ref_a, int32_t ref_b);

}  // namespace quorvane
