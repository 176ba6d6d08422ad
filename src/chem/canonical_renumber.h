// Canonical renumbering: rebuilding a graph with its atoms in canonical order,
// carrying every stored index over to the new ids.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// The whole graph in canonical atom order; atom_map (when given) receives old ->
// new atom ids. With QUORVANE_NO_CANON_RENUMBER set to a non-empty value other
// than "0" an unchanged copy comes back with the identity map.
MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map = nullptr);
// The same when the caller already holds sssr = sssr_rings(graph) (ring_inputs.h).
MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map,
                                 const std::vector<std::vector<int32_t>>& sssr);
// The same; *ranks_in_own_order tells whether the result ranks in its own atom
// order whatever stereo marks it carries: the refinement alone gave the ranks
// and the ranking's copy reads as the graph does (nothing perceived differs),
// so the result's ranks are its atom ids, its stereo marks and parities apart.
MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map,
                                 const std::vector<std::vector<int32_t>>& sssr, bool* ranks_in_own_order);
// Each connected component in canonical order, one after the other, with
// display records, serials and conformers carried; maps receives the id changes.
// The result is stamped (canonical_stamp) when every part was found in order;
// with `settled` given it is not, and *settled tells instead (for a caller that
// stamps the graph it keeps).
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
// Whether the graph has dense slots, at least one atom and no stereo beyond atom
// parities (no stereo elements or groups, no bond marks): the graphs the SMILES
// reader may stamp. There the writer's copy keeps the graph's ids, the writer
// ranks it as a whole (no direction marks to assign afresh), and the parities it
// drops are those the ranking's copy dropped.
bool smiles_stamp_shape(const MoleculeGraph& graph);
// canonical_renumber for the SMILES reader: the result is stamped when it has
// the stamp shape and its ranks followed from its structure alone (the graph
// agreed with the ranking's copy, and the search was exact). Where each of its
// parts holds one run of ids the stamp is smiles_order_key, for then ranking it
// again, as a whole or part by part, gives its own atom order back; where parts
// interleave (the ranking orders atoms by refined class first: a salt whose
// ions share elements) it is smiles_part_order_key, for the atoms of each part
// still come in that part's own canonical order, which is all the SMILES writer
// reads of a ranking. sssr holds the graph's rings in any order
// (sssr_in_any_order), or nothing.
MoleculeGraph canonical_renumber_stamped(const MoleculeGraph& graph,
                                         const std::vector<std::vector<int32_t>>& sssr);
// What aromaticity perception sets on a graph, per atom and per bond.
struct StampedReadAromaticity {
  struct AtomFields {
    uint8_t aromatic = 0;
    int8_t explicit_h = -1;
  };
  struct BondFields {
    uint8_t order = 1;
    uint8_t bond_type = 0;
    uint8_t aromatic = 0;
  };
};
// When the graph is the last one this thread's canonical_renumber_stamped stamped
// and that read kept its perception (Kekule input whose rings it knew): sets on
// `copy`, a structure copy of the graph, the fields that perceiving aromaticity
// on it would set, and returns true. The caller has found that the stamp still
// holds (known_smiles_part_order). The SMILES writer writes what was just read
// without perceiving it once more.
bool apply_stamped_read_aromaticity(const MoleculeGraph& graph, MoleculeGraph& copy);
// The same for the last read this thread's canonical_renumber_stamped did not
// stamp, when `graph` is its result unchanged (canonical_order_key): sets on
// `copy` the fields its perception set where that read kept them (Kekule input
// whose rings it knew) and returns whether it did; *rings receives that read's
// rings by the graph's ids (the SSSR as a set), or nullptr.
bool apply_read_perception(const MoleculeGraph& graph, MoleculeGraph& copy,
                           const std::vector<std::vector<int32_t>>** rings);
// canonical_order_key salted: a stamp the SMILES writer trusts and known_canonical
// does not (the component order of a document is not claimed).
uint64_t smiles_order_key(const MoleculeGraph& graph);
// Whether the graph carries that stamp and has not changed since.
bool known_smiles_order(const MoleculeGraph& graph);
// The stamp of a read whose parts interleave, salted apart from both others.
uint64_t smiles_part_order_key(const MoleculeGraph& graph);
// Whether the graph carries either SMILES stamp and has not changed since: the
// atoms of each part come in that part's canonical order.
bool known_smiles_part_order(const MoleculeGraph& graph);
// Connected components (hydrogen bonds not followed), in order of their first
// atom, each in the order of a stack-driven depth-first walk.
std::vector<std::vector<int32_t>> molecule_components(const MoleculeGraph& graph);
// New id of an old atom, or -1 when the map has none.
int32_t map_atom_id(const std::unordered_map<int32_t, int32_t>& atom_map, int32_t old_id);

}  // namespace quorvane
