/*
 * Gives every perceived reaction a stoichiometry table on the sheet. analyze_stoichiometry
 * collects fresh rows per reaction, puts the panel's amounts into them and lets
 * find_tables_for_reactions pair reactions with tables already there. Paired tables get the new
 * rows in place, and each remaining reaction gets a new table near it. reactions, rows and the
 * pairing run in parallel by index, and the pairing holds positions in sheet.objects, which stay
 * valid because new tables are only appended.
 */
#include "reaction/stoich_analysis.h"

#include <algorithm>
#include <cmath>

#include "document/free_placement.h"

namespace quorvane::stoichtab {

namespace {

// The room kept between a new table and what is around it, mm.
constexpr float kTableGap = 3;

void apply_panel_amounts(std::vector<StoichEntry>& rows, const PanelAmounts& panel) {
  for (StoichEntry& e : rows) {
    const auto it = panel.find(e.species_key);
    // Key 0 marks a row without a species, so it takes no amounts even if the panel has an entry
    // for 0.
    if (e.species_key == 0 || it == panel.end()) continue;
    if (it->second.equiv > 0) e.equiv = it->second.equiv;
    // Rows of role 2 take the mass as received, all others as the sample. A mass of zero or less
    // leaves the row's own value.
    if (it->second.mass_mg > 0) (e.role == 2 ? e.received_mg : e.sample_mg) = it->second.mass_mg;
  }
}

// The union of the reaction's molecule boxes and its arrow's ends; false when there is none.
bool reaction_box(const PerceivedReaction& r, const std::vector<PlacedArrow>& arrows, float box[4]) {
  bool any = false;
  auto add = [&](float x0, float y0, float x1, float y1) {
    // The caller's box is uninitialised, so the first rectangle sets it before the minima and
    // maxima read it.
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

// Zero along an axis where the two overlap, so touching boxes are 0 apart; 3 to the side and 4
// below gives 5.
float box_gap(const float a[4], float x0, float y0, float x1, float y1) {
  const float dx = std::max({0.0f, x0 - a[2], a[0] - x1}), dy = std::max({0.0f, y0 - a[3], a[1] - y1});
  return std::hypot(dx, dy);
}

}  // namespace

std::vector<int> find_tables_for_reactions(const Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                           const std::vector<PerceivedReaction>& reactions,
                                           const std::vector<std::vector<StoichEntry>>& rows) {
  struct Pair {
    size_t reaction;
    int table;
    // matched counts the table rows paired with a row of the reaction, keyed those among them that
    // also share a nonzero key and the role.
    int keyed, matched;
    float distance;
  };
  std::vector<Pair> pairs;
  std::vector<int> tables;
  for (size_t i = 0; i < sheet.objects.size(); ++i)
    if (sheet.objects[i].get_if<PlacedStoichTable>()) tables.push_back(int(i));
  for (size_t r = 0; r < reactions.size() && r < rows.size(); ++r) {
    float box[4];
    const bool boxed = reaction_box(reactions[r], arrows, box);
    for (int i : tables) {
      const PlacedStoichTable& t = sheet.objects[size_t(i)].get<PlacedStoichTable>();
      const std::vector<int> match = match_rows(t.rows, rows[r], false);
      int keyed = 0, matched = 0;
      for (size_t k = 0; k < match.size(); ++k) {
        if (match[k] < 0) continue;
        ++matched;
        const StoichEntry& e = rows[r][size_t(match[k])];
        keyed += t.rows[k].species_key != 0 && t.rows[k].species_key == e.species_key && t.rows[k].role == e.role;
      }
      // One keyed row is enough. Without any, at least half of the table's rows must match: of
      // five rows, two are too few and three will do. A table without rows is never paired here.
      if (keyed == 0 && (matched == 0 || 2 * matched < int(t.rows.size()))) continue;
      pairs.push_back({r, i, keyed, matched, boxed ? box_gap(box, t.x, t.y, t.x + t.w, t.y + t.h) : 0.0f});
    }
  }
  // The best evidence comes first and distance only breaks ties; full ties keep the order of
  // reactions and then of the sheet.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    if (a.keyed != b.keyed) return a.keyed > b.keyed;
    if (a.matched != b.matched) return a.matched > b.matched;
    return a.distance < b.distance;
  });
  std::vector<int> out(reactions.size(), -1);
  std::vector<int> taken;
  // Walking down from the strongest pair gives each reaction at most one table and each table at
  // most one reaction.
  for (const Pair& p : pairs) {
    if (out[p.reaction] >= 0 || std::find(taken.begin(), taken.end(), p.table) != taken.end()) continue;
    out[p.reaction] = p.table;
    taken.push_back(p.table);
  }
  // A single table that matched nothing and has no keys, an empty one for example, goes to the
  // first reaction, so no second table is placed beside it.
  if (tables.size() == 1 && taken.empty()) {
    const PlacedStoichTable& t = sheet.objects[size_t(tables[0])].get<PlacedStoichTable>();
    const bool keyless = std::none_of(t.rows.begin(), t.rows.end(), [](const StoichEntry& e) { return e.species_key != 0; });
    const auto first = std::find(out.begin(), out.end(), -1);
    if (keyless && first != out.end()) *first = tables[0];
  }
  return out;
}

AnalyzeCounts analyze_stoichiometry(Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                    const std::vector<PerceivedReaction>& reactions, const EditedStructure& edited,
                                    const PanelAmounts& panel, const TableStyle& style, int32_t& next_object_id,
                                    const TextBoundsHook& measure) {
  AnalyzeCounts counts;
  std::vector<std::vector<StoichEntry>> rows;
  for (const PerceivedReaction& r : reactions) {
    rows.push_back(collect_species(sheet, r, edited));
    apply_panel_amounts(rows.back(), panel);
  }
  const std::vector<int> found = find_tables_for_reactions(sheet, arrows, reactions, rows);
  for (size_t k = 0; k < reactions.size(); ++k) {
    if (found[k] < 0) continue;
    PlacedStoichTable& t = sheet.objects[size_t(found[k])].get<PlacedStoichTable>();
    // Has to run before the assignment below, which discards the old rows and the amounts in them.
    // The table's place on the sheet is not changed.
    carry_over_amounts(rows[k], t.rows);
    t.rows = std::move(rows[k]);
    ++counts.refreshed;
  }
  std::vector<ObjectBounds> occupied;
  bool measured = false;
  for (size_t k = 0; k < reactions.size(); ++k) {
    if (found[k] >= 0) continue;
    // Measured only when the first new table is needed, and once; after that the list is kept up
    // to date by hand.
    if (!measured) occupied = occupied_boxes(sheet, edited.fragment_id, edited.graph, {}, nullptr, nullptr, measure), measured = true;
    PlacedStoichTable t;
    t.id = next_object_id++;
    t.rows = std::move(rows[k]);
    t.z = 0;
    t.group = 0;
    t.solvent = 0;
    t.view_columns = 0;
    t.view_layout = 255;
    // The size depends on the rows, so it is worked out after they are set and before a place is
    // sought.
    const TableLayout layout = layout_table(style, t);
    t.w = layout.width;
    t.h = layout.height;
    float box[4];
    float x = 20, y = 20;
    if (reaction_box(reactions[k], arrows, box)) x = box[0], y = box[3] + 8;
    // The right edge is held 2 mm inside the page first and the left edge last, so a table too
    // wide for the page starts at the left margin. On a 210 mm page a 100 mm table wanted at 150
    // moves to 108.
    t.x = std::max(std::min(x, sheet.page_width - t.w - 2), 2.0f);
    t.y = std::min(y, sheet.page_height - t.h - 2);
    // Under the reaction when that is clear, else the nearest clear place.
    free_spot(occupied, t.w, t.h, sheet.page_width, sheet.page_height, kTableGap, 2, t.x, t.y);
    // Makes the next new table in this loop keep clear of this one.
    occupied.push_back({t.x, t.y, t.x + t.w, t.y + t.h, true});
    sheet.objects.emplace_back(std::move(t));
    ++counts.placed;
  }
  return counts;
}

}  // namespace quorvane::stoichtab
