// 2D layouts of metal complexes that arrive with 3D coordinates: unit-by-unit
// coordination layout, and the posing of crystal molecules from the best of 400
// viewing directions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct CoordLayoutReport {
  int metal_centres = 0;
  int ligand_fragments = 0;
  int bridging_donors = 0;
  int score_layout = 0;
  int score_plain = 0;
  bool used_layout = false;
};

// A 2D rigid placement: p -> target + R(angle) * mirror_y(p - source).
struct UnitPlacement {
  bool mirrored = false;
  double angle = 0.0;
  PlanarPt source_centroid;
  PlanarPt target_centroid;
  double residual = 1e300;

  PlanarPt apply(PlanarPt p) const;
};

// A metal atom with at least one neighbour.
bool is_metal_centre(const MoleculeGraph& graph, int32_t atom);

bool layout_coordination_2d(MoleculeGraph& graph, float bond_length, CoordLayoutReport* report);
UnitPlacement fit_unit_placement(const std::vector<PlanarPt>& source, const std::vector<PlanarPt>& target);
// Where a metal bonded to the donors belongs in the fragment's own layout w.
PlanarPt metal_position_against_fragment(const std::vector<int32_t>& fragment,
                                      const std::vector<int32_t>& donors,
                                      const std::function<PlanarPt(int32_t)>& w, float bond_length,
                                      const MoleculeGraph& graph);
// Lower is better: crossing bonds, bonds through labelled atoms, crowded atoms.
int layout_penalty(const MoleculeGraph& graph, float bond_length,
                   const std::function<PlanarPt(int32_t)>& position);
// Eigenvalues and eigenvector columns (vectors[i] is the i-th eigenvector).
void jacobi_eigen_3x3(const std::array<std::array<double, 3>, 3>& matrix,
                      std::array<double, 3>& values, std::array<std::array<double, 3>, 3>& vectors);

bool place_crystal_molecule_2d(MoleculeGraph& graph, float bond_length, CoordLayoutReport* report);
// Built once per call of place_crystal_molecule_2d.
struct ProjectionScorer {
  const MoleculeGraph* graph = nullptr;
  float bond_length = 1.0f;
  std::vector<int32_t> atoms;
  std::vector<std::pair<int32_t, int32_t>> bonds;
  std::vector<float> half_width;  // per atom slot
  float half_height = 0.0f;
  std::vector<std::pair<int32_t, int32_t>> bonded_pairs;  // sorted, smaller id first

  ProjectionScorer(const MoleculeGraph& graph, float bond_length);
  bool bonded(int32_t a, int32_t b) const;
};
float projection_score(const ProjectionScorer& scorer, const std::vector<PlanarPt>& positions);

}  // namespace quorvane
