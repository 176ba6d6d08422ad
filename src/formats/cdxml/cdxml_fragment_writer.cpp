// Structures as CDXML fragments: nodes, bonds, nickname nodes of contracted
// groups and coloured ring areas.
#include <algorithm>
#include <cmath>
#include <set>

#include "chem/kekule_matching.h"
#include "core/valence_model.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdxml_writer_parts.h"
#include "formats/cdxml/xml_reader.h"

namespace quorvane::cdxml_out {

namespace {

// One NaN or infinity would otherwise spoil the box and appear in the written numbers.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

// Turns positions into a page box, so positions, bond length and offsets must be set first.
// Without atoms the box collapses to the offset point.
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

// Prepares a structure already placed on a sheet, keeping its place and scale. Positions are
// listed per live atom, skipping empty slots, and FragmentWriter::run counts them off in the same
// order.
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

// Prepares a bare graph, optionally with a conformer's coordinates, and chooses the offsets so the
// structure starts at a fixed page margin.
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
    // The conformer is indexed by the count of live atoms, not by slot, so k advances once per
    // live atom.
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
  // Puts the smallest coordinates at 36. For a flat structure whose lowest x is -1.5 the offset is
  // 36+45=81, and 30*-1.5+81 gives 36 again.
  in.offset_x = 36 - in.bond_length * minx;
  in.offset_y = offset + 36 - in.bond_length * miny;
  fill_box(in);
  if (in.positions.empty()) {
    in.left = 36;
    in.top = offset + 36;
  }
  return in;
}

// Turns style lengths back into points, the reverse of what convert_fragment does. A bond width of
// 2 with a style bond length of 40 and a page bond length of 14.4 becomes 0.72. Structures that
// are not flat keep their settings untouched.
void CdxmlFragmentInput::apply_style(const Style& st, std::vector<std::string>& fonts) {
  if (!flat) return;
  const double s = std::max(double(st.bond_length), 1.0);
  const double L = bond_length;
  label_size = st.font_size / s * L;
  label_font = cdxml_font_id(fonts, st.font_family);
  // The value 96 sets the two bits the reader tests to recognise a formula label. Bold and italic
  // use the free low bits, so bold italic gives 99.
  label_face = 96;
  if (st.label_bold) label_face += 1;
  if (st.label_italic) label_face |= 2;
  line_width = st.bond_width * L / s;
  bold_width = st.wedge_width / 1.5 * L / s;
  // Without a spacing of its own the hash follows the wedge: a wedge width of 10 gives 4.15 before
  // scaling.
  hash_spacing = st.hash_spacing > 0 ? st.hash_spacing * L / s : st.wedge_width * 0.83 * 0.5 * L / s;
  // Uses the label size computed above, so that must be set first.
  margin_width = st.label_margin * label_size;
  bond_spacing = st.inner_bond_gap / s * 100;
}

std::string cdxml_style_attributes(const CdxmlFragmentInput& in) {
  // The negated test also catches NaN. Without a usable line width no style attribute is written
  // at all.
  if (!(in.line_width > 0)) return {};
  return attr_num("LineWidth", in.line_width) + attr_num("BoldWidth", in.bold_width) +
         attr_num("HashSpacing", in.hash_spacing) + attr_num("MarginWidth", in.margin_width) +
         attr_num("BondSpacing", in.bond_spacing);
}

namespace {

// Builds the fragment's text in one buffer, written to the stream at the end.
struct FragmentWriter {
  std::ostream& out;
  const CdxmlFragmentInput& in;
  // A reference to the caller's counter, so ids continue from one fragment to the next without
  // repeating.
  uint32_t& next_id;
  const ColorIndices* colors;
  const MoleculeGraph& g;
  std::string s;
  std::vector<std::array<double, 3>> pos;  // per atom slot
  std::map<int32_t, int> owner;  // atom -> index of its active contraction
  // Holds the aromatic bonds to write as double. Empty when the graph has no aromatic bond or no
  // assignment was found.
  std::map<int32_t, int> kekule;
  std::vector<int> hydrogens;  // per atom slot: the count to state, or -1

  void point(const std::array<double, 3>& p, bool flat) {
    put_attr_open(s, flat ? "p" : "xyz");
    cdx::append_cdx_number(s, p[0]);
    s += ' ';
    cdx::append_cdx_number(s, p[1]);
    if (!flat) {
      s += ' ';
      cdx::append_cdx_number(s, p[2]);
    }
    s += '"';
  }

