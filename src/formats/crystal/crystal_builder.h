// Crystal building: the asymmetric unit of a CIF block expanded by the symmetry
// operations of its cell, special positions merged, disorder resolved, bonds found
// across cell edges and every molecule made whole, written out as one or more
// unit cells of Cartesian atoms with their bond lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/crystal/cif_reader.h"
#include "formats/crystal/xyz_file.h"

namespace quorvane {

// One symmetry copy of a site while the crystal is built.
struct CrystalImage {
  int element = 0;
  int site = -1;
  int operation = 0;
  double fx = 0.0, fy = 0.0, fz = 0.0;  // in [0, 1)
};

struct CrystalReport {
  int operations = 0;
  int kept_sites = 0;
  int dropped = 0;  // minor disorder, overlapping negative-group copies, redundant partial H
  int special_duplicates = 0;
  int molecules = 0;
  int molecules_per_cell = 0;
  int cells = 1;
  std::vector<int> atom_sites;  // per output atom, its site index in the block
  // Per output atom, 1 when its connected group runs through the crystal (a bond
  // closes on a translated copy), so the group is a network and not a molecule.
  std::vector<uint8_t> network_atoms;
};

using CellMatrix = std::array<std::array<double, 3>, 3>;

struct MinImage {
  double distance = 0.0;
  std::array<int, 3> shift{};  // lattice vector added to the fractional difference
};

// A cell the builder can use: lengths within these bounds (ångström), angles
// strictly between 0 and 180 degrees whose axes enclose a volume (at least this
// fraction of a*b*c).
inline constexpr double kMinCellLength = 0.5;
inline constexpr double kMaxCellLength = 10000.0;
inline constexpr double kMinCellVolumeFactor = 1e-4;
// Why the block's cell cannot be built ("" when it can).
std::string degenerate_cell(const CifBlock& block);
// Rows a, b, c of the cell in Cartesian ångström (a along x, b in the xy plane).
CellMatrix cell_orthogonalisation(const CifBlock& block);
double wrap_fraction(double x);
MinImage min_image_distance(const CellMatrix& cell, double dx, double dy, double dz);

// Limits that keep a hostile or huge file from exhausting memory or time.
// A hundred thousand atoms hold 27 cells of the largest framework cells; more would
// make a structure (ten times the largest SMILES the editor takes) whose every
// perception runs for seconds.
inline constexpr long kMaxCrystalImages = 2000000;
inline constexpr long kMaxCrystalOutputAtoms = 100000;
// An atom within bonding distance of more atoms than this is no structure but
// overlapping sites (a cell packed denser than any solid, a copy of every site
// on one point): the build is refused before the bonds fill the memory. The most
// crowded real atoms, large cations and close-packed metals, have twelve to
// sixteen neighbours.
inline constexpr int kMaxCrystalNeighbours = 24;

// False with the reason in `error` (frame without atoms, report untouched).
bool build_crystal(const CifBlock& block, XyzFrame& frame, CrystalReport* report,
                   std::string& error, int cells_per_axis);

}  // namespace quorvane
