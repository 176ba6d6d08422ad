/*
 * Turns SMILES text into a laid-out structure on the sheet or in the editor. Text is checked for
 * size, parsed and given its rings, then laid out, and the landing step places it and reports on
 * the status line. place_smiles_on_sheet runs the whole path, with the layout at once or handed to
 * lay_out_then; prepare_sheet_smiles does the reading and layout without the app, for
 * place_prepared_smiles to land. The ring record travels with the graph and has to match its bonds
 * at each step.
 */
#include "workspace/sheets/smiles_to_sheet.h"

#include <exception>
#include <memory>

#include "chem/aromaticity.h"
#include "core/input_files.h"
#include "chem/kekule_warning.h"
#include "chem/smiles_reader.h"
#include "edit/edit_frame.h"
#include "edit/structure_transforms.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/coordination.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

// Counts atom tokens without building a graph, so "CCO" gives 3. The result is also 0 for text
// over the byte limit or text that cannot be tokenized, so 0 does not mean an empty structure.
size_t sheet_smiles_atoms(std::string_view smiles) {
  if (smiles.size() > kMaxSheetSmilesBytes) return 0;
  size_t atoms = 0;
  try {
    for (const quorvane::SmilesToken& t : quorvane::tokenize_smiles(quorvane::split_cxsmiles_tail(smiles).first))
      atoms += t.kind == quorvane::SmilesToken::Atom;
  } catch (const std::exception&) {
    return 0;
  }
  return atoms;
}

std::string sheet_smiles_size_refusal(std::string_view smiles) {
  return sheet_smiles_size_refusal(smiles, sheet_smiles_atoms(smiles));
}

std::string sheet_smiles_size_refusal(std::string_view smiles, size_t atoms) {
  // Tested before the count, which is 0 for such text and would let it through. Text that merely
  // fails to tokenize passes here and gets its error from the parser. Exactly kMaxSheetAtoms atoms
  // are still accepted.
  if (smiles.size() > kMaxSheetSmilesBytes)
    return "structure refused: a SMILES of " + quorvane::with_thousands(smiles.size()) +
           " bytes (the editor takes up to " + quorvane::with_thousands(kMaxSheetAtoms) + " atoms)";
  if (atoms <= size_t(kMaxSheetAtoms)) return "";
  return "structure refused: " + quorvane::with_thousands(atoms) + " atoms (the editor takes up to " +
         quorvane::with_thousands(kMaxSheetAtoms) + ")";
}

SheetSmiles read_sheet_smiles(const std::string& smiles) {
  if (const std::string refusal = sheet_smiles_size_refusal(smiles); !refusal.empty())
    throw SheetSmilesTooLarge(refusal);
  SheetSmiles out;
  out.graph = quorvane::parse_smiles(smiles);
  // Perception changes the graph in place, and the warning compares the structure before and after
  // it, so a copy is kept.
  const quorvane::MoleculeGraph written = out.graph;
  quorvane::perceive_aromaticity(out.graph, out.rings);
  out.warning = quorvane::kekule_failure_warning(written, out.graph);
  // A lone metal ion written beside its cyclopentadienide or benzene rings is
  // drawn as the sandwich it is: bonded to them before the layout.
  if (quorvane::coordinate_ionic_sandwich(out.graph) > 0) {
    // The added bonds make the earlier ring record out of date, so it is emptied and perceived
    // afresh.
    out.rings = {};
    quorvane::perceive_aromaticity(out.graph, out.rings);
  }
  return out;
}

