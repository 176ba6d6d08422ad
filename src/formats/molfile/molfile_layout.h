// What the V2000 and V3000 writers share: atom numbering and coordinates, atom
// symbols, bond-type, query-bond and reacting-centre codes, the S-groups to print,
// and the rule that says when a structure needs V3000.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/graph.h"
#include "core/stereo_types.h"

namespace quorvane {

// Molfile version choice: 0 automatic, 1 V2000, 2 V3000.
enum : int { MOLFILE_AUTO = 0, MOLFILE_V2000 = 1, MOLFILE_V3000 = 2 };

// The largest count and number a V2000 three-column field holds.
inline constexpr int32_t kV2000MaxCount = 999;

// One S-group as both writers print it; numbers are file numbers.
struct MolfileSGroup {
  std::string type;  // "SUP", "SRU", "COP", "MON", "MER" or "GEN"
  std::string label;
  std::vector<int> atoms;
  std::vector<int> crossing_bonds;
  std::string connect;  // "HT", "HH", "EU" or empty
  std::string subtype;  // "RAN", "ALT", "BLK" or empty
  int parent = 0;       // 1-based S-group number; 0 = none
  std::vector<std::array<double, 4>> brackets;  // x1, y1, x2, y2, drawing coordinates
};

using FileNumbers = std::unordered_map<int32_t, int32_t>;

// Whether V2000 would lose something of the structure: more than 999 atoms or
// bonds, a dative or hydrogen bond, an R-number list of two or more or an element
// list of more than 16, a stereocentre in an AND or OR group, or a mapping number
// or S-group count beyond three columns.
bool needs_v3000(const MoleculeGraph& graph);
// Whether the atom, bond and S-group numbers of a V2000 file fit their three-column
// fields (a mapping number that does not is left out instead).
bool fits_v2000(const MoleculeGraph& graph);

// The live atoms in ascending id order and their file numbers from 1.
std::vector<int32_t> numbered_atoms(const MoleculeGraph& graph, FileNumbers& numbers);
// File coordinates of the atom at position `index` of the numbered list: the
// coordinate list when it has one entry per atom, else the atom's own coordinates
// with y negated for 2D output; z 0 for 2D output; NaN and infinities as 0.
Vec3 molfile_coordinates(const MoleculeGraph& graph, int32_t atom, size_t index, bool two_d,
                           const std::vector<Vec3>* coords, size_t atom_count);
// The structure has a stereo element or an atom with a parity mark.
bool molfile_chiral_flag(const MoleculeGraph& graph);

std::string molfile_atom_symbol(const MoleculeGraph& graph, int32_t atom, bool for_v3000);
// V3000 bond type of a plain bond (no query): 1, 2, 3, 4 (aromatic without a
// Kekulé structure), 2/1 after the Kekulé assignment, 9 dative, 10 hydrogen bond.
int molfile_bond_type(const BondRecord& bond, int32_t bond_id, const std::map<int32_t, int>* kekule);
// 5-8 for a query bond, 0 otherwise.
int query_bond_type_code(const MoleculeGraph& graph, int32_t bond);
int rxctr_code(uint8_t flags);
// Contractions as "SUP" S-groups, then the polymer S-groups.
std::vector<MolfileSGroup> build_molfile_sgroups(const MoleculeGraph& graph,
                                                 const FileNumbers& atom_numbers,
                                                 const FileNumbers& bond_numbers);
// The double bonds that could carry a configuration but have none: a reader would
// take one from the drawing, so the writers mark them "either".
std::unordered_set<int32_t> unconfigured_double_bonds(const MoleculeGraph& graph);

// The aromatic bonds that one Kekulé structure makes double; empty when the
// structure has no aromatic bond or none was found.
std::map<int32_t, int> molfile_kekule(const MoleculeGraph& graph);

}  // namespace quorvane
