// Whether the substituents of two configured atoms of one ring system stand cis
// or trans: each relation is tried on a copy by setting both parities from ring
// reference frames, and the one whose SMILES equals the structure's wins.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/graph.h"
#include "chem/sssr.h"

namespace quorvane::naming::oc {

// "cis", "trans" or "" (either atom without a stored parity, not exactly two
// paths round the system between them, or no trial reproduces the structure).
std::string ring_cis_trans_relation(const MoleculeGraph& graph, int32_t a, int32_t b, const std::set<int32_t>& system);

}  // namespace quorvane::naming::oc
