// Structures as CDXML fragments: nodes, bonds, nickname nodes of contracted
// groups and coloured ring areas.
#include <algorithm>
#include <cmath>
#include <set>

#include "chem/kekule_matching.h"
#include "formats/cdxml/cdxml_writer_parts.h"
#include "formats/cdxml/xml_reader.h"

namespace quorvane::cdxml_out {

namespace {

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

void fill_box(CdxmlFragmentInput& in) {
  if (in.positions.empty()) {
    in.left = in.right = in.offset_x;
    in.top = in.bottom = in.offset_y;
    return;
  }
  double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
  for (const auto& p : in.positions) {
    minx = std::min(minx, p[0]);
    miny = std::min(miny, p[1]);
    maxx = std::max(maxx, p[0]);
    maxy = std::max(maxy, p[1]);
  }
  in.left = in.bond_length * minx + in.offset_x;
  in.top = in.bond_length * miny + in.offset_y;
  in.right = in.bond_length * maxx + in.offset_x;
  in.bottom = in.bond_length * maxy + in.offset_y;
}

}  // namespace

CdxmlFragmentInput make_placed_fragment_input(const PlacedFragment& pf) {
  CdxmlFragmentInput in;
  in.graph = &pf.graph;
  in.flat = true;
  in.bond_length = double(pf.scale) * kMmToPt;
  in.offset_x = double(pf.x) * kMmToPt;
  in.offset_y = double(pf.y) * kMmToPt;
  in.z = pf.z;
  const MoleculeGraph& g = pf.graph;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    const AtomRecord& r = g.atoms[size_t(a)];
    in.positions.push_back({finite_or_zero(r.x), finite_or_zero(r.y), 0.0});
  }
  fill_box(in);
  return in;
}

CdxmlFragmentInput make_fragment_input(const MoleculeGraph& g, bool flat, const Conformer* conf,
                                       double offset) {
  CdxmlFragmentInput in;
  in.graph = &g;
  in.flat = flat;
  in.bond_length = flat ? 30 : 20;
  size_t k = 0;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    std::array<double, 3> p{};
    if (conf) {
      // A conformer short of atoms leaves the rest at the origin.
      if (k < conf->coords.size()) p = conf->coords[k];
    } else {
      const AtomRecord& r = g.atoms[size_t(a)];
      p = {r.x, r.y, r.z};
    }
    for (double& v : p) v = finite_or_zero(v);
    if (flat) p[2] = 0;
    in.positions.push_back(p);
    ++k;
  }
  double minx = 0, miny = 0;
  if (!in.positions.empty()) {
    minx = miny = 1e300;
    for (const auto& p : in.positions) {
      minx = std::min(minx, p[0]);
      miny = std::min(miny, p[1]);
    }
  }
  in.offset_x = 36 - in.bond_length * minx;
  in.offset_y = offset + 36 - in.bond_length * miny;
  fill_box(in);
  if (in.positions.empty()) {
    in.left = 36;
    in.top = offset + 36;
  }
  return in;
}

void CdxmlFragmentInput::apply_style(const Style& st, std::vector<std::string>& fonts) {
  if (!flat) return;
  const double s = std::max(double(st.bond_length), 1.0);
  const double L = bond_length;
  label_size = st.font_size / s * L;
  label_font = cdxml_font_id(fonts, st.font_family);
  label_face = 96;
  if (st.label_bold) label_face += 1;
  if (st.label_italic) label_face |= 2;
  line_width = st.bond_width * L / s;
  bold_width = st.wedge_width / 1.5 * L / s;
  hash_spacing = st.hash_spacing > 0 ? st.hash_spacing * L / s : st.wedge_width * 0.83 * 0.5 * L / s;
  margin_width = st.label_margin * label_size;
  bond_spacing = st.inner_bond_gap / s * 100;
}

std::string cdxml_style_attributes(const CdxmlFragmentInput& in) {
  if (!(in.line_width > 0)) return {};
  return attr_num("LineWidth", in.line_width) + attr_num("BoldWidth", in.bold_width) +
         attr_num("HashSpacing", in.hash_spacing) + attr_num("MarginWidth", in.margin_width) +
         attr_num("BondSpacing", in.bond_spacing);
}

namespace {

struct FragmentWriter {
  std::ostream& out;
  const CdxmlFragmentInput& in;
  uint32_t& next_id;
  const ColorIndices* colors;
  const MoleculeGraph& g;
  std::map<int32_t, std::array<double, 3>> pos;
  std::map<int32_t, int> owner;  // atom -> index of its active contraction
  std::map<int32_t, int> kekule;

  std::string position_attr(int32_t atom) const {
    const auto& p = pos.at(atom);
    if (in.flat) return attr("p", cdxml_number(p[0]) + " " + cdxml_number(p[1]));
    return attr("xyz", cdxml_number(p[0]) + " " + cdxml_number(p[1]) + " " + cdxml_number(p[2]));
  }

