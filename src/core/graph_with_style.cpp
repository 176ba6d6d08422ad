/*
 * Counts each edit, then calls on_change if one is set.
 */
#include "core/graph_with_style.h"

namespace quorvane {

void GraphWithStyle::snapshot() {
  ++revision;
  if (on_change) on_change();
}

}  // namespace quorvane
