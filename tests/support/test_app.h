// A whole editor for the tests, held behind a pointer so that a test compiles
// without AppState's definition and a change to it rebuilds only this fixture.
// The records a test reads are references into the editor under their AppState
// names (app.editor, app.view, app.status_text, ...); the editor itself goes to
// any function that takes AppState& (a TestApp converts to it). A TestApp made
// from an editor someone else owns (a program session's) reads that one. A
// record no test reads yet is one more reference here and one line in
// test_app.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "depict/object_bounds.h"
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

struct AppState;

namespace qvtest {

class TestApp {
  std::unique_ptr<AppState> owned_;  // empty when the editor is someone else's
  AppState* app_;                    // before the references, which point into it

 public:
  TestApp();
  explicit TestApp(AppState& other);
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  AppState& state() { return *app_; }
  operator AppState&() { return *app_; }
  operator const AppState&() const { return *app_; }

  bool gesture_in_progress() const;
  bool editor_busy() const;
  int32_t max_group_number() const;

  // the document state
  quorvane::GraphWithStyle& editor;
  quorvane::Document& document;
  int32_t& edited_fragment_id;
  uint64_t& sheet_change_counter;
  int32_t& edit_count;
  int32_t& saved_count;
  std::string& document_path;
  float& new_fragment_scale;
  std::vector<quorvane::UndoSnapshot>& undo_stack;
  std::vector<quorvane::UndoSnapshot>& redo_stack;
  // the ids kept outside the working structure's graph
  Selection& selection;
  int32_t& hovered_atom;
  int32_t& hovered_bond;
  AtomPress& atom_press;
  int32_t& label_edit_atom;
  std::unordered_map<int32_t, std::string>& atom_label_texts;
  // beside the document, embedding, window and recovery
  InternalClipboard& internal_clipboard;
  GlidePlan& glide;
  std::vector<ObjectGlide>& object_glides;
  std::string& embedding_path;
  std::string& embedding_host;
  bool& embedding_read_ok;
  DocumentInfo& document_info;
  std::string& status_text;
  double& status_until;
  int32_t& status_error;
  std::unique_ptr<quorvane::RecoveryStore>& recovery;
  int32_t& recovery_copy_edit;
  std::vector<quorvane::RecoveryEntry>& recovery_entries;
  bool& discard_on_close;
  // view
  ViewState& view;
  uint64_t& stereo_stamp;
  bool& show_inspector;
  uint64_t& sheet_object_generation;
  quorvane::TextBoundsHook& text_measurer;
  // tools and gestures
  DrawingChoices& drawing;
  ToolRecords& tools;
  int32_t& current_tool;
  MapPick& map_pick;
  BondDraw& bond_draw;
  RubberBand& rubber_band;
  bool& selection_drag_active;
  ObjectPress& object_press;
  int32_t& object_handle_drag;
  HandleDragStart& handle_drag;
  ContextTarget& context_target;
  CycleHandleFocus& cycle_handle_focus;
  int32_t& pending_arrow_preset;
  ChargeMarkDrag& charge_mark_drag;
  std::vector<ChargeHitBox>& charge_hit_boxes;
  AtomPropertiesForm& atom_properties;
  RGroupPrompt& rgroup_prompt;
  bool& subst_table_open;
  QuerySmartsField& query_smarts;
  InplaceEditorState& inplace;
  // dialogs and windows
  bool& show_check_structure;
  std::vector<StructureIssue>& structure_issues;
  int32_t& binding_capture;
  bool& show_preferences;
  int32_t& preferences_page;
  bool& templates_open;
  std::vector<quorvane::TemplateSet>& template_sets;
  bool& templates_loaded;
  int32_t& template_set_index;
  int32_t& template_entry_index;
  char (&template_search)[64];
  uint8_t& energy_diagram_editor_tag;
  char (&number_prompt_text)[16];
  // reactions and numbering
  std::unordered_map<int32_t, std::vector<CellHitBox>>& stoich_hit_boxes;
  StoichCellEditor& stoich_cell_editor;
  quorvane::stoichtab::PanelAmounts& panel_amounts;
  int32_t& compound_number_start;
  bool& numbering_panel_open;
  int32_t& atom_number_first;
  // file commands, the frame, caches and settings
  CrystalView& crystal;
  View3dState& view3d;
  QuickSmilesEntry& quick_smiles;
  ExportFrame& export_frame;
  int32_t& frame_count;
  double& frame_time;
  double& frame_clock;
  std::thread& conformer_worker;
  CanvasCaches& caches;
  Settings& settings;
  int32_t& toolstrip_columns;

 private:
  TestApp(std::unique_ptr<AppState> owned, AppState* other);
};

}  // namespace qvtest
