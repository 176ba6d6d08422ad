// Sheets drawn for the reaction tests: molecules from SMILES whose atoms are
// spread along a line (so their boxes are exactly known), arrows, centred texts
// and plus signs. Lengths are sheet millimetres.
#pragma once

#include <string>

#include "chem/smiles_reader.h"
#include "core/document_records.h"

namespace quorvane::testing {

struct SheetBuilder {
  Sheet sheet;
  int32_t next_id = 1;

  // The structure's atoms in id order from x0 to x0 + width at height y.
  int32_t molecule(const std::string& smiles, float x0, float y, float width = 10, uint16_t group = 0) {
    PlacedFragment f;
    f.id = next_id++;
    f.graph = parse_smiles(smiles);
    f.x = x0;
    f.y = y;
    f.scale = 1;
    int n = 0;
    for (int32_t a : f.graph.atom_slots()) (void)a, ++n;
    int i = 0;
    for (int32_t a : f.graph.atom_slots()) {
      AtomRecord& r = f.graph.atoms[size_t(a)];
      r.x = n > 1 ? width * float(i++) / float(n - 1) : 0;
      r.y = 0;
      if (group) r.group = group;
    }
    sheet.objects.emplace_back(std::move(f));
    return next_id - 1;
  }
  PlacedFragment& fragment(int32_t id) { return sheet.object_by_id(id)->get<PlacedFragment>(); }
  int32_t arrow(float x1, float y1, float x2, float y2, uint8_t kind = ARROW_SIMPLE) {
    PlacedArrow a;
    a.id = next_id++;
    a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
    a.cx = (x1 + x2) / 2, a.cy = (y1 + y2) / 2;
    a.type = kind;
    sheet.objects.emplace_back(a);
    return a.id;
  }
  // A text centred on (cx, cy), its box estimated from the font size.
  int32_t text(const std::string& s, float cx, float cy, float font_size = 10) {
    PlacedText t;
    t.id = next_id++;
    t.text = s;
    t.font_size = font_size;
    t.talign = 1;
    t.x = cx;
    t.y = cy - font_size * 0.35277778f * 1.3f / 2;
    sheet.objects.emplace_back(t);
    return t.id;
  }
  int32_t plus(float cx, float cy) {
    PlacedGraphic g;
    g.id = next_id++;
    g.kind = 3;
    g.x = cx - 1.5f, g.y = cy - 1.5f, g.w = 3, g.h = 3;
    sheet.objects.emplace_back(g);
    return g.id;
  }
};

}  // namespace quorvane::testing

namespace quorvane::testing {

// One step drawn in a row on y = 50: reactants ending 5 mm before the arrow's
// tail at x = 100, products from 5 mm past its head at 130, each species 8 mm
// wide, 16 mm apart; a coefficient above 1 is written 4 mm before its species;
// molecules above the arrow at y = 40, texts above at y = 44 and below at y = 56.
struct Side {
  std::string smiles;
  int coefficient = 1;
};
inline SheetBuilder one_step(const std::vector<Side>& reactants, const std::vector<Side>& products,
                             const std::vector<std::string>& above = {},
                             const std::vector<std::string>& texts_above = {},
                             const std::vector<std::string>& texts_below = {}) {
  SheetBuilder b;
  auto place = [&](const Side& s, float x0) {
    b.molecule(s.smiles, x0, 50, 8);
    if (s.coefficient > 1) b.text(std::to_string(s.coefficient), x0 - 4, 50, 8);
  };
  for (size_t i = 0; i < reactants.size(); ++i) place(reactants[i], 87 - 16 * float(reactants.size() - 1 - i));
  b.arrow(100, 50, 130, 50);
  for (size_t i = 0; i < products.size(); ++i) place(products[i], 135 + 16 * float(i));
  for (size_t i = 0; i < above.size(); ++i) b.molecule(above[i], 104 + 12 * float(i), 40, 6);
  for (size_t i = 0; i < texts_above.size(); ++i) b.text(texts_above[i], 115, 44 - 5 * float(i), 8);
  for (size_t i = 0; i < texts_below.size(); ++i) b.text(texts_below[i], 115, 56 + 5 * float(i), 8);
  return b;
}

}  // namespace quorvane::testing
