// CDXML fragments become placed structures: atoms, bonds, nicknames kept as
// contractions, label texts, the Kekulé step of dashed delocalised bonds, ring
// fills and 3D conformers.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "core/elements.h"
#include "core/valence_limits.h"
#include "document/qvd_syntax.h"
#include "formats/cdxml/cdxml_reader_context.h"
#include "chem/double_bond_marks.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/drawn_coordinates.h"

namespace quorvane::cdxml_in {

namespace {

// Ids and texts are views into the tree, which outlives the conversion.
struct NodeRecord {
  // An id stays empty when the node has none. Such an atom is still placed, but no bond or
  // nickname can reach it, because the id map leaves empty ids out.
  std::string_view id;
  int element = 6;
  int isotope = 0;
  int charge = 0;
  int radical = 0;
  // Minus one means the file states no hydrogen count, which is different from a stated zero.
  int hydrogens = -1;
  // Position in the file's page units. It counts towards the drawing's corner only when
  // has_position is set, so the zero default cannot drag the corner to the page origin.
  double x = 0, y = 0;
  bool has_position = false;
  bool has_3d = false;
  double x3 = 0, y3 = 0, z3 = 0;
  uint32_t color = 0;
  bool label_shown = false;
  // Minus one when the node has no styled text run; otherwise bit 1 is bold and bit 2 italic.
  int face = -1;
};

// Ends are kept as raw ids until the whole fragment is read, because a bond may name a node that
// comes later, or a nickname whose attachment atom is found only by expanding it.
struct BondRecordIn {
  std::string_view id, begin, end;
  // Fractional, since a delocalised bond is stated as 1.5.
  double order = 1;
  std::string_view display, display2;
  uint8_t double_position = 0;
  uint32_t color = 0;
};

// A contraction in the making: the atom at attach_id stays visible as its head and carries the
// label, while the members are hidden behind it.
struct NicknameRecord {
  std::string label;
  std::string_view attach_id;
  std::vector<std::string_view> member_ids;
};

struct ColoredAreaRecord {
  uint32_t color = 0;
  // Ids of the bonds around the area, matched later against the bonds that were really added.
  std::vector<std::string> basis_ids;
};

constexpr const char* kCarbonLabels[] = {"C", "CH", "CH2", "CH3", "CH4", "HC", "H2C", "H3C"};

// Exact, case-sensitive match. These spellings say no more than a carbon with its hydrogens, so
// the node can stay a plain atom with its label switched on instead of becoming free text.
bool is_carbon_label(const std::string& s) {
  for (const char* c : kCarbonLabels)
    if (s == c) return true;
  return false;
}

// The clamp comes before the cast because converting an out-of-range double to int is undefined;
// 2e9 still fits 32 bits. NaN and infinity give the fallback.
int int_attr(const XmlNode& n, const char* name, int fallback) {
  const double v = attribute_number(n, name, fallback);
  return std::isfinite(v) ? int(std::clamp(v, -2e9, 2e9)) : fallback;
}

}  // namespace

// The small slack keeps rounding from rejecting a sum that lands exactly on the limit: with a
// limit of 4, a sum of 3 plus 1 passes, while 3.5 plus 1 exceeds it.
bool valence_would_exceed(const MoleculeGraph& g, int32_t atom, double extra) {
  return g.bond_order_sum(atom) + extra > double(group_valence_limit(g.atoms[size_t(atom)].elem)) + 1e-4;
}

namespace {

struct LabelInfo {
  std::string text;
  bool formula = false;
  double size = 0;
};

// Joins the text of all styled runs, but takes the formula flag and the size from the first run
// alone. A text element without runs gives its own text, and a size of 0 means none was stated.
LabelInfo node_label_text(const XmlNode& node) {
  LabelInfo info;
  const XmlNode* t = first_child(node, "t");
  if (!t) return info;
  bool first = true, any = false;
  std::string s;
  for (const XmlNode& run : t->children) {
    if (run.name != "s") continue;
    any = true;
    s += run.text;
    if (first) {
      first = false;
      const int face = int_attr(run, "face", 0);
      info.formula = (face & 0x60) != 0;
      const double sz = attribute_number(run, "size", 0);
      if (sz > 0) info.size = sz;
    }
  }
  info.text = trim(any ? s : t->text);
  return info;
}

// Same text as node_label_text, but keeping each run's bold and italic bits for the markup. The
// shared value is zeroed first, so the early returns leave it defined.
std::string node_label_markup(const XmlNode& node, uint8_t& shared) {
  shared = 0;
  const XmlNode* t = first_child(node, "t");
  if (!t) return {};
  std::vector<LabelRun> runs;
  for (const XmlNode& run : t->children)
    if (run.name == "s") runs.push_back({std::string(run.text), int_attr(run, "face", 0) & 3});
  if (runs.empty()) return trim(t->text);
  return runs_markup(runs, shared);
}

// Zero and minus one must stay distinct: a plain run returns 0 and counts as a vote against bold
// and italic for the whole structure, while a node without runs returns -1 and does not vote.
int first_run_face(const XmlNode& node) {
  for (const XmlNode& t : node.children) {
    if (t.name != "t") continue;
    if (const XmlNode* s = first_child(t, "s")) {
      const std::string_view* f = find_attribute(*s, "face");
      return f ? int(qvd::parse_int(*f)) & 3 : 0;
    }
  }
  return -1;
}

// Nickname fragments can nest; a cap keeps hostile nesting from exhausting the stack.
constexpr int kMaxNicknameDepth = 32;

// Collects a fragment into flat lists before any graph exists. Nested nickname fragments append to
// the same lists, so their atoms and bonds end up beside the outer ones, and convert_fragment
// resolves ids once everything is read.
struct FragmentReader {
  Sheet& sheet;
  Ctx& ctx;
  std::vector<NodeRecord> nodes;
  std::vector<BondRecordIn> bonds;
  std::vector<NicknameRecord> nicknames;
  std::vector<ColoredAreaRecord> areas;
  // Connection points are not atoms. Their ids are kept to find where a nickname attaches and to
  // drop the bonds that lead to them.
  std::set<std::string_view> external;
  // Maps a nickname node's id to its attachment atom's id, so a bond drawn to the nickname lands
  // on a real atom.
  std::map<std::string_view, std::string_view> alias;

