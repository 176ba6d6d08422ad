/*
 * Finds the reactions drawn on the active sheet and acts on them: stoichiometry tables, layout
 * clean-up, atom map numbers and bond-change marks. The reaction commands start by perceiving
 * arrows and reactions, stop with a status message when there is nothing to do, and push an undo
 * state before they write. The structure open in the editor has its live graph there and not in
 * its sheet object, so graph lookups compare ids with the edited fragment first. Mapping runs from
 * perceived reactions to atom views, then to atom pairs, and from these to numbers and marks in
 * the graphs.
 */
#include "workspace/commands/reaction_commands.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "document/sheet_arrangement.h"
#include "reaction/reaction_cleanup.h"
#include "reaction/stoich_analysis.h"
#include "reaction/stoich_model.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/editor_states.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"
#include "workspace/sheets/style_targets.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

// Adds the s for every count but 1: "1 arrow", "0 arrows", "2 arrows".
std::string plural(int n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// Used after objects were placed or moved. Edits to map numbers or reaction-centre marks raise
// only the first counter, which is also part of the key of the stale-table cache.
void sheet_changed(AppState& app) {
  ++sheet_change_counter_of(app);
  ++sheet_object_generation_of(app);
}

}  // namespace

EditedStructure edited_structure(const AppState& app) { return {&editor_of(app).graph, edited_fragment_id_of(app)}; }

// False means there is no sheet, which is silent, or perception threw, which is reported; the two
// lists may then be half filled and must not be used. True can still come with no reactions, so
// callers test for that themselves.
bool perceive_active_sheet(AppState& app, std::vector<PlacedArrow>& arrows, std::vector<PerceivedReaction>& reactions) {
  const Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return false;
  try {
    arrows = sheet_arrows(*sheet);
    reactions = perceive_reactions(*sheet, arrows, edited_structure(app), text_measurer_of(app));
    return true;
  } catch (const std::exception& e) {
    set_status(app, std::string("ERROR: reaction perception failed: ") + e.what(), 5);
    return false;
  }
}

void cmd_analyze_stoichiometry(AppState& app) {
  std::vector<PlacedArrow> arrows;
  std::vector<PerceivedReaction> reactions;
  if (!perceive_active_sheet(app, arrows, reactions)) return;
  if (reactions.empty()) {
    set_status(app,
               "Analyze Stoichiometry: no reaction found (draw molecules around a straight reaction arrow)", 2.5);
    return;
  }
  // Pushed only once a reaction is known to exist, so a run that ends in the message above leaves
  // no undo state.
  push_undo(app);
  const stoichtab::AnalyzeCounts n = stoichtab::analyze_stoichiometry(
      *document_of(app).current_sheet(), arrows, reactions, edited_structure(app), panel_amounts_of(app),
      {settings_of(app).stoich_columns, settings_of(app).stoich_layout}, document_of(app).next_object_id,
      text_measurer_of(app));
  sheet_changed(app);
  set_status(app,
             "stoichiometry: " + std::to_string(n.placed) + " placed, " + std::to_string(n.refreshed) +
                 " refreshed - double-click a cell to enter amounts",
             2.5);
}

namespace {

// Compares row by row in order, so the same species in a different order count as different. Only
// role, formula and label matter; a change in any other field does not make a table stale.
bool same_species(const std::vector<stoichtab::StoichEntry>& a, const std::vector<stoichtab::StoichEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].role != b[i].role || a[i].formula != b[i].formula || a[i].label != b[i].label) return false;
  return true;
}

}  // namespace

