/*
 * Computes where the molecules, signs, texts and arrows of a sheet's reactions should go, without
 * changing the sheet. Reactions are taken so that a step comes before the steps it feeds, and each
 * is laid out in a frame running along its own arrow. All of them share one Run, which remembers
 * the boxes as moved so far; a product placed by one step is thereby the fixed point from which
 * the next step's arrow starts. Moves add up in the Run and are copied to the report at the end.
 */
#include "reaction/reaction_cleanup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "depict/drawn_bounds.h"
#include "depict/object_bounds.h"

namespace quorvane {

namespace {

using Key = std::pair<int32_t, int32_t>;  // fragment id, first atom
using Box = std::array<float, 4>;

// Ties a product to the reactant of a later step: both count as the same molecule when the
// fragment and the first listed atom agree. An empty atom list counts as atom 0.
Key key_of(const ReactionSpecies& s) { return {s.fragment_id, s.atoms.empty() ? 0 : s.atoms.front()}; }

struct PlacedSpecies {
  Box box;
  bool placed = false;
};

// One run: the boxes as moved so far and the moves collected. A species' box is
// what it draws, labels included (two molecules spaced by their atom centres
// would overlap by their labels), and never less than its atoms' box.
struct Run {
  const Sheet& sheet;
  EditedStructure edited;
  const TextBoundsHook& measure;
  std::map<Key, PlacedSpecies> placed;
  std::map<Key, SpeciesMove> species_moves;
  std::map<int32_t, std::pair<float, float>> object_moves;
  std::map<int32_t, std::unique_ptr<DrawnStructure>> drawings;  // by fragment id
  std::map<Key, Box> drawn_boxes;