  std::string color_attr(int32_t color) const {
    if (color == 0 || !colors) return {};
    auto it = colors->find(uint32_t(color));
    return it == colors->end() ? std::string() : attr_int("color", it->second);
  }

  void write_atom(int32_t a, uint32_t id) {
    const AtomRecord& r = g.atoms[size_t(a)];
    out << "<n" << attr_int("id", id) << position_attr(a) << attr_int("Element", r.elem);
    if (r.charge != 0) out << attr_int("Charge", r.charge);
    if (r.iso != 0) out << attr_int("Isotope", r.iso);
    if (r.radical == 1) out << attr("Radical", "Doublet");
    else if (r.radical == 2) out << attr("Radical", "Triplet");
    out << color_attr(r.color) << "/>\n";
  }

  void write_bond(int32_t b, uint32_t id, uint32_t begin, uint32_t end) {
    const BondRecord& r = g.bonds[size_t(b)];
    out << "<b" << attr_int("id", id) << attr_int("B", begin) << attr_int("E", end);
    if (r.bond_type == BT_DATIVE) {
    } else if (r.stereo == 12 || r.stereo == 13) {
      out << attr("Order", "1.5");
    } else if (r.aromatic || r.bond_type == BT_AROMATIC) {
      if (kekule.empty()) out << attr("Order", "1.5");
      else if (kekule.count(b)) out << attr("Order", "2");
    } else if (r.order == 2) {
      out << attr("Order", "2");
    } else if (r.order == 3) {
      out << attr("Order", "3");
    }
    switch (r.stereo) {
      case 1: out << attr("Display", "WedgeBegin"); break;
      case 2: out << attr("Display", "WedgedHashBegin"); break;
      case 3: case 10: out << attr("Display", "Wavy"); break;
      case 9: out << attr("Display", "Bold"); break;
      case 11: out << attr("Display", "HollowWedgeBegin"); break;
      case 13: out << attr("Display", "Dash"); break;
      default: break;
    }
    if (r.stereo == 12 || r.stereo == 13) out << attr("Display2", "Dash");
    if (r.dblpos == 1) out << attr("DoublePosition", "Right");
    else if (r.dblpos == 2) out << attr("DoublePosition", "Left");
    else if (r.dblpos == 3) out << attr("DoublePosition", "Center");
    out << color_attr(r.color) << "/>\n";
  }

  uint32_t write_nickname(int ci) {
    const Contraction& c = g.contractions[size_t(ci)];
    const uint32_t node = next_id++;
    out << "<n" << attr_int("id", node) << position_attr(c.head) << attr("NodeType", "Nickname")
        << ">\n";
    out << "<fragment" << attr_int("id", next_id++) << ">\n";
    std::map<int32_t, uint32_t> inner;
    inner[c.head] = next_id++;
    write_atom(c.head, inner[c.head]);
    for (int32_t h : c.hidden) {
      if (inner.count(h)) continue;
      inner[h] = next_id++;
      write_atom(h, inner[h]);
    }
    auto member = [&](int32_t a) {
      auto it = owner.find(a);
      return it != owner.end() && it->second == ci;
    };
    uint32_t connection = 0;
    for (int32_t n : g.neighbors(c.head, true)) {
      if (member(n)) continue;
      connection = next_id++;
      const auto& p = pos.at(n);
      out << "<n" << attr_int("id", connection)
          << attr("p", cdxml_number(p[0]) + " " + cdxml_number(p[1]))
          << attr("NodeType", "ExternalConnectionPoint") << attr("ExternalConnectionNum", "1")
          << "/>\n";
      break;
    }
    for (int32_t b = 0; b < g.bond_slot_count; ++b) {
      if (!g.is_bond_live(b)) continue;
      const BondRecord& r = g.bonds[size_t(b)];
      if (!member(r.atom1) || !member(r.atom2)) continue;
      const uint32_t id = next_id++;
      write_bond(b, id, inner.count(r.atom1) ? inner[r.atom1] : 0, inner.count(r.atom2) ? inner[r.atom2] : 0);
    }
    if (connection)
      out << "<b" << attr_int("id", next_id++) << attr_int("B", connection)
          << attr_int("E", inner[c.head]) << "/>\n";
    out << "</fragment>\n";
    const int face = (g.atoms[size_t(c.head)].label_flags & 3) | in.label_face;
    out << "<t><s" << attr_int("font", in.label_font)
        << attr_num("size", in.label_size > 0 ? in.label_size : 10) << attr("color", "0")
        << attr_int("face", face) << ">" << xmlt::xml_escape(c.label) << "</s></t>\n";
    out << "</n>\n";
    return node;
  }

