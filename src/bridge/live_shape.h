// Shape members shared by "add_shape" and "modify".
#pragma once

#include "bridge/live_args.h"
#include "bridge/live_json.h"

namespace quorvane::live {

// "box": exactly four numbers [x0, y0, x1, y1] as received; false for any other
// value. A non-number element is refused by the JSON reader, a value beyond a
// float's range with "'<name>' must hold finite numbers".
bool box_arg(const Json& request, const char* name, SheetBox& box);
// The same for a box that places something: a corner beyond a kilometre is
// refused by refuse_far.
bool placed_box_arg(const Json& request, const char* name, SheetBox& box);
// Sets the fields of the shape members given in the object.
void apply_shape_options(PlacedGraphic& graphic, const Json& options);

}  // namespace quorvane::live