  // Zero is the default colour and is left out, as is a colour that has no entry in the table.
  void color_attr(int32_t color) {
    if (color == 0 || !colors) return;
    auto it = colors->find(uint32_t(color));
    if (it != colors->end()) put_attr_int(s, "color", it->second);
  }

  void write_atom(int32_t a, uint32_t id) {
    const AtomRecord& r = g.atoms[size_t(a)];
    s += "<n";
    put_attr_int(s, "id", id);
    point(pos[size_t(a)], in.flat);
    put_attr_int(s, "Element", r.elem);
    if (r.charge != 0) put_attr_int(s, "Charge", r.charge);
    if (r.iso != 0) put_attr_int(s, "Isotope", r.iso);
    if (r.radical == 1) put_attr(s, "Radical", "Doublet");
    else if (r.radical == 2) put_attr(s, "Radical", "Triplet");
    // Readers count hydrogens from the element, charge and bonds: a count that
    // differs ([CH2], [B-], [SiH2]) is stated.
    if (hydrogens[size_t(a)] >= 0) put_attr_int(s, "NumHydrogens", hydrogens[size_t(a)]);
    color_attr(r.color);
    s += "/>\n";
  }

  void write_bond(int32_t b, uint32_t id, uint32_t begin, uint32_t end) {
    const BondRecord& r = g.bonds[size_t(b)];
    s += "<b";
    put_attr_int(s, "id", id);
    put_attr_int(s, "B", begin);
    put_attr_int(s, "E", end);
    // The order of these tests matters. A dative bond states no order. Dashed delocalised bonds
    // come next because the Kekulé step may have made them double, yet they must be written as 1.5
    // for the reader to treat them as delocalised again.
    if (r.bond_type == BT_DATIVE) {
    } else if (r.stereo == 12 || r.stereo == 13) {
      put_attr(s, "Order", "1.5");
    } else if (r.aromatic || r.bond_type == BT_AROMATIC) {
      // Without an assignment aromatic bonds are written as 1.5. With one, its bonds are written
      // as 2 and the others state no order, which reads as single.
      if (kekule.empty()) put_attr(s, "Order", "1.5");
      else if (kekule.count(b)) put_attr(s, "Order", "2");
    } else if (r.order == 2) {
      put_attr(s, "Order", "2");
    } else if (r.order == 3) {
      put_attr(s, "Order", "3");
    }
    switch (r.stereo) {
      case 1: put_attr(s, "Display", "WedgeBegin"); break;
      case 2: put_attr(s, "Display", "WedgedHashBegin"); break;
      // Both marks share one word; the bond order tells them apart on reading, where a double wavy
      // bond becomes 10.
      case 3: case 10: put_attr(s, "Display", "Wavy"); break;
      case 9: put_attr(s, "Display", "Bold"); break;
      case 11: put_attr(s, "Display", "HollowWedgeBegin"); break;
      case 13: put_attr(s, "Display", "Dash"); break;
      default: break;
    }
    if (r.stereo == 12 || r.stereo == 13) put_attr(s, "Display2", "Dash");
    if (r.dblpos == 1) put_attr(s, "DoublePosition", "Right");
    else if (r.dblpos == 2) put_attr(s, "DoublePosition", "Left");
    else if (r.dblpos == 3) put_attr(s, "DoublePosition", "Center");
    color_attr(r.color);
    s += "/>\n";
  }