  void handle_fragment_children(const XmlNode& frag, int depth) {
    for (const XmlNode& c : frag.children) {
      if (c.name == "n") read_node(c, depth);
      else if (c.name == "b") read_bond(c);
      else if (c.name == "ColoredMolecularArea") read_area(c);
    }
  }

  // Sorts a node into one of three kinds. An atom is recorded, a nickname is expanded into its
  // inner atoms, and a label goes to the sheet as text. A connection point is none of these and
  // leaves only its id.
  void read_node(const XmlNode& n, int depth) {
    NodeRecord rec;
    if (const std::string_view* id = find_attribute(n, "id")) rec.id = *id;
    const std::string_view* type = find_attribute(n, "NodeType");
    if (type && *type == "ExternalConnectionPoint") {
      if (!rec.id.empty()) external.insert(rec.id);
      return;
    }
    const XmlNode* inner = first_child(n, "fragment");
    const LabelInfo label = node_label_text(n);
    enum { ATOM, NICKNAME, LABEL } what;
    // A node with an inner fragment is expanded when it has no label, or a one-line formula label
    // and a type other than Unspecified. Otherwise the label alone is kept and the inner fragment
    // is not read.
    if (inner) {
      const bool unspecified = type && *type == "Unspecified";
      if (label.text.empty() ||
          (label.formula && label.text.find('\n') == std::string::npos && !unspecified))
        what = NICKNAME;
      else
        what = LABEL;
    } else if (label.text.empty()) {
      what = ATOM;
    } else if (is_carbon_label(label.text) && (!type || *type == "Element")) {
      what = ATOM;
      rec.label_shown = true;
    } else if (n.attrs.count("Element") && !(type && *type == "Unspecified")) {
      what = ATOM;
    } else {
      what = LABEL;
    }
    // Expansion is the only way the reader recurses, so the cap is checked here. Depths 0 to 31
    // are expanded; a nickname at depth 32 is skipped with its contents and counted.
    if (what == NICKNAME && depth >= kMaxNicknameDepth) {
      ctx.count(&CdxmlImportReport::unsupported_skipped);
      return;
    }
    if (what == ATOM) {
      // Numbers outside 0 to 118 become carbon, so later lookups by element stay in range. Zero is
      // kept.
      int el = int_attr(n, "Element", 6);
      if (el < 0 || el > 118) el = 6;
      rec.element = el;
      rec.isotope = int_attr(n, "Isotope", 0);
      rec.charge = int_attr(n, "Charge", 0);
      // The value counts unpaired electrons, with both two-electron states stored as 2. Other
      // words leave it at 0.
      if (const std::string_view* r = find_attribute(n, "Radical")) {
        if (*r == "Doublet") rec.radical = 1;
        else if (*r == "Triplet" || *r == "Singlet") rec.radical = 2;
      }
      if (const std::string_view* h = find_attribute(n, "NumHydrogens"))
        rec.hydrogens = int(std::clamp<int64_t>(qvd::parse_int(*h), 0, 127));
      if (const std::string_view* p = find_attribute(n, "p")) rec.has_position = read_point(*p, rec.x, rec.y);
      if (const std::string_view* xyz = find_attribute(n, "xyz")) {
        qvd::FieldReader r(*xyz);
        double a, b, c;
        // All three numbers must be read and finite; a partial triple leaves the atom without a 3D
        // position.
        if (read_finite(r, a) && read_finite(r, b) && read_finite(r, c)) {
          rec.has_3d = true;
          rec.x3 = a;
          rec.y3 = b;
          rec.z3 = c;
        }
      }
      rec.color = cdxml_color(n, ctx);
      rec.face = first_run_face(n);
      nodes.push_back(std::move(rec));
      return;
    }
    if (what == NICKNAME) {
      expand_nickname(n, *inner, rec.id, label.text, depth);
      return;
    }
    uint8_t shared = 0;
    std::string markup = node_label_markup(n, shared);
    // The shared face and the font family are left on the context before place_node_label is
    // called, so these steps must come first.
    ctx.pending_face = shared;
    if (const XmlNode* t = first_child(n, "t"))
      if (const XmlNode* s = first_child(*t, "s")) {
        const double font = attribute_number(*s, "font", -1);
        if (std::isfinite(font)) {
          auto it = ctx.fonts.find(int(std::clamp(font, -2e9, 2e9)));
          if (it != ctx.fonts.end()) ctx.pending_family = cdxml_family_index(it->second);
        }
      }
    // No atom record results from a label, so a bond that names this node finds no atom later and
    // is counted as unsupported.
    place_node_label(n, markup.empty() ? label.text : markup, label.size, label.formula, sheet, ctx);
  }

