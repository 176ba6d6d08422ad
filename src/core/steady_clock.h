// The monotonic clock's time in seconds. A frame's start, a message set during it
// and the time limits all read it here, so that their readings can be subtracted
// from one another.
#pragma once

namespace quorvane {

double steady_seconds();

}  // namespace quorvane