  // The box at the original position, cached per species; moves are kept in placed instead. One
  // DrawnStructure is built per fragment and shared by the molecules in it.
  Box drawn_box(const ReactionSpecies& s) {
    const auto known = drawn_boxes.find(key_of(s));
    if (known != drawn_boxes.end()) return known->second;
    Box box = s.box;
    const SheetObject* o = sheet.object_by_id(s.fragment_id);
    if (const PlacedFragment* f = o ? o->as_fragment() : nullptr) {
      std::unique_ptr<DrawnStructure>& d = drawings[f->id];
      if (!d) {
        const MoleculeGraph& g = edited.graph_of(*f);
        d = std::make_unique<DrawnStructure>(*f, &g);
      }
      const ObjectBounds b = d->bounds(&s.atoms);
      if (b.valid)
        box = {std::min(box[0], b.x0), std::min(box[1], b.y0), std::max(box[2], b.x1), std::max(box[3], b.y1)};
    }
    drawn_boxes[key_of(s)] = box;
    return box;
  }
  Box species_box(const ReactionSpecies& s) {
    const auto it = placed.find(key_of(s));
    return it != placed.end() ? it->second.box : drawn_box(s);
  }
  bool is_placed(const ReactionSpecies& s) const {
    const auto it = placed.find(key_of(s));
    return it != placed.end() && it->second.placed;
  }
  bool object_box(int32_t id, Box& box) const {
    const SheetObject* o = sheet.object_by_id(id);
    if (!o) return false;
    // The sheet still holds the object where it was, so the moves collected so far are added to
    // its bounds.
    const ObjectBounds b = sheet_object_bounds(o, nullptr, measure);
    if (!b.valid) return false;
    float dx = 0, dy = 0;
    if (const auto it = object_moves.find(id); it != object_moves.end()) dx = it->second.first, dy = it->second.second;
    box = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
    return true;
  }
  void move_species(const ReactionSpecies& s, float dx, float dy) {
    // The first move starts from the drawn box, later ones from the box already moved. The
    // displacement in species_moves grows in step with it, so the two must be changed together.
    PlacedSpecies& p = placed.try_emplace(key_of(s), PlacedSpecies{drawn_box(s), false}).first->second;
    p.box = {p.box[0] + dx, p.box[1] + dy, p.box[2] + dx, p.box[3] + dy};
    p.placed = true;
    SpeciesMove& m = species_moves[key_of(s)];
    m.fragment_id = s.fragment_id;
    m.atoms = s.atoms;
    m.dx += dx;
    m.dy += dy;
  }
  void move_object(int32_t id, float dx, float dy) {
    auto& m = object_moves[id];
    m.first += dx;
    m.second += dy;
  }
};

// Along and across extents of a box in the frame (start, u, v).
struct Extent {
  float a0, a1, c0, c1;
  float along_mid() const { return (a0 + a1) / 2; }
  float across_mid() const { return (c0 + c1) / 2; }
};

// Coordinates relative to an arrow: (sx, sy) is its start, u the unit vector along it and v that
// vector turned a quarter, (-uy, ux). For an arrow pointing right v is (0, 1), so smaller across
// values mean smaller y.
struct Frame {
  float sx, sy, ux, uy;
  float vx() const { return -uy; }
  float vy() const { return ux; }
  // All four corners are projected, as a slanted arrow can have its extremes at any of them. A box
  // 2 wide and 1 high with u = (0.6, 0.8) spans 0.6 * 2 + 0.8 * 1 = 2 along.
  Extent extent(const Box& b) const {
    Extent e{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (float px : {b[0], b[2]})
      for (float py : {b[1], b[3]}) {
        const float a = ux * (px - sx) + uy * (py - sy), c = vx() * (px - sx) + vy() * (py - sy);
        e.a0 = std::min(e.a0, a), e.a1 = std::max(e.a1, a), e.c0 = std::min(e.c0, c), e.c1 = std::max(e.c1, c);
      }
    return e;
  }
  // A displacement of du along u and dv along v in sheet coordinates.
  std::pair<float, float> shift(float du, float dv) const { return {du * ux + dv * vx(), du * uy + dv * vy()}; }
};

// The reactions in layout order: a step before the steps it feeds.
std::vector<size_t> layout_order(const std::vector<PerceivedReaction>& reactions) {
  std::vector<char> visited(reactions.size(), 0);
  std::vector<size_t> order;
  while (order.size() < reactions.size()) {
    int pick = -1;
    for (size_t i = 0; i < reactions.size() && pick < 0; ++i) {
      if (visited[i]) continue;
      // A reaction is fed while another unvisited one makes one of its reactants. With B to C
      // listed before A to B, the first is held back by B, so the order is 1, 0.
      bool fed = false;
      for (const ReactionSpecies& r : reactions[i].reactants)
        for (size_t j = 0; j < reactions.size() && !fed; ++j) {
          if (j == i || visited[j]) continue;
          for (const ReactionSpecies& p : reactions[j].products)
            if (key_of(p) == key_of(r)) fed = true;
        }
      if (!fed) pick = int(i);
    }
    // In a cycle every remaining reaction is fed; taking the first unvisited one keeps the outer
    // loop from running forever.
    if (pick < 0)
      for (size_t i = 0; i < reactions.size() && pick < 0; ++i)
        if (!visited[i]) pick = int(i);
    visited[size_t(pick)] = 1;
    order.push_back(size_t(pick));
  }
  return order;
}

// Returns false before anything has moved when the arrow index is out of range, the arrow is too
// short to give a direction, or its tails hold four or more values.
bool lay_out(Run& run, const PerceivedReaction& r, const std::vector<PlacedArrow>& arrows, float gap,
             CleanUpReport& report) {
  if (r.arrow_index < 0 || size_t(r.arrow_index) >= arrows.size()) return false;
  const PlacedArrow& arrow = arrows[size_t(r.arrow_index)];
  if (arrow.tails.size() / 2 >= 2) return false;
  const float len0 = std::hypot(arrow.x2 - arrow.x1, arrow.y2 - arrow.y1);
  if (!(len0 >= 0.001f)) return false;
  const Frame f{arrow.x1, arrow.y1, (arrow.x2 - arrow.x1) / len0, (arrow.y2 - arrow.y1) / len0};
  auto move_species = [&](const ReactionSpecies& s, float du, float dv) {
    const auto [dx, dy] = f.shift(du, dv);
    run.move_species(s, dx, dy);
  };
  auto move_object = [&](int32_t id, float du, float dv) {
    const auto [dx, dy] = f.shift(du, dv);
    run.move_object(id, dx, dy);
  };

  float plus_width = 0;
  for (int32_t id : r.plus_ids) {
    Box b{};
    if (!run.object_box(id, b)) continue;
    const Extent e = f.extent(b);
    plus_width = std::max(plus_width, e.a1 - e.a0);
  }
  // Room for the widest sign with a gap on both sides: a gap of 10 and a sign 6 wide give 26.
  const float spacing = r.plus_ids.empty() ? gap : 2 * gap + plus_width;

  // d is where the arrow will start along the frame and a the across position of the row. Both
  // stay 0, the old start, unless an earlier step placed a reactant; then the arrow starts one gap
  // past the farthest such reactant.
  float d = 0, a = 0;
  bool have = false;
  for (const ReactionSpecies& s : r.reactants) {
    if (!run.is_placed(s)) continue;
    const Extent e = f.extent(run.species_box(s));
    const float candidate = e.a1 + gap;
    if (!have || candidate > d) d = candidate, a = e.across_mid(), have = true;
  }

  std::vector<float> plus_positions;
  // Reactants are set from the arrow backwards, cursor being the far edge of the next one. With
  // gap 10, d 0 and no signs, one 30 wide lands at -40 to -10 and the cursor goes to -50. Those
  // already placed stay put and only reset the cursor.
  float cursor = d - gap;
  for (size_t k = r.reactants.size(); k-- > 0;) {
    const ReactionSpecies& s = r.reactants[k];
    const Extent e = f.extent(run.species_box(s));
    if (run.is_placed(s)) {
      if (k != 0) plus_positions.push_back(e.a0 - spacing / 2);
      cursor = e.a0 - spacing;
      continue;
    }
    const float w = e.a1 - e.a0;
    move_species(s, cursor - w - e.a0, a - e.across_mid());
    if (k != 0) plus_positions.push_back(cursor - w - spacing / 2);
    cursor -= w + spacing;
  }

  float reagent_width = 0;
  for (const auto* list : {&r.above, &r.below})
    for (const ReactionSpecies& s : *list) {
      const Extent e = f.extent(run.species_box(s));
      reagent_width = std::max(reagent_width, e.a1 - e.a0);
    }
  for (const auto* ids : {&r.texts_above, &r.texts_below})
    for (int32_t id : *ids) {
      Box b{};
      if (!run.object_box(id, b)) continue;
      const Extent e = f.extent(b);
      reagent_width = std::max(reagent_width, e.a1 - e.a0);
    }
  // The arrow may grow but not shrink: gap 10, reagents 50 wide and an old length of 40 give 70.
  const float L = std::max(2 * gap + reagent_width, len0);

  cursor = d + L + gap;
  for (size_t k = 0; k < r.products.size(); ++k) {
    const ReactionSpecies& s = r.products[k];
    const Extent e = f.extent(run.species_box(s));
    const float w = e.a1 - e.a0;
    move_species(s, cursor - e.a0, a - e.across_mid());
    if (k + 1 != r.products.size()) plus_positions.push_back(cursor + w + spacing / 2);
    cursor += w + spacing;
  }

  std::vector<std::pair<float, int32_t>> signs;
  for (int32_t id : r.plus_ids) {
    Box b{};
    if (run.object_box(id, b)) signs.emplace_back(f.extent(b).along_mid(), id);
  }
  // Slots were collected from right to left for the reactants, so both lists are sorted to keep
  // the signs in their present order. Signs beyond the number of slots are not moved.
  std::stable_sort(signs.begin(), signs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::sort(plus_positions.begin(), plus_positions.end());
  for (size_t k = 0; k < std::min(signs.size(), plus_positions.size()); ++k) {
    Box b{};
    run.object_box(signs[k].second, b);
    const Extent e = f.extent(b);
    move_object(signs[k].second, plus_positions[k] - e.along_mid(), a - e.across_mid());
  }

  const float mid = d + L / 2;
  for (int side : {-1, 1}) {
    // Stacks outwards from the shaft, molecules before texts. With gap 10 and a 0, a molecule 20
    // high on the -1 side is centred at -20 and the next edge is -35.
    float edge = a + float(side) * gap;
    for (const ReactionSpecies& s : side < 0 ? r.above : r.below) {
      const Extent e = f.extent(run.species_box(s));
      const float h = e.c1 - e.c0;
      move_species(s, mid - e.along_mid(), edge + float(side) * h / 2 - e.across_mid());
      edge += float(side) * (h + gap / 2);
    }
    for (int32_t id : side < 0 ? r.texts_above : r.texts_below) {
      Box b{};
      if (!run.object_box(id, b)) continue;
      const Extent e = f.extent(b);
      const float h = e.c1 - e.c0;
      move_object(id, mid - e.along_mid(), edge + float(side) * h / 2 - e.across_mid());
      edge += float(side) * (h + 0.3f * gap);
    }
  }

  ArrowUpdate up;
  up.arrow_index = r.arrow_index;
  up.arrow = arrow;
  // The frame's origin is the arrow's old start, so (d, a) is also how far that start moves.
  const auto [sx, sy] = f.shift(d, a);
  up.arrow.x1 = arrow.x1 + sx;
  up.arrow.y1 = arrow.y1 + sy;
  up.arrow.x2 = up.arrow.x1 + L * f.ux;
  up.arrow.y2 = up.arrow.y1 + L * f.uy;
  up.arrow.cx = (up.arrow.x1 + up.arrow.x2) / 2;
  up.arrow.cy = (up.arrow.y1 + up.arrow.y2) / 2;
  report.arrow_updates.push_back(std::move(up));
  ++report.laid_out;
  return true;
}

}  // namespace

CleanUpReport clean_up_reactions(const Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                 const std::vector<PerceivedReaction>& reactions, float gap,
                                 const EditedStructure& edited, const TextBoundsHook& measure) {
  CleanUpReport report;
  Run run{sheet, edited, measure, {}, {}, {}, {}, {}};
  for (size_t i : layout_order(reactions)) lay_out(run, reactions[i], arrows, gap, report);
  // Tests the summed moves, so whatever ends practically where it began is not reported.
  auto moved = [](float dx, float dy) { return std::fabs(dx) > 0.0001f || std::fabs(dy) > 0.0001f; };
  for (const auto& [key, m] : run.species_moves)
    if (moved(m.dx, m.dy)) report.species_moves.push_back(m);
  for (const auto& [id, m] : run.object_moves)
    if (moved(m.first, m.second)) report.object_moves.push_back({id, m.first, m.second});
  return report;
}

}  // namespace quorvane
