// Where the symmetry operations of a crystal come from (the file's list, else a
// Hall symbol, a Hermann-Mauguin name or a space-group number through gemmi's
// tables), the operations as numbers, and the choice of major disorder groups.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formats/crystal/cif_reader.h"

namespace gemmi::cif {
struct Block;
}
namespace gemmi {
struct GroupOps;
}

namespace quorvane {

// p -> R p + t in fractions of the cell.
struct SymmetryOp {
  std::array<std::array<double, 3>, 3> R{};
  std::array<double, 3> t{};
};

// The operation texts the block lists (the first of the two tags that lists any).
void read_cif_symops(gemmi::cif::Block& block, std::vector<std::string>& ops);
// Operations generated from the block's space-group tags; returns the source text
// (empty when none) and leaves the reason of a failure in the note.
std::string resolve_space_group(gemmi::cif::Block& block, const CifBlock& cif,
                                std::vector<std::string>& ops, std::string& note);
// Every operation of the group, centring translations included, as triplets.
void append_group_triplets(std::vector<std::string>& ops, const gemmi::GroupOps& group);
// Whether the text can be a triplet at all: three comma-separated parts of the
// letters x, y, z, digits (runs of at most nine), signs, "/", "." and "*". Checked
// before gemmi reads it: its reader overflows on longer numbers.
bool symop_text_valid(std::string_view text);
// False when the text is not a triplet, gemmi cannot read it, or the operation
// is no lattice symmetry (rotation entries 0 or +-1, determinant +-1).
bool parse_symop_checked(const std::string& text, SymmetryOp& op);
// Indices of the sites to keep: no disorder group, or the major group of its
// assembly (largest occupancy total; the first group text on a tie).
std::vector<int> select_major_disorder(const std::vector<CifSite>& sites, int& dropped);

}  // namespace quorvane
