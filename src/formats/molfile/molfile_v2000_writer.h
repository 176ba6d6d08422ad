// The V2000 molfile writer: header, counts line, atom and bond blocks and the
// property block ("M  CHG" ... "M  LOG", "M  END").
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"
#include "core/stereo_types.h"
#include "formats/molfile/molfile_layout.h"

namespace quorvane {

// Writes a V2000 molfile as the structure stands (no stereo pre-step). Without
// header the three header lines are left out. A structure whose atoms or bonds do
// not fit V2000's three-column numbers is not written: the stream's failbit is set.
void write_molfile_v2000(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                         bool two_d, const std::vector<Vec3>* coords,
                         const std::map<int32_t, RLogic>* rlogic, bool header);

// The three header lines: name, program line with "2D" or "3D", empty comment.
void write_molfile_header(std::ostream& out, const std::string& name, bool two_d);

// "M  " + tag lines of (number, value) pairs, eight to a line.
void write_v2000_pairs(std::ostream& out, const char* tag,
                       const std::vector<std::pair<int, int>>& entries);
void write_v2000_sgroups(std::ostream& out, const std::vector<MolfileSGroup>& sgroups);
// "M  ALS", "M  RGP", "M  APO" and "M  LOG" lines; atom_ids in atom-number order.
void write_v2000_atom_lists(std::ostream& out, const MoleculeGraph& graph,
                            const std::vector<int32_t>& atom_ids,
                            const std::map<int32_t, RLogic>* rlogic);

}  // namespace quorvane
