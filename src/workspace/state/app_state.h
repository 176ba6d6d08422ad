// AppState: the whole editor, one per process, constructed on the entry
// function's stack after the window and the user interface exist and handed by
// reference to every user-interface function. A plain record of types only; the
// functions that work on it live in the libraries that own each part (workspace,
// app, gui, bridge, program). Only the user-interface thread touches it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/document_records.h"
#include "core/vec_pt.h"
#include "depict/hit_grid.h"
#include "depict/object_index.h"
#include "document/recovery_store.h"
#include "document/undo_snapshot.h"
#include "reaction/stoich_analysis.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_info.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/export_frame.h"
#include "workspace/state/file_command_states.h"
#include "workspace/state/glide_plan.h"
#include "workspace/state/inplace_editor_state.h"
#include "workspace/state/template_palette.h"
#include "workspace/state/tool_records.h"
#include "workspace/state/view_state.h"

struct BackgroundLayout;  // workspace/sheets/background_layout.h
struct SaveQueue;         // workspace/sheets/background_save.h

// Two records are bases, so that their members read as AppState's own: the
// document state (workspace/state/document_state.h: app.editor, app.document, the
// counters and undo stacks) and the ids of the working structure kept outside
// its graph (workspace/state/editor_ids.h: app.selection, app.hovered_atom, ...).
struct AppState : DocumentState, EditorIds {
  // --- beside the document (the working structure, document, counters and undo
  // stacks are DocumentState)
  InternalClipboard internal_clipboard;
  GlidePlan glide;
  std::vector<ObjectGlide> object_glides;
  double object_glide_start = 0;

  // --- embedding and packages
  std::string embedding_path;  // not empty: editing an embedded drawing
  std::string embedding_host;
  bool embedding_read_ok = false;  // the embedded drawing was read at start (write-back guard)
  DocumentInfo document_info;

  // --- a layout running off the frame (lay_out_then)
  std::shared_ptr<BackgroundLayout> background_layout;
  // --- files written off the frame (queue_background_save)
  std::shared_ptr<SaveQueue> save_queue;

  // --- window, status line and recovery
  void* window = nullptr;
  std::string status_text;
  double status_until = 0;
  int32_t status_error = 0;  // 1: the message is a failure whatever its words (set_status clears it)
  uint64_t status_serial = 0;  // counts the messages posted (the result of a command is the one it posted)
  std::unique_ptr<quorvane::RecoveryStore> recovery;
  int32_t recovery_copy_edit = -1;   // edit_count of the last recovery copy
  double recovery_copy_time = -1e9;  // user-interface clock of the last attempt
  std::vector<quorvane::RecoveryEntry> recovery_entries;  // kept drawings offered
  bool discard_on_close = false;

  // --- view (the selection and hover are EditorIds)
  ViewState view;
  uint64_t stereo_stamp = 0;
  bool show_inspector = false;
  // Raised whenever sheet objects change in a way the sheet-object index must see.
  uint64_t sheet_object_generation = 0;
  quorvane::SheetObjectGrid sheet_object_index;
  // Measures text objects with the label faces, for their bounds. A call up to
  // the user interface: app_start (program/startup.cpp) fills it with the gui's
  // text_object_measurer (gui/canvas/text_display.h). Empty, texts are estimated.
  quorvane::TextBoundsHook text_measurer;
  quorvane::AtomBondGrid graph_grid;  // the working structure's atoms and bonds, for picking
  // Labels and text objects read as chemical runs (counts as subscripts); not saved.
  bool interpret_text_chemically = true;

  // --- tools and gestures: the drawing choices, the tools' own records (each
  // declared in its tool's file), the pointer gestures
  DrawingChoices drawing;
  ToolRecords tools;
  int32_t current_tool = 1;  // Draw
  MapPick map_pick;
  FragmentPress fragment_press;
  BondDraw bond_draw;
  RubberBand rubber_band;
  bool selection_drag_active = false;
  RotationDrag rotation_drag;
  int32_t pressed_arrow = -1;
  ArrowDragOut arrow_drag_out;
  ArrowHandleDrag arrow_handle_drag;
  quorvane::VecPt arrow_rotation_centre;
  ObjectPress object_press;
  int32_t object_handle_drag = 0;  // the selection handle being dragged; 0 none
  HandleDragStart handle_drag;
  ContextTarget context_target;
  CycleHandleFocus cycle_handle_focus;
  int32_t pending_arrow_preset = -1;
  bool arrow_preset_dropped = false;
  ChargeMarkDrag charge_mark_drag;
  std::vector<ChargeHitBox> charge_hit_boxes;
  AtomPropertiesForm atom_properties;
  RGroupPrompt rgroup_prompt;
  bool subst_table_open = false;
  QuerySmartsField query_smarts;