// Gives the ids of tables whose rows no longer match a reaction on the sheet. The result refers to
// the cache itself, so the next call may change it under a caller that keeps the reference.
const std::vector<int32_t>& stale_stoich_tables(AppState& app) {
  auto& cache = caches_of(app).stale_tables;
  const Sheet* sheet = document_of(app).current_sheet();
  bool any = false;
  if (sheet)
    for (const SheetObject& o : sheet->objects) any = any || o.kind() == SheetObject::STOICH_TABLE;
  // Without a table the costly perception is skipped. This also covers a missing sheet, so the
  // pointer can be used freely below.
  if (!any) {
    cache.ids.clear();
    cache.valid = false;
    return cache.ids;
  }
  // The key mixes what the answer depends on: sheet changes, structure edits, the live graph's
  // topology and the active sheet. The cast through uint32_t keeps a negative edit count from
  // filling the upper bits by sign extension. With counter 2, edit count 1 and the rest 0 the key
  // is 2000006 ^ 1048576 = 951430.
  const uint64_t key = (sheet_change_counter_of(app) * 1000003ull) ^ (uint64_t(uint32_t(document_state_of(app).edit_count)) << 20) ^
                       editor_of(app).graph.topology_hash() ^ uint64_t(document_of(app).active_sheet);
  if (cache.valid && cache.key == key) return cache.ids;
  // The key is stored before the work that may throw. A sheet that cannot be perceived then gives
  // an empty list from the cache until something changes, instead of failing again on each call.
  cache.key = key;
  cache.valid = true;
  cache.ids.clear();
  std::vector<PlacedArrow> arrows;
  std::vector<PerceivedReaction> reactions;
  try {
    arrows = sheet_arrows(*sheet);
    reactions = perceive_reactions(*sheet, arrows, edited_structure(app), text_measurer_of(app));
  } catch (const std::exception&) {
    return cache.ids;
  }
  std::vector<std::vector<stoichtab::StoichEntry>> rows;
  for (const PerceivedReaction& r : reactions) rows.push_back(stoichtab::collect_species(*sheet, r, edited_structure(app)));
  // found runs parallel to reactions and rows: entry k is the sheet index of the table for
  // reaction k, or negative when it has none.
  const std::vector<int> found = stoichtab::find_tables_for_reactions(*sheet, arrows, reactions, rows);
  std::vector<char> current(sheet->objects.size(), 0);
  for (size_t k = 0; k < found.size(); ++k) {
    if (found[k] < 0) continue;
    const PlacedStoichTable& t = sheet->objects[size_t(found[k])].get<PlacedStoichTable>();
    current[size_t(found[k])] = same_species(t.rows, rows[k]);
  }
  // A table that no reaction claimed still has 0 here and so counts as stale, while one without
  // rows is left out. With filled tables at indexes 3 and 6, and only 3 found with equal rows, the
  // id of the table at 6 is returned.
  for (size_t i = 0; i < sheet->objects.size(); ++i)
    if (const auto* t = sheet->objects[i].get_if<PlacedStoichTable>(); t && !t->rows.empty() && !current[i])
      cache.ids.push_back(t->id);
  return cache.ids;
}

int cmd_clean_up_reactions(AppState& app) {
  std::vector<PlacedArrow> arrows;
  std::vector<PerceivedReaction> reactions;
  if (!perceive_active_sheet(app, arrows, reactions)) return 0;
  Sheet& sheet = *document_of(app).current_sheet();
  // The report lists the moves, which are applied below, so a report with nothing laid out returns
  // before any undo state is pushed.
  const CleanUpReport report = clean_up_reactions(sheet, arrows, reactions, 3.0f, edited_structure(app), text_measurer_of(app));
  if (report.laid_out == 0) {
    set_status(app,
               reactions.empty() ? "no reaction found (molecules around a straight arrow)"
                                 : "nothing to clean up (multi-tailed arrows are left as drawn)",
               2.5);
    return 0;
  }
  push_undo(app);
  for (const SpeciesMove& m : report.species_moves) {
    SheetObject* o = sheet.object_by_id(m.fragment_id);
    PlacedFragment* f = o ? o->as_fragment() : nullptr;
    // The atom shifts below divide by the scale, so a fragment whose scale is zero, negative or
    // not a number is skipped.
    if (!f || !(f->scale > 0)) continue;
    const bool edited = f->id == edited_fragment_id_of(app);
    MoleculeGraph& g = edited ? editor_of(app).graph : f->graph;
    // A fragment that moves as a whole only has its origin shifted. The edited structure, or a
    // species that is just part of a fragment, is moved atom by atom.
    if (!edited && int32_t(m.atoms.size()) >= f->graph.live_atom_count) {
      f->x += m.dx;
      f->y += m.dy;
      continue;
    }
    for (int32_t a : m.atoms)
      if (g.is_atom_live(a)) {
        // Moves are in sheet units and atoms in the fragment's own, hence the division: a shift of
        // 30 at scale 2 moves the atom by 15.
        g.atoms[size_t(a)].x += m.dx / f->scale;
        g.atoms[size_t(a)].y += m.dy / f->scale;
      }
  }
  for (const ObjectMove& m : report.object_moves)
    if (SheetObject* o = sheet.object_by_id(m.object_id)) translate_sheet_object(*o, m.dx, m.dy);
  for (const ArrowUpdate& u : report.arrow_updates) {
    // The index refers to the list perceived at the start; the object is then found by id, because
    // positions in that list are not positions on the sheet.
    if (u.arrow_index < 0 || size_t(u.arrow_index) >= arrows.size()) continue;
    SheetObject* o = sheet.object_by_id(arrows[size_t(u.arrow_index)].id);
    PlacedArrow* a = o ? o->get_if<PlacedArrow>() : nullptr;
    if (!a) continue;
    // Only these coordinates are taken over, so the arrow keeps its id and its other fields.
    a->x1 = u.arrow.x1, a->y1 = u.arrow.y1, a->x2 = u.arrow.x2, a->y2 = u.arrow.y2;
    a->cx = u.arrow.cx, a->cy = u.arrow.cy;
  }
  sheet_changed(app);
  set_status(app, "cleaned up " + plural(report.laid_out, "reaction"), 2.5);
  return report.laid_out;
}

