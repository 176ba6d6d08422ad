#include "reaction/stoich_analysis.h"

#include <algorithm>
#include <cmath>

namespace quorvane::stoichtab {

std::vector<uint64_t> reaction_species_keys(const PerceivedReaction& r) {
  std::vector<uint64_t> keys;
  for (const auto* list : {&r.reactants, &r.above, &r.below, &r.products})
    for (const ReactionSpecies& s : *list) keys.push_back(species_key(s));
  return keys;
}

int find_table_for_reaction(const Sheet& sheet, const std::vector<uint64_t>& keys, const std::set<int32_t>* claimed) {
  int best = -1, best_hits = 0, tables = 0, only = -1;
  for (size_t i = 0; i < sheet.objects.size(); ++i) {
    const PlacedStoichTable* t = sheet.objects[i].get_if<PlacedStoichTable>();
    if (!t) continue;
    ++tables;
    only = int(i);
    if (claimed && claimed->count(t->id)) continue;
    int hits = 0;
    for (const StoichEntry& e : t->rows)
      if (e.species_key != 0 && std::find(keys.begin(), keys.end(), e.species_key) != keys.end()) ++hits;
    if (hits > best_hits) best = int(i), best_hits = hits;
  }
  if (best >= 0) return best;
  if (tables != 1) return -1;
  const PlacedStoichTable& t = sheet.objects[size_t(only)].get<PlacedStoichTable>();
  if (claimed && claimed->count(t.id)) return -1;
  for (const StoichEntry& e : t.rows)
    if (e.species_key != 0) return -1;  // another reaction's table
  return only;
}

namespace {

void apply_panel_amounts(std::vector<StoichEntry>& rows, const PanelAmounts& panel) {
  for (StoichEntry& e : rows) {
    const auto it = panel.find(e.species_key);
    if (e.species_key == 0 || it == panel.end()) continue;
    if (it->second.equiv > 0) e.equiv = it->second.equiv;
    if (it->second.mass_mg > 0) (e.role == 2 ? e.received_mg : e.sample_mg) = it->second.mass_mg;
  }
}

// The union of the reaction's molecule boxes and its arrow's ends; false when there is none.
bool reaction_box(const PerceivedReaction& r, const std::vector<PlacedArrow>& arrows, float box[4]) {
  bool any = false;
  auto add = [&](float x0, float y0, float x1, float y1) {
    if (!any) box[0] = x0, box[1] = y0, box[2] = x1, box[3] = y1;
    box[0] = std::min(box[0], x0), box[1] = std::min(box[1], y0);
    box[2] = std::max(box[2], x1), box[3] = std::max(box[3], y1);
    any = true;
  };
  for (const auto* list : {&r.reactants, &r.above, &r.below, &r.products})
    for (const ReactionSpecies& s : *list)
      if (s.has_box) add(s.box[0], s.box[1], s.box[2], s.box[3]);
  if (r.arrow_index >= 0 && size_t(r.arrow_index) < arrows.size()) {
    const PlacedArrow& a = arrows[size_t(r.arrow_index)];
    add(a.x1, a.y1, a.x1, a.y1);
    add(a.x2, a.y2, a.x2, a.y2);
  }
  return any;
}

// A new table never lies over another: where it would, it goes 4 mm below that
// one (the next step of a scheme drawn to the right has its table under the
// last one's), as often as it takes.
void move_below_other_tables(const Sheet& sheet, PlacedStoichTable& t) {
  for (bool moved = true; moved;) {
    moved = false;
    for (const SheetObject& o : sheet.objects) {
      const PlacedStoichTable* other = o.get_if<PlacedStoichTable>();
      if (!other || other->id == t.id) continue;
      const bool apart = t.x + t.w <= other->x || other->x + other->w <= t.x || t.y + t.h <= other->y ||
                         other->y + other->h <= t.y;
      if (apart) continue;
      t.y = other->y + other->h + 4;
      moved = true;
    }
  }
}

}  // namespace

AnalyzeCounts analyze_stoichiometry(Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                    const std::vector<PerceivedReaction>& reactions, const EditedStructure& edited,
                                    const PanelAmounts& panel, const TableStyle& style, int32_t& next_object_id) {
  AnalyzeCounts counts;
  std::set<int32_t> claimed;
  for (const PerceivedReaction& r : reactions) {
    std::vector<StoichEntry> rows = collect_species(sheet, r, edited);
    apply_panel_amounts(rows, panel);
    const int found = find_table_for_reaction(sheet, reaction_species_keys(r), &claimed);
    if (found >= 0) {
      PlacedStoichTable& t = sheet.objects[size_t(found)].get<PlacedStoichTable>();
      carry_over_amounts(rows, t.rows);
      t.rows = std::move(rows);
      claimed.insert(t.id);
      ++counts.refreshed;
      continue;
    }
    PlacedStoichTable t;
    t.id = next_object_id++;
    t.rows = std::move(rows);
    t.z = 0;
    t.group = 0;
    t.solvent = 0;
    t.view_columns = 0;
    t.view_layout = 255;
    const TableLayout layout = layout_table(style, t);
    t.w = layout.width;
    t.h = layout.height;
    float box[4];
    float x = 20, y = 20;
    if (reaction_box(r, arrows, box)) x = box[0], y = box[3] + 8;
    t.x = std::max(std::min(x, sheet.page_width - t.w - 2), 2.0f);
    t.y = std::min(y, sheet.page_height - t.h - 2);
    move_below_other_tables(sheet, t);
    claimed.insert(t.id);
    sheet.objects.emplace_back(std::move(t));
    ++counts.placed;
  }
  return counts;
}

}  // namespace quorvane::stoichtab
