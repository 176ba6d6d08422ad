/*
 * Rebuilds the compound numbers from the document's sheets and renders texts against such a table;
 * the shared table is overwritten only after the fresh one is filled.
 */
#include "workspace/number_fields.h"

#include "workspace/app_state.h"

namespace quorvane {

std::string substitute_number_fields(const CompoundNumbering& table, const std::string& text) {
  if (text.size() < 2 || text.find("[[") == std::string::npos) return text;
  return render_compound_fields(table, text);
}

}  // namespace quorvane

void refresh_number_fields(AppState& app) {
  quorvane::CompoundNumbering fresh;
  quorvane::renumber_compound_fields(app.document.sheets, fresh);
  *app.caches.number_fields = std::move(fresh);
}
