/*
 * Finds the bonds that leave each polymer group and turns each one into a four-point bracket,
 * keeping one label anchor per group. bracket_segments supplies the straight strokes, and
 * group_label_anchors adds the ticks and picks the stroke for the label. Brackets of all groups go
 * into one flat list, so labels do not pair with brackets by index.
 */
#include "depict/polymer_brackets.h"

#include <cmath>
#include <unordered_set>

namespace quorvane {

namespace {

struct Segment {
  VecPt p0, p1;
  int32_t bond;
};

// Bonds with exactly one end among the group's live atoms (hydrogen bonds left
// out), each crossed by a segment through its middle, perpendicular to it and
// size x its length long.
std::vector<Segment> bracket_segments(const MoleculeGraph& g, const PolymerSGroup& sg, float size) {
  std::unordered_set<int32_t> in;
  for (int32_t a : sg.atoms)
    if (g.is_atom_live(a)) in.insert(a);
  std::vector<Segment> out;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.bond_type == BT_HYDROGEN) continue;
    if ((in.count(r.atom1) != 0) == (in.count(r.atom2) != 0)) continue;
    const AtomRecord& a2 = g.atoms[size_t(r.atom2)];
    const AtomRecord& a1 = g.atoms[size_t(r.atom1)];
    const float dx = a2.x - a1.x, dy = a2.y - a1.y;
    // Written as a negated test so that a NaN length is skipped along with a near-zero one.
    if (!(std::sqrt(dx * dx + dy * dy) >= 1e-6f)) continue;
    const float mx = 0.5f * (a1.x + a2.x), my = 0.5f * (a1.y + a2.y), h = size / 2;
    // For a bond from (0,0) to (2,0) and size 0.9, h is 0.45 and the ends are (1,-0.9) and
    // (1,0.9).
    out.push_back({{mx + h * dy, my - h * dx}, {mx - h * dy, my + h * dx}, b});
  }
  return out;
}

}  // namespace

GroupLabelAnchors group_label_anchors(const MoleculeGraph& g) {
  GroupLabelAnchors out;
  for (const PolymerSGroup& sg : g.polymer_sgroups) {
    const std::unordered_set<int32_t> members(sg.atoms.begin(), sg.atoms.end());
    bool have = false;
    BracketLabel best;
    float best_x = 0;
    for (const Segment& s : bracket_segments(g, sg, 0.9f)) {
      const BondRecord& r = g.bonds[size_t(s.bond)];
      const int32_t inner = members.count(r.atom1) ? r.atom1 : r.atom2;
      const VecPt m{0.5f * (s.p0.x + s.p1.x), 0.5f * (s.p0.y + s.p1.y)};
      const VecPt f{g.atoms[size_t(inner)].x - m.x, g.atoms[size_t(inner)].y - m.y};
      const float fl = std::sqrt(f.x * f.x + f.y * f.y);
      if (!(fl >= 1e-6f)) continue;
      // f reaches from the bond's middle to its inner atom, so twice its length is the whole bond.
      const float L = 2 * fl;
      const VecPt u{f.x / fl, f.y / fl};
      const float t = 0.15f * L;
      out.brackets.push_back({{s.p0.x + t * u.x, s.p0.y + t * u.y}, s.p0, s.p1, {s.p1.x + t * u.x, s.p1.y + t * u.y}});
      // The strict comparison keeps the first of several brackets at the same x.
      if (!have || m.x > best_x) {
        const VecPt anchor = s.p0.y > s.p1.y ? s.p0 : s.p1;
        best = {anchor.x, anchor.y, -u.x, -u.y, L, {}};
        best_x = m.x;
        have = true;
      }
    }
    std::string text = sg.label;
    if (text.empty() && sg.type == 1) {
      static const char* const kSub[] = {"co", "ran", "alt", "blk"};
      // A subtype above 3 leaves the text empty, and the group then gets brackets but no label.
      if (sg.subtype <= 3) text = kSub[sg.subtype];
    }
    if (have && !text.empty()) {
      best.text = text;
      out.labels.push_back(best);
    }
  }
  return out;
}

}  // namespace quorvane
