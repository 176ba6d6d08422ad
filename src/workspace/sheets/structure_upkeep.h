// The per-frame upkeep of the working structure before anything is drawn: its
// canonical atom order, and the ring and stereo perception that the painters read,
// each cached by topology hash so an unchanged structure is not perceived again.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/graph.h"
#include "chem/ring_cache.h"
#include "workspace/state/editor_states.h"

struct AppState;
struct StereoCache;  // workspace/state/canvas_caches.h

// Brings the working structure into canonical atom order (component by component)
// when its topology hash changed and the editor is not busy, carrying the ids the
// editor keeps outside the graph to the new numbering (remap_editor_ids).
void canonicalize_editor_graph(AppState& app);
// A graph put in the order canonicalize_editor_graph gives it (it may run on
// another thread), the atom classes of its ring record carried to the new
// numbering; `maps` receives the id changes. False when no id changed.
bool renumber_canonically(quorvane::MoleculeGraph& graph, quorvane::RingCache& rings,
                          quorvane::MoleculeGraph::IdMaps& maps);
// The one place the ids the editor keeps outside the working graph follow a
// renumbering of it: the EditorIds record (selection, hover, the atom press, the
// label edit, typed labels) and the working structure's pinned bonds. An id the
// maps drop becomes -1 (or leaves its set).
void remap_editor_ids(AppState& app, const quorvane::MoleculeGraph::IdMaps& maps);

namespace quorvane {

// A negative id unchanged; an id with an entry its new id; any other -1.
int32_t map_atom_id(const MoleculeGraph::IdMaps& maps, int32_t id);
int32_t map_bond_id(const MoleculeGraph::IdMaps& maps, int32_t id);

}  // namespace quorvane

// Current for the graph's topology hash: CIP letters (only when some atom has a
// stored chirality), the double bonds that can carry E/Z with their references,
// and the letters of stored stereo elements.
StereoCache& update_stereo_cache(const quorvane::MoleculeGraph& graph, StereoCache& cache);
// The read-only painters' ring record of a placed structure's topology (chem's
// update_ring_cache made current), shared by every structure of that topology.
quorvane::RingCache& placed_ring_cache(AppState& app, const quorvane::MoleculeGraph& graph);
