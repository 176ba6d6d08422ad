// Placement helpers the adding, editing and arranging commands share: moving
// resolved ids on the sheet, the id of a set of atoms, style presets by name,
// and the text objects that "add_text" and arrow captions make.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/live_args.h"
#include "core/document_records.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/selection.h"

struct AppState;

namespace quorvane::live {

// The smallest serial (unsigned) among the live atoms of the set; -1 when none is live.
int32_t lowest_live_serial(const AppState& app, const IdSet& atoms);
// Moves the targets together so that the centre of their united box lands on (x, y).
void place_centred(AppState& app, const std::vector<LiveTarget>& targets, float x, float y);
// An object by its own move; structures, atoms and bonds by their atoms (a bond's
// two ends), in the edited placement's units.
void move_target_by(AppState& app, const LiveTarget& target, float dx, float dy);
// Selects the targets and applies the preset ("builtin:" + name unless the name
// holds a colon) to them.
void apply_preset_to_targets(AppState& app, const std::vector<LiveTarget>& targets, const std::string& name);
// After structure edits: the canvas rebuilds its atom label texts.
void invalidate_label_texts(AppState& app);

// The SMILES read and laid out off the frame as the sheet's SMILES road reads and
// lays them out (prepare_sheet_smiles), then handed to `then`, in order, on the
// frame that takes them. `atoms` (sheet_smiles_atoms of them, summed) is the
// progress line's measure.
using SmilesPrepared = std::function<void(AppState& app, std::vector<PreparedSmiles>&& prepared)>;
void prepare_smiles_off_frame(AppState& app, std::vector<std::string> smiles, size_t atoms, SmilesPrepared then);

// Sets the fields of the text members given in the object.
void apply_text_options(PlacedText& text, const Json& options);
// A new text of the options centred on (x, y) in the group; its id. "give 'text'"
// when the text is empty.
int32_t add_text_object(AppState& app, const Json& options, float x, float y, int32_t group);

}  // namespace quorvane::live