  // Reads the inner fragment, picks the atom that stands for the nickname in outer bonds, and
  // decides whether the group can stay contracted.
  void expand_nickname(const XmlNode& n, const XmlNode& inner, std::string_view id,
                       const std::string& label, int depth) {
    // The list sizes before the recursion mark where this nickname's atoms and bonds begin.
    const size_t node_start = nodes.size(), bond_start = bonds.size();
    handle_fragment_children(inner, depth + 1);
    std::vector<std::string_view> ids;
    for (size_t i = node_start; i < nodes.size(); ++i)
      if (!nodes[i].id.empty() && !external.count(nodes[i].id)) ids.push_back(nodes[i].id);
    if (ids.empty()) return;
    // The first atom is the fallback. A bond with exactly one end on a connection point decides
    // instead: if point 12 is bonded to atom 11, the attachment is 11. The first such bond wins,
    // and the others only raise the count.
    std::string_view attach = ids.front();
    int outside = 0;
    for (size_t i = bond_start; i < bonds.size(); ++i) {
      const bool b_ext = external.count(bonds[i].begin) > 0;
      const bool e_ext = external.count(bonds[i].end) > 0;
      if (b_ext == e_ext) continue;
      if (outside == 0) attach = b_ext ? bonds[i].end : bonds[i].begin;
      ++outside;
    }
    if (!id.empty()) alias[id] = attach;
    double px = 0, py = 0;
    const std::string_view* p = find_attribute(n, "p");
    const bool have_p = p && read_point(*p, px, py);
    const int face = first_run_face(n);
    // The attachment atom takes over the nickname's own position and face, since it is the atom
    // that stays visible where the nickname was drawn.
    for (NodeRecord& r : nodes) {
      if (r.id != attach) continue;
      if (have_p) {
        r.x = px;
        r.y = py;
        r.has_position = true;
      }
      r.face = face;
    }
    // A contraction has one visible head, so a group with two or more outside connections is not
    // contracted: its atoms stay as ordinary ones and the flattening is counted. With no label
    // there is nothing to show, so no contraction is recorded.
    if (!label.empty() && outside <= 1) {
      NicknameRecord rec{label, attach, {}};
      for (std::string_view m : ids)
        if (m != attach) rec.member_ids.push_back(m);
      nicknames.push_back(std::move(rec));
    } else if (outside >= 2) {
      ctx.count(&CdxmlImportReport::groups_flattened);
    }
  }

