#include "workspace/sheets/smiles_to_sheet.h"

#include <exception>

#include "chem/aromaticity.h"
#include "chem/kekule_warning.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/editor_ids.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

namespace {

// 12345678 -> "12,345,678"
std::string with_thousands(size_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string sheet_smiles_size_refusal(std::string_view smiles) {
  if (smiles.size() > kMaxSheetSmilesBytes)
    return "structure refused: a SMILES of " + with_thousands(smiles.size()) + " bytes (the editor takes up to " +
           with_thousands(size_t(kMaxSheetAtoms)) + " atoms)";
  size_t atoms = 0;
  try {
    for (const quorvane::SmilesToken& t : quorvane::tokenize_smiles(quorvane::split_cxsmiles_tail(smiles).first))
      atoms += t.kind == quorvane::SmilesToken::Atom;
  } catch (const std::exception&) {
    return "";
  }
  if (atoms <= size_t(kMaxSheetAtoms)) return "";
  return "structure refused: " + with_thousands(atoms) + " atoms (the editor takes up to " +
         with_thousands(size_t(kMaxSheetAtoms)) + ")";
}

SheetSmiles read_sheet_smiles(const std::string& smiles) {
  if (const std::string refusal = sheet_smiles_size_refusal(smiles); !refusal.empty())
    throw SheetSmilesTooLarge(refusal);
  SheetSmiles out;
  out.graph = quorvane::parse_smiles(smiles);
  const quorvane::MoleculeGraph written = out.graph;
  quorvane::perceive_aromaticity(out.graph, quorvane::find_sssr(out.graph));
  out.warning = quorvane::kekule_failure_warning(written, out.graph);
  return out;
}

bool lay_out_sheet_smiles(AppState& app, SheetSmiles read, const std::string& what, SmilesLaidOut then) {
  return lay_out_then(app, std::move(read.graph), what,
                      [warning = std::move(read.warning), then = std::move(then)](AppState& a,
                                                                                quorvane::MoleculeGraph&& laid) {
                        then(a, SheetSmiles{std::move(laid), warning});
                      });
}

void place_sheet_smiles(AppState& app, quorvane::MoleculeGraph& graph, const SmilesTarget& target) {
  // Before anything lands: placing beside the content adds the structure's record
  // first and turns to it after.
  push_undo(app);
  switch (target.kind) {
    case SmilesTarget::molecule: place_molecule(app, graph, nullptr); break;
    case SmilesTarget::beside_content: add_fragment_beside_content(app, graph, nullptr); break;
    case SmilesTarget::centred: add_fragment_centred_at(app, graph, target.at.x, target.at.y); break;
  }
}

CommandResult place_smiles_on_sheet(AppState& app, const std::string& smiles, const SmilesPlacing& how) {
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
  } catch (const SheetSmilesTooLarge& e) {
    set_status(app, e.what(), 6);
    return CommandResult{false, e.what()};
  } catch (const std::exception& e) {
    return refuse(e.what());
  } catch (...) {
    return refuse("<unknown>");
  }
  if (read.graph.live_atom_count <= 0) return refuse("empty structure");
  const bool warned = !read.warning.empty();
  CommandResult r{true, warned ? read.warning : how.done};
  SmilesLaidOut then = [status = r.message, warned, seconds = how.done_seconds, clear = how.clear_selection,
                        target = how.target](AppState& a, SheetSmiles&& laid) {
    place_sheet_smiles(a, laid.graph, target);
    if (clear) {
      selection_of(a).clear();
      editor_ids_of(a).atom_label_texts.clear();
    }
    if (!status.empty()) set_status(a, status, warned ? 6 : seconds);
  };
  try {
    lay_out_sheet_smiles(app, std::move(read), how.what, std::move(then));
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
  return r;
}
