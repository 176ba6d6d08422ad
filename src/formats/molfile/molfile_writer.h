// The single entry for writing one structure as a molfile: the version the caller
// asks for or the one the structure needs, with wedges placed for its axis and
// cumulene stereo elements.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/stereo_types.h"

namespace quorvane {

// version: 0 automatic (V3000 only when needs_v3000), 1 V2000, 2 V3000. The caller
// tests the stream afterwards; a structure too large for a forced V2000 sets its
// failbit and writes nothing.
void write_molfile(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                   bool two_d, const std::vector<Vec3>* coords, int version);

}  // namespace quorvane