  void read_bond(const XmlNode& b) {
    BondRecordIn r;
    if (const std::string_view* v = find_attribute(b, "id")) r.id = *v;
    if (const std::string_view* v = find_attribute(b, "B")) r.begin = *v;
    if (const std::string_view* v = find_attribute(b, "E")) r.end = *v;
    // A missing or non-finite order keeps the default of 1.
    if (const std::string_view* v = find_attribute(b, "Order"))
      if (const double order = qvd::parse_float(*v); std::isfinite(order)) r.order = order;
    if (const std::string_view* v = find_attribute(b, "Display")) r.display = *v;
    if (const std::string_view* v = find_attribute(b, "Display2")) r.display2 = *v;
    if (const std::string_view* v = find_attribute(b, "DoublePosition")) {
      if (*v == "Right") r.double_position = 1;
      else if (*v == "Left") r.double_position = 2;
      else if (*v == "Center") r.double_position = 3;
    }
    r.color = cdxml_color(b, ctx);
    bonds.push_back(std::move(r));
  }

  void read_area(const XmlNode& a) {
    const std::string_view* bg = find_attribute(a, "bgcolor");
    if (!bg) return;
    const int64_t index = qvd::parse_int(*bg);
    ColoredAreaRecord rec;
    // Indices 0 and 1 are the fixed black and white, and the file's colour table starts at 2, so
    // bgcolor 4 reads colors[2]. An index past the table drops the area.
    if (index == 0) rec.color = 0x000000;
    else if (index == 1) rec.color = 0xFFFFFF;
    else if (index >= 2 && index - 2 < int64_t(ctx.colors.size())) rec.color = ctx.colors[size_t(index - 2)];
    else return;
    if (const std::string_view* basis = find_attribute(a, "BasisObjects"))
      for (std::string_view w : qvd::split_tokens(*basis)) rec.basis_ids.emplace_back(w);
    // Fewer than three bonds cannot enclose a ring.
    if (rec.basis_ids.size() >= 3) areas.push_back(std::move(rec));
  }
};

// Chooses which dashed delocalised bonds become double, greedily, with at most one double bond per
// atom. The list is taken by value because it shrinks as bonds are chosen or ruled out.
void kekule_step(MoleculeGraph& g, std::vector<int32_t> candidates) {
  // Atoms that already hold a multiple bond, such as a ring carbon with C=O, cannot take another.
  std::set<int32_t> saturated;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    for (int32_t b : g.incident_bonds(a))
      if (g.bonds[size_t(b)].order > 1) saturated.insert(a);
  }
  // Raising a candidate from single to double adds 1 to both ends, so both must have room for it.
  auto blocked = [&](int32_t b) {
    const BondRecord& r = g.bonds[size_t(b)];
    return saturated.count(r.atom1) || saturated.count(r.atom2) ||
           valence_would_exceed(g, r.atom1, 1.0) || valence_would_exceed(g, r.atom2, 1.0);
  };
  auto drop_blocked = [&] {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), blocked), candidates.end());
  };
  drop_blocked();
  while (!candidates.empty()) {
    std::map<int32_t, int> touch;
    for (int32_t b : candidates) {
      ++touch[g.bonds[size_t(b)].atom1];
      ++touch[g.bonds[size_t(b)].atom2];
    }
    size_t best = 0;
    long best_score = std::numeric_limits<long>::max();
    for (size_t i = 0; i < candidates.size(); ++i) {
      const BondRecord& r = g.bonds[size_t(candidates[i])];
      const long c1 = touch[r.atom1], c2 = touch[r.atom2];
      // The bond whose end has the fewest remaining choices goes first. In a six-ring all score
      // 2*64+4=132 and the first bond 0-1 is taken. Then 2-3 and 4-5 score 64+3=67 against 132 for
      // 3-4, so the outer two are chosen; taking 3-4 would leave atoms 2 and 5 without a double
      // bond.
      const long score = std::min(c1, c2) * 64 + c1 + c2;
      if (score < best_score) {
        best_score = score;
        best = i;
      }
    }
    BondRecord& r = g.bonds[size_t(candidates[best])];
    r.order = 2;
    r.bond_type = BT_DOUBLE;
    saturated.insert(r.atom1);
    saturated.insert(r.atom2);
    // The chosen bond now has saturated ends and is removed too, so each round shortens the list
    // and the loop ends.
    drop_blocked();
  }
}