// Null when there is no sheet, no object with this id, or the object is not a fragment. The
// pointer leads into the sheet or the editor, so do not hold it while objects are added or
// removed.
MoleculeGraph* structure_graph_by_id(AppState& app, int32_t id) {
  if (edited_fragment_id_of(app) > 0 && id == edited_fragment_id_of(app)) return &editor_of(app).graph;
  Sheet* sheet = document_of(app).current_sheet();
  SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
  PlacedFragment* f = o ? o->as_fragment() : nullptr;
  return f ? &f->graph : nullptr;
}

// The edited fragment is represented by the editor's graph in place of its stored one, so edits
// reach the live atoms and no structure is listed twice.
std::vector<MoleculeGraph*> active_sheet_graphs(AppState& app) {
  std::vector<MoleculeGraph*> out;
  bool edited_seen = false;
  if (Sheet* sheet = document_of(app).current_sheet())
    for (SheetObject& o : sheet->objects)
      if (PlacedFragment* f = o.as_fragment()) {
        const bool edited = edited_fragment_id_of(app) > 0 && f->id == edited_fragment_id_of(app);
        edited_seen = edited_seen || edited;
        out.push_back(edited ? &editor_of(app).graph : &f->graph);
      }
  // A working structure that no fragment on the sheet stands for is added at the end, unless it is
  // empty.
  if (!edited_seen && editor_of(app).graph.live_atom_count > 0) out.push_back(&editor_of(app).graph);
  return out;
}

int next_free_map_number(AppState& app) {
  std::set<int> used;
  for (const MoleculeGraph* g : active_sheet_graphs(app))
    for (int32_t a : g->atom_slots())
      if (g->atoms[size_t(a)].atom_map > 0) used.insert(g->atoms[size_t(a)].atom_map);
  // Takes the lowest gap, not one above the highest: with 1, 2 and 4 in use the answer is 3.
  int n = 1;
  while (used.count(n)) ++n;
  return n;
}

bool set_atom_map_number(AppState& app, MoleculeGraph& graph, int atom, int number) {
  if (!graph.is_atom_live(atom)) return false;
  push_undo(app);
  if (number > 0) {
    // A number is unique within one connected structure, so a previous holder there loses it.
    // Atoms of other structures keep theirs, since an equal number on both sides of an arrow is
    // what pairs two atoms.
    for (int32_t other : component_atoms(graph, atom))
      if (other != atom && graph.atoms[size_t(other)].atom_map == number) graph.atoms[size_t(other)].atom_map = 0;
    graph.atoms[size_t(atom)].atom_map = number;
    set_sheet_display_switch(app, &Style::atom_map_mode, 1);
  } else {
    graph.atoms[size_t(atom)].atom_map = 0;
  }
  ++sheet_change_counter_of(app);
  return true;
}

// Views hold pointers to graphs plus atom indexes, so they stay usable only while those graphs
// stay in place. Species whose structure cannot be found are left out.
std::vector<ReactionAtomView> reaction_atom_views(AppState& app, const std::vector<PerceivedReaction>& reactions) {
  std::vector<ReactionAtomView> out;
  auto side = [&](const std::vector<ReactionSpecies>& species, std::vector<ReactionAtomRef>& refs) {
    for (const ReactionSpecies& s : species) {
      const MoleculeGraph* g = structure_graph_by_id(app, s.fragment_id);
      if (!g) continue;
      for (int32_t a : s.atoms)
        if (g->is_atom_live(a)) refs.push_back({g, s.fragment_id, a});
    }
  };
  for (const PerceivedReaction& r : reactions) {
    ReactionAtomView v;
    side(r.reactants, v.reactant_atoms);
    side(r.products, v.product_atoms);
    // Pairs hold positions in the two lists, not atom ids, and the first product atom with the
    // number wins. Reactant maps 0, 2, 1 against product maps 1, 2 give the pairs (1, 1) and (2,
    // 0).
    for (size_t i = 0; i < v.reactant_atoms.size(); ++i) {
      const ReactionAtomRef& ri = v.reactant_atoms[i];
      const int32_t m = ri.graph->atoms[size_t(ri.atom)].atom_map;
      if (m <= 0) continue;
      for (size_t j = 0; j < v.product_atoms.size(); ++j) {
        const ReactionAtomRef& pj = v.product_atoms[j];
        if (pj.graph->atoms[size_t(pj.atom)].atom_map == m) {
          v.mapped_pairs.emplace_back(int32_t(i), int32_t(j));
          break;
        }
      }
    }
    out.push_back(std::move(v));
  }
  return out;
}

