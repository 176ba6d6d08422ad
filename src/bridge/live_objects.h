// The assistant's view of sheet objects (texts, arrows, shapes, images, tables,
// figures), the kind words of arrows and shapes, the boxes that ids cover on the
// sheet, and the selection summary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/live_args.h"
#include "bridge/live_json.h"

struct AppState;

namespace quorvane::live {

// "rect" for codes outside the table.
const char* shape_kind_name(int code);
// A name or alias of the shape table, compared exactly; LiveError otherwise.
uint8_t shape_kind_code(const std::string& word);
// The name the descriptions give an arrow kind ("reaction" above 10).
const char* arrow_kind_name(int code);
// A name of the arrow table, compared exactly; LiveError otherwise.
uint8_t arrow_kind_code(const std::string& name);

// The drawn bounds of an object, texts measured by the canvas's fonts when the
// user interface is there; the edited structure is measured from the working one.
SheetBox object_box(AppState& app, const SheetObject& object);
std::string object_json(AppState& app, const SheetObject& object);
// {"<name>": the object's description or null}.
std::string object_reply_json(AppState& app, const std::string& name, int32_t id);

SheetBox target_box(AppState& app, const LiveTarget& target);
SheetBox box_union(const SheetBox& a, const SheetBox& b);
// The united valid boxes of the targets (invalid when none has one).
SheetBox targets_box(AppState& app, const std::vector<LiveTarget>& targets);

// The selected structures (in structure order) and objects (by ascending id) as
// JSON strings of their ids.
std::vector<std::string> selection_ids(const AppState& app);

}  // namespace quorvane::live