// The atoms of a ring given by its bonds, in walk order; empty when the bonds do
// not form one simple ring.
std::vector<int32_t> ring_walk(const std::vector<std::pair<int32_t, int32_t>>& edges) {
  std::map<int32_t, std::vector<int32_t>> adj;
  for (const auto& [a, b] : edges) {
    adj[a].push_back(b);
    adj[b].push_back(a);
  }
  // A simple ring has as many atoms as bonds and two neighbours per atom. Both tests are needed
  // before the walk, which reads exactly two neighbours.
  if (adj.size() != edges.size()) return {};
  for (const auto& [a, n] : adj)
    if (n.size() != 2) return {};
  const int32_t start = adj.begin()->first;
  std::vector<int32_t> walk{start};
  int32_t prev = start, cur = adj[start][0];
  while (cur != start) {
    if (walk.size() > adj.size()) return {};
    walk.push_back(cur);
    const auto& n = adj[cur];
    // Steps to the neighbour the walk did not come from. Edges 3-5, 5-4 and 4-3 start at the
    // lowest atom and give 3, 5, 4.
    const int32_t next = n[0] != prev ? n[0] : n[1];
    prev = cur;
    cur = next;
  }
  // Two separate triangles pass the earlier tests with 6 atoms and 6 bonds, but the walk closes
  // after 3, so they are refused here.
  if (walk.size() != adj.size()) return {};
  return walk;
}

}  // namespace

