// The V3000 molfile writer: one CTAB with its ATOM, BOND, SGROUP and COLLECTION
// blocks, optionally followed by R-group blocks.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"
#include "core/stereo_types.h"

namespace quorvane {

// An R-group query: the root structure with its R-group sites, the members of
// each R group and their R-logic. Null root = nothing to write; null members are
// skipped.
struct RGroupQuery {
  const MoleculeGraph* root = nullptr;
  std::map<int32_t, std::vector<const MoleculeGraph*>> members;
  std::map<int32_t, RLogic> logic;
};

// Writes one complete V3000 molfile as the structure stands (no stereo pre-step);
// with rgroups, its members and R-logic follow the CTAB as RGROUP blocks.
void write_molfile_v3000(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                         bool two_d, const std::vector<Vec3>* coords, const RGroupQuery* rgroups);
void write_v3000_rgroups(std::ostream& out, const RGroupQuery& rgroups, bool two_d);

int v3000_radical_code(int radical);
int v3000_attachment_code(uint8_t bits);
int v3000_bond_cfg(const BondRecord& bond);

// The text of an attribute value as V3000 keeps it: quoted (inner quotes doubled)
// when it holds a blank, tab or quote, or ends in "-", which a reader would take
// for a continuation.
std::string v3000_quoted_value(const std::string& value);

}  // namespace quorvane