namespace {

// The laid-out structure lands, after its undo step: into the editor (in place
// of the working structure, or on a sheet without atoms), taking its ring record
// along as the editor's, else joined to the working structure where the target
// says. What the placement says.
PlacementNote land_sheet_smiles(AppState& app, SheetSmiles& laid, const SmilesTarget& target) {
  push_undo(app);
  quorvane::MoleculeGraph& m = laid.graph;
  // A layout off the frame that failed leaves atoms without a place.
  relayout_if_coordinates_invalid(m);
  const bool in_editor = target.kind == SmilesTarget::in_editor;
  if (target.kind == SmilesTarget::molecule) group_charged_parts(app, m);
  if (!in_editor) quorvane::add_stereo_hydrogens(m, quorvane::cached_sssr(m, laid.rings));
  // Only a plain molecule takes over an empty sheet's editor; a centred one goes on to the sheet
  // below, where its target point is used.
  if (in_editor || (target.kind == SmilesTarget::molecule && !sheet_has_atoms(app))) {
    // The load still reads the rings, so they are moved into the canvas cache only afterwards.
    quorvane::load_graph_into_editor(editor_of(app), std::move(m), laid.rings);
    caches_of(app).ring_cache = std::move(laid.rings);
    PlacementNote note;
    if (!in_editor) note.off_page = fit_new_working_structure(app);
    return note;
  }
  quorvane::Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return {};
  quorvane::VecPt at;
  // Runs before the box is measured, because finding the corner may rearrange several molecules
  // into rows and so change the box.
  if (target.kind != SmilesTarget::centred) at = beside_content_corner(app, *sheet, m, &laid.rings);
  float gx0, gy0, gx1, gy1;
  m.bounding_box(gx0, gy0, gx1, gy1);
  const float scale = document_state_of(app).new_fragment_scale;
  const float w = (gx1 - gx0) * scale, h = (gy1 - gy0) * scale;
  // The merge takes a corner, so the centre is shifted by half the scaled size: a 30 by 20 mm box
  // centred on (100, 80) starts at (85, 70).
  if (target.kind == SmilesTarget::centred) at = {target.at.x - w / 2, target.at.y - h / 2};
  return merge_into_working_structure(app, *sheet, std::move(m), at.x, at.y, gx0, gy0);
}

}  // namespace

namespace {

SmilesResult refused(AppState& app, const SmilesPlacing& how, SmilesRefusal why, const std::string& reason) {
  SmilesResult r;
  r.refusal = why;
  r.reason = reason;
  // A size refusal is already a full sentence and goes out without the prefix. For the other
  // refusals an empty prefix means no message and no status, and the caller has only the refusal
  // and reason to go by.
  if (why == SmilesRefusal::too_large) {
    r.message = reason;
    if (!how.quiet) set_status(app, r.message, 6);
  } else if (!how.error_prefix.empty()) {
    r.message = how.error_prefix + (why == SmilesRefusal::empty ? "empty structure" : reason);
    if (!how.quiet) set_status(app, r.message, 4);
  }
  return r;
}

// The structure read, or why not (with its message).
SmilesRefusal read_for_sheet(const std::string& smiles, SheetSmiles& read, std::string& reason) {
  try {
    read = read_sheet_smiles(smiles);
  } catch (const SheetSmilesTooLarge& e) {
    reason = e.what();
    return SmilesRefusal::too_large;
  } catch (const std::exception& e) {
    reason = e.what();
    return SmilesRefusal::unread;
  } catch (...) {
    reason = "<unknown>";
    return SmilesRefusal::unread;
  }
  // Text that parses but leaves no live atoms is refused as empty with a blank reason; the wording
  // is added in refused().
  return read.graph.live_atom_count <= 0 ? SmilesRefusal::empty : SmilesRefusal::none;
}

SmilesResult accepted(const SmilesPlacing& how, const std::string& warning) {
  SmilesResult r;
  r.ok = true;
  // A warning takes the place of the caller's done text, but the result still counts as ok.
  r.message = warning.empty() ? how.done : warning;
  return r;
}

// What happens with the laid-out structure: the caller's landing or the
// placing, with the status once placed.
LaidOutWithRings landing_of(const SmilesPlacing& how, const SmilesResult& r, const std::string& warning) {
  // Captures copies rather than references to how and r, since the landing can run after the
  // caller's objects are gone. A quiet caller is carried as an empty status.
  auto placed = [status = how.quiet ? std::string() : r.message, warned = !warning.empty(),
                 seconds = how.done_seconds, clear = how.clear_selection, target = how.target](AppState& a,
                                                                                               SheetSmiles& laid) {
    const PlacementNote note = land_sheet_smiles(a, laid, target);
    // Has to follow the landing, since merging into the working structure selects the new atoms.
    if (clear) {
      selection_of(a).clear();
      editor_ids_of(a).atom_label_texts.clear();
    }
    // Molecules past the page or over others are said even to a caller that
    // reports itself: the window is where they are missed.
    const std::string said = note.text();
    if (!said.empty() || !status.empty()) say_placed(a, status, note, warned ? 6 : seconds);
    return said;
  };
  return [placed, land = how.land, warning](AppState& a, quorvane::MoleculeGraph&& graph,
                                            quorvane::RingCache&& rings) {
    // Shared so that the caller's land can keep the placing step and run it later. Landing moves
    // the graph and rings out, so that step is good for one call.
    auto laid = std::make_shared<SheetSmiles>(SheetSmiles{std::move(graph), std::move(rings), warning});
    if (!land) {
      placed(a, *laid);
      return;
    }
    land(a, SmilesLanding{warning, [placed, laid](AppState& b) { return placed(b, *laid); }});
  };
}

}  // namespace

