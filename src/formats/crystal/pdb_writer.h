// PDB files of 3D structures: one conformer as a single ligand residue with
// HETATM and CONECT records, or every conformer as a MODEL/ENDMDL stack.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// A conformer with fewer triples than live atoms is refused: nothing is written
// and the stream's failbit is set.
std::ostream& write_pdb(const MoleculeGraph& graph, const Conformer& conformer, std::ostream& out,
                        const std::string& title);
// Conformers whose size differs from the live atom count are skipped.
std::ostream& write_pdb_ensemble(const MoleculeGraph& graph, const std::vector<Conformer>& conformers,
                                 std::ostream& out, const std::string& title);

// Columns 13-16 of an atom record: symbol and serial, a blank first for a
// one-letter symbol, cut and padded to four characters.
std::string pdb_atom_name(const std::string& symbol, int serial);

}  // namespace quorvane