  // Writes a contracted group as a nickname node holding its real atoms and bonds, a connection
  // point if it has an outside neighbour, and the label. Returns the node's id, which outer bonds
  // use in place of the hidden atoms.
  uint32_t write_nickname(int ci) {
    const Contraction& c = g.contractions[size_t(ci)];
    const uint32_t node = next_id++;
    s += "<n";
    put_attr_int(s, "id", node);
    point(pos[size_t(c.head)], in.flat);
    put_attr(s, "NodeType", "Nickname");
    s += ">\n<fragment";
    put_attr_int(s, "id", next_id++);
    s += ">\n";
    std::map<int32_t, uint32_t> inner;
    // The head goes first because the reader takes the first atom as the attachment when there is
    // no connection point.
    inner[c.head] = next_id++;
    write_atom(c.head, inner[c.head]);
    for (int32_t h : c.hidden) {
      // An atom listed twice, or listed as hidden while being the head, is written once.
      if (inner.count(h)) continue;
      inner[h] = next_id++;
      write_atom(h, inner[h]);
    }
    // Membership follows the owner map rather than the hidden list, so an atom claimed by two
    // groups counts for one.
    auto member = [&](int32_t a) {
      auto it = owner.find(a);
      return it != owner.end() && it->second == ci;
    };
    uint32_t connection = 0;
    // Stops at the first outside neighbour: the reader keeps a group contracted only with at most
    // one connection and flattens it otherwise.
    for (int32_t n : g.neighbors(c.head, true)) {
      if (member(n)) continue;
      connection = next_id++;
      s += "<n";
      put_attr_int(s, "id", connection);
      point(pos[size_t(n)], true);
      put_attr(s, "NodeType", "ExternalConnectionPoint");
      put_attr(s, "ExternalConnectionNum", "1");
      s += "/>\n";
      break;
    }
    for (int32_t b = 0; b < g.bond_slot_count; ++b) {
      if (!g.is_bond_live(b)) continue;
      const BondRecord& r = g.bonds[size_t(b)];
      if (!member(r.atom1) || !member(r.atom2)) continue;
      const uint32_t id = next_id++;
      write_bond(b, id, inner.count(r.atom1) ? inner[r.atom1] : 0, inner.count(r.atom2) ? inner[r.atom2] : 0);
    }
    if (connection) {
      s += "<b";
      put_attr_int(s, "id", next_id++);
      put_attr_int(s, "B", connection);
      put_attr_int(s, "E", inner[c.head]);
      s += "/>\n";
    }
    s += "</fragment>\n";
    // Combines the head atom's own bold and italic with the structure's face.
    const int face = (g.atoms[size_t(c.head)].label_flags & 3) | in.label_face;
    s += "<t><s";
    put_attr_int(s, "font", in.label_font);
    put_attr_num(s, "size", in.label_size > 0 ? in.label_size : 10);
    put_attr(s, "color", "0");
    put_attr_int(s, "face", face);
    s += '>';
    xmlt::append_xml_escaped(s, c.label);
    s += "</s></t>\n</n>\n";
    return node;
  }

