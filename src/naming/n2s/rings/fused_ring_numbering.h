// Fused-ring numbering of a fragment built from a fusion name: the smallest rings
// are laid out on a lattice of ring cells in every possible way, each layout is
// oriented by the horizontal-row and quadrant rules, the periphery is walked
// clockwise from the upper right ring, and the walk that gives heteroatoms and
// then fusion atoms the lowest locants numbers the fragment ("1", ..., "4a").
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {

struct Ring;

// A ring fused to another through one bond.
struct RingNeighbour {
  int32_t bond = -1;
  Ring* ring = nullptr;
};

// One smallest ring of the fused system. Identity is pointer identity: every other
// record of a numbering run points at the run's own rings.
struct Ring {
  std::vector<int32_t> atomList;
  std::vector<int32_t> bondList;
  std::vector<int32_t> cyclicAtomList;  // walking order, empty until generated
  std::vector<int32_t> cyclicBondList;
  std::vector<RingNeighbour> neighbours;

  int size() const { return int(atomList.size()); }
  // Fills the walking lists once per run, from the entry bond and atom.
  void generate_cyclic_lists(const MoleculeGraph& graph, int32_t entry_bond, int32_t entry_atom);
  int bond_distance(int32_t from_bond, int32_t to_bond) const;
  std::vector<int32_t> fused_bonds() const;
  std::vector<Ring*> fused_rings() const;
  int32_t first_shared_bond(const Ring* other) const;
};

using RingList = std::vector<std::unique_ptr<Ring>>;

Ring make_ring_from_atoms(const MoleculeGraph& graph, const std::vector<int32_t>& cycle);
Ring make_ring_from_bonds(const MoleculeGraph& graph, const std::vector<int32_t>& bonds);
void link_fused_neighbours(const RingList& rings);
int32_t ring_bond_between(const MoleculeGraph& graph, int32_t a, int32_t b);
// The rings of the part of the graph that holds its lowest live atom, one per
// closure bond of a depth-first walk, shrunk by symmetric differences.
std::vector<std::vector<int32_t>> find_sssr_by_traversal(const MoleculeGraph& graph);
std::vector<int32_t> bond_symmetric_difference(const std::vector<int32_t>& a, const std::vector<int32_t>& b);

// ---- lattice directions and ring shapes --------------------------------------------
enum class RingShape : int {
  five_a = 0, five_b, five_c, five_d,
  seven_a, seven_b, seven_c, seven_d, seven_e,
  plain
};
int opposite_direction(int code);
int combine_directions(int ring_size, int relative, int previous);
int direction_from_distance(RingShape shape, int ring_size, int distance);
std::vector<RingShape> candidate_ring_shapes(const Ring& ring, int32_t entry_bond);
std::vector<RingShape> drop_equivalent_shapes(std::vector<RingShape> shapes, std::vector<int> distances,
                                              int ring_size);

// ---- connection tables ---------------------------------------------------------------
struct ShapedRing {
  Ring* ring = nullptr;
  RingShape shape = RingShape::plain;
};
struct RingConnectionTable {
  std::vector<ShapedRing> fromRings;
  std::vector<Ring*> toRings;
  std::vector<int> directions;
  std::vector<Ring*> enteredRings;
};
using TableList = std::vector<std::unique_ptr<RingConnectionTable>>;

// How many connection tables one numbering run may make before it declines the
// ring system: the layouts multiply with the shapes of five- and seven-membered
// rings, and the numbering runs on the user-interface thread.
inline constexpr size_t kConnectionTableBudget = 4096;

std::vector<Ring*> find_terminal_rings(const RingList& rings);
int32_t starting_non_fused_bond(const MoleculeGraph& graph, const Ring& ring);
std::vector<RingConnectionTable*> build_connection_tables(const MoleculeGraph& graph, Ring* ring, Ring* previous,
                                                          int previous_direction, int32_t entry_bond,
                                                          int32_t entry_atom, RingConnectionTable* table,
                                                          TableList& owned,
                                                          std::vector<RingConnectionTable*>& working,
                                                          size_t budget = kConnectionTableBudget);
void keep_most_consistent_tables(std::vector<RingConnectionTable*>& working);

// ---- horizontal chains and ring maps -------------------------------------------------
struct DirectedChain {
  int direction = 0;
  std::vector<Ring*> rings;
};
// cells[column][row]; column 0 leftmost, row 0 lowest.
struct RingMap {
  std::vector<std::vector<Ring*>> cells;
  int columns() const { return int(cells.size()); }
  int rows() const { return cells.empty() ? 0 : int(cells[0].size()); }
  bool empty() const { return cells.empty(); }
  Ring* at(int column, int row) const { return cells[size_t(column)][size_t(row)]; }
  bool locate(const Ring* ring, int& column, int& row) const;
};
struct MapChain {
  int length = 0;
  int start_column = 0;
  int row = 0;
};
struct LongestChains {
  std::vector<std::vector<DirectedChain>> per_table;
  int best = 0;
};
LongestChains find_longest_chains(const std::vector<RingConnectionTable*>& working);
std::vector<RingMap> build_ring_maps(const std::vector<RingConnectionTable*>& working,
                                     const std::vector<std::vector<DirectedChain>>& chains);
RingMap build_ring_map(const RingConnectionTable& table, const std::vector<int>& turned,
                       const std::vector<Ring*>& chain);
std::vector<MapChain> find_map_chains(const RingMap& map);

// ---- orientation and the peripheral walk ---------------------------------------------
using QuadrantCounts = std::array<double, 4>;  // upper right, upper left, lower left, lower right
struct QuadrantRecord {
  QuadrantCounts counts{};
  const RingMap* map = nullptr;
};
QuadrantCounts count_quadrants(const RingMap& map, int centre_column, int centre_row);
std::vector<std::vector<int>> choose_orientations(const std::vector<QuadrantRecord>& records);
RingMap orient_ring_map(const RingMap& map, int orientation);
std::vector<int32_t> walk_periphery(const MoleculeGraph& graph, const RingMap& map, bool clockwise, int atom_count);
Ring* next_clockwise_ring(const RingMap& map, const Ring* ring, const std::vector<Ring*>& visited);
std::vector<std::vector<int32_t>> peripheral_orders_from_maps(const MoleculeGraph& graph,
                                                              const std::vector<RingMap>& maps, int atom_count,
                                                              int longest_chain);

// ---- preference between numberings and the locants -----------------------------------
int heteroatom_seniority(int atomic_number);
int compare_fused_numberings(const MoleculeGraph& graph, const std::vector<int32_t>& a,
                             const std::vector<int32_t>& b);
bool numberings_equivalent(const MoleculeGraph& graph, int peripheral_count, const std::vector<int32_t>& all_atoms,
                           const std::vector<int32_t>& a, const std::vector<int32_t>& b);
void assign_fused_ring_locants(Frag& frag, const std::vector<int32_t>& order);

// ---- the driver -------------------------------------------------------------------------
std::vector<std::vector<int32_t>> candidate_peripheral_orders(const MoleculeGraph& graph, const RingList& rings,
                                                              int atom_count,
                                                              size_t budget = kConnectionTableBudget);
// The rings the numbering walks: the shared smallest set, or the ring system's own
// perception by traversal (which sees most systems alike).
enum class FusedRingPerception : unsigned char { shared, own };
void number_fused_ring(Frag& frag, FusedRingPerception rings = FusedRingPerception::shared);
// Replaces the systematic locants of a fused system built under `name` (without its
// final "e") by its established numbering where it has one; others stay as they are.
void apply_retained_fused_numbering(const std::string& name, Frag& frag);

}  // namespace quorvane::naming
