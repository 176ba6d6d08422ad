/*
 * Builds the export of the current sheet's reactions and makes one writer record from each,
 * turning an exception on the way into an error text and a false result.
 */
#include "workspace/commands/sheet_reactions.h"

#include <stdexcept>

#include "formats/molfile/reaction_records.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/commands/reaction_commands.h"

bool collect_sheet_reactions(AppState& app, quorvane::ReactionExport& exported,
                             std::vector<quorvane::ReactionRecord>& records, std::string& error) {
  records.clear();
  try {
    if (!quorvane::build_reaction_export(document_of(app).current_sheet(), edited_structure(app), exported, error,
                                         text_measurer_of(app)))
      return false;
  } catch (const std::exception& e) {
    // A throw may leave the export half filled, so it is emptied; records was cleared at the
    // start.
    exported.clear();
    error = std::string("ERROR: reaction perception failed: ") + e.what();
    return false;
  }
  for (const quorvane::ExportedReaction& r : exported.reactions) records.push_back(quorvane::rxn_record(r));
  return true;
}
