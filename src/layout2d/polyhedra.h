// Coordination polyhedra and the assignment of a centre's ligands to vertices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct Polyhedron {
  int id = 0;
  std::string symbol;
  std::string name;
  int vertex_count = 0;
  std::vector<std::array<double, 3>> vertices;
};

struct CoordinationGeometry {
  bool ok = false;
  int polyhedron = 0;
  int coordination_number = 0;
  int lone_pairs = 0;
  bool regular = false;
  std::vector<int> vertex_of;
  bool has_hapto = false;
  std::vector<int> site_of;
  std::vector<double> hapto_tilt;
  std::set<std::pair<int, int>> chelate_pairs;
  std::set<std::pair<int, int>> exempt_pairs;
  std::vector<int> hydrogen_vertices;
  std::vector<int> lone_pair_vertices;

  // Angle (radians) between the vertices of two neighbour indices; -1 when unknown.
  double vertex_angle(int neighbour1, int neighbour2) const;
};

// The 25 polyhedra, ids 1 to 25 in order.
const std::vector<Polyhedron>& polyhedron_table();
// The row with that id; nullptr when none (also for 0).
const Polyhedron* find_polyhedron(int id);
int default_polyhedron_for(int coordination_number);
// Refreshes the graph's coordination cache.
CoordinationGeometry place_ligands_around_metal(MoleculeGraph& graph, int32_t centre);

// Non-hydrogen atoms reachable from the ligand atom without passing the centre.
int ligand_heavy_atom_count(const MoleculeGraph& graph, int32_t centre, int32_t ligand);
bool is_unsaturated_donor(const MoleculeGraph& graph, int32_t ligand, int32_t metal);

}  // namespace quorvane
