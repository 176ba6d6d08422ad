/*
 * Turns sheet objects and the selection into the JSON the assistant reads, and gives the boxes
 * that its ids cover. Kind words and codes are translated by fixed tables, which the descriptions
 * use in one direction and the request parsers in the other. An object's description ends with the
 * box from object_box, and the boxes of several targets are built up from the same measurement.
 * Structures, atoms and bonds are measured in the edited fragment's working graph and brought to
 * sheet coordinates, so they need a fragment under edit.
 */
#include "bridge/live_objects.h"

#include <algorithm>
#include <map>
#include <set>

#include "bridge/live_structures.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"

namespace quorvane::live {

namespace {

struct KindName {
  const char* name;
  uint8_t code;
};

// Names first in code order, then the aliases.
constexpr KindName kShapeKinds[] = {
    {"line", 0},           {"rect", 1},          {"ellipse", 2},      {"circled_plus", 3},   {"arc", 4},
    {"bracket_square", 5}, {"bracket_curly", 6}, {"bracket_round", 7}, {"plus", 8},          {"minus", 9},
    {"circled_minus", 10}, {"radical", 11},      {"lone_pair", 12},    {"dagger", 13},       {"double_dagger", 14},
    {"orbital_s", 15},     {"orbital_p", 16},    {"orbital_d", 17},    {"check_badge", 18},  {"cross_badge", 19},
    {"cycle_ring", 20},    {"lamp", 21},         {"bolt", 22},         {"flame", 23},        {"hv", 24},
    {"led", 25},           {"cycle_ring3", 26},  {"rectangle", 1},     {"box", 1},           {"circle", 2},
    {"oval", 2},
};

// "simple" is an alias in second place, so rows here do not line up with codes and the table can
// be searched but not indexed.
constexpr KindName kArrowKinds[] = {
    {"reaction", 0},    {"simple", 0},       {"dashed", 1},        {"no_go", 2},
    {"resonance", 3},   {"retrosynthetic", 4}, {"equilibrium", 5}, {"fishhook", 6},
    {"electron_pair", 7}, {"single_electron", 8}, {"block", 9},    {"block_hollow", 10},
};

// Indexed by arrow code, so its order must follow the codes above. An arrow made as "simple" has
// code 0 and is described as "reaction".
constexpr const char* kArrowNames[] = {"reaction",  "dashed",        "no_go",           "resonance",
                                       "retrosynthetic", "equilibrium", "fishhook",    "electron_pair",
                                       "single_electron", "block",      "block_hollow"};

}  // namespace

// Indexes the table by code, which works because its first 27 rows stand in code order from 0 to
// 26. A new kind must go in before the aliases, and the bound must grow with it.
const char* shape_kind_name(int code) { return code >= 0 && code <= 26 ? kShapeKinds[code].name : "rect"; }

// Searches the whole table, aliases included, so "circle" and "oval" both give 2, which is later
// described as "ellipse".
uint8_t shape_kind_code(const std::string& word) {
  for (const KindName& k : kShapeKinds)
    if (word == k.name) return k.code;
  throw LiveError("shape kind '" + word +
                  "' unknown (rect, ellipse, line, arc, bracket_square, bracket_round, bracket_curly, plus, minus, "
                  "circled_plus, dagger, double_dagger, radical, lone_pair, check_badge, cross_badge, cycle_ring, "
                  "lamp, led, bolt, flame, hv, cycle_ring3)");
}

const char* arrow_kind_name(int code) { return code >= 0 && code <= 10 ? kArrowNames[code] : "reaction"; }

uint8_t arrow_kind_code(const std::string& name) {
  for (const KindName& k : kArrowKinds)
    if (name == k.name) return k.code;
  throw LiveError("arrow kind '" + name +
                  "' unknown (reaction, equilibrium, retrosynthetic, resonance, dashed, no_go, fishhook, "
                  "electron_pair, single_electron)");
}

SheetBox object_box(AppState& app, const SheetObject& object) {
  // The working graph is handed over just for the fragment under edit, whose latest changes may
  // not be on the sheet yet; any other object is measured from its own data.
  const bool edited = object.kind() == SheetObject::FRAGMENT && object.id() == edited_fragment_id_of(app);
  return sheet_object_bounds(&object, edited ? &editor_of(app).graph : nullptr, text_measurer_of(app));
}

namespace {

std::string point_json(float x, float y) { return "[" + json_number(x) + "," + json_number(y) + "]"; }

const char* bool_text(bool b) { return b ? "true" : "false"; }

// Adds members to an object already opened by object_json, so each piece starts with a comma. Bits
// 1 and 2 of tflags are bold and italic, the same bits apply_text_options sets.
void text_members(const PlacedText& t, std::string& out) {
  out += ",\"type\":\"text\",\"text\":" + json_string(t.text) + ",\"size_pt\":" + json_number(t.font_size) +
         ",\"color\":" + colour_json(t.color) + ",\"align\":" +
         (t.talign == 1 ? "\"center\"" : t.talign == 2 ? "\"right\"" : "\"left\"") +
         ",\"bold\":" + bool_text(t.tflags & 1) + ",\"italic\":" + bool_text(t.tflags & 2) +
         ",\"chemical\":" + bool_text(t.tchem);
  if (t.tnum > 0) out += ",\"compound_number\":" + std::to_string(t.tnum);
}

void arrow_members(const PlacedArrow& a, std::string& out) {
  // The offset of the control point from the middle of the chord. From (0, 0) to (20, 0) with the
  // control at (10, 3) it is (0, 3), and 9 is above the 0.01 limit, so the arrow counts as curved.
  // The limit equals 0.1 in sheet units and keeps rounding from being reported as a bend.
  const float mx = a.cx - (a.x1 + a.x2) / 2, my = a.cy - (a.y1 + a.y2) / 2;
  const bool curved = a.spline.size() >= 8 || mx * mx + my * my >= 0.01f;
  out += ",\"type\":\"arrow\",\"kind\":" + json_string(arrow_kind_name(a.type)) + ",\"from\":" +
         point_json(a.x1, a.y1) + ",\"to\":" + point_json(a.x2, a.y2) + ",\"curved\":" + bool_text(curved) +
         ",\"color\":" + colour_json(a.color) + ",\"width_pt\":" + json_number(a.stroke * 0.6f);
}

void graphic_members(const PlacedGraphic& g, std::string& out) {
  out += ",\"type\":\"shape\",\"kind\":" + json_string(shape_kind_name(g.kind)) + ",\"color\":" +
         colour_json(g.color) + ",\"line_width_pt\":" + json_number(g.stroke * 0.6f);
  // Either of two fill bits brings the fill members in. A fill of 0 stands for the outline colour,
  // and bit 0x08 reports a fixed alpha of 0.24 in place of the stored one.
  if (g.gflags & 0x18) {
    out += ",\"fill\":" + colour_json(g.fill != 0 ? g.fill : g.color);
    out += ",\"fill_alpha\":" + json_number((g.gflags & 0x08) ? 0.24f : g.falpha);
  }
  // The dotted field counts just when the broken-line bit is set; without it the line is reported
  // as neither dashed nor dotted.
  if (g.gflags & 0x01) out += g.dotted ? ",\"dotted\":true" : ",\"dashed\":true";
  if (g.gflags & 0x20) out += ",\"rounded\":true";
  if (g.gflags & 0x40) out += ",\"head_end\":true";
  if (g.head0) out += ",\"head_start\":true";
}

}  // namespace

// Builds the description in order: id, members of the kind, group, box. Each get<> must match the
// kind of its case, since kind() says which type the object holds.
std::string object_json(AppState& app, const SheetObject& object) {
  std::string out = "{\"id\":" + json_string("o" + std::to_string(object.id()));
  switch (object.kind()) {
    case SheetObject::FRAGMENT: out += ",\"type\":\"structure_definition\""; break;
    case SheetObject::ARROW: arrow_members(object.get<PlacedArrow>(), out); break;
    case SheetObject::TEXT: text_members(object.get<PlacedText>(), out); break;
    case SheetObject::GRAPHIC: graphic_members(object.get<PlacedGraphic>(), out); break;
    case SheetObject::IMAGE: out += ",\"type\":\"image\""; break;
    case SheetObject::STOICH_TABLE: out += ",\"type\":\"stoichiometry_table\""; break;
    case SheetObject::FIGURE: {
      const PlacedFigure& f = object.get<PlacedFigure>();
      out += ",\"type\":\"figure\",\"kind\":" + json_string(f.kind) + ",\"caption\":" + json_string(f.caption);
      break;
    }
  }
  // Group 0 means ungrouped and is left out, as is a box that could not be measured.
  if (const int32_t group = object.group_number(); group != 0) out += ",\"group\":" + std::to_string(group);
  if (const SheetBox box = object_box(app, object); box.valid) out += ",\"box\":" + box_json(box);
  return out + "}";
}

// A missing sheet and an id that is no longer there both give null under the name, so the reply
// stays valid JSON.
std::string object_reply_json(AppState& app, const std::string& name, int32_t id) {
  const Sheet* sheet = document_of(app).current_sheet();
  const SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
  return "{" + json_string(name) + ":" + (o ? object_json(app, *o) : std::string("null")) + "}";
}

// Objects are looked up on the sheet; structures, atoms and bonds are read from the working graph.
// An invalid box is the answer for anything gone or unmeasurable, and box_union then passes over
// it.
SheetBox target_box(AppState& app, const LiveTarget& t) {
  if (t.kind == LiveTarget::kObject) {
    const Sheet* sheet = document_of(app).current_sheet();
    const SheetObject* o = sheet ? sheet->object_by_id(t.object) : nullptr;
    return o ? object_box(app, *o) : SheetBox{};
  }
  const PlacedFragment* e = edited_placed_structure(app);
  if (!e) return {};
  const MoleculeGraph& g = editor_of(app).graph;
  switch (t.kind) {
    case LiveTarget::kStructure: {
      LiveStructure s;
      s.atoms = t.atoms;
      return structure_box(*e, g, s);
    }
    case LiveTarget::kAtom: {
      if (t.atoms.empty() || !g.is_atom_live(t.atoms[0])) return {};
      const AtomRecord& r = g.atoms[size_t(t.atoms[0])];
      // An atom is a point, so it gets a square reaching a quarter of the scale to each side. At
      // scale 10 that is 2.5 each way, or 5 across.
      const float x = sheet_x(*e, r.x), y = sheet_y(*e, r.y), q = 0.25f * e->scale;
      if (std::isnan(x) || std::isnan(y)) return {};
      return {x - q, y - q, x + q, y + q, true};
    }
    case LiveTarget::kBond: {
      if (!g.is_bond_live(t.bond)) return {};
      const BondRecord& b = g.bonds[size_t(t.bond)];
      const AtomRecord& p = g.atoms[size_t(b.atom1)];
      const AtomRecord& q = g.atoms[size_t(b.atom2)];
      const float x1 = sheet_x(*e, p.x), y1 = sheet_y(*e, p.y), x2 = sheet_x(*e, q.x), y2 = sheet_y(*e, q.y);
      // One sum tests all four values, because a NaN in any of them makes the sum NaN. Let
      // through, it would upset the comparisons that unite boxes.
      if (std::isnan(x1 + y1 + x2 + y2)) return {};
      return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), true};
    }
    default:
      return {};
  }
}

