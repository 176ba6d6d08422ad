#include "workspace/files/crystal_commands.h"

#include <algorithm>

#include "chem/aromaticity.h"
#include "chem/ring_cache.h"
#include "core/formula.h"
#include "core/graph_components.h"
#include "formats/crystal/crystal_import.h"
#include "formats/crystal/crystal_molecules.h"
#include "layout2d/drawn_coordinates.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/file_command_states.h"
#include "workspace/files/molecule_import.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

namespace {

// Builds and shows block i. An import adds the crystal's structure to the sheet
// (beside what is there, as every import does) with one undo step; showing
// another block or cell repeat later puts it in place of the one shown.
bool show_block(AppState& app, int block, std::string& report, bool add) {
  CrystalView& crystal = crystal_of(app);
  quorvane::CrystalBlockLoad load =
      quorvane::crystal_block_report(crystal.blocks, block, std::clamp(crystal.cells, 1, 3));
  report = load.report;
  if (!load.ok) return false;
  crystal.selected = block;
  if (add) {
    quorvane::MoleculeGraph g = load.graph.copy_structure();
    quorvane::RingCache rings;
    quorvane::perceive_aromaticity(g, rings);
    quorvane::layout_2d_unless_drawn(g, 1.0f, rings);
    push_undo(app);
    place_molecule(app, g, nullptr);
    selection_of(app).current_atom = -1;
    selection_of(app).current_bond = -1;
    selection_of(app).atoms.clear();
    editor_ids_of(app).atom_label_texts.clear();
  } else {
    load_imported_graph(app, load.graph.copy_structure());
  }
  set_single_conformer(app, load.conformer);
  crystal.stamp = editor_of(app).graph.topology_hash();
  view_of(app).view_3d = true;
  return true;
}

}  // namespace

bool import_cif_file(AppState& app, const std::string& path, std::string& report) {
  std::vector<unsigned char> bytes;
  if (!quorvane::read_file_bytes(path, bytes)) {
    report = "ERROR: cannot open " + path;
    return false;
  }
  std::vector<quorvane::CifBlock> blocks;
  std::string error;
  if (!quorvane::read_cif_file(std::string(bytes.begin(), bytes.end()), blocks, error)) {
    report = "ERROR: " + error + " (" + path + ")";
    return false;
  }
  CrystalView& crystal = crystal_of(app);
  crystal.blocks = std::move(blocks);
  crystal.source_path = path;
  crystal.selected = -1;
  std::string first_failure;
  for (size_t i = 0; i < crystal.blocks.size(); ++i) {
    std::string one;
    if (show_block(app, int(i), one, true)) {
      report = one;
      if (i > 0) report += "  (" + std::to_string(i) + " unbuildable blocks skipped)";
      return true;
    }
    if (i == 0) first_failure = one;
  }
  report = first_failure;
  crystal.blocks.clear();
  crystal.source_path.clear();
  return false;
}

bool crystal_block_report(AppState& app, int block, std::string& report) {
  return show_block(app, block, report, false);
}

namespace {

// Every formula (as often as listed) is that of a molecule of the active sheet.
bool sheet_holds_formulas(AppState& app, std::vector<std::string> formulas) {
  const quorvane::Sheet* sheet = document_of(app).current_sheet();
  if (!sheet || formulas.empty()) return false;
  for (const quorvane::SheetObject& o : sheet->objects) {
    const quorvane::PlacedFragment* f = o.as_fragment();
    if (!f) continue;
    const quorvane::MoleculeGraph& g = f->id == edited_fragment_id_of(app) ? editor_of(app).graph : f->graph;
    std::vector<uint8_t> seen;
    for (int32_t a : g.atom_slots()) {
      const std::vector<int32_t> atoms = quorvane::component_atoms(g, a, seen);
      if (atoms.empty()) continue;
      const auto it = std::find(formulas.begin(), formulas.end(), quorvane::ElementCounts::from_atoms(g, atoms).hill_formula());
      if (it != formulas.end()) formulas.erase(it);
    }
  }
  return formulas.empty();
}

}  // namespace

bool cmd_draw_crystal_molecules(AppState& app, std::string& report) {
  quorvane::CrystalDrawing drawing =
      quorvane::crystal_molecules_for_drawing(crystal_of(app).blocks, crystal_of(app).selected);
  report = drawing.report;
  if (!drawing.ok) return false;
  // A second click draws nothing while the molecules drawn the first time are still there.
  CrystalView& crystal = crystal_of(app);
  const std::string key = crystal.source_path + "\n" + std::to_string(crystal.selected) + "\n" +
                          std::to_string(document_of(app).active_sheet);
  if (key == crystal.drawn_key && sheet_holds_formulas(app, crystal.drawn_formulas)) {
    report = "these molecules are on the sheet already (Draw 2D draws them once)";
    return false;
  }
  crystal.drawn_key = key;
  crystal.drawn_formulas.clear();
  for (const quorvane::CrystalMolecule& m : drawing.molecules)
    crystal.drawn_formulas.push_back(quorvane::ElementCounts::from_graph(m.graph).hill_formula());
  push_undo(app);
  const quorvane::Style kept = editor_of(app).style;
  for (quorvane::CrystalMolecule& m : drawing.molecules) {
    add_fragment_beside_content(app, m.graph, nullptr);
    editor_of(app).style = kept;
    quorvane::apply_crystal_molecule_looks(editor_of(app).style, m);
    quorvane::PlacedFragment* f = active_fragment(app);
    f->style = editor_of(app).style;
    if (m.complex && m.net_charge != 0 && editor_of(app).graph.live_atom_count > 0) {
      float x0, y0, x1, y1;
      editor_of(app).graph.bounding_box(x0, y0, x1, y1);
      if (quorvane::Sheet* sheet = document_of(app).current_sheet())
        quorvane::add_charge_brackets(document_of(app), *sheet, f->x + f->scale * x0 - 1.5f,
                                      f->y + f->scale * y0 - 1.5f, f->x + f->scale * x1 + 1.5f,
                                      f->y + f->scale * y1 + 1.5f, m.net_charge, 10.0f);
    }
  }
  ++sheet_change_counter_of(app);
  view_of(app).view_3d = false;
  return true;
}

void open_cif_crystal(AppState& app, const std::string& path) {
  std::string report;
  const bool ok = import_cif_file(app, path, report);
  if (ok) view_of(app).view_3d = true;
  report_import(app, ok, report);
  if (ok) set_status(app, kCrystalViewHint, 12);
}

void draw_crystal_molecules_command(AppState& app) {
  std::string report;
  const bool ok = cmd_draw_crystal_molecules(app, report);
  report_import(app, ok, report);
  if (ok) set_status(app, report, 5);  // in place of the crystal view's hint
}
