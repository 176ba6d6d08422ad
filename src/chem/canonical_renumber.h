// Canonical renumbering: rebuilding a graph with its atoms in canonical order,
// carrying every stored index over to the new ids.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// The whole graph in canonical atom order; atom_map (when given) receives old ->
// new atom ids. sssr, when not empty, is sssr_rings(graph) (ring_inputs.h).
// *ranks_in_own_order (when given) tells whether the result ranks in its own
// atom order whatever stereo marks it carries: the refinement alone gave the
// ranks and the ranking's copy reads as the graph does (nothing perceived
// differs), so the result's ranks are its atom ids, its stereo marks and
// parities apart. While a RenumberingHeld lives an unchanged copy comes back with
// the identity map.
// For tests that check a graph in the order it was written: while one lives (on
// any thread), canonical renumbering keeps every graph as it is.
struct RenumberingHeld {
  RenumberingHeld();
  ~RenumberingHeld();
  RenumberingHeld(const RenumberingHeld&) = delete;
  RenumberingHeld& operator=(const RenumberingHeld&) = delete;
};

MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map = nullptr,
                                 const std::vector<std::vector<int32_t>>& sssr = {},
                                 bool* ranks_in_own_order = nullptr);
// Each connected component in canonical order, one after the other, with
// display records, serials and conformers carried; maps receives the id changes.
// The result is stamped (canonical_order_key) when every part was found in
// order; with `settled` given it is not, and *settled tells instead (for a
// caller that stamps the graph it keeps).
MoleculeGraph canonical_renumber_components(const MoleculeGraph& graph,
                                            MoleculeGraph::IdMaps* maps = nullptr,
                                            bool* settled = nullptr);
// canonical_renumber_components stamps its result with this key when every part
// was found in canonical order: a hash of all that order depends on (topology,
// slot layout, radicals, atom maps, reference and neighbour orders).
uint64_t canonical_order_key(const MoleculeGraph& graph);
// Whether the graph carries that stamp and has not changed since: renumbering it
// again would give it back unchanged.
bool known_canonical(const MoleculeGraph& graph);
// Connected components (hydrogen bonds not followed), in order of their first
// atom, each in the order of a stack-driven depth-first walk.
std::vector<std::vector<int32_t>> molecule_components(const MoleculeGraph& graph);
// New id of an old atom, or -1 when the map has none.
int32_t map_atom_id(const std::unordered_map<int32_t, int32_t>& atom_map, int32_t old_id);

}  // namespace quorvane
