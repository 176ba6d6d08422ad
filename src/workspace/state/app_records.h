// The editor's records one by one, for code that reads one or two of them and
// hands the editor on to functions that take AppState&: such a file includes the
// headers of the records it reads and this one, and compiles without AppState's
// definition, so a change there leaves it alone. Each accessor returns the
// member it is named after (document_state_of and editor_ids_of give the two
// base records), with a const overload where a reader of a const editor needs
// one; a function that needs a record and nothing else takes the record.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "depict/object_bounds.h"  // TextBoundsHook

// Declaring these names ahead is enough because the accessors hand out references only; code that
// touches a record's members, or an element of one of the vectors, needs the header that defines
// it.
struct AppState;
struct ArrowDragOut;
struct ArrowHandleDrag;
struct AtomPropertiesForm;
struct BackgroundLayout;
struct BondDraw;
struct CanvasCaches;
struct ChargeHitBox;
struct ChargeMarkDrag;
struct ContextTarget;
struct CrystalView;
struct CycleHandleFocus;
struct DocumentInfo;
struct DocumentState;
struct DrawingChoices;
struct EditorIds;
struct ExportFrame;
struct FragmentPress;
struct GlidePlan;
struct HandleDragStart;
struct InplaceEditorState;
struct InternalClipboard;
struct MapPick;
struct ObjectGlide;
struct ObjectPress;
struct QuerySmartsField;
struct QuickSmilesEntry;
struct RGroupPrompt;
struct RotationDrag;
struct RubberBand;
struct SaveQueue;
struct SdRecordBrowser;
struct Selection;
struct Settings;
struct StoichCellEditor;
// Not the quorvane::StructureIssue that LiveWarningCache holds: this global type is the element of
// structure_issues_of.
struct StructureIssue;
struct View3dState;
struct ViewState;
class ToolRecords;
namespace quorvane {
struct Document;
struct GraphWithStyle;
struct RecoveryEntry;
class RecoveryStore;
struct SheetObjectGrid;
struct TemplateSet;
}  // namespace quorvane
namespace quorvane::stoichtab {
// An alias can't be declared ahead as a struct can, so the map type is spelled out; another
// declaration of PanelAmounts in this namespace must name the same type.
struct PanelAmount;
using PanelAmounts = std::map<uint64_t, PanelAmount>;
}  // namespace quorvane::stoichtab

