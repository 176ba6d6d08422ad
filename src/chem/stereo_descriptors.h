// CIP descriptors and priorities for the rest of the program: atom, bond and
// stored-element letters, ligand comparisons, and the E/Z letter of a drawn double
// bond (references looked up once per topology, the letter from the drawing).
// The related MoleculeGraph members (cip_compare_ligands_mancude,
// cip_compare_atoms_mancude, cip_atom_label, stereo_element_label) live in
// core/graph.h and are defined with these.
#pragma once

#include <cstdint>

#include "core/graph.h"

namespace quorvane {

// -1 when a ranks higher as a ligand of centre, +1 when b does, 0 for a tie.
int cip_compare_ligands(const MoleculeGraph& graph, int32_t centre, int32_t a, int32_t b);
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
