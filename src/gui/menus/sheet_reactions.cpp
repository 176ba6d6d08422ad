/*
 * Reads the reactions off the active sheet in two passes. The first sorts the sheet's objects into
 * molecules, straight arrows and texts, all in sheet millimetres; the second takes each arrow as
 * an axis and files the others by their position along and across it. Items are copied, not used
 * up, so the product of one step can also be the reactant of the next. The collected reactions own
 * their graphs, and record() hands the writer pointers to them.
 */
#include "gui/menus/sheet_reactions.h"

#include <algorithm>
#include <cmath>

#include "chem/smiles_writer.h"
#include "formats/molfile/reaction_import.h"
#include "workspace/app_state.h"

using quorvane::MoleculeGraph;

namespace {

// How far beside the arrow's line a molecule or text still belongs to it (mm).
constexpr float kBand = 20.0f;

struct Item {
  MoleculeGraph graph;  // a molecule, or empty for a text
  std::string text;
  float cx = 0, cy = 0, half_w = 0, half_h = 0;  // sheet mm
};

// An arrow as a start point, a unit direction and a length. For an arrow pointing right, dx = 1
// and dy = 0, so along is x - sx and across is y - sy.
struct Axis {
  float sx, sy, dx, dy, length;
  float along(float x, float y) const { return (x - sx) * dx + (y - sy) * dy; }
  float across(float x, float y) const { return -(x - sx) * dy + (y - sy) * dx; }
  // The half extent of a box of half sides (w, h) across the axis.
  float reach(float w, float h) const { return std::abs(dy) * w + std::abs(dx) * h; }
};

bool is_reaction_arrow(const quorvane::PlacedArrow& a) {
  if (a.type != quorvane::ARROW_SIMPLE && a.type != quorvane::ARROW_DASHED &&
      a.type != quorvane::ARROW_EQUILIBRIUM)
    return false;
  if (a.spline.size() >= 8) return false;
  // The chord's midpoint must lie within 0.1 mm of (cx, cy), since 0.1 squared is 0.01. The length
  // test below also keeps the later division by the length away from zero.
  const float mx = 0.5f * (a.x1 + a.x2) - a.cx, my = 0.5f * (a.y1 + a.y2) - a.cy;
  if (mx * mx + my * my >= 0.01f) return false;  // bent
  return std::hypot(a.x2 - a.x1, a.y2 - a.y1) > 1.0f;
}

void add_molecules(const quorvane::PlacedFragment& f, const MoleculeGraph& g,
                   std::vector<Item>& out) {
  for (MoleculeGraph& part : quorvane::split_components(g)) {
    float x0, y0, x1, y1;
    quorvane::graph_bbox(part, x0, y0, x1, y1);
    Item it;
    // Graph units become sheet mm: with f.x = 50, scale 5 and a box from -1 to 3, the centre is 50
    // + 5 * 2 / 2 = 55 and the half width 10.
    it.cx = f.x + f.scale * (x0 + x1) / 2;
    it.cy = f.y + f.scale * (y0 + y1) / 2;
    it.half_w = f.scale * (x1 - x0) / 2;
    it.half_h = f.scale * (y1 - y0) / 2;
    it.graph = std::move(part);
    out.push_back(std::move(it));
  }
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : "; ") + t;
  return out;
}

}  // namespace

quorvane::ReactionRecord SheetReaction::record() const {
  quorvane::ReactionRecord r;
  r.name = title;
  auto refs = [](const std::vector<MoleculeGraph>& list,
                 std::vector<quorvane::ReactionSpeciesRef>& out) {
    // These pointers lead into the reaction's own vectors, so the record must not outlive the
    // reaction, nor a change to its lists.
    for (const MoleculeGraph& g : list) out.push_back({&g, ""});
  };
  refs(reactants, r.reactants);
  refs(products, r.products);
  refs(agents, r.agents);
  r.data = data;
  return r;
}

