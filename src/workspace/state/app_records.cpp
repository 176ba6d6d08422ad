/*
 * Gives other code single parts of AppState through free functions, so that a caller such as
 * style_targets.cpp needs only the forward declaration and not app_state.h. Nearly all return a
 * reference into the AppState passed in: a write through it changes the application's state
 * directly, and it lives no longer than that object. The const overloads let functions taking a
 * const AppState, such as touched_molecule_atoms, read the same parts. No accessor checks, locks
 * or notifies, so keeping related parts in step is left to the caller.
 */
#include "workspace/state/app_records.h"

#include "workspace/state/app_state.h"

// Returns app itself as its DocumentState part, so fields such as new_fragment_scale are reached
// without naming a member.
DocumentState& document_state_of(AppState& app) { return app; }
const DocumentState& document_state_of(const AppState& app) { return app; }
// The working structure: its graph, Style and pinned bonds. Code that renumbers this graph must
// also call remap_editor_ids, or the ids kept outside it point at other atoms.
quorvane::GraphWithStyle& editor_of(AppState& app) { return app.editor; }
const quorvane::GraphWithStyle& editor_of(const AppState& app) { return app.editor; }
quorvane::Document& document_of(AppState& app) { return app.document; }
const quorvane::Document& document_of(const AppState& app) { return app.document; }
// The id may name no object on the current sheet, so look it up with object_by_id and test the
// result, as set_working_display_switch does.
int32_t& edited_fragment_id_of(AppState& app) { return app.edited_fragment_id; }
// Still a reference: copy the number if the old value is needed after the id changes.
const int32_t& edited_fragment_id_of(const AppState& app) { return app.edited_fragment_id; }
uint64_t& sheet_change_counter_of(AppState& app) { return app.sheet_change_counter; }
// Again app itself, seen as its EditorIds part; remap_editor_ids calls remap on it to carry
// selection, hover and typed labels to new atom numbers.
EditorIds& editor_ids_of(AppState& app) { return app; }
const EditorIds& editor_ids_of(const AppState& app) { return app; }
Selection& selection_of(AppState& app) { return app.selection; }
const Selection& selection_of(const AppState& app) { return app.selection; }
InternalClipboard& internal_clipboard_of(AppState& app) { return app.internal_clipboard; }
std::string& embedding_path_of(AppState& app) { return app.embedding_path; }
const std::string& embedding_path_of(const AppState& app) { return app.embedding_path; }
DocumentInfo& document_info_of(AppState& app) { return app.document_info; }
// The reference is to the shared_ptr itself, so a caller can replace or reset the job as well as
// use it. Copy the pointer to keep the job alive past a reset.
std::shared_ptr<BackgroundLayout>& background_layout_of(AppState& app) { return app.background_layout; }
const std::shared_ptr<BackgroundLayout>& background_layout_of(const AppState& app) { return app.background_layout; }
std::shared_ptr<SaveQueue>& save_queue_of(AppState& app) { return app.save_queue; }
const std::shared_ptr<SaveQueue>& save_queue_of(const AppState& app) { return app.save_queue; }
// An untyped handle; the caller must know the type to cast it to.
void*& window_of(AppState& app) { return app.window; }
std::string& status_text_of(AppState& app) { return app.status_text; }
const std::string& status_text_of(const AppState& app) { return app.status_text; }
double& status_until_of(AppState& app) { return app.status_until; }
int32_t& status_error_of(AppState& app) { return app.status_error; }
const int32_t& status_error_of(const AppState& app) { return app.status_error; }
uint64_t& status_serial_of(AppState& app) { return app.status_serial; }
// Ownership stays with app unless a caller moves the pointer out; assigning a new one destroys the
// store held before.
std::unique_ptr<quorvane::RecoveryStore>& recovery_of(AppState& app) { return app.recovery; }
std::vector<quorvane::RecoveryEntry>& recovery_entries_of(AppState& app) { return app.recovery_entries; }
bool& discard_on_close_of(AppState& app) { return app.discard_on_close; }
ViewState& view_of(AppState& app) { return app.view; }
const ViewState& view_of(const AppState& app) { return app.view; }
bool& show_inspector_of(AppState& app) { return app.show_inspector; }
uint64_t& sheet_object_generation_of(AppState& app) { return app.sheet_object_generation; }
quorvane::SheetObjectGrid& sheet_object_index_of(AppState& app) { return app.sheet_object_index; }
// Offered for reading only, as tools_of is; there is no overload here through which to replace it.
const quorvane::TextBoundsHook& text_measurer_of(const AppState& app) { return app.text_measurer; }
DrawingChoices& drawing_of(AppState& app) { return app.drawing; }
const DrawingChoices& drawing_of(const AppState& app) { return app.drawing; }
const ToolRecords& tools_of(const AppState& app) { return app.tools; }
int32_t& current_tool_of(AppState& app) { return app.current_tool; }
MapPick& map_pick_of(AppState& app) { return app.map_pick; }
int32_t& pressed_arrow_of(AppState& app) { return app.pressed_arrow; }
ArrowHandleDrag& arrow_handle_drag_of(AppState& app) { return app.arrow_handle_drag; }
ObjectPress& object_press_of(AppState& app) { return app.object_press; }
ContextTarget& context_target_of(AppState& app) { return app.context_target; }
const ContextTarget& context_target_of(const AppState& app) { return app.context_target; }
int32_t& pending_arrow_preset_of(AppState& app) { return app.pending_arrow_preset; }
bool& arrow_preset_dropped_of(AppState& app) { return app.arrow_preset_dropped; }
AtomPropertiesForm& atom_properties_of(AppState& app) { return app.atom_properties; }
QuerySmartsField& query_smarts_of(AppState& app) { return app.query_smarts; }
InplaceEditorState& inplace_of(AppState& app) { return app.inplace; }
bool& show_check_structure_of(AppState& app) { return app.show_check_structure; }
std::vector<StructureIssue>& structure_issues_of(AppState& app) { return app.structure_issues; }
int32_t& binding_capture_of(AppState& app) { return app.binding_capture; }
bool& show_preferences_of(AppState& app) { return app.show_preferences; }
int32_t& preferences_page_of(AppState& app) { return app.preferences_page; }
bool& templates_open_of(AppState& app) { return app.templates_open; }
std::vector<quorvane::TemplateSet>& template_sets_of(AppState& app) { return app.template_sets; }
bool& templates_loaded_of(AppState& app) { return app.templates_loaded; }
int32_t& template_set_index_of(AppState& app) { return app.template_set_index; }
int32_t& template_entry_index_of(AppState& app) { return app.template_entry_index; }
uint8_t& energy_diagram_editor_tag_of(AppState& app) { return app.energy_diagram_editor_tag; }
quorvane::stoichtab::PanelAmounts& panel_amounts_of(AppState& app) { return app.panel_amounts; }
CrystalView& crystal_of(AppState& app) { return app.crystal; }
SdRecordBrowser& sd_records_of(AppState& app) { return app.sd_records; }
View3dState& view3d_of(AppState& app) { return app.view3d; }
QuickSmilesEntry& quick_smiles_of(AppState& app) { return app.quick_smiles; }
bool& chemistry_text_of(AppState& app) { return app.chemistry_text; }
int32_t& label_font_family_of(AppState& app) { return app.label_font_family; }
ExportFrame& export_frame_of(AppState& app) { return app.export_frame; }
double& frame_time_of(AppState& app) { return app.frame_time; }
double& frame_clock_of(AppState& app) { return app.frame_clock; }
// A std::thread cannot be copied, hence the reference. Join it before assigning a new one:
// assigning over a joinable thread ends the program through std::terminate.
std::thread& conformer_worker_of(AppState& app) { return app.conformer_worker; }
// Holds results keyed by topology hash, such as canonical_hash and the placed ring records. Code
// that changes the graph need not clear those, since a new hash no longer matches.
CanvasCaches& caches_of(AppState& app) { return app.caches; }
const CanvasCaches& caches_of(const AppState& app) { return app.caches; }
Settings& settings_of(AppState& app) { return app.settings; }
const Settings& settings_of(const AppState& app) { return app.settings; }
bool& toolstrip_fits_columns_of(AppState& app) { return app.toolstrip_fits_columns; }

// Asks AppState's own method instead of handing out a field. While it is true,
// canonicalize_editor_graph returns without storing the hash, so the renumbering is tried again on
// a later call.
bool editor_busy(const AppState& app) { return app.editor_busy(); }
bool gesture_in_progress(const AppState& app) { return app.gesture_in_progress(); }
// Returned by value, so the number does not follow later changes to the groups; ask again after
// adding one.
int32_t max_group_number(const AppState& app) { return app.max_group_number(); }
