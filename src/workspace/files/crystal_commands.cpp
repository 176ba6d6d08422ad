#include "workspace/files/crystal_commands.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "chem/ring_cache.h"
#include "core/formula.h"
#include "core/graph_components.h"
#include "edit/edit_frame.h"
#include "formats/crystal/crystal_import.h"
#include "formats/crystal/crystal_molecules.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/file_command_states.h"
#include "workspace/files/molecule_import.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/placement.h"
#include "workspace/sheets/structure_upkeep.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

namespace {

// A built block on its way to the editor: what the worker makes of it (its bond
// orders, charges and stereochemistry with the report, and the structure the
// editor shows, aromatic rings perceived and laid out, all with one ring record)
// and what stopped it ("" when nothing did).
struct BlockShow {
  quorvane::CrystalBlockLoad load;
  quorvane::MoleculeGraph shown;
  std::string error;
};

void perceive_and_lay_out(BlockShow& show) {
  try {
    quorvane::perceive_crystal_block(show.load);
    show.shown = show.load.graph.copy_structure();
    show.load.graph = quorvane::MoleculeGraph{};
    quorvane::prepare_graph_for_editor(show.shown, show.load.rings);
    // The frame keeps the working structure in canonical order: it comes so, its
    // rings searched again for the new numbering, and the frame renumbers nothing.
    // The block's positions go through the renumbering with the atoms they place.
    quorvane::MoleculeGraph& g = show.shown;
    g.conformers = {show.load.conformer};
    g.active = g.fallback = 0;
    g.conformer_stamp = g.topology_hash();
    quorvane::MoleculeGraph::IdMaps maps;
    if (renumber_canonically(g, show.load.rings, maps)) quorvane::cached_sssr_quietly(g, show.load.rings);
    if (g.conformers.size() == 1) show.load.conformer = g.conformers[0];
  } catch (const std::exception& e) {
    show.error = e.what();
  } catch (...) {
    show.error = "<unknown>";
  }
}

// The perceived block lands on the frame. An import adds the crystal's structure
// to the sheet (beside what is there, as every import does) with one undo step;
// showing another block or cell repeat puts it in place of the one shown.
void land_block(AppState& app, BlockShow& show, bool add, const std::string& suffix, bool fit) {
  // The view is fitted to the drawing with the crystal in it, not before it came.
  if (fit) view_of(app).fit_drawing_request = true;
  if (!show.error.empty()) {
    report_import(app, false, "ERROR: " + show.error);
    return;
  }
  UndoStep step(app);  // the crystal that lands, added or in place of the structure
  quorvane::RingCache& rings = show.load.rings;
  PlacementNote placed;
  if (add) {
    push_undo(app);
    placed = place_molecule(app, show.shown, nullptr, rings);
    editor_ids_of(app).atom_label_texts.clear();
  } else {
    quorvane::load_prepared_graph_into_editor(editor_of(app), std::move(show.shown));
    if (quorvane::ring_record_matches(editor_of(app).graph, rings)) caches_of(app).ring_cache = std::move(rings);
    editor_ids_of(app).atom_label_texts.clear();
  }
  selection_of(app).current_atom = -1;
  selection_of(app).current_bond = -1;
  selection_of(app).atoms.clear();
  set_single_conformer(app, show.load.conformer);
  crystal_of(app).stamp = editor_of(app).graph.topology_hash();
  view_of(app).view_3d = true;
  report_import(app, true, with_placement_note(show.load.report + suffix, placed));
  if (add) set_status(app, with_placement_note(kCrystalViewHint, placed), 12);
}

// Builds block i at once; a block that builds is selected and shown once the
// worker has perceived and laid it out (see land_block). False, with the build's
// error, when it does not build.
bool show_block(AppState& app, int block, std::string& report, bool add, const std::string& suffix = "") {
  CrystalView& crystal = crystal_of(app);
  auto show = std::make_shared<BlockShow>();
  show->load = quorvane::build_crystal_block(crystal.blocks, block, std::clamp(crystal.cells, 1, 3));
  report = show->load.report;
  if (!show->load.ok) return false;
  crystal.selected = block;
  const int atoms = show->load.graph.live_atom_count;
  report = "perceiving and laying out data_" + crystal.blocks[size_t(block)].name + " (" + std::to_string(atoms) +
           " atoms) ...";
  const bool fit = add && std::exchange(view_of(app).fit_drawing_request, false);
  run_off_frame_then(
      app, "data_" + crystal.blocks[size_t(block)].name, atoms, [show] { perceive_and_lay_out(*show); },
      [show, add, suffix, fit](AppState& a) { land_block(a, *show, add, suffix, fit); });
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
    const std::string skipped = i > 0 ? "  (" + std::to_string(i) + " unbuildable blocks skipped)" : "";
    if (show_block(app, int(i), one, true, skipped)) {
      report = one;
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

namespace {

// The molecules of one cell land on the frame: each beside the content, with the
// crystal molecule's looks and, around a charged complex, brackets; one undo step.
void place_crystal_molecules(AppState& app, quorvane::CrystalDrawing& drawing, const std::string& key) {
  if (!drawing.ok) {
    report_import(app, false, drawing.report);
    return;
  }
  CrystalView& crystal = crystal_of(app);
  crystal.drawn_key = key;
  crystal.drawn_formulas.clear();
  for (const quorvane::CrystalMolecule& m : drawing.molecules)
    crystal.drawn_formulas.push_back(quorvane::ElementCounts::from_graph(m.graph).hill_formula());
  push_undo(app);
  const quorvane::Style kept = editor_of(app).style;
  PlacementNote placed;
  for (quorvane::CrystalMolecule& m : drawing.molecules) {
    placed += add_fragment_beside_content(app, m.graph, nullptr);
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
  const std::string report = with_placement_note(drawing.report, placed);
  report_import(app, true, report);
  set_status(app, report, 5);  // in place of the crystal view's hint
}

}  // namespace

bool cmd_draw_crystal_molecules(AppState& app, std::string& report) {
  CrystalView& crystal = crystal_of(app);
  const size_t index = size_t(std::max(crystal.selected, 0));
  if (index >= crystal.blocks.size()) {
    report = "ERROR: no crystal loaded";
    return false;
  }
  // A second click draws nothing while the molecules drawn the first time are still there.
  const std::string key = crystal.source_path + "\n" + std::to_string(crystal.selected) + "\n" +
                          std::to_string(document_of(app).active_sheet);
  if (key == crystal.drawn_key && sheet_holds_formulas(app, crystal.drawn_formulas)) {
    report = "these molecules are on the sheet already (Draw 2D draws them once)";
    return false;
  }
  // The cell's molecules, their stereochemistry from 3D and their layouts come
  // from the worker, which holds its own copy of the block.
  const std::string name = "the molecules of data_" + crystal.blocks[index].name;
  auto block = std::make_shared<std::vector<quorvane::CifBlock>>(1, crystal.blocks[index]);
  auto drawing = std::make_shared<quorvane::CrystalDrawing>();
  report = "drawing " + name + " ...";
  run_off_frame_then(
      app, name, 0,
      [block, drawing] {
        try {
          *drawing = quorvane::crystal_molecules_for_drawing(*block, 0);
        } catch (const std::exception& e) {
          *drawing = quorvane::CrystalDrawing{};
          drawing->report = std::string("ERROR: ") + e.what();
        }
      },
      [drawing, key](AppState& a) { place_crystal_molecules(a, *drawing, key); });
  return true;
}

void open_cif_crystal(AppState& app, const std::string& path) {
  std::string report;
  const bool ok = import_cif_file(app, path, report);
  report_import(app, ok, report);
}

void draw_crystal_molecules_command(AppState& app) {
  std::string report;
  if (!cmd_draw_crystal_molecules(app, report)) report_import(app, false, report);
}
