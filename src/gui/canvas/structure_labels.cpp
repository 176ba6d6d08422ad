/*
 * Chooses the text and colour of atom labels and works out where each label and its ink lie on the
 * screen. The layout takes base texts by atom id, may move a hydrogen to the left, above or below,
 * then picks a face, measures the text and derives offset and ink from that size. Each step uses
 * the result of the one before, so text and face must be final before anything is measured.
 */
#include "gui/canvas/structure_labels.h"

#include <cctype>

#include "app/font_registry.h"
#include "chem/query_labels.h"
#include "depict/atom_labels.h"
#include "depict/label_tokens.h"
#include "gui/canvas/rich_label.h"

namespace quorvane {

std::string atom_label_base_text(const MoleculeGraph& g, int atom, const Style& style) {
  if (!g.is_atom_live(atom)) return {};
  if (const Contraction* c = g.find_contraction(atom)) return c->label;
  const AtomRecord& a = g.atoms[size_t(atom)];
  if (a.elem == 0) return query_atom_label(g, atom);
  if (!atom_shows_label(a, style)) return {};
  std::string s = atom_symbol_text(a, style);
  if (s.empty()) return s;
  if (style.show_hydrogens) {
    // One hydrogen adds a bare "H", more add the count too: N with 1 gives "NH", with 2 "NH2".
    const int n = g.implicit_hydrogens(atom);
    if (n >= 1) s += "H";
    if (n >= 2) s += std::to_string(n);
  }
  return s;
}

bool style_element_colour(const Style& style, int element, bool black_counts, ImU32& out) {
  const auto it = style.element_color.find(element);
  if (it == style.element_color.end()) return false;
  const std::string& t = it->second;
  if (t.size() != 7 || t[0] != '#') return false;
  uint32_t v = 0;
  // Builds the number digit by digit: "#FF8000" becomes 0xFF8000. Any other character rejects the
  // whole entry and leaves out untouched.
  for (size_t i = 1; i < 7; ++i) {
    const char c = t[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    v = v * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  if (v == 0 && !black_counts) return false;
  out = opaque_model_colour(int32_t(v));
  return true;
}

ImU32 atom_ink_colour(const AtomRecord& atom, const Style& style) {
  // Zero stands for no colour of its own, so an atom cannot ask for pure black this way.
  if (atom.color != 0) return opaque_model_colour(int32_t(atom.color));
  ImU32 c;
  if (style_element_colour(style, atom.elem, false, c)) return c;
  return IM_COL32(0x1A, 0x1A, 0x1A, 0xFF);
}

StructureLabels layout_structure_labels(const LabelLayoutInputs& in, const std::map<int, std::string>& texts,
                                        const GraphToScreen& to_screen) {
  StructureLabels out;
  const MoleculeGraph& g = *in.graph;
  const Style& st = *in.style;
  const float px = in.px;
  for (const auto& [atom, base] : texts) {
    if (base.empty() || !g.is_atom_live(atom) || g.atom_hidden_by_contraction(atom)) continue;
    const AtomRecord& a = g.atoms[size_t(atom)];
    AtomLabel label;
    label.text = base;
    const bool typed = in.typed && in.typed->count(atom);
    const ImVec2 p = to_screen(a.x, a.y);
    const std::string sym = atom_symbol_text(a, st);
    // Only an untyped text of exactly symbol plus "H" can be split: "NH" may stack its hydrogen,
    // "NH2" stays on one line.
    const int side = !typed && base == sym + "H" ? g.nh_vertical_side(atom, st) : 0;
    if (side != 0) {
      // Projecting a point one unit to that side shows which way it falls on the screen, whatever
      // the mapping does to the y axis. Screen y grows downwards, so a larger q.y means below.
      const ImVec2 q = to_screen(a.x, a.y + float(side));
      label.vertical_h = q.y > p.y ? 1 : -1;
      label.text = base.substr(0, base.size() - 1);
    } else if (st.label_flip && a.elem != 0) {
      const std::string flipped = label_display_markup(base);
      if (!flipped.empty() && g.hydrogens_on_left(atom)) label.text = flipped;
    }
    label.family = in.style_family;
    if (const auto f = g.label_family.find(atom); f != g.label_family.end() && !f->second.empty())
      label.family = font_family_index(f->second);
    // Style and atom bits are combined, so an atom can add bold or italic but cannot take away
    // what the style sets.
    label.flags = (st.label_bold ? 1 : 0) | (st.label_italic ? 2 : 0) | a.label_flags;
    if (label.flags != 0)
      label.ladder = FaceLadder::face_for_style(font_family_face(label.family), unsigned(label.flags));
    else if (label.family == in.style_family)
      label.ladder = in.label_ladder;
    else
      label.ladder = label_face_for_family(label.family);
    const ImVec2 size = measure_rich_text(label.ladder, px, label.text.c_str(), in.chem, label.flags, label.family);
    label.half = ImVec2(size.x / 2, size.y / 2);
    label.offset = atom_label_offset(g, atom, label.text, label.ladder, px, size.x, in.chem, label.flags,
                                     label.family);
    std::vector<labelink::InkBox> ink;
    const FaceLadder empty;
    const FaceLadder& ladder = label.ladder ? *label.ladder : empty;
    ink = rich_ink(ladder, px, ImVec2(p.x + label.offset.x - label.half.x, p.y + label.offset.y - label.half.y),
                   label.text.c_str(), in.chem, label.flags, label.family);
    // The stacked H adds to the ink only; half size and offset still describe the text without it.
    // At 20 pixels its centre lies 12.8 pixels from the label's centre.
    if (label.vertical_h != 0) {
      const ImVec2 hs = measure_rich_text(label.ladder, px, "H", in.chem, label.flags, label.family);
      const float cx = p.x + label.offset.x, cy = p.y + label.offset.y;
      const std::vector<labelink::InkBox> h =
          rich_ink(ladder, px, ImVec2(cx - hs.x / 2, cy + float(label.vertical_h) * px * 0.64f - hs.y / 2), "H",
                   in.chem, label.flags, label.family);
      ink.insert(ink.end(), h.begin(), h.end());
    }
    out.half_sizes[atom] = label.half;
    out.offsets[atom] = label.offset;
    out.ink[atom] = std::move(ink);
    // The label is moved away last because the maps above still read its half size and offset.
    out.labels.emplace(atom, std::move(label));
  }
  return out;
}

}  // namespace quorvane