int apply_reaction_centres(const ReactionAtomView& view, const AtomPairs& pairs) {
  // The references point into the sheet's (or the editor's) graphs, which the
  // commands own mutably; the views only keep them read-only for the mapper.
  for (const auto* side : {&view.reactant_atoms, &view.product_atoms})
    for (const ReactionAtomRef& r : *side) {
      if (!r.graph || !r.graph->is_atom_live(r.atom)) continue;
      MoleculeGraph& g = const_cast<MoleculeGraph&>(*r.graph);
      // Old marks around all atoms of the view go before new ones are set, so repeating the
      // command leaves no mark from an earlier mapping.
      for (int32_t b : g.incident_bonds(r.atom)) g.reaction_centers.erase(b);
    }
  const std::vector<BondChange> changes = reaction_bond_changes(view.reactant_atoms, view.product_atoms, pairs);
  // Flags are combined with |=, so a bond that appears in more than one change keeps all of its
  // flags.
  for (const BondChange& c : changes)
    if (c.graph && c.bond >= 0) const_cast<MoleculeGraph&>(*c.graph).reaction_centers[c.bond] |= c.flags;
  return int(changes.size());
}

int cmd_map_reaction(AppState& app) {
  std::vector<PlacedArrow> arrows;
  std::vector<PerceivedReaction> reactions;
  if (!perceive_active_sheet(app, arrows, reactions)) return 0;
  if (reactions.empty()) {
    set_status(app, "Map Reaction: no reaction found (draw molecules around a straight reaction arrow)", 2.5);
    return 0;
  }
  // The views must be built before the numbers are zeroed below: their mapped pairs are the only
  // record of the existing mapping, and are handed to the mapper later.
  const std::vector<ReactionAtomView> views = reaction_atom_views(app, reactions);
  push_undo(app);
  auto map_of = [](const ReactionAtomRef& r) -> int32_t& {
    return const_cast<MoleculeGraph&>(*r.graph).atoms[size_t(r.atom)].atom_map;
  };
  for (const ReactionAtomView& v : views)
    for (const auto* side : {&v.reactant_atoms, &v.product_atoms})
      for (const ReactionAtomRef& r : *side) map_of(r) = 0;
  // Collected after the zeroing, so it holds just the numbers on structures outside the reactions,
  // which new pairs must avoid.
  std::set<int32_t> used;
  for (const MoleculeGraph* g : active_sheet_graphs(app))
    for (int32_t a : g->atom_slots())
      if (g->atoms[size_t(a)].atom_map > 0) used.insert(g->atoms[size_t(a)].atom_map);
  // Runs on across all arrows, so separate pairs do not share a number. With 1 and 3 in use, new
  // pairs get 2, 4, 5.
  int32_t candidate = 1;
  int pairs = 0, unmapped = 0;
  for (const ReactionAtomView& v : views) {
    const AtomMappingResult m = map_reaction_atoms(v.reactant_atoms, v.product_atoms, v.mapped_pairs);
    for (const auto& [i, j] : m.pairs) {
      // A structure may be the product of one arrow and the reactant of the next. In A to B to C,
      // the pair A-B gets 1; the second arrow then reads 1 from B and passes it to C, so one atom
      // keeps its number through the sequence.
      int32_t number = map_of(v.reactant_atoms[size_t(i)]);
      if (number < 1) {
        while (used.count(candidate)) ++candidate;
        used.insert(candidate);
        number = candidate;
      }
      map_of(v.reactant_atoms[size_t(i)]) = number;
      map_of(v.product_atoms[size_t(j)]) = number;
    }
    pairs += int(m.pairs.size());
    unmapped += m.unmapped_reactant_atoms + m.unmapped_product_atoms;
    apply_reaction_centres(v, m.pairs);
  }
  if (pairs > 0) {
    set_sheet_display_switch(app, &Style::atom_map_mode, 1);
    ++sheet_change_counter_of(app);
    std::string text = "mapped " + plural(pairs, "atom pair") + " across " + plural(int(reactions.size()), "arrow");
    if (unmapped > 0) text += "; " + plural(unmapped, "atom") + " left unmapped (map them by hand with the mapping tool)";
    set_status(app, text, 2.5);
    return pairs;
  }
  set_status(app, "Map Reaction: no atom correspondence found", 2.5);
  return 0;
}

