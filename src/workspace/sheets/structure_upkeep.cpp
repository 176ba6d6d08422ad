#include "workspace/sheets/structure_upkeep.h"

#include <set>
#include <unordered_set>

#include "chem/canonical_renumber.h"
#include "chem/cip_labels.h"
#include "chem/stereo_descriptors.h"
#include "depict/plan_cache.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"

namespace quorvane {

int32_t map_atom_id(const MoleculeGraph::IdMaps& maps, int32_t id) { return id < 0 ? id : maps.atom(id); }

int32_t map_bond_id(const MoleculeGraph::IdMaps& maps, int32_t id) { return id < 0 ? id : maps.bond(id); }

}  // namespace quorvane

using quorvane::MoleculeGraph;

namespace {

// Every id keeps its number (dead slots map to none either way).
bool identity(const MoleculeGraph::IdMaps& maps) {
  for (size_t i = 0; i < maps.atoms.size(); ++i)
    if (maps.atoms[i] >= 0 && maps.atoms[i] != int32_t(i)) return false;
  for (size_t i = 0; i < maps.bonds.size(); ++i)
    if (maps.bonds[i] >= 0 && maps.bonds[i] != int32_t(i)) return false;
  return true;
}

}  // namespace

void canonicalize_editor_graph(AppState& app) {
  MoleculeGraph& g = editor_of(app).graph;
  const uint64_t h = g.topology_hash();
  if (h == caches_of(app).canonical_hash || editor_busy(app)) return;
  // A graph put back in canonical order (an undone edit) needs no ranking.
  if (quorvane::known_canonical(g)) {
    caches_of(app).canonical_hash = h;
    return;
  }
  MoleculeGraph::IdMaps maps;
  const bool renumbered = renumber_canonically(g, caches_of(app).ring_cache, maps);
  caches_of(app).canonical_hash = g.topology_hash();
  if (renumbered) remap_editor_ids(app, maps);
}

bool renumber_canonically(MoleculeGraph& graph, quorvane::RingCache& rings, MoleculeGraph::IdMaps& maps) {
  MoleculeGraph renumbered = quorvane::canonical_renumber_components(graph, &maps);
  const bool changed = !identity(maps);
  if (changed) quorvane::carry_ring_classes(graph, renumbered, maps.atoms, rings);
  // Even in the same order the result is kept: it carries the stamp that spares
  // the next frame the ranking.
  graph = std::move(renumbered);
  return changed;
}

void EditorIds::remap(const MoleculeGraph::IdMaps& maps) {
  auto atom = [&](int32_t id) { return quorvane::map_atom_id(maps, id); };
  auto bond = [&](int32_t id) { return quorvane::map_bond_id(maps, id); };
  selection.current_atom = atom(selection.current_atom);
  selection.current_bond = bond(selection.current_bond);
  selection.atoms.remap(atom);
  selection.bonds.remap(bond);
  hovered_atom = atom(hovered_atom);
  hovered_bond = bond(hovered_bond);
  atom_press.atom = atom(atom_press.atom);
  atom_press.bond = bond(atom_press.bond);
  atom_press.fuse_target = atom(atom_press.fuse_target);
  label_edit_atom = atom(label_edit_atom);
  // A ring atom the keys turned into another element is renumbered; its next
  // press goes on along the key's list.
  element_key_cycle.last_atom = atom(element_key_cycle.last_atom);
  std::unordered_map<int32_t, std::string> texts;
  for (auto& [id, text] : atom_label_texts) {
    const int32_t n = atom(id);
    if (n >= 0) texts[n] = std::move(text);
  }
  atom_label_texts = std::move(texts);
}

void remap_editor_ids(AppState& app, const MoleculeGraph::IdMaps& maps) {
  editor_ids_of(app).remap(maps);
  std::set<int32_t> pinned;
  for (int32_t b : editor_of(app).pinned_bonds) {
    const int32_t n = quorvane::map_bond_id(maps, b);
    if (n >= 0) pinned.insert(n);
  }
  editor_of(app).pinned_bonds = std::move(pinned);
  // The canvas's plan of the working structure, so that the frame after an edit
  // draws again what the edit changed, not every renumbered atom.
  quorvane::remap_cached_plan(caches_of(app).plan_cache, quorvane::kWorkingStructurePlanSlot, maps);
}

StereoCache& update_stereo_cache(const MoleculeGraph& graph, StereoCache& cache) {
  const uint64_t h = graph.topology_hash();
  if (h == cache.hash) return cache;
  cache.atom_labels.clear();
  cache.double_bonds.clear();
  cache.element_labels.clear();
  for (size_t i = 0; i < graph.stereo_elements.size(); ++i) {
    const char c = quorvane::stereo_element_label(graph, graph.stereo_elements[i], false);
    if (c) cache.element_labels.emplace_back(int32_t(i), c);
  }
  bool chiral = false;
  for (int32_t a : graph.atom_slots()) chiral = chiral || graph.atoms[size_t(a)].chirality != 0;
  if (chiral) {
    const quorvane::CipLabels labels = quorvane::assign_cip_labels(graph);
    for (int32_t a : graph.atom_slots())
      if (size_t(a) < labels.atom_labels.size() && labels.atom_labels[size_t(a)])
        cache.atom_labels.emplace_back(a, labels.atom_labels[size_t(a)]);
  }
  for (int32_t b : graph.bond_slots()) {
    if (graph.bonds[size_t(b)].order != 2) continue;
    int32_t ra = -1, rb = -1;
    if (quorvane::double_bond_cip_references(graph, b, ra, rb) && ra >= 0 && rb >= 0)
      cache.double_bonds.push_back({b, ra, rb});
  }
  cache.hash = h;
  return cache;
}

quorvane::RingCache& placed_ring_cache(AppState& app, const MoleculeGraph& graph) {
  quorvane::RingCache& entry = caches_of(app).placed_ring_caches[graph.topology_hash()];
  return quorvane::update_ring_cache(graph, entry);
}