  // Fills the per-slot tables, then writes nodes, bonds and areas in that order, because bonds
  // refer to node ids and areas to bond ids.
  void run(CdxmlFragmentResult* result) {
    const uint32_t frag_id = next_id++;
    s += "<fragment";
    put_attr_int(s, "id", frag_id);
    put_attr_open(s, "BoundingBox");
    // The box is widened by 6 on each side beyond the atom positions.
    cdx::append_cdx_number(s, in.left - 6);
    s += ' ';
    cdx::append_cdx_number(s, in.top - 6);
    s += ' ';
    cdx::append_cdx_number(s, in.right + 6);
    s += ' ';
    cdx::append_cdx_number(s, in.bottom + 6);
    s += '"';
    if (in.z != 0) put_attr_int(s, "Z", in.z);
    if (in.label_size > 0) {
      put_attr_int(s, "LabelFont", in.label_font);
      put_attr_num(s, "LabelSize", in.label_size);
      put_attr_int(s, "LabelFace", in.label_face);
    }
    s += cdxml_style_attributes(in);
    s += ">\n";
    pos.assign(size_t(std::max(g.atom_slot_count, 0)), std::array<double, 3>{0, 0, 0});
    size_t k = 0;
    // Spreads the list of live-atom positions over the slots. Dead slots, and atoms past the end
    // of the list, keep the zero position before scaling.
    for (int32_t a = 0; a < g.atom_slot_count; ++a) {
      if (!g.is_atom_live(a)) continue;
      const auto& p = k < in.positions.size() ? in.positions[k] : std::array<double, 3>{0, 0, 0};
      pos[size_t(a)] = {in.bond_length * p[0] + in.offset_x, in.bond_length * p[1] + in.offset_y,
                        in.bond_length * p[2]};
      ++k;
    }
    for (size_t ci = 0; ci < g.contractions.size(); ++ci) {
      const Contraction& c = g.contractions[ci];
      // A group counts as active only with a label and all its atoms live; otherwise its atoms are
      // written one by one. Where groups overlap, the later one takes the shared atom.
      bool active = !c.label.empty() && g.is_atom_live(c.head);
      for (int32_t h : c.hidden) active = active && g.is_atom_live(h);
      if (!active) continue;
      owner[c.head] = int(ci);
      for (int32_t h : c.hidden) owner[h] = int(ci);
    }
    bool aromatic = false;
    for (int32_t b = 0; b < g.bond_slot_count; ++b)
      if (g.is_bond_live(b) && (g.bonds[size_t(b)].aromatic || g.bonds[size_t(b)].bond_type == BT_AROMATIC))
        aromatic = true;
    // This and the hydrogen counts are needed before the first node, since nicknames write their
    // atoms and bonds straight away.
    if (aromatic) kekule = rdkit_arom::kekule_assign(g);
    hydrogens = hydrogens_to_state(g);

    // Zero means no node was written under that atom's own slot, which is the case for dead slots
    // and hidden atoms.
    std::vector<uint32_t> node_ids(size_t(std::max(g.atom_slot_count, 0)), 0);
    for (int32_t a = 0; a < g.atom_slot_count; ++a) {
      if (!g.is_atom_live(a)) continue;
      auto it = owner.find(a);
      if (it == owner.end()) {
        const uint32_t id = next_id++;
        node_ids[size_t(a)] = id;
        write_atom(a, id);
      } else if (g.contractions[size_t(it->second)].head == a) {
        node_ids[size_t(a)] = write_nickname(it->second);
      }
    }
    // Atoms inside a group are represented by the group's nickname node.
    auto outer = [&](int32_t a) -> uint32_t {
      if (node_ids[size_t(a)] != 0) return node_ids[size_t(a)];
      if (auto it = owner.find(a); it != owner.end()) return node_ids[size_t(g.contractions[size_t(it->second)].head)];
      return 0;
    };
    std::map<std::pair<int32_t, int32_t>, uint32_t> bond_pairs;
    const bool filled = colors && !g.ring_fills.empty();
    for (int32_t b = 0; b < g.bond_slot_count; ++b) {
      if (!g.is_bond_live(b)) continue;
      const BondRecord& r = g.bonds[size_t(b)];
      if (!owner.empty()) {
        auto o1 = owner.find(r.atom1), o2 = owner.find(r.atom2);
        // A bond within one group has already been written inside its nickname. A bond between two
        // different groups is still written here.
        if (o1 != owner.end() && o2 != owner.end() && o1->second == o2->second) continue;
      }
      const uint32_t id = next_id++;
      // The lower atom comes first in the key, so a ring fill finds the bond whichever way round
      // it walks.
      if (filled) bond_pairs[{std::min(r.atom1, r.atom2), std::max(r.atom1, r.atom2)}] = id;
      write_bond(b, id, outer(r.atom1), outer(r.atom2));
    }
    if (filled) {
      for (const RingFill& f : g.ring_fills) {
        if (f.atoms.size() < 3) continue;
        auto ci = colors->find(uint32_t(f.color_rgb));
        if (ci == colors->end()) continue;
        std::string basis;
        bool ok = true;
        for (size_t i = 0; i < f.atoms.size() && ok; ++i) {
          // Pairs each atom with the next and the last with the first: atoms 4, 7, 9 need the
          // bonds 4-7, 7-9 and 9-4. If one is absent, or lies inside a nickname and so has no
          // entry in the pair map, the fill is left out.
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
        s += "<ColoredMolecularArea";
        put_attr_int(s, "id", next_id++);
        put_attr_int(s, "bgcolor", ci->second);
        put_attr(s, "BasisObjects", basis);
        s += "/>\n";
      }
    }
    s += "</fragment>\n";
    out.write(s.data(), std::streamsize(s.size()));
    if (result) {
      result->fragment_id = frag_id;
      // Moved out at the very end, because the outer lambda reads this table while bonds are
      // written.
      result->node_ids = std::move(node_ids);
    }
  }
};

}  // namespace

void write_cdxml_fragment(std::ostream& out, const CdxmlFragmentInput& in, uint32_t& next_id,
                          const ColorIndices* colors, CdxmlFragmentResult* result) {
  // Stands in when the input has no graph. It is static because the writer keeps a reference to
  // it, and it yields a fragment without nodes.
  static const MoleculeGraph empty;
  FragmentWriter w{out, in, next_id, colors, in.graph ? *in.graph : empty, {}, {}, {}, {}, {}};
  w.run(result);
}

}  // namespace quorvane::cdxml_out