int cmd_mark_reaction_centres(AppState& app) {
  std::vector<PlacedArrow> arrows;
  std::vector<PerceivedReaction> reactions;
  if (!perceive_active_sheet(app, arrows, reactions)) return 0;
  if (reactions.empty()) {
    set_status(app, "Mark Reaction Centers: no reaction found (draw molecules around a straight reaction arrow)",
               2.5);
    return 0;
  }
  std::vector<ReactionAtomView> views = reaction_atom_views(app, reactions);
  // One mapped pair anywhere is enough to use the mapping as it stands; the automatic mapper runs
  // only when no reaction has any.
  const bool mapped = std::any_of(views.begin(), views.end(), [](const auto& v) { return !v.mapped_pairs.empty(); });
  if (!mapped) {
    if (cmd_map_reaction(app) == 0) return 0;
    // The earlier views were built without pairs and have to be rebuilt from the new numbers. The
    // reactions can be reused, since mapping changes numbers and marks but no atoms.
    views = reaction_atom_views(app, reactions);
  }
  push_undo(app);
  int n = 0;
  // Reactions without a mapped pair are passed over, because applying an empty pairing would first
  // erase the marks they have.
  for (const ReactionAtomView& v : views)
    if (!v.mapped_pairs.empty()) n += apply_reaction_centres(v, v.mapped_pairs);
  if (n > 0) {
    set_sheet_display_switch(app, &Style::reaction_center_mode, 1);
    ++sheet_change_counter_of(app);
    set_status(app,
               "marked " + plural(n, "reaction-centre bond") +
                   " (red x cut, green x formed, amber stroke order changed)",
               2.5);
    return n;
  }
  set_status(app, "Mark Reaction Centers: no bond changed between the mapped atoms", 2.5);
  return 0;
}

int cmd_clear_atom_mapping(AppState& app) {
  const std::vector<MoleculeGraph*> graphs = active_sheet_graphs(app);
  int mapped = 0;
  for (const MoleculeGraph* g : graphs)
    for (int32_t a : g->atom_slots()) mapped += g->atoms[size_t(a)].atom_map != 0;
  // Reaction-centre marks alone do not get past this test; they have their own command below. When
  // maps exist, both are cleared together.
  if (mapped == 0) {
    set_status(app, "nothing on this sheet is mapped", 2.5);
    return 0;
  }
  push_undo(app);
  int marks = 0;
  for (MoleculeGraph* g : graphs) {
    for (int32_t a : g->atom_slots()) g->atoms[size_t(a)].atom_map = 0;
    marks += int(g->reaction_centers.size());
    g->reaction_centers.clear();
  }
  set_sheet_display_switch(app, &Style::atom_map_mode, 0);
  set_sheet_display_switch(app, &Style::reaction_center_mode, 0);
  // The mapping tool's remembered atom is dropped as well, so that its next click does not
  // continue a pick made before the clearing.
  map_pick_of(app).atom = map_pick_of(app).structure = -1;
  ++sheet_change_counter_of(app);
  std::string text = "cleared " + plural(mapped, "atom map");
  if (marks > 0) text += " and " + plural(marks, "reaction-centre mark");
  set_status(app, text, 2.5);
  return mapped;
}

int cmd_clear_reaction_centres(AppState& app) {
  const std::vector<MoleculeGraph*> graphs = active_sheet_graphs(app);
  int marks = 0;
  for (const MoleculeGraph* g : graphs) marks += int(g->reaction_centers.size());
  // Counting comes first, so a sheet without marks gets neither an undo state nor a changed
  // display switch.
  if (marks == 0) {
    set_status(app, "no reaction centres are marked on this sheet", 2.5);
    return 0;
  }
  push_undo(app);
  // Only the marks go; the atom map numbers stay, so the centres can be marked again from the same
  // mapping.
  for (MoleculeGraph* g : graphs) g->reaction_centers.clear();
  set_sheet_display_switch(app, &Style::reaction_center_mode, 0);
  ++sheet_change_counter_of(app);
  set_status(app, "cleared " + plural(marks, "reaction-centre mark"), 2.5);
  return marks;
}
