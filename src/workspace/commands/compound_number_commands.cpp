/*
 * Numbers the structures drawn on the active sheet by collecting species and reactions, ordering
 * them and giving each compound a caption text. A shared non-zero group links a structure to its
 * caption: a re-run reads the group from the atoms, finds the text with tnum above 0 in that
 * group, and renumbers and moves it instead of adding another. Species and reactions are gathered
 * before the undo step is recorded, so a failed or empty run leaves the sheet as it was. Both
 * commands then raise the sheet counters and drop the ids of deleted captions from the selection.
 */
#include "workspace/commands/compound_number_commands.h"

#include <algorithm>
#include <set>

#include "reaction/compound_fields.h"
#include "reaction/compound_numbering.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

std::string plural(int n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// The group every live listed atom carries, 0 when they differ, one is 0 or none is live.
uint16_t shared_group(const MoleculeGraph& g, const std::vector<int32_t>& atoms) {
  // -1 means no live atom has been seen, so the first group is taken without a comparison. Groups
  // 4, 4, 5 give 0 at the third atom; 4, 4 and a dead atom give 4.
  int group = -1;
  for (int32_t a : atoms) {
    if (!g.is_atom_live(a)) continue;
    const uint16_t x = g.atoms[size_t(a)].group;
    if (x == 0 || (group >= 0 && x != group)) return 0;
    group = x;
  }
  return group > 0 ? uint16_t(group) : 0;
}

// Must run for each deleted caption, or the selection would keep the id of an object that has left
// the sheet.
void forget_selected(AppState& app, int32_t id) {
  app.selection.objects.erase(id);
  if (app.selection.current_object == id) app.selection.current_object = -1;
}

}  // namespace

PlacedText compound_caption(AppState& app, const std::string& text, float x, float y, int32_t group, int32_t number) {
  PlacedText t;
  t.id = app.document.take_next_object_id();
  t.x = x, t.y = y;
  t.text = text;
  t.font_size = app.inplace.text_edit_size;
  t.color = 0x1a1a1a;
  t.z = 0;
  t.group = group;
  // Adds the bold bit and keeps the other style bits of the in-place editor.
  t.tflags = uint8_t(app.inplace.text_edit_flags | 1);
  t.tfamily = app.inplace.text_edit_family;
  t.tchem = false;
  t.talign = 1;
  // A value above 0 is what marks a text as a compound number; later runs and the removal find
  // captions by it alone.
  t.tnum = number;
  return t;
}

