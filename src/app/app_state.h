// AppState: the whole editor state, passed by reference to every user-interface
// function. A plain record of types only; the functions that work on it live in
// the libraries that own each part (document, edit, gui, app).
//
// This head holds what the document operations use; the shell, the tools and the
// commands add their members as they arrive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/selection.h"
#include "core/document_records.h"
#include "core/graph_with_style.h"
#include "core/vec_pt.h"
#include "document/recovery_store.h"
#include "document/undo_snapshot.h"

// The atoms a clean-up or arrangement moved, gliding from start to end.
struct GlidePlan {
  std::vector<int32_t> atoms;
  std::vector<quorvane::VecPt> start;
  std::vector<quorvane::VecPt> end;
  double start_time = 0;  // user-interface clock, seconds
};

// The office package a document came from, for writing it back.
struct DocumentInfo {
  std::string package_path;
};

// Pointer gestures between frames (canvas-local pixels unless noted).
struct AtomPress {
  bool moved = false;
  int32_t atom = -1;
  int32_t bond = -1;
  bool bond_drags_selection = false;
  quorvane::VecPt press_point;
  bool first_move_done = false;
  int32_t fuse_target = -1;
};
struct FragmentPress {
  int32_t fragment = -1;  // below 1: none
  int32_t atom = -1;
  int32_t bond = -1;
};
struct RubberBand {
  bool active = false;
  quorvane::VecPt start, current;  // screen
};
struct RotationDrag {
  bool active = false;
  bool moved = false;
  quorvane::VecPt pivot;
  float total_angle = 0, last_angle = 0;
};
struct ArrowHandleDrag {
  int32_t arrow = -1;  // below 1: none
  int32_t handle = 0;
  quorvane::VecPt last_point;
  float last_angle = 0;
};
struct ObjectPress {
  int32_t object = -1;  // below 1: none; the dragged or pending sheet object
  quorvane::VecPt press_point;
  bool moved = false;
  bool grabbed_selection = false;
};
// The shape tool's current settings.
struct ShapeSettings {
  uint8_t kind = 1;
  float stroke = 1.75f;
};

struct AppState {
  // Working structure and document.
  quorvane::GraphWithStyle editor;
  quorvane::Document document;
  int32_t edited_fragment_id = -1;
  uint64_t sheet_change_counter = 0;
  int32_t edit_count = 0;
  int32_t saved_count = 0;  // clean while equal to edit_count
  std::string document_path;
  float new_fragment_scale = 5.08f;  // mm per working-structure unit
  int32_t undo_suppression = 0;
  std::vector<quorvane::UndoSnapshot> undo_stack;  // newest last
  std::vector<quorvane::UndoSnapshot> redo_stack;
  int32_t last_undo_frame = -1;
  GlidePlan glide;

  // Embedding and packages.
  std::string embedding_path;
  DocumentInfo document_info;

  // Window, status line and recovery.
  void* window = nullptr;
  std::string status_text;
  double status_until = 0;
  std::unique_ptr<quorvane::RecoveryStore> recovery;
  int32_t recovery_copy_edit = -1;     // edit_count of the last recovery copy
  double recovery_copy_time = -1e9;    // user-interface clock of the last attempt
  std::vector<quorvane::RecoveryEntry> recovery_entries;  // kept drawings offered
  bool discard_on_close = false;

  // Selection, hover and view.
  Selection selection;
  int32_t hovered_atom = -1;
  int32_t hovered_bond = -1;
  float view_zoom = 0;  // px per mm; 0 or less: fit the page on the next frame
  quorvane::VecPt view_pan;
  quorvane::VecPt graph_offset{30, 30};
  float graph_scale = 40;
  bool recenter_request = false;
  uint64_t stereo_stamp = 0;

  // Gestures.
  AtomPress atom_press;
  FragmentPress fragment_press;
  RubberBand rubber_band;
  bool selection_drag_active = false;
  RotationDrag rotation_drag;
  int32_t pressed_arrow = -1;
  ArrowHandleDrag arrow_handle_drag;
  ObjectPress object_press;
  bool lasso_active = false;
  bool eraser_active = false;
  ShapeSettings shape_settings;

  // In-place editor.
  bool inline_edit_active = false;
  std::unordered_map<int32_t, std::string> atom_label_texts;

  // Canvas caches.
  bool canvas_cache_valid = false;

  // The user interface's clock, set by the frame loop at the start of each frame.
  int32_t frame_count = 0;
  double frame_time = 0;

  // Settings.
  bool ui_dark = false;

  AppState() = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // A pointer gesture is under way: an atom press that moved, a selection drag,
  // the rotation handle, a rubber band, a lasso, an eraser stroke, a pressed sheet
  // object or an arrow handle.
  bool gesture_in_progress() const {
    return atom_press.moved || selection_drag_active || rotation_drag.active ||
           rubber_band.active || lasso_active || eraser_active || object_press.object > 0 ||
           arrow_handle_drag.arrow > 0;
  }
  // One more than the highest group number on the active sheet (its objects, the
  // atoms of its structures and the working structure); 1 when none is in use.
  int32_t max_group_number() const {
    int32_t top = 0;
    auto atoms_of = [&](const quorvane::MoleculeGraph& g) {
      for (int32_t a : g.atom_slots()) top = std::max<int32_t>(top, g.atoms[size_t(a)].group);
    };
    if (const quorvane::Sheet* s = document.current_sheet())
      for (const quorvane::SheetObject& o : s->objects) {
        std::visit([&](const auto& x) { top = std::max<int32_t>(top, x.group); }, o.value);
        if (const quorvane::PlacedFragment* f = o.as_fragment()) atoms_of(f->graph);
      }
    atoms_of(editor.graph);
    return top + 1;
  }
};