  void run(CdxmlFragmentResult* result) {
    const uint32_t frag_id = next_id++;
    out << "<fragment" << attr_int("id", frag_id)
        << attr("BoundingBox", cdxml_number(in.left - 6) + " " + cdxml_number(in.top - 6) + " " +
                                   cdxml_number(in.right + 6) + " " + cdxml_number(in.bottom + 6));
    if (in.z != 0) out << attr_int("Z", in.z);
    if (in.label_size > 0)
      out << attr_int("LabelFont", in.label_font) << attr_num("LabelSize", in.label_size)
          << attr_int("LabelFace", in.label_face);
    out << cdxml_style_attributes(in) << ">\n";
    size_t k = 0;
    for (int32_t a = 0; a < g.atom_slot_count; ++a) {
      if (!g.is_atom_live(a)) continue;
      const auto& p = k < in.positions.size() ? in.positions[k] : std::array<double, 3>{0, 0, 0};
      pos[a] = {in.bond_length * p[0] + in.offset_x, in.bond_length * p[1] + in.offset_y,
                in.bond_length * p[2]};
      ++k;
    }
    std::vector<int> heads(g.contractions.size(), 0);
    for (size_t ci = 0; ci < g.contractions.size(); ++ci) {
      const Contraction& c = g.contractions[ci];
      bool active = !c.label.empty() && g.is_atom_live(c.head);
      for (int32_t h : c.hidden) active = active && g.is_atom_live(h);
      if (!active) continue;
      heads[ci] = 1;
      owner[c.head] = int(ci);
      for (int32_t h : c.hidden) owner[h] = int(ci);
    }
    bool aromatic = false;
    for (int32_t b = 0; b < g.bond_slot_count; ++b)
      if (g.is_bond_live(b) && (g.bonds[size_t(b)].aromatic || g.bonds[size_t(b)].bond_type == BT_AROMATIC))
        aromatic = true;
    if (aromatic) kekule = rdkit_arom::kekule_assign(g);

    std::map<int32_t, uint32_t> node_ids;
    for (int32_t a = 0; a < g.atom_slot_count; ++a) {
      if (!g.is_atom_live(a)) continue;
      auto it = owner.find(a);
      if (it == owner.end()) {
        const uint32_t id = next_id++;
        node_ids[a] = id;
        write_atom(a, id);
      } else if (g.contractions[size_t(it->second)].head == a) {
        node_ids[a] = write_nickname(it->second);
      }
    }
    // Atoms inside a group are represented by the group's nickname node.
    auto outer = [&](int32_t a) -> uint32_t {
      if (auto it = node_ids.find(a); it != node_ids.end()) return it->second;
      if (auto it = owner.find(a); it != owner.end()) {
        auto h = node_ids.find(g.contractions[size_t(it->second)].head);
        if (h != node_ids.end()) return h->second;
      }
      return 0;
    };
    std::map<std::pair<int32_t, int32_t>, uint32_t> bond_pairs;
    for (int32_t b = 0; b < g.bond_slot_count; ++b) {
      if (!g.is_bond_live(b)) continue;
      const BondRecord& r = g.bonds[size_t(b)];
      auto o1 = owner.find(r.atom1), o2 = owner.find(r.atom2);
      if (o1 != owner.end() && o2 != owner.end() && o1->second == o2->second) continue;
      const uint32_t id = next_id++;
      bond_pairs[{std::min(r.atom1, r.atom2), std::max(r.atom1, r.atom2)}] = id;
      write_bond(b, id, outer(r.atom1), outer(r.atom2));
    }
    if (colors) {
      for (const RingFill& f : g.ring_fills) {
        if (f.atoms.size() < 3) continue;
        auto ci = colors->find(uint32_t(f.color_rgb));
        if (ci == colors->end()) continue;
        std::string basis;
        bool ok = true;
        for (size_t i = 0; i < f.atoms.size() && ok; ++i) {
          const int32_t a = f.atoms[i], b = f.atoms[(i + 1) % f.atoms.size()];
          if (!g.is_atom_live(a) || !g.is_atom_live(b)) {
            ok = false;
            break;
          }
          const auto nb = g.neighbors(a, true);
          if (std::find(nb.begin(), nb.end(), b) == nb.end()) {
            ok = false;
            break;
          }
          auto e = bond_pairs.find({std::min(a, b), std::max(a, b)});
          if (e == bond_pairs.end()) {
            ok = false;
            break;
          }
          if (!basis.empty()) basis += ' ';
          basis += std::to_string(e->second);
        }
        if (!ok) continue;
        out << "<ColoredMolecularArea" << attr_int("id", next_id++) << attr_int("bgcolor", ci->second)
            << attr("BasisObjects", basis) << "/>\n";
      }
    }
    out << "</fragment>\n";
    if (result) {
      result->fragment_id = frag_id;
      result->node_ids = std::move(node_ids);
    }
  }
};

}  // namespace

void write_cdxml_fragment(std::ostream& out, const CdxmlFragmentInput& in, uint32_t& next_id,
                          const ColorIndices* colors, CdxmlFragmentResult* result) {
  static const MoleculeGraph empty;
  FragmentWriter w{out, in, next_id, colors, in.graph ? *in.graph : empty, {}, {}, {}};
  w.run(result);
}

}  // namespace quorvane::cdxml_out
