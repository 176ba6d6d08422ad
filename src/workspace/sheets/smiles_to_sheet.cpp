#include "workspace/sheets/smiles_to_sheet.h"

#include <exception>
#include <memory>

#include "chem/aromaticity.h"
#include "chem/kekule_warning.h"
#include "chem/smiles_reader.h"
#include "edit/edit_frame.h"
#include "edit/structure_transforms.h"
#include "layout2d/coordgen_layout.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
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
  quorvane::perceive_aromaticity(out.graph, out.rings);
  out.warning = quorvane::kekule_failure_warning(written, out.graph);
  return out;
}

namespace {

// The laid-out structure lands, after its undo step: into the editor (in place
// of the working structure, or on a sheet without atoms), taking its ring record
// along as the editor's, else joined to the working structure where the target
// says. How many of its molecules lie past the page.
int land_sheet_smiles(AppState& app, SheetSmiles& laid, const SmilesTarget& target) {
  push_undo(app);
  quorvane::MoleculeGraph& m = laid.graph;
  // A layout off the frame that failed leaves atoms without a place.
  relayout_if_coordinates_invalid(m);
  const bool in_editor = target.kind == SmilesTarget::in_editor;
  if (target.kind == SmilesTarget::molecule) group_charged_parts(app, m);
  if (!in_editor) quorvane::add_stereo_hydrogens(m, quorvane::cached_sssr(m, laid.rings));
  if (in_editor || (target.kind == SmilesTarget::molecule && !sheet_has_atoms(app))) {
    quorvane::load_graph_into_editor(editor_of(app), std::move(m), laid.rings);
    caches_of(app).ring_cache = std::move(laid.rings);
    return in_editor ? 0 : fit_new_working_structure(app);
  }
  quorvane::Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return 0;
  ClearCorner at;
  if (target.kind != SmilesTarget::centred) at = beside_content_corner(app, *sheet, m, &laid.rings);
  float gx0, gy0, gx1, gy1;
  m.bounding_box(gx0, gy0, gx1, gy1);
  const float scale = document_state_of(app).new_fragment_scale;
  const float w = (gx1 - gx0) * scale, h = (gy1 - gy0) * scale;
  if (target.kind == SmilesTarget::centred) at.corner = {target.at.x - w / 2, target.at.y - h / 2};
  merge_into_working_structure(app, *sheet, std::move(m), at.corner.x, at.corner.y, gx0, gy0);
  return at.off_page;
}

}  // namespace

SmilesResult place_smiles_on_sheet(AppState& app, const std::string& smiles, const SmilesPlacing& how) {
  auto refuse = [&](SmilesRefusal why, const std::string& reason) {
    SmilesResult r;
    r.refusal = why;
    r.reason = reason;
    if (why == SmilesRefusal::too_large) {
      r.message = reason;
      if (!how.quiet) set_status(app, r.message, 6);
    } else if (!how.error_prefix.empty()) {
      r.message = how.error_prefix + (why == SmilesRefusal::empty ? "empty structure" : reason);
      if (!how.quiet) set_status(app, r.message, 4);
    }
    return r;
  };
  SheetSmiles read;
  try {
    read = read_sheet_smiles(smiles);
  } catch (const SheetSmilesTooLarge& e) {
    return refuse(SmilesRefusal::too_large, e.what());
  } catch (const std::exception& e) {
    return refuse(SmilesRefusal::unread, e.what());
  } catch (...) {
    return refuse(SmilesRefusal::unread, "<unknown>");
  }
  if (read.graph.live_atom_count <= 0) return refuse(SmilesRefusal::empty, "");
  const bool warned = !read.warning.empty();
  SmilesResult r;
  r.ok = true;
  r.message = warned ? read.warning : how.done;
  auto placed = [status = how.quiet ? std::string() : r.message, warned, seconds = how.done_seconds,
                 clear = how.clear_selection, target = how.target](AppState& a, SheetSmiles& laid) {
    const int off_page = land_sheet_smiles(a, laid, target);
    if (clear) {
      selection_of(a).clear();
      editor_ids_of(a).atom_label_texts.clear();
    }
    // Molecules past the page are said even to a caller that reports itself:
    // the window is where they are missed.
    if (off_page > 0)
      set_status(a, (status.empty() ? "" : status + "  (") + off_page_note(off_page) + (status.empty() ? "" : ")"), 6);
    else if (!status.empty())
      set_status(a, status, warned ? 6 : seconds);
  };
  LaidOutWithRings then = [placed, land = how.land, warning = read.warning](
                              AppState& a, quorvane::MoleculeGraph&& graph, quorvane::RingCache&& rings) {
    auto laid = std::make_shared<SheetSmiles>(SheetSmiles{std::move(graph), std::move(rings), warning});
    if (!land) return placed(a, *laid);
    land(a, SmilesLanding{warning, [placed, laid](AppState& b) { placed(b, *laid); }});
  };
  try {
    if (how.at_once) {
      quorvane::layout_2d(read.graph, 1.0f, read.rings);
      then(app, std::move(read.graph), std::move(read.rings));
    } else {
      lay_out_then(app, std::move(read.graph), std::move(read.rings), how.what, std::move(then));
    }
  } catch (const std::exception& e) {
    return refuse(SmilesRefusal::failed, e.what());
  }
  return r;
}
