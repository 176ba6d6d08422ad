/*
 * Turns the geometry of a sheet into reaction steps. Each arrow that passes straight_arrow_frame
 * gets a frame in which t runs along the shaft from its start and s runs across it.
 * perceive_reactions gathers species and texts once, then projects their boxes into every frame
 * with box_in_arrow_frame and sorts them by classify_arrow_side. Every arrow looks at all species
 * afresh, so one molecule can be the product of one step and a reactant of the next; arrow_between
 * stops it from being claimed by arrows further along a row. No state is kept between calls.
 */
#include "reaction/reaction_perception.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/graph_components.h"
#include "depict/object_bounds.h"

namespace quorvane {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// An arrow of a kind outside this list gets no frame, so it neither yields a reaction nor
// separates the molecules of other arrows.
bool reaction_kind(uint8_t kind) {
  return kind == ARROW_SIMPLE || kind == ARROW_DASHED || kind == ARROW_NOGO || kind == ARROW_RETROSYNTHETIC ||
         kind == ARROW_EQUILIBRIUM;
}

std::array<float, 4> box_of(const ObjectBounds& b) { return {b.x0, b.y0, b.x1, b.y1}; }

// One species in one arrow's lists, with its box in that arrow's frame.
struct Placed {
  // Index into the species vector of perceive_reactions, not a fragment or atom id.
  size_t species;
  ArrowFrameBox box;
};

struct CoefficientMark {
  int32_t value;
  ArrowFrameBox box;
};

// Another qualifying arrow's midpoint lies on this arrow's line strictly between
// the two along coordinates.
bool arrow_between(const std::vector<ArrowFrame>& frames, size_t self, const ArrowFrame& f, float a, float b) {
  // Callers pass a box middle and the tail or head in whichever order suits them, so the range is
  // put in order here.
  const float lo = std::min(a, b), hi = std::max(a, b);
  for (size_t k = 0; k < frames.size(); ++k) {
    if (k == self) continue;
    const ArrowFrame& o = frames[k];
    // The other arrow's midpoint relative to this arrow's start, next split into its parts along
    // and across this arrow.
    const float mx = o.x + o.dx * o.length / 2 - f.x, my = o.y + o.dy * o.length / 2 - f.y;
    const float t = f.dx * mx + f.dy * my, s = f.dx * my - f.dy * mx;
    // Within 9 mm of the line counts as on it. With arrows from 0 to 20 and 50 to 70 in a row, a
    // molecule centred at t 80 is past the first head, but the second midpoint at 60 lies between
    // 20 and 80, so it is not a product of the first arrow.
    if (std::fabs(s) <= 9 && t > lo && t < hi) return true;
  }
  return false;
}

// One to three digits worth at least 2.
bool coefficient_text(const std::string& t, int32_t& value) {
  // Three digits at most keep the number at 999 or below, so the sum cannot overflow. value may
  // already be overwritten when a later character refuses the text, so it means something only
  // after a true return.
  if (t.empty() || t.size() > 3) return false;
  value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 2;
}

}  // namespace

std::vector<PlacedArrow> sheet_arrows(const Sheet& sheet) {
  std::vector<PlacedArrow> out;
  for (const SheetObject& o : sheet.objects)
    if (const PlacedArrow* a = o.get_if<PlacedArrow>()) out.push_back(*a);
  return out;
}

