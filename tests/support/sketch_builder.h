// Test fixture builder: a small SMILES-like notation turned into a MoleculeGraph
// without coordinates, for tests that must not depend on the SMILES reader.
//
// Understands organic-subset atoms (B C N O P S F Cl Br I, aromatic b c n o p s),
// bracket atoms with isotope-free element, hydrogen count and charge ("[Fe+2]",
// "[nH]", "[O-]", "[NH4+]"), bonds - = # : and "~" (dative, pointing to the later
// atom), branches, ring closures (digit or %nn) and "." between components.
// Bracket atoms get their stated hydrogen count, organic atoms an automatic one.
#pragma once

#include <string>

#include "core/graph.h"

namespace quorvane::testing {

MoleculeGraph build_sketch(const std::string& text);

}  // namespace quorvane::testing
