/*
 * Rebuilds the table of compound numbers from the document's sheets and fills the fields of a text
 * from it.
 */
#include "workspace/sheets/number_fields.h"

#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"

namespace quorvane {

std::string substitute_number_fields(const CompoundNumbering& table, const std::string& text) {
  if (text.size() < 2 || text.find("[[") == std::string::npos) return text;
  return render_compound_fields(table, text);
}

}  // namespace quorvane

void refresh_number_fields(AppState& app) {
  // Built apart from an empty table, so no entry of the previous one carries over.
  quorvane::CompoundNumbering fresh;
  quorvane::renumber_compound_fields(document_of(app).sheets, fresh);
  *caches_of(app).number_fields = std::move(fresh);
}