SmilesResult place_smiles_on_sheet(AppState& app, const std::string& smiles, const SmilesPlacing& how) {
  SheetSmiles read;
  std::string reason;
  if (const SmilesRefusal why = read_for_sheet(smiles, read, reason); why != SmilesRefusal::none)
    return refused(app, how, why, reason);
  // The result and the landing are both made before the graph is moved away. An ok result means
  // the text was read and no error was thrown here; with a deferred layout the structure may not
  // have landed yet.
  const SmilesResult r = accepted(how, read.warning);
  LaidOutWithRings then = landing_of(how, r, read.warning);
  try {
    if (how.at_once) {
      quorvane::layout_2d(read.graph, 1.0f, read.rings);
      then(app, std::move(read.graph), std::move(read.rings));
    } else {
      lay_out_then(app, std::move(read.graph), std::move(read.rings), how.what, std::move(then));
    }
  } catch (const std::exception& e) {
    return refused(app, how, SmilesRefusal::failed, e.what());
  }
  return r;
}

PreparedSmiles prepare_sheet_smiles(const std::string& smiles) {
  PreparedSmiles p;
  p.refusal = read_for_sheet(smiles, p.read, p.reason);
  if (p.refusal != SmilesRefusal::none) return p;
  try {
    quorvane::layout_2d(p.read.graph, 1.0f, p.read.rings);
  } catch (const std::exception& e) {
    // For a graph whose layout goes off the frame, a failure is let pass: the refusal stays none,
    // and the landing lays the graph out again if its coordinates are not finite. For other graphs
    // the failure becomes the refusal.
    if (!layout_goes_off_frame(p.read.graph)) {
      p.refusal = SmilesRefusal::failed;
      p.reason = e.what();
    }
  }
  return p;
}

SmilesResult place_prepared_smiles(AppState& app, PreparedSmiles prepared, const SmilesPlacing& how) {
  if (prepared.refusal != SmilesRefusal::none) return refused(app, how, prepared.refusal, prepared.reason);
  const SmilesResult r = accepted(how, prepared.read.warning);
  try {
    landing_of(how, r, prepared.read.warning)(app, std::move(prepared.read.graph), std::move(prepared.read.rings));
  } catch (const std::exception& e) {
    return refused(app, how, SmilesRefusal::failed, e.what());
  }
  return r;
}

bool load_smiles_into_editor(AppState& app, const std::string& smiles) {
  SmilesPlacing how;
  how.error_prefix = "ERROR: SMILES parse error: ";
  // The store below copies what the editor holds at that moment, so the structure must have landed
  // before place_smiles_on_sheet returns.
  how.at_once = true;
  how.target.kind = SmilesTarget::in_editor;
  if (!place_smiles_on_sheet(app, smiles, how).ok) return false;
  store_editor_to_sheet(app);
  return true;
}
