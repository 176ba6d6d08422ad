#include "core/graph_with_style.h"

namespace quorvane {

void GraphWithStyle::snapshot() {
  undo_history.push_back(graph.copy_structure());
  if (undo_history.size() > kHistoryLimit)
    undo_history.erase(undo_history.begin(),
                       undo_history.begin() + ptrdiff_t(undo_history.size() - kHistoryLimit));
  redo_history.clear();
  if (on_change) on_change();
}

}  // namespace quorvane