// AppState derives from this record, so the reference is to the base part of the same editor, not
// a copy, and lives as long as app.
DocumentState& document_state_of(AppState& app);
const DocumentState& document_state_of(const AppState& app);
quorvane::GraphWithStyle& editor_of(AppState& app);
const quorvane::GraphWithStyle& editor_of(const AppState& app);
quorvane::Document& document_of(AppState& app);
const quorvane::Document& document_of(const AppState& app);
int32_t& edited_fragment_id_of(AppState& app);
const int32_t& edited_fragment_id_of(const AppState& app);
uint64_t& sheet_change_counter_of(AppState& app);
EditorIds& editor_ids_of(AppState& app);
const EditorIds& editor_ids_of(const AppState& app);
Selection& selection_of(AppState& app);
const Selection& selection_of(const AppState& app);
InternalClipboard& internal_clipboard_of(AppState& app);
std::string& embedding_path_of(AppState& app);
const std::string& embedding_path_of(const AppState& app);
DocumentInfo& document_info_of(AppState& app);
// The pointer itself is returned, so a caller can replace or reset it; it starts null. The const
// overload protects only the pointer: the layout behind it can still be changed.
std::shared_ptr<BackgroundLayout>& background_layout_of(AppState& app);
const std::shared_ptr<BackgroundLayout>& background_layout_of(const AppState& app);
std::shared_ptr<SaveQueue>& save_queue_of(AppState& app);
const std::shared_ptr<SaveQueue>& save_queue_of(const AppState& app);
void*& window_of(AppState& app);
std::string& status_text_of(AppState& app);
const std::string& status_text_of(const AppState& app);
double& status_until_of(AppState& app);
int32_t& status_error_of(AppState& app);
const int32_t& status_error_of(const AppState& app);
// run_reported compares this count before and after a command, so a message must raise it even
// when its words equal the last ones.
uint64_t& status_serial_of(AppState& app);
std::unique_ptr<quorvane::RecoveryStore>& recovery_of(AppState& app);
std::vector<quorvane::RecoveryEntry>& recovery_entries_of(AppState& app);
bool& discard_on_close_of(AppState& app);
ViewState& view_of(AppState& app);
const ViewState& view_of(const AppState& app);
bool& show_inspector_of(AppState& app);
uint64_t& sheet_object_generation_of(AppState& app);
quorvane::SheetObjectGrid& sheet_object_index_of(AppState& app);
const quorvane::TextBoundsHook& text_measurer_of(const AppState& app);
DrawingChoices& drawing_of(AppState& app);
const DrawingChoices& drawing_of(const AppState& app);
// Const even for a caller with a mutable editor: changing the tools' records takes AppState's
// definition.
const ToolRecords& tools_of(const AppState& app);
int32_t& current_tool_of(AppState& app);
MapPick& map_pick_of(AppState& app);
int32_t& pressed_arrow_of(AppState& app);
ArrowHandleDrag& arrow_handle_drag_of(AppState& app);
ObjectPress& object_press_of(AppState& app);
ContextTarget& context_target_of(AppState& app);
const ContextTarget& context_target_of(const AppState& app);
int32_t& pending_arrow_preset_of(AppState& app);
bool& arrow_preset_dropped_of(AppState& app);
AtomPropertiesForm& atom_properties_of(AppState& app);
QuerySmartsField& query_smarts_of(AppState& app);
InplaceEditorState& inplace_of(AppState& app);
bool& show_check_structure_of(AppState& app);
std::vector<StructureIssue>& structure_issues_of(AppState& app);
int32_t& binding_capture_of(AppState& app);
bool& show_preferences_of(AppState& app);
int32_t& preferences_page_of(AppState& app);
bool& templates_open_of(AppState& app);
std::vector<quorvane::TemplateSet>& template_sets_of(AppState& app);
bool& templates_loaded_of(AppState& app);
int32_t& template_set_index_of(AppState& app);
// Has meaning only together with template_set_index_of: entry 3 of set 0 is not entry 3 of set 1.
// -1 at the start, when no entry is chosen.
int32_t& template_entry_index_of(AppState& app);
uint8_t& energy_diagram_editor_tag_of(AppState& app);
quorvane::stoichtab::PanelAmounts& panel_amounts_of(AppState& app);
CrystalView& crystal_of(AppState& app);
SdRecordBrowser& sd_records_of(AppState& app);
View3dState& view3d_of(AppState& app);
QuickSmilesEntry& quick_smiles_of(AppState& app);
bool& chemistry_text_of(AppState& app);
int32_t& label_font_family_of(AppState& app);
ExportFrame& export_frame_of(AppState& app);
double& frame_time_of(AppState& app);
double& frame_clock_of(AppState& app);
// Assigning to or destroying a std::thread that is still joinable ends the process, so join it
// first.
std::thread& conformer_worker_of(AppState& app);
CanvasCaches& caches_of(AppState& app);
// structure_names is mutable in the record, so it can be written even through this const overload.
const CanvasCaches& caches_of(const AppState& app);
Settings& settings_of(AppState& app);
const Settings& settings_of(const AppState& app);
bool& toolstrip_fits_columns_of(AppState& app);

// In AppState's member of this name, a gesture, an active inline edit or a label being typed
// counts; atom ids start at 0, so label_edit_atom 0 is busy and -1 is not.
bool editor_busy(const AppState& app);
// By AppState's member of this name, an atom press counts only once it has moved, while a pressed
// sheet object counts at once.
bool gesture_in_progress(const AppState& app);
// Gives the next free number, not the highest: with groups 2 and 5 on the active sheet the member
// in AppState returns 6. Other sheets aren't scanned, so a number may recur there.
int32_t max_group_number(const AppState& app);