bool collect_sheet_reactions(AppState& app, std::vector<SheetReaction>& out, std::string& error) {
  out.clear();
  const quorvane::Sheet* sheet = app.document.current_sheet();
  if (!sheet) {
    error = "no sheet";
    return false;
  }
  std::vector<Item> molecules, texts;
  std::vector<Axis> arrows;
  for (const quorvane::SheetObject& o : sheet->objects) {
    if (const quorvane::PlacedFragment* f = o.as_fragment()) {
      // The fragment being edited is read from the editor's graph, so the result follows what the
      // editor holds.
      add_molecules(*f, f->id == app.edited_fragment_id ? app.editor.graph : f->graph, molecules);
    } else if (const auto* a = o.get_if<quorvane::PlacedArrow>()) {
      if (!is_reaction_arrow(*a)) continue;
      const float len = std::hypot(a->x2 - a->x1, a->y2 - a->y1);
      arrows.push_back({a->x1, a->y1, (a->x2 - a->x1) / len, (a->y2 - a->y1) / len, len});
    } else if (const auto* t = o.get_if<quorvane::PlacedText>()) {
      Item it;
      it.text = t->text;
      it.cx = t->x;
      it.cy = t->y;
      texts.push_back(std::move(it));
    }
  }
  // A molecule before (after) an arrow belongs to it unless another arrow stands
  // between them, so that each step of a scheme takes its own neighbours.
  auto blocked = [&](size_t self, const Axis& ax, float from, float to) {
    for (size_t k = 0; k < arrows.size(); ++k) {
      if (k == self) continue;
      const Axis& b = arrows[k];
      // The other arrow counts by its midpoint. With arrows at 0 to 20 and 40 to 60 on one line, a
      // molecule at 70 is cut off from the first by the midpoint at 50, while one at 30 is the
      // first's product and the second's reactant.
      const float mx = b.sx + b.dx * b.length / 2, my = b.sy + b.dy * b.length / 2;
      const float t = ax.along(mx, my);
      if (t > std::min(from, to) && t < std::max(from, to) && std::abs(ax.across(mx, my)) < kBand)
        return true;
    }
    return false;
  };
  for (size_t i = 0; i < arrows.size(); ++i) {
    const Axis& ax = arrows[i];
    SheetReaction r;
    for (const Item& m : molecules) {
      const float t = ax.along(m.cx, m.cy);
      // Measured from the near edge of the box, so a large molecule centred 28 mm away with a
      // reach of 10 gives 18 and still belongs.
      const float off = std::abs(ax.across(m.cx, m.cy)) - ax.reach(m.half_w, m.half_h);
      if (off > kBand) continue;
      if (t < 0) {
        if (!blocked(i, ax, t, 0)) r.reactants.push_back(m.graph);
      } else if (t > ax.length) {
        if (!blocked(i, ax, ax.length, t)) r.products.push_back(m.graph);
      } else {
        r.agents.push_back(m.graph);
      }
    }
    std::vector<std::string> above, below;
    for (const Item& tx : texts) {
      const float t = ax.along(tx.cx, tx.cy), off = ax.across(tx.cx, tx.cy);
      if (t < 0 || t > ax.length || std::abs(off) > kBand || tx.text.empty()) continue;
      (off < 0 ? above : below).push_back(tx.text);
    }
    // Numbered by the reactions kept, so an arrow with no reactant or product leaves no gap.
    r.title = "Reaction " + std::to_string(out.size() + 1);
    r.data = {{"Quorvane.Reagents", joined(above)}, {"Quorvane.Conditions", joined(below)}};
    if (!r.reactants.empty() || !r.products.empty()) out.push_back(std::move(r));
  }
  if (arrows.empty()) {
    error = "no reaction found (draw molecules around a straight reaction arrow)";
    return false;
  }
  if (out.empty()) {
    error = "no reaction had a reactant or a product";
    return false;
  }
  return true;
}
