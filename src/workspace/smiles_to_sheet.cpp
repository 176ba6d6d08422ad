/*
 * Reads a SMILES, perceives its aromaticity and hands the graph to lay_out_then, whose callback
 * places the molecule and sets the status. Reading errors and empty structures end in refuse
 * before any layout starts. The result's message is the same text the callback later shows.
 */
#include "workspace/smiles_to_sheet.h"

#include <exception>

#include "chem/aromaticity.h"
#include "chem/kekule_warning.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "workspace/app_state.h"
#include "workspace/background_layout.h"
#include "workspace/placement.h"
#include "workspace/status_line.h"

SheetSmiles read_sheet_smiles(const std::string& smiles) {
  SheetSmiles out;
  out.graph = quorvane::parse_smiles(smiles);
  // Copied before perception changes out.graph, because the warning needs both the written and the
  // perceived graph.
  const quorvane::MoleculeGraph written = out.graph;
  quorvane::perceive_aromaticity(out.graph, quorvane::find_sssr(out.graph));
  out.warning = quorvane::kekule_failure_warning(written, out.graph);
  return out;
}

CommandResult place_smiles_on_sheet(AppState& app, const std::string& smiles, const SmilesPlacing& how) {
  // An empty error_prefix leaves the result's message empty too, so the caller learns only that it
  // is not ok.
  auto refuse = [&](const std::string& why) {
    CommandResult r;
    if (!how.error_prefix.empty()) {
      r.message = how.error_prefix + why;
      set_status(app, r.message, 4);
    }
    return r;
  };
  SheetSmiles read;
  try {
    read = read_sheet_smiles(smiles);
  } catch (const std::exception& e) {
    return refuse(e.what());
  } catch (...) {
    return refuse("<unknown>");
  }
  if (read.graph.live_atom_count <= 0) return refuse("empty structure");
  const bool warned = !read.warning.empty();
  CommandResult r{true, warned ? read.warning : how.done};
  // The callback captures copies, not `how`, since a layout off the frame can finish after this
  // call has returned.
  lay_out_then(app, std::move(read.graph), how.what,
               [status = r.message, warned, clear = how.clear_selection](AppState& a, quorvane::MoleculeGraph&& laid) {
                 place_molecule(a, laid, nullptr);
                 if (clear) {
                   a.selection.clear();
                   a.atom_label_texts.clear();
                 }
                 if (!status.empty()) set_status(a, status, warned ? 6 : 3);
               });
  return r;
}
