// Moving atoms between graphs: extraction of a subset, and carrying display,
// query and S-group records across id maps; pruning of records that name
// removed atoms; the geometry of polymer S-group brackets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/graph.h"

namespace quorvane {

using IdMap = std::unordered_map<int32_t, int32_t>;

// A new graph of the given live atoms (new ids dense, in ascending source-id
// order) and the bonds among them. source_atoms receives the source id of each
// new atom; source_bonds, indexed by new bond id, the source bond id.
MoleculeGraph extract_subgraph(const MoleculeGraph& source, const std::vector<int32_t>& atom_ids,
                               std::vector<int32_t>* source_atoms = nullptr,
                               std::vector<int32_t>* source_bonds = nullptr);

// Appends (or, for the keyed maps, writes) the records of `from` whose atoms and
// bonds map into `to`. An id absent from a map or mapped to a negative value is
// unmapped.
void remap_display_records(const MoleculeGraph& from, MoleculeGraph& to, const IdMap& atom_map,
                           const IdMap& bond_map);
void remap_polymer_sgroups(const std::vector<PolymerSGroup>& groups,
                           LazyVector<PolymerSGroup>& target,
                           const std::function<int32_t(int32_t)>& map_id);
void remap_queries(const MoleculeGraph& from, MoleculeGraph& to, const IdMap& atom_map,
                   const IdMap& bond_map);
void remap_queries(const MoleculeGraph& from, MoleculeGraph& to, const MoleculeGraph::IdMaps& maps);

void prune_polymer_sgroups(MoleculeGraph& graph);
void prune_ring_fills(MoleculeGraph& graph);

std::vector<int32_t> sgroup_crossing_bonds(const MoleculeGraph& graph, const PolymerSGroup& group);
std::vector<BracketSegment> sgroup_bracket_segments(const MoleculeGraph& graph,
                                                    const PolymerSGroup& group, float size);
std::string sgroup_type_name(uint8_t type);
std::string sgroup_connect_name(uint8_t connect);
std::string sgroup_subtype_name(uint8_t subtype);

}  // namespace quorvane
