// The molecule sections of the native format: one MoleculeGraph and its Style
// as lines of text ("[atoms]", "[bonds]", the stereo, display, conformer and
// query sections and "[style]").
#pragma once

#include <ostream>

#include "core/graph.h"
#include "core/style.h"
#include "document/line_cursor.h"

namespace quorvane {

// Writes every section of one structure, ending with "[style]" and, when present,
// "[conformers]" and "[queries]". Atoms and bonds are numbered by their place
// among the live ones.
void write_molecule_sections(std::ostream& out, const MoleculeGraph& graph, const Style& style);

// Reads sections from the cursor into graph (reset first) and style (key by key).
// Stops before the first line in brackets that is not a molecule section header.
// Lines that do not parse or name atoms and bonds that were not read are skipped;
// always returns true.
bool parse_molecule_sections(LineCursor& cursor, MoleculeGraph& graph, Style& style);

}  // namespace quorvane