// Reads the fragment, checks the limits, then builds style, atoms, bonds, fills, contractions and
// conformer in that order, since later stages look up what earlier ones added. Text labels are
// handed over during reading, before the limits are checked, so they do not depend on the
// structure being accepted.
void convert_fragment(const XmlNode& node, Sheet& sheet, Ctx& ctx) {
  FragmentReader fr{sheet, ctx, {}, {}, {}, {}, {}, {}};
  fr.handle_fragment_children(node, 0);
  // Nothing to place, or more atoms than the editor takes in one structure or in
  // one read.
  const int64_t atoms = int64_t(fr.nodes.size());
  if (atoms == 0) {
    ctx.count(&CdxmlImportReport::unsupported_skipped);
    return;
  }
  if (atoms > kMaxCdxmlFragmentAtoms) {
    ctx.count(&CdxmlImportReport::large_structures_skipped);
    if (ctx.report) ctx.report->largest_skipped_atoms = std::max(ctx.report->largest_skipped_atoms, int32_t(atoms));
    return;
  }
  if (ctx.atoms + atoms > kMaxCdxmlAtoms) {
    ctx.count(&CdxmlImportReport::structures_past_total);
    return;
  }
  // Added only after both limits pass, so a skipped fragment uses up none of the total.
  ctx.atoms += atoms;
  double min_x = 0, min_y = 0;
  bool any_x = false;
  for (const NodeRecord& r : fr.nodes) {
    if (!r.has_position) continue;
    min_x = any_x ? std::min(min_x, r.x) : r.x;
    min_y = any_x ? std::min(min_y, r.y) : r.y;
    any_x = true;
  }
  const double L = ctx.bond_length;
  PlacedFragment pf;
  // The origin is the drawing's top left corner in millimetres, and atoms are stored relative to
  // it in bond lengths. With a bond length of 14.4 and a corner at x 100, an atom at 114.4 gets x
  // 1.
  pf.x = f32(ctx.mm_x(min_x));
  pf.y = f32(ctx.mm_y(min_y));
  pf.scale = f32(L * kPtToMm);
  pf.z = attribute_z(node);

  Style& st = pf.style;
  const double label_size = clamped_text_size(attribute_number(node, "LabelSize", ctx.label_size), ctx);
  // Style lengths are relative to the style's own bond length, so file points are rescaled: 10 pt
  // at a bond length of 14.4 becomes about 27.8 for a style bond length of 40.
  if (label_size > 0) st.font_size = f32(label_size / L * st.bond_length);
  const int label_font = int_attr(node, "LabelFont", ctx.label_font);
  if (auto it = ctx.fonts.find(label_font); it != ctx.fonts.end() && !it->second.empty())
    st.font_family = it->second;
  const int label_face = int_attr(node, "LabelFace", ctx.label_face);
  if (label_face >= 0) {
    st.label_bold = (label_face & 1) != 0;
    st.label_italic = (label_face & 2) != 0;
  }
  const double s = st.bond_length > 1 ? st.bond_length : 40;
  const double r = s / L;
  const double line_width = attribute_number(node, "LineWidth", ctx.line_width);
  if (line_width > 0) {
    st.bond_width = f32(line_width * r);
    st.inner_bond_width = 0;
  }
  const double bold_width = attribute_number(node, "BoldWidth", ctx.bold_width);
  if (bold_width > 0) st.wedge_width = f32(bold_width * 1.5 * r);
  const double hash = attribute_number(node, "HashSpacing", ctx.hash_spacing);
  if (hash > 0) st.hash_spacing = f32(hash * r);
  const double spacing = attribute_number(node, "BondSpacing", ctx.bond_spacing);
  if (spacing > 0) {
    // Bond spacing is a percentage of the bond length: 18 with a length of 40 gives a gap of 7.2.
    st.double_bond_gap = st.triple_bond_gap = st.inner_bond_gap = f32(spacing * 0.01 * s);
  }
  const double margin = attribute_number(node, "MarginWidth", ctx.margin_width);
  // The margin is stored as a fraction of the label size, so it needs a size above zero to divide
  // by.
  if (margin > 0 && label_size > 0) st.label_margin = f32(margin / label_size);

  MoleculeGraph& g = pf.graph;
  g.atoms.reserve(fr.nodes.size());
  g.atom_live.reserve(fr.nodes.size());
  g.adjacency.reserve(fr.nodes.size());
  g.bonds.reserve(fr.bonds.size());
  g.bond_live.reserve(fr.bonds.size());
  std::unordered_map<std::string_view, int32_t> node_map;
  node_map.reserve(fr.nodes.size());
  // Atoms are added in record order, and the conformer below lists its coordinates in that same
  // order. The clamps keep values within the narrow integer fields. When an id repeats, the last
  // node owns it.
  for (const NodeRecord& rec : fr.nodes) {
    const int32_t a = g.add_atom(int16_t(rec.element), int16_t(std::clamp(rec.isotope, 0, 32767)),
                                 int8_t(std::clamp(rec.charge, -127, 127)), uint8_t(rec.radical),
                                 int8_t(rec.hydrogens), 0, false, f32((rec.x - min_x) / L),
                                 f32((rec.y - min_y) / L), kNoCoord, 0);
    g.atoms[size_t(a)].color = int32_t(rec.color);
    if (rec.label_shown) g.atoms[size_t(a)].label_show = 1;
    if (!rec.id.empty()) node_map[rec.id] = a;
  }
  {
    // Labels vote on the structure's face, overriding LabelFace. Bold or italic goes into the
    // style only if all styled labels have it, and the rest get flags of their own: faces 1, 1 and
    // 3 give a bold style and an italic flag on the third atom.
    bool any = false, all_bold = true, all_italic = true;
    for (const NodeRecord& rec : fr.nodes) {
      if (rec.face < 0) continue;
      any = true;
      all_bold &= (rec.face & 1) != 0;
      all_italic &= (rec.face & 2) != 0;
    }
    if (any) {
      st.label_bold = all_bold;
      st.label_italic = all_italic;
      for (const NodeRecord& rec : fr.nodes) {
        if (rec.face <= 0 || rec.id.empty()) continue;
        auto it = node_map.find(rec.id);
        if (it == node_map.end()) continue;
        uint8_t& flags = g.atoms[size_t(it->second)].label_flags;
        if ((rec.face & 1) && !st.label_bold) flags |= 1;
        if ((rec.face & 2) && !st.label_italic) flags |= 2;
      }
    }
  }

  std::map<std::string_view, std::pair<int32_t, int32_t>> bond_map;
  std::vector<int32_t> kekule_candidates;
  // A nickname's id is first exchanged for its attachment atom. The result is -1 when no atom has
  // the id.
  auto resolve = [&](std::string_view id) -> int32_t {
    std::string_view key = id;
    if (auto it = fr.alias.find(key); it != fr.alias.end()) key = it->second;
    auto it = node_map.find(key);
    return it == node_map.end() ? -1 : it->second;
  };
  for (const BondRecordIn& b : fr.bonds) {
    // The link to a nickname is already drawn as an outer bond to the nickname node, so the inner
    // bond to the connection point is dropped without being counted.
    if (fr.external.count(b.begin) || fr.external.count(b.end)) continue;
    int32_t a1 = resolve(b.begin), a2 = resolve(b.end);
    // An end that is no atom, or both ends on one atom, cannot become a bond.
    if (a1 < 0 || a2 < 0 || a1 == a2) {
      ctx.count(&CdxmlImportReport::unsupported_skipped);
      continue;
    }
    if (!b.id.empty() && !fr.areas.empty()) bond_map[b.id] = {a1, a2};
    uint8_t order = 1, type = BT_SINGLE;
    bool aromatic = false;
    // Ranges allow for inexact numbers: 1.5 is aromatic, 2 double and 3 triple. An order of 3.5 or
    // more stays single.
    if (b.order >= 3.5) {
    } else if (b.order >= 2.5) {
      order = 3;
      type = BT_TRIPLE;
    } else if (b.order >= 1.9) {
      order = 2;
      type = BT_DOUBLE;
    } else if (b.order >= 1.4) {
      type = BT_AROMATIC;
      aromatic = true;
    }
    uint8_t mark = 0;
    bool swap = false;
    const std::string_view d = b.display;
    // The End forms share the mark of their Begin forms and exchange the two atoms instead, so the
    // mark is read from the first atom.
    if (d == "WedgeBegin") mark = 1;
    else if (d == "WedgeEnd") mark = 1, swap = true;
    else if (d == "WedgedHashBegin") mark = 2;
    else if (d == "WedgedHashEnd") mark = 2, swap = true;
    else if (d == "Wavy") mark = order == 2 ? 10 : 3;
    else if (d == "Bold") mark = 9;
    else if (d == "HollowWedgeBegin") mark = 11;
    else if (d == "HollowWedgeEnd") mark = 11, swap = true;
    else if (d == "Dot" || d == "DashDot") mark = 8;
    bool candidate = false;
    // A delocalised bond with a dashed second line enters as single, with mark 12, or 13 when both
    // lines are dashed. It waits for the Kekulé step, which may raise its order but leaves the
    // mark.
    if (b.order >= 1.4 && b.order < 1.9 && b.display2 == "Dash") {
      order = 1;
      type = BT_SINGLE;
      aromatic = false;
      mark = d == "Dash" ? 13 : 12;
      candidate = true;
    }
    if (swap) std::swap(a1, a2);
    const int32_t bid = g.add_bond(a1, a2, order, type, mark, aromatic);
    g.bonds[size_t(bid)].color = int32_t(b.color);
    g.bonds[size_t(bid)].dblpos = b.double_position;
    if (aromatic) {
      g.atoms[size_t(a1)].aromatic = 1;
      g.atoms[size_t(a2)].aromatic = 1;
    }
    if (candidate) kekule_candidates.push_back(bid);
  }
  // Runs after all bonds are in, because saturation and valence are judged on the whole graph.
  if (!kekule_candidates.empty()) kekule_step(g, kekule_candidates);

  // One basis id that is no added bond rejects the whole area, as the remaining bonds would not
  // close the ring.
  for (const ColoredAreaRecord& area : fr.areas) {
    std::vector<std::pair<int32_t, int32_t>> edges;
    bool ok = true;
    for (const std::string& id : area.basis_ids) {
      auto it = bond_map.find(id);
      if (it == bond_map.end()) {
        ok = false;
        break;
      }
      edges.push_back(it->second);
    }
    std::vector<int32_t> walk;
    if (ok) walk = ring_walk(edges);
    if (walk.empty()) {
      ctx.count(&CdxmlImportReport::unsupported_skipped);
      continue;
    }
    RingFill fill;
    fill.atoms = std::move(walk);
    fill.color_rgb = int32_t(area.color);
    g.ring_fills.push_back(std::move(fill));
  }

  for (const NicknameRecord& nick : fr.nicknames) {
    auto head = node_map.find(nick.attach_id);
    if (head == node_map.end()) continue;
    Contraction c;
    c.head = head->second;
    c.label = nick.label;
    bool ok = true;
    for (std::string_view m : nick.member_ids) {
      auto it = node_map.find(m);
      if (it == node_map.end()) {
        ok = false;
        break;
      }
      c.hidden.push_back(it->second);
    }
    if (!ok) continue;
    // A group of one atom hides nothing and merely shows its label in place of the element.
    c.relabel_only = c.hidden.empty() ? 1 : 0;
    g.contractions.push_back(std::move(c));
  }

  bool any_3d = false;
  for (const NodeRecord& rec : fr.nodes) any_3d |= rec.has_3d;
  if (any_3d) {
    Conformer conf;
    conf.energy = std::numeric_limits<double>::quiet_NaN();
    conf.population = std::numeric_limits<double>::quiet_NaN();
    // Coordinates must match the atoms one to one, so atoms without a 3D position are filled in at
    // the origin. Dividing by 20 undoes the scale the writer uses for structures that are not
    // flat.
    for (const NodeRecord& rec : fr.nodes) {
      if (rec.has_3d) conf.coords.push_back({rec.x3 / 20, rec.y3 / 20, rec.z3 / 20});
      else conf.coords.push_back({0, 0, 0});
    }
    g.conformers.push_back(std::move(conf));
    g.active = 0;
    g.conformer_stamp = g.topology_hash();
  }

  // A fragment without a drawing (no node has a position, or all share one) is
  // laid out, its box's corner where the drawing's would be; without any
  // position that is the page margin of placed structures. A caller that lays
  // out off the frame is left the layout.
  if (classify_drawn_coordinates(g) != DrawnCoordinates::usable) {
    if (!any_x) pf.x = pf.y = 15;
    if (ctx.report && ctx.report->leave_layouts) {
      // The index is taken before the push, so it points at the fragment added on the next line.
      // Stereo is not perceived on this path; finish_cdxml_layout does that once coordinates
      // exist.
      ctx.report->unlaid.push_back({ctx.page_index, int32_t(sheet.objects.size())});
      sheet.objects.emplace_back(std::move(pf));
      ctx.count(&CdxmlImportReport::fragments);
      return;
    }
    // A bond length of 1 matches the unit of the stored atom coordinates.
    layout_2d(g, 1.0f);
    finish_cdxml_layout(g);
  } else {
    g.perceive_missing_stereo();
    perceive_double_bond_marks(g);
  }
  // The graph reference points into the fragment being moved, so it must not be used after this.
  sheet.objects.emplace_back(std::move(pf));
  ctx.count(&CdxmlImportReport::fragments);
}

}  // namespace quorvane::cdxml_in

namespace quorvane {

// Completes a fresh layout: shifts the box's corner to the origin, so the fragment's position
// means its top left corner, then perceives stereo from the final coordinates.
void finish_cdxml_layout(MoleculeGraph& g) {
  float x0, y0, x1, y1;
  g.bounding_box(x0, y0, x1, y1);
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].x -= x0, g.atoms[size_t(a)].y -= y0;
  g.perceive_missing_stereo();
  perceive_double_bond_marks(g);
}

}  // namespace quorvane