  // --- in-place editor
  InplaceEditorState inplace;

  // --- dialogs and windows
  bool show_load_smiles = false;
  std::string load_smiles_text = "c1ccccc1";
  bool show_check_structure = false;
  std::vector<StructureIssue> structure_issues;
  bool show_keyboard_shortcuts = false;
  int32_t binding_capture = -1;
  bool show_preferences = false;
  int32_t preferences_page = 0;
  bool templates_open = false;  // the Templates window; saved as tpl_floating
  std::vector<quorvane::TemplateSet> template_sets;  // from the loader thread
  bool templates_loaded = false;
  int32_t template_set_index = 0;     // the set the browser shows
  int32_t template_entry_index = -1;  // the Template tool's entry in that set
  char template_search[64] = {};
  // --- tool strip and sheet-object editing
  uint8_t energy_diagram_editor_tag = 0;  // 0: the Energy Diagram editor is closed
  // The atom-number editor beside its atom: the atom (-1 closed), the focus request
  // of its opening frame and the typed locant (at most 15 bytes).
  int32_t number_prompt_atom = -1;
  bool number_prompt_request = false;
  char number_prompt_text[16] = {};
  int32_t crystal_import_choice = -1;
  bool toolstrip_horizontal = false;
  int32_t toolstrip_rows = 2;

  // --- reactions, stoichiometry tables and numbering
  std::unordered_map<int32_t, std::vector<CellHitBox>> stoich_hit_boxes;  // by table id, as last painted
  StoichCellEditor stoich_cell_editor;
  quorvane::stoichtab::PanelAmounts panel_amounts;  // typed into the Reaction panel; not saved
  int32_t compound_number_start = 1;
  bool numbering_panel_open = false;
  int32_t atom_number_first = 1;

  // --- menus and file commands
  bool show_export_sheet = false;  // open request of the Export Sheet window
  CrystalView crystal;
  SdRecordBrowser sd_records;
  View3dState view3d;
  QuickSmilesEntry quick_smiles;
  char preset_name[128] = "default";
  bool chemistry_text = true;
  int32_t label_font_family = 0;  // font registry index

  // --- frame-level state of the frame loop
  ExportFrame export_frame;
  // The user interface's clock, set by the frame loop at the start of each frame.
  int32_t frame_count = 0;
  double frame_time = 0;
  // The steady clock (seconds) when the frame began; 0 outside the frame loop.
  // A question a command asks holds the frame: messages set after it count from
  // the moment they are set, not from the frame's start.
  double frame_clock = 0;
  // Reserved for 3D work; the editor-only build never starts it.
  std::thread conformer_worker;

  // --- canvas caches
  CanvasCaches caches;

  // --- settings: the rows of the settings file
  Settings settings;
  // --- the tool strip's fit to its buttons
  // Set by start-up when it read no settings file (a first start): until the user
  // sets the width (splitter, Preferences) the strip is as wide as the columns
  // its buttons fill (toolstrip_columns, the count of the last frame).
  bool toolstrip_fits_columns = false;
  int32_t toolstrip_columns = 1;

  AppState() = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // A pointer gesture is under way: an atom press that moved, a selection drag,
  // the rotation handle, a rubber band, a tool's stroke (a lasso, an eraser), a
  // pressed sheet object or an arrow handle.
  bool gesture_in_progress() const {
    return atom_press.moved || selection_drag_active || rotation_drag.active ||
           rubber_band.active || tools.gesture_under_way() || object_press.object > 0 ||
           arrow_handle_drag.arrow > 0;
  }
  // The user is in the middle of something: a gesture, or a label or text being
  // typed in the in-place editor. What would change the editor under their hands
  // waits (the bridge's requests, the active sheet's merge, the recovery copy).
  bool editor_busy() const {
    return gesture_in_progress() || inplace.inline_edit_active || label_edit_atom >= 0;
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
