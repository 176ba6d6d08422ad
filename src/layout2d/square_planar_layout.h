// Square-planar metal centres (d8: Pt(II), Pd(II), Au(III), Rh(I) and their
// kin) drawn as a cross after a library layout, which bends their four ligands
// like any four-bonded atom.
#pragma once

#include "core/graph.h"

namespace quorvane {

// Every metal centre that the coordination geometry makes square planar and
// whose four ligands are monodentate gets its ligands at right angles, in their
// cyclic order, the first on the axis nearest to where it was; each ligand moves
// rigidly, and its bond to the metal takes the metal-ligand length relative to a
// C-C bond (at least one bond length). True when a centre was redrawn.
bool draw_square_planar_centres(MoleculeGraph& graph, float bond_length);

}  // namespace quorvane
