// Recognition of multi-atom (hapto) ligands from the bonds alone, and the
// coordination cache of a graph that drawings and geometry code read.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// One ring bonded to a metal by three or more of its atoms.
struct HaptoGroup {
  int32_t metal = -1;
  std::vector<int32_t> ring_atoms;  // in the order ring perception lists them
  std::vector<int32_t> contacts;    // ring atoms bonded to the metal, metal's neighbour order
};

struct AllylGroup {
  int32_t metal = -1;
  int32_t end1 = -1;  // the end carbon with the lower id
  int32_t centre = -1;
  int32_t end2 = -1;
};

struct EtaPair {
  int32_t metal = -1;
  int32_t atom1 = -1;
  int32_t atom2 = -1;
  int32_t kind = 0;  // 1 hydrogen pair, 0 carbon pair
};

// Ligand grouping of one atom's neighbours, for the 3D bounds set-up.
struct MetalLigandGroups {
  std::vector<int> group_of;
  std::vector<int> group_size;
  int group_count = 0;
  bool merged = false;
  std::set<std::pair<int, int>> exempt_pairs;
};

// Recomputes the cache when the topology changed; ring centroids on every call.
MoleculeGraph::CoordinationCache& perceive_coordination(MoleculeGraph& graph);
// Mean position of the ring atoms (0, 0 for none), as the cache stores it.
VecPt hapto_ring_centroid(const MoleculeGraph& graph, const std::vector<int32_t>& ring_atoms);
std::vector<HaptoGroup> find_hapto_groups(const MoleculeGraph& graph);
std::vector<AllylGroup> find_allyl_groups(const MoleculeGraph& graph);
std::vector<EtaPair> find_eta2_pairs(const MoleculeGraph& graph);
MetalLigandGroups metal_ligand_groups(const MoleculeGraph& graph, int32_t atom);
// Bonds a lone d-block metal ion to one or two separate cyclopentadienide or
// benzene rings; the number of rings bonded, 0 when nothing was done.
int coordinate_ionic_sandwich(MoleculeGraph& graph);

}  // namespace quorvane