std::vector<int32_t> mark_component(const MoleculeGraph& graph, int32_t start_atom, std::vector<uint8_t>& visited) {
  std::vector<int32_t> out = component_atoms(graph, start_atom, visited);
  // species_key reads front() as the lowest atom id, so the order is part of the result.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<ReactionSpecies> collect_sheet_species(const Sheet& sheet, const EditedStructure& edited) {
  std::vector<ReactionSpecies> out;
  for (const SheetObject& o : sheet.objects) {
    const PlacedFragment* f = o.as_fragment();
    // Written as a negated comparison so that a NaN scale is skipped along with zero and negative
    // ones.
    if (!f || !(f->scale > 0)) continue;
    const MoleculeGraph& g = edited.graph_of(*f);
    if (g.live_atom_count <= 0) continue;
    const size_t first_new = out.size();
    // Indexed by atom id, hence sized by slots and not by live atoms.
    std::vector<uint8_t> visited(size_t(g.atom_slot_count), 0);
    // Starts empty for each structure, so equal group numbers in two structures do not join their
    // molecules.
    std::vector<std::pair<uint16_t, size_t>> group_species;  // group -> index in out
    for (int32_t a : g.atom_slots()) {
      if (visited[size_t(a)]) continue;
      std::vector<int32_t> atoms = mark_component(g, a, visited);
      // A component keeps its group only when all its atoms agree: 3, 3, 5 ends as 0, which means
      // ungrouped, and the component becomes a species of its own.
      uint16_t group = g.atoms[size_t(atoms.front())].group;
      for (int32_t x : atoms)
        if (g.atoms[size_t(x)].group != group) group = 0;
      if (group != 0) {
        auto it = std::find_if(group_species.begin(), group_species.end(),
                               [&](const auto& p) { return p.first == group; });
        // Another component of the same group was seen before, so the atoms join that species.
        // Sorting again keeps the lowest id in front.
        if (it != group_species.end()) {
          std::vector<int32_t>& dest = out[it->second].atoms;
          dest.insert(dest.end(), atoms.begin(), atoms.end());
          std::sort(dest.begin(), dest.end());
          continue;
        }
        group_species.emplace_back(group, out.size());
      }
      ReactionSpecies s;
      s.fragment_id = f->id;
      s.atoms = std::move(atoms);
      out.push_back(std::move(s));
    }
    // Boxes wait until all components are read, because a later one can still join an earlier
    // species. Only the entries from first_new on belong to this structure, whose graph and
    // placement are used here.
    for (size_t i = first_new; i < out.size(); ++i) {
      ReactionSpecies& s = out[i];
      float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
      for (int32_t a : s.atoms) {
        const AtomRecord& r = g.atoms[size_t(a)];
        // A NaN or infinite coordinate would spoil the whole box, so such an atom is left out of
        // it but stays in the species.
        if (!std::isfinite(r.x) || !std::isfinite(r.y)) continue;
        const float x = f->x + f->scale * r.x, y = f->y + f->scale * r.y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
      if (x0 > x1) x0 = x1 = f->x, y0 = y1 = f->y;  // no drawing coordinates: the placement
      s.box = {x0, y0, x1, y1};
      s.has_box = true;
    }
  }
  return out;
}

// Fills frame only on success; a refused arrow leaves it as it was.
bool straight_arrow_frame(const PlacedArrow& arrow, ArrowFrame& frame) {
  if (!reaction_kind(arrow.type)) return false;
  if (arrow.spline.size() / 2 >= 4 || !arrow.nodes.empty()) return false;
  // The point (cx, cy) must lie less than 0.1 mm from the middle between the ends, as 0.01 is
  // compared with the squared distance. A bent arrow fails here, and so does a NaN coordinate.
  const float mx = (arrow.x1 + arrow.x2) / 2 - arrow.cx, my = (arrow.y1 + arrow.y2) / 2 - arrow.cy;
  if (!(mx * mx + my * my < 0.01f)) return false;
  const float len = std::hypot(arrow.x2 - arrow.x1, arrow.y2 - arrow.y1);
  // The lower limit of 5 mm also keeps the divisions below away from zero.
  if (!(len >= 5)) return false;
  frame = {arrow.x1, arrow.y1, (arrow.x2 - arrow.x1) / len, (arrow.y2 - arrow.y1) / len, len};
  return true;
}

// All four corners are projected, since with a slanted arrow any of them can be the extreme one.
// The result encloses the box in the frame and can be larger than the box itself.
ArrowFrameBox box_in_arrow_frame(const ArrowFrame& f, const std::array<float, 4>& box) {
  ArrowFrameBox r{INFINITY, -INFINITY, INFINITY, -INFINITY, 0, 0};
  const float xs[2] = {box[0], box[2]}, ys[2] = {box[1], box[3]};
  for (float px : xs)
    for (float py : ys) {
      const float t = f.dx * (px - f.x) + f.dy * (py - f.y);
      // Negative s is to the left when looking along the arrow, because y grows downward. For an
      // arrow pointing right that is up the sheet, for one pointing left it is down, and the names
      // above and below follow this sign.
      const float s = f.dx * (py - f.y) - f.dy * (px - f.x);
      r.t_min = std::min(r.t_min, t), r.t_max = std::max(r.t_max, t);
      r.s_min = std::min(r.s_min, s), r.s_max = std::max(r.s_max, s);
    }
  r.t_mid = (r.t_min + r.t_max) / 2;
  r.s_mid = (r.s_min + r.s_max) / 2;
  return r;
}

ArrowSide classify_arrow_side(const ArrowFrame& f, const ArrowFrameBox& b) {
  const float L = f.length;
  // A box has a side when it clears the shaft by more than 1 mm, or when its middle is more than
  // 2.5 mm off. The second test lets a large molecule that slightly overlaps the shaft still count
  // as beside it.
  const bool left = b.s_max < -1 || b.s_mid < -2.5f;
  const bool right = b.s_min > 1 || b.s_mid > 2.5f;
  const bool spans = b.t_max > 0 && b.t_min < L;
  if ((left || right) && spans) {
    // The allowed distance grows with the arrow but never falls below 25 mm: a 30 mm arrow reaches
    // 25, a 60 mm arrow 36.
    const float reach = std::max(0.6f * L, 25.0f);
    if (left && -b.s_mid <= reach) return ArrowSide::above;
    if (right && b.s_mid <= reach) return ArrowSide::below;
    return ArrowSide::none;
  }
  // Before the tail or past the head, the box has to come within 6 mm of the arrow's line. A box
  // whose middle falls on the shaft passes this test but gets neither end, and so ends as none.
  if (b.s_min <= 6 && b.s_max >= -6) {
    if (b.t_mid < 0) return ArrowSide::before_tail;
    if (b.t_mid > L) return ArrowSide::past_head;
  }
  return ArrowSide::none;
}

// Stays the same only while the lowest atom id does; a species that loses that atom gets another
// key.
uint64_t species_key(const ReactionSpecies& s) {
  const uint32_t first = s.atoms.empty() ? 0u : uint32_t(s.atoms.front());
  return (uint64_t(uint32_t(s.fragment_id)) << 32) | first;
}

std::vector<PerceivedReaction> perceive_reactions(const Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                                  const EditedStructure& edited, const TextBoundsHook& measure) {
  std::vector<PerceivedReaction> out;
  // indices and frames run in parallel: frames[k] was made from arrows[indices[k]].
  std::vector<size_t> indices;
  std::vector<ArrowFrame> frames;
  for (size_t i = 0; i < arrows.size(); ++i) {
    ArrowFrame f;
    if (straight_arrow_frame(arrows[i], f)) {
      indices.push_back(i);
      frames.push_back(f);
    }
  }
  if (frames.empty()) return out;
  const std::vector<ReactionSpecies> species = collect_sheet_species(sheet, edited);

  // Texts and plus graphics with their boxes, read once for all arrows.
  struct Boxed {
    int32_t id;
    std::string text;  // trimmed; empty for a graphic
    std::array<float, 4> box;
  };
  std::vector<Boxed> texts, pluses;
  for (const SheetObject& o : sheet.objects) {
    if (const PlacedText* t = o.get_if<PlacedText>()) {
      std::string s = trimmed(t->text);
      if (s.empty()) continue;
      const ObjectBounds b = sheet_object_bounds(&o, nullptr, measure);
      if (b.valid) texts.push_back({t->id, std::move(s), box_of(b)});
    } else if (const PlacedGraphic* g = o.as_graphic()) {
      if (g->kind != 3 && g->kind != 8) continue;
      const ObjectBounds b = sheet_object_bounds(&o, nullptr, measure);
      if (b.valid) pluses.push_back({g->id, {}, box_of(b)});
    }
  }

  for (size_t k = 0; k < frames.size(); ++k) {
    const ArrowFrame& f = frames[k];
    const PlacedArrow& arrow = arrows[indices[k]];
    PerceivedReaction r;
    r.arrow_index = int32_t(indices[k]);
    r.arrow_kind = arrow.type;

    // Extra tails that join this arrow. Each frame starts at its own tail but takes the main
    // arrow's direction, so "before the tail" is judged the same way for all of them, and the
    // length is kept above zero.
    std::vector<ArrowFrame> tails;
    std::vector<std::pair<VecPt, VecPt>> feet;
    float bx0, by0, bx1, by1;
    if (arrow.tail_feet(feet, bx0, by0, bx1, by1))
      for (const auto& [tail, foot] : feet)
        tails.push_back({tail.x, tail.y, f.dx, f.dy, std::max(std::hypot(foot.x - tail.x, foot.y - tail.y), 0.001f)});

    std::vector<Placed> reactants, products, above, below;
    for (size_t i = 0; i < species.size(); ++i) {
      const ArrowFrameBox box = box_in_arrow_frame(f, species[i].box);
      bool by_tail = false;
      for (const ArrowFrame& tf : tails)
        if (classify_arrow_side(tf, box_in_arrow_frame(tf, species[i].box)) == ArrowSide::before_tail) {
          by_tail = true;
          break;
        }
      if (by_tail) {
        // Next to an extra tail the species is a reactant outright, without the main frame's side
        // or arrow_between being asked. The stored box is still the one in the main frame, so the
        // sort below compares like with like.
        reactants.push_back({i, box});
        continue;
      }
      switch (classify_arrow_side(f, box)) {
        case ArrowSide::before_tail:
          if (!arrow_between(frames, k, f, box.t_mid, 0)) reactants.push_back({i, box});
          break;
        case ArrowSide::past_head:
          if (!arrow_between(frames, k, f, f.length, box.t_mid)) products.push_back({i, box});
          break;
        case ArrowSide::above: above.push_back({i, box}); break;
        case ArrowSide::below: below.push_back({i, box}); break;
        case ArrowSide::none: break;
      }
    }
    // Orders each list along the arrow's direction; species with equal middles stay in sheet
    // order.
    for (auto* list : {&reactants, &products, &above, &below})
      std::stable_sort(list->begin(), list->end(), [](const Placed& a, const Placed& b) { return a.box.t_mid < b.box.t_mid; });

    std::vector<CoefficientMark> marks;
    for (const Boxed& t : texts) {
      const ArrowFrameBox box = box_in_arrow_frame(f, t.box);
      switch (classify_arrow_side(f, box)) {
        case ArrowSide::before_tail:
        case ArrowSide::past_head: {
          int32_t value = 0;
          if (t.text == "+")
            r.plus_ids.push_back(t.id);
          else if (coefficient_text(t.text, value))
            marks.push_back({value, box});
          break;
        }
        case ArrowSide::above: r.texts_above.push_back(t.id); break;
        case ArrowSide::below: r.texts_below.push_back(t.id); break;
        case ArrowSide::none:
          // A label written across the shaft, or too close to it for a side,
          // is the arrow's all the same, on the side that holds its middle
          // (Clean Up then moves it clear).
          if (box.t_max > 0 && box.t_min < f.length && box.s_min <= 6 && box.s_max >= -6)
            (box.s_mid <= 0 ? r.texts_above : r.texts_below).push_back(t.id);
          break;
      }
    }
    // Only the distance from the arrow's line counts here, not the position along it, so arrows
    // that share a line can each collect the same plus.
    for (const Boxed& g : pluses) {
      const ArrowFrameBox box = box_in_arrow_frame(f, g.box);
      if (box.s_min <= 6 && box.s_max >= -6) r.plus_ids.push_back(g.id);
    }

    // One entry per species, built anew for every arrow, so a number read for one step does not
    // carry over to another.
    std::vector<int32_t> coefficient(species.size(), 1);
    for (const CoefficientMark& m : marks) {
      const Placed* best = nullptr;
      float best_d = 0;
      for (const auto* list : {&reactants, &products})
        for (const Placed& p : *list) {
          // Measured from the middle of the number to the near edge of the molecule, so the number
          // must stand in front of it in the arrow's direction. A "2" at t -40 with molecules
          // starting at -35 and -28 goes to the first, at distance 5 against 12. Of two numbers
          // that pick the same molecule the later one holds.
          const float d = p.box.t_min - m.box.t_mid;
          if (d >= 0 && d < 20 && (!best || d < best_d)) best = &p, best_d = d;
        }
      if (best) coefficient[best->species] = m.value;
    }
    auto copy = [&](const std::vector<Placed>& from, std::vector<ReactionSpecies>& to) {
      for (const Placed& p : from) {
        // Copied and not moved, as later arrows still read the shared species list.
        to.push_back(species[p.species]);
        to.back().coefficient = coefficient[p.species];
      }
    };
    copy(reactants, r.reactants);
    copy(products, r.products);
    copy(above, r.above);
    copy(below, r.below);
    // An arrow with molecules only beside its shaft gives no reaction. The result can therefore be
    // shorter than the arrow list, and arrow_index is the link back to it.
    if (!r.reactants.empty() || !r.products.empty()) out.push_back(std::move(r));
  }
  return out;
}

}  // namespace quorvane