// An invalid box is the neutral element, so a union can start from an empty one. (0, 0, 2, 2) with
// (5, 1, 6, 9) gives (0, 0, 6, 9).
SheetBox box_union(const SheetBox& a, const SheetBox& b) {
  if (!a.valid) return b;
  if (!b.valid) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1), true};
}

SheetBox targets_box(AppState& app, const std::vector<LiveTarget>& targets) {
  SheetBox box;
  for (const LiveTarget& t : targets) box = box_union(box, target_box(app, t));
  return box;
}

// Structures are reported whole: one selected atom, or a bond through its first atom, is enough to
// name the structure.
std::vector<std::string> selection_ids(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  const Selection& sel = selection_of(app);
  std::set<int32_t> atoms;
  for (int32_t a : sel.atoms) atoms.insert(a);
  // The liveness test comes before the bond is indexed; selected atoms need none here because
  // their numbers are just compared.
  for (int32_t b : sel.bonds)
    if (g.is_bond_live(b)) atoms.insert(g.bonds[size_t(b)].atom1);
  if (sel.current_atom >= 0) atoms.insert(sel.current_atom);
  std::vector<std::string> out;
  if (!atoms.empty())
    for (const LiveStructure& s : live_structures(app))
      if (std::any_of(s.atoms.begin(), s.atoms.end(), [&](int32_t a) { return atoms.count(a) != 0; }))
        out.push_back(json_string(structure_id_text(s)));
  // A set joins lists and current items, so an object selected in two ways is named once, and it
  // gives the ascending order.
  std::set<int32_t> objects(sel.objects.begin(), sel.objects.end());
  objects.insert(sel.arrows.begin(), sel.arrows.end());
  if (sel.current_object > 0) objects.insert(sel.current_object);
  if (sel.current_arrow > 0) objects.insert(sel.current_arrow);
  for (int32_t id : objects)
    if (id != edited_fragment_id_of(app)) out.push_back(json_string("o" + std::to_string(id)));
  return out;
}

}  // namespace quorvane::live