int cmd_number_compounds(AppState& app) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return 0;
  std::vector<ReactionSpecies> compounds;
  std::vector<PerceivedReaction> reactions;
  try {
    const EditedStructure edited = edited_structure(app);
    compounds = collect_sheet_species(*sheet, edited);
    if (compounds.empty()) {
      set_status(app, "Number Compounds: nothing drawn to number", 2.5);
      return 0;
    }
    reactions = perceive_reactions(*sheet, sheet_arrows(*sheet), edited, app.text_measurer);
    const std::vector<PerceivedReaction> cycles = catalytic_cycle_reactions(*sheet, edited);
    reactions.insert(reactions.end(), cycles.begin(), cycles.end());
  } catch (const std::exception& e) {
    set_status(app, std::string("ERROR: reaction perception failed: ") + e.what(), 5);
    return 0;
  }
  CompoundNumberingOptions options;
  // Numbers start at 1 at the lowest, because a caption with tnum 0 would no longer count as one.
  // A start setting of 0 therefore gives 1, 2, 3.
  options.start = std::max(app.compound_number_start, 1);
  options.reaction_order = app.settings.scheme_number_order;
  options.number_reagents = app.settings.scheme_number_reagents;
  options.gap_mm = app.settings.scheme_number_gap;
  options.row_tolerance_mm = 8;
  const std::vector<NumberedCompound> numbered = number_compounds(compounds, reactions, options);
  if (numbered.empty()) {
    set_status(app, "Number Compounds: nothing to number", 2.5);
    return 0;
  }
  push_undo(app);
  int32_t next_group = app.max_group_number();
  // Ids of the captions written by this run, which the sweep below must spare.
  std::set<int32_t> kept;
  std::set<int32_t> claimed_groups;  // groups whose caption a compound of this run took
  int updated = 0, created = 0;
  for (const NumberedCompound& c : numbered) {
    MoleculeGraph* g = structure_graph_by_id(app, c.fragment_id);
    if (!g) continue;
    const std::string number = std::to_string(c.number);
    uint16_t group = shared_group(*g, c.atoms);
    // A second compound of a group that already gave its caption gets a group and a caption of its own.
    if (group != 0 && claimed_groups.count(group)) group = 0;
    if (group != 0) {
      claimed_groups.insert(group);
      PlacedText* caption = nullptr;
      for (SheetObject& o : sheet->objects)
        if (PlacedText* t = o.get_if<PlacedText>(); t && t->tnum > 0 && t->group == group) {
          caption = t;
          break;
        }
      if (caption) {
        caption->tnum = c.number;
        // A caption whose text holds compound fields keeps that text and gets only the new tnum;
        // any other text is replaced by the plain number.
        if (!has_compound_fields(caption->text)) caption->text = number;
        caption->x = c.caption_x, caption->y = c.caption_y;
        caption->tchem = false;
        caption->talign = 1;
        kept.insert(caption->id);
        ++updated;
        continue;
      }
    } else {
      // The new group is written to the atoms as well as to the caption, so that the next run
      // finds the pair again.
      group = uint16_t(next_group++);
      claimed_groups.insert(group);
      for (int32_t a : c.atoms)
        if (g->is_atom_live(a)) g->atoms[size_t(a)].group = group;
    }
    // Also reached when the structure has a group but no caption in it; the caption then joins the
    // existing group.
    const PlacedText t = compound_caption(app, number, c.caption_x, c.caption_y, group, c.number);
    kept.insert(t.id);
    sheet->objects.emplace_back(t);
    ++created;
  }
  // Captions whose structure is still drawn (left out of this numbering) stay.
  std::set<int32_t> drawn_groups;
  for (const SheetObject& o : sheet->objects)
    if (const PlacedFragment* f = o.as_fragment()) {
      // The structure being edited is read from the working graph, so groups assigned above count
      // as drawn.
      const MoleculeGraph& g = f->id == app.edited_fragment_id ? app.editor.graph : f->graph;
      for (int32_t a : g.atom_slots())
        if (g.atoms[size_t(a)].group) drawn_groups.insert(g.atoms[size_t(a)].group);
    }
  int stale = 0;
  // Removes numbered captions that this run did not write and whose group is 0 or no longer on any
  // atom. A caption of group 7 goes once the last atom of group 7 is gone.
  std::erase_if(sheet->objects, [&](const SheetObject& o) {
    const PlacedText* t = o.get_if<PlacedText>();
    if (!t || t->tnum <= 0 || kept.count(t->id)) return false;
    if (t->group != 0 && drawn_groups.count(t->group)) return false;
    forget_selected(app, t->id);
    ++stale;
    return true;
  });
  ++app.sheet_change_counter;
  ++app.sheet_object_generation;
  const int n = updated + created;
  std::string text = "numbered " + plural(n, "compound") + " from " + std::to_string(options.start) + " (" +
                     (options.reaction_order ? "reaction" : "reading") + " order)";
  if (stale > 0) text += ", " + std::to_string(stale) + " stale removed";
  set_status(app, text, 2.5);
  return n;
}

int cmd_remove_compound_numbers(AppState& app) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return 0;
  // The ids are collected before the erase, since the selection clean-up and the count need them
  // afterwards; an empty list returns without an undo step.
  std::vector<int32_t> ids;
  for (const SheetObject& o : sheet->objects)
    if (const PlacedText* t = o.get_if<PlacedText>(); t && t->tnum > 0) ids.push_back(t->id);
  if (ids.empty()) {
    set_status(app, "no compound numbers on this sheet", 2.5);
    return 0;
  }
  push_undo(app);
  std::erase_if(sheet->objects, [](const SheetObject& o) {
    const PlacedText* t = o.get_if<PlacedText>();
    return t && t->tnum > 0;
  });
  for (int32_t id : ids) forget_selected(app, id);
  ++app.sheet_change_counter;
  ++app.sheet_object_generation;
  set_status(app, "removed " + plural(int(ids.size()), "compound number"), 2.5);
  return int(ids.size());
}
