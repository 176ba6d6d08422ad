// A SMILES written with aromatic atoms that have no Kekule structure ("c1cccc1")
// is read with single bonds, as aromaticity perception leaves it; the readers of
// user text say so.
#pragma once

#include <string>

#include "core/graph.h"

namespace quorvane {

// `written` is a graph as read, `perceived` the same graph after
// perceive_aromaticity. A "chemical warning: ..." naming, as the SMILES of its
// atoms, the first ring system written aromatic that came out with neither an
// aromatic nor a double bond and has no Kekule structure on its own; systems that
// lost their bonds only with it are counted. Empty when every system kept them.
std::string kekule_failure_warning(const MoleculeGraph& written, const MoleculeGraph& perceived);

}  // namespace quorvane
