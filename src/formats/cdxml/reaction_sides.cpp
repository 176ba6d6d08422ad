/*
 * Pairs structures with straight arrows by geometry alone. Each placed fragment is first split
 * into connected parts with a centre on the sheet; then every part is measured against each
 * straight arrow. Results follow the order of the arrows, and an arrow that no part joins keeps
 * its entry with empty sides.
 */
#include "formats/cdxml/reaction_sides.h"

#include <cmath>
#include <limits>

namespace quorvane::cdxml_out {

namespace {

struct Part {
  int32_t object_id;
  std::vector<int32_t> atoms;
  double cx, cy;  // centre of the atoms' box on the sheet, mm
};

std::vector<Part> structure_parts(const Sheet& sheet) {
  std::vector<Part> parts;
  for (const SheetObject& o : sheet.objects) {
    const PlacedFragment* pf = o.as_fragment();
    if (!pf) continue;
    const MoleculeGraph& g = pf->graph;
    // Depth-first walk from each live atom not yet seen; marking on push keeps an atom from
    // entering the stack twice.
    std::vector<uint8_t> seen(size_t(std::max(g.atom_slot_count, 0)), 0);
    for (int32_t s = 0; s < g.atom_slot_count; ++s) {
      if (!g.is_atom_live(s) || seen[size_t(s)]) continue;
      Part p{pf->id, {}, 0, 0};
      std::vector<int32_t> stack{s};
      seen[size_t(s)] = 1;
      double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
      while (!stack.empty()) {
        const int32_t a = stack.back();
        stack.pop_back();
        p.atoms.push_back(a);
        const AtomRecord& r = g.atoms[size_t(a)];
        if (std::isfinite(r.x) && std::isfinite(r.y)) {
          minx = std::min(minx, double(r.x));
          maxx = std::max(maxx, double(r.x));
          miny = std::min(miny, double(r.y));
          maxy = std::max(maxy, double(r.y));
        }
        for (int32_t n : g.neighbors(a)) {
          if (!seen[size_t(n)]) {
            seen[size_t(n)] = 1;
            stack.push_back(n);
          }
        }
      }
      // Without a finite coordinate the box is still inverted, so the centre falls back to the
      // structure's own origin.
      if (minx > maxx) minx = maxx = miny = maxy = 0;
      p.cx = pf->x + (minx + maxx) / 2 * pf->scale;
      p.cy = pf->y + (miny + maxy) / 2 * pf->scale;
      std::sort(p.atoms.begin(), p.atoms.end());
      parts.push_back(std::move(p));
    }
  }
  return parts;
}

}  // namespace

std::vector<PerceivedReaction> perceive_reactions(const Sheet& sheet,
                                                  const std::vector<PlacedArrow>& arrows) {
  std::vector<PerceivedReaction> out;
  std::vector<int> index_of(arrows.size(), -1);
  for (size_t i = 0; i < arrows.size(); ++i) {
    const PlacedArrow& a = arrows[i];
    const double mx = (a.x1 + a.x2) / 2.0, my = (a.y1 + a.y2) / 2.0;
    // The centre must lie less than 0.1 mm from the midpoint, hence 0.01 squared. Near-zero
    // lengths are dropped next, since len is a divisor below.
    const bool straight = a.spline.empty() && (a.cx - mx) * (a.cx - mx) + (a.cy - my) * (a.cy - my) < 0.01;
    if (!straight || std::hypot(a.x2 - a.x1, a.y2 - a.y1) < 1e-3) continue;
    index_of[i] = int(out.size());
    out.push_back({int(i), {}, {}});
  }
  for (const Part& p : structure_parts(sheet)) {
    int best_r = -1, best_p = -1;
    double dist_r = std::numeric_limits<double>::max(), dist_p = dist_r;
    for (size_t i = 0; i < arrows.size(); ++i) {
      if (index_of[i] < 0) continue;
      const PlacedArrow& a = arrows[i];
      const double dx = a.x2 - a.x1, dy = a.y2 - a.y1, len = std::hypot(dx, dy);
      const double along = ((p.cx - a.x1) * dx + (p.cy - a.y1) * dy) / len;
      const double across = std::fabs((p.cy - a.y1) * dx - (p.cx - a.x1) * dy) / len;
      // For an arrow from (0, 0) to (40, 0), a part at (-15, 5) has along -15 and across 5, within
      // the limit of 30, so it is a reactant candidate at distance 15. A centre beside the shaft,
      // along 0 to 40, joins neither side.
      if (across > len / 2 + 10) continue;
      if (along < 0 && -along < dist_r) {
        dist_r = -along;
        best_r = int(i);
      } else if (along > len && along - len < dist_p) {
        dist_p = along - len;
        best_p = int(i);
      }
    }
    // A part between two arrows can be product of one and reactant of the next; at equal distance
    // the earlier arrow keeps it.
    const ReactionSpecies s{p.object_id, p.atoms};
    if (best_r >= 0) out[size_t(index_of[size_t(best_r)])].reactants.push_back(s);
    if (best_p >= 0) out[size_t(index_of[size_t(best_p)])].products.push_back(s);
  }
  return out;
}

}  // namespace quorvane::cdxml_out
