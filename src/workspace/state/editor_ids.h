// Every id of the working structure the editor keeps outside its graph, in one
// record: the selection, the hovered atom and bond, the atom press of the pointer
// gesture, the atom whose label is being typed, the typed label texts and the
// atom the letter keys cycle. A renumbering of the graph carries them all with
// remap; a new id of the working structure kept between frames goes here. (The pinned bonds are the working
// structure's own record, GraphWithStyle; remap_editor_ids carries them too.)
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/graph.h"
#include "core/vec_pt.h"
#include "workspace/state/selection.h"

// The pointer pressed on an atom or bond (canvas-local pixels).
struct AtomPress {
  bool moved = false;
  int32_t atom = -1;
  int32_t bond = -1;
  bool bond_drags_selection = false;
  quorvane::VecPt press_point;
  bool first_move_done = false;
  int32_t fuse_target = -1;
};

// The letter keys' cycle over an atom: where it stands and what the atom was.
struct ElementKeyCycle {
  int32_t last_key = 0;
  int32_t last_atom = -1;
  int32_t last_index = -1;
  int32_t element = 0;
  int32_t isotope = 0;
  uint8_t show_label = 0;
};

struct EditorIds {
  Selection selection;
  int32_t hovered_atom = -1;
  int32_t hovered_bond = -1;
  AtomPress atom_press;
  int32_t label_edit_atom = -1;  // the atom whose label the in-place editor types; -1 none
  std::unordered_map<int32_t, std::string> atom_label_texts;
  ElementKeyCycle element_key_cycle;

  // Each id to its new number; an id the maps drop becomes -1 (or leaves its set).
  void remap(const quorvane::MoleculeGraph::IdMaps& maps);
};
