// The last gate of every name: the name is parsed back and must give the drawn
// structure, atom for atom (elements, bonds, hydrogen counts, charges, isotopes
// and stereo), or it is not given.
#pragma once

#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/oc/adapter/naming_adapter.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

// The canonical SMILES a read-back compares: the graph with charge-separated
// nitro and azide groups written as the adapter writes them, bonds between a metal
// and a non-metal taken as ions, and a terminal O- on a positive non-carbon
// centre as its double bond (one structure, drawn either way); atom maps are
// left out.
std::string read_back_identity(const MoleculeGraph& graph);

// A sulfur with seven bonds or a carbon with five is no structure a name can
// state: bonds and hydrogens beyond the highest valence of a non-metal's group
// (at any charge) are refused with OcUnported rather than named as something else.
void refuse_over_valent_atoms(const AdaptedMolecule& adapted);

// Names the drawing (to_naming_molecule, name_molecule_components) and reads the
// name back through the name parser (read_whole_name). A name that gives another
// structure is refused with OcUnported "the name '...' reads back to another
// structure", and a name the parser cannot build with "the name '...' does not
// read back (" + the parser's message + ")": an unchecked name is not given.
// Throws what the adapter and the namer throw, and refuses over-valent atoms first. The records refer to the naming
// molecule of the drawing; the second form takes the one already adapted.
std::string name_structure(const MoleculeGraph& graph, std::vector<NamedComponent>& records);
std::string name_structure(const MoleculeGraph& graph, const AdaptedMolecule& adapted,
                           std::vector<NamedComponent>& records);

}  // namespace quorvane::naming::oc
