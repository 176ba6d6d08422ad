// to_naming_molecule: the editor's MoleculeGraph as the naming graph. Works on a
// private copy: charge-separated pentavalent nitrogen, drawn hydrogens folded into
// their neighbours, Kekule orders for aromatic bonds, and the drawing's stereo as
// text (CIP letters, CW/CCW parities, E/Z, ring cis/trans). Radicals, R-group atoms
// and unknown elements are refused with std::invalid_argument.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"
#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct AdaptedMolecule {
  Molecule molecule;
  // For naming atom i, the MoleculeGraph atom it was made from (increasing).
  std::vector<int32_t> source_atoms;
  // The pseudo-asymmetric letters ("r", "s") of ring-pair atoms that carry their
  // cis/trans relation in their place, by naming atom index.
  std::vector<std::pair<int, std::string>> ring_pair_letters;
};

AdaptedMolecule to_naming_molecule(const MoleculeGraph& graph);

// The same molecule with the ring pairs' letters back in place of their relations:
// the form a name takes where cis/trans cannot be cited (inside a substituent).
AdaptedMolecule with_ring_pair_letters(const AdaptedMolecule& adapted);

// Nitro groups drawn N(=O)=O and azides drawn N=N#N get their charge-separated form.
void normalize_pentavalent_nitrogen(MoleculeGraph& graph);

// Sulfoxides and sulfones drawn charge-separated (S+-O-, S2+(O-)2)
// get their S=O form, which the sulfur namers read.
void normalize_charge_separated_sulfur_oxides(MoleculeGraph& graph);

}  // namespace quorvane::naming::oc
