#include "workspace/number_fields.h"

#include "workspace/app_state.h"

namespace quorvane {

CompoundNumbering& number_field_table() {
  static CompoundNumbering table;
  return table;
}

std::string substitute_number_fields(const std::string& text) {
  if (text.size() < 2 || text.find("[[") == std::string::npos) return text;
  return render_compound_fields(number_field_table(), text);
}

}  // namespace quorvane

void refresh_number_fields(AppState& app) {
  quorvane::CompoundNumbering fresh;
  quorvane::renumber_compound_fields(app.document.sheets, fresh);
  quorvane::number_field_table() = std::move(fresh);
}
