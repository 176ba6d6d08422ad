/*
 * Draws a molecule with 3D coordinates as flat circles, polygons and dashed lines that look like
 * shaded balls and sticks or tubes. draw_3d_model first collects atoms, bond halves and aromatic
 * dashes as DepthItems with a depth and a finished colour, then sorts them by depth and paints
 * from the lowest z to the highest, so nearer shapes cover farther ones. Positions pass through
 * the caller's map, while radii and widths follow from scale.
 */
#include "export/model3d_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chem/sssr.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

uint32_t mix_rgb(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
    out |= uint32_t(std::lround(ca * (1 - t) + cb * t)) << shift;
  }
  return out;
}

std::string hex(uint32_t c) {
  // Eight characters hold '#', six digits and the terminator; the mask below keeps the number to
  // six digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
  return buf;
}

enum ItemKind { kAtom = 0, kBondHalf = 1, kDash = 2 };

// One shape waiting to be painted. An atom uses p as its centre and leaves q unused; a bond half
// runs from its atom p to the bond's middle q; a dash uses both ends and ignores offset and trim.
struct DepthItem {
  float z;
  int kind;
  VecPt p, q;
  float size;    // atom radius, stick radius or dash width
  float offset;  // lateral offset of a stick
  float trim;    // radius the stick starts on
  uint32_t colour;
};

void draw_atom_sphere(VectorScene& scene, VecPt c, float r, uint32_t colour) {
  scene.add_circle(c.x, c.y, r, hex(mix_rgb(colour, kBlack, 0.55)));
  // The dark disc stays visible as a rim of 6% of the radius, at least 0.6 wide, but the body
  // keeps at least half the radius: r = 20 gives a body of 18.8, r = 1 gives 0.5.
  const float body = std::max(r - std::max(0.06f * r, 0.6f), 0.5f * r);
  scene.add_circle(c.x, c.y, body, hex(colour));
  // Ten ever smaller and lighter circles, shifted towards smaller x and y, stand in for a
  // gradient; each must be painted after the larger one below it.
  for (int i = 1; i <= 10; ++i) {
    const float t = float(i) / 11.0f;
    scene.add_circle(c.x - 0.3f * body * t, c.y - 0.34f * body * t, (1 - 0.72f * t) * body,
                     hex(mix_rgb(colour, kWhite, 0.42 * t)));
  }
  scene.add_circle(c.x - 0.36f * body, c.y - 0.4f * body, 0.16f * body, hex(mix_rgb(colour, kWhite, 0.78)));
}

// Fills the strip between the lateral offsets s0 and s1, from near p to the far end at length L.
// The near end follows a circle of radius t around p, so it fits the atom's outline: with t = 5,
// the edge at offset 3 starts 4 along the axis. Offsets beyond t start level with p, and the cut
// never passes the far end.
void draw_shaded_band(VectorScene& scene, VecPt p, VecPt u, VecPt n, float s0, float s1, float t, float L,
                      uint32_t colour) {
  const VecPt E = p + u * L;
  std::vector<VecPt> pts = {E + n * s0, E + n * s1};
  for (int k = 0; k <= 8; ++k) {
    const float b = s1 + (s0 - s1) * float(k) / 8.0f;
    pts.push_back(p + u * std::min(std::sqrt(std::max(t * t - b * b, 0.0f)), L) + n * b);
  }
  scene.add_polygon(std::move(pts), hex(colour));
}

void draw_bond_half(VectorScene& scene, VecPt p, VecPt q, float w, float o, float t, uint32_t colour) {
  const float L = length(q - p);
  if (L < 0.001f) return;
  const VecPt u = (q - p) * (1.0f / L);
  VecPt n{-u.y, u.x};
  // The normal is turned to the side the spheres are lit from, so that the light band falls there.
  // The offset changes sign with it, which keeps the stick in place.
  if (dot(n, VecPt{-0.6f, -0.8f}) < 0) {
    n = -n;
    o = -o;
  }
  draw_shaded_band(scene, p, u, n, o - w, o + w, t, L, mix_rgb(colour, kBlack, 0.45));
  draw_shaded_band(scene, p, u, n, o - 0.8f * w, o + 0.8f * w, t, L, colour);
  draw_shaded_band(scene, p, u, n, o + 0.08f * w, o + 0.6f * w, t, L, mix_rgb(colour, kWhite, 0.45));
}

// A NaN depth would break the ordering that the sort relies on, so depths that aren't finite count
// as 0.
float depth_of(const AtomRecord& a) { return std::isfinite(a.z) ? a.z : 0.0f; }

}  // namespace

uint32_t cpk_color(int z) {
  switch (z) {
    case 1: return 0xF2F2F2;
    case 5: return 0xFFB5B5;
    case 6: return 0x6E6E6E;
    case 7: return 0x3050F8;
    case 8: return 0xFF0D0D;
    case 9: return 0x90E050;
    case 11: return 0xAB5CF2;
    case 12: return 0x8AFF00;
    case 13: return 0xBFA6A6;
    case 14: return 0xF0C8A0;
    case 15: return 0xFF8000;
    case 16: return 0xFFD430;
    case 17: return 0x1FF01F;
    case 19: return 0x8F40D4;
    case 20: return 0x3DFF00;
    case 26: return 0xE06633;
    case 27: return 0xF090A0;
    case 28: return 0x50D050;
    case 29: return 0xC88033;
    case 30: return 0x7D80B0;
    case 34: return 0xFFA100;
    case 35: return 0xA62929;
    case 44: return 0x248F8F;
    case 45: return 0x0A7D8C;
    case 46: return 0x006985;
    case 47: return 0xC0C0C0;
    case 50: return 0x668080;
    case 53: return 0x940094;
    case 77: return 0x175487;
    case 78: return 0xD0D0E0;
    case 79: return 0xFFD123;
    // Elements without a colour of their own share two: pink up to 20, including 0 and below, and
    // grey-blue above.
    default: return z <= 20 ? 0xFF69B4 : 0x8C8CA8;
  }
}

// Depiction 1 draws balls and sticks, 2 draws tubes. False is returned before anything is added to
// the scene.
bool draw_3d_model(VectorScene& scene, const MoleculeGraph& graph, int depiction,
                   const std::function<VecPt(float, float)>& map, float scale, bool depth_cue) {
  if ((depiction != 1 && depiction != 2) || graph.live_atom_count <= 0 || !map) return false;
  const bool tubes = depiction == 2;
  const float R = (tubes ? 0.15f : 0.075f) * scale;
  float zmin = 0, zmax = 0;
  bool first = true;
  for (int32_t a : graph.atom_slots()) {
    const float z = depth_of(graph.atoms[size_t(a)]);
    zmin = first ? z : std::min(zmin, z);
    zmax = first ? z : std::max(zmax, z);
    first = false;
  }
  // A nearly flat model gets no fading, which also keeps the division below away from a range near
  // zero. Otherwise the nearest atom keeps its colour and the farthest is mixed 38% towards white.
  const bool cue = depth_cue && zmax - zmin > 0.05f;
  auto cued = [&](uint32_t colour, float z) {
    return cue ? mix_rgb(colour, kWhite, (zmax - z) * 0.38 / (zmax - zmin)) : colour;
  };
  // The picture length of one model unit, needed to compare depth differences with mapped
  // distances.
  const float unit = length(map(1, 0) - map(0, 0));
  std::vector<float> radius(size_t(graph.atom_slot_count), 0.0f);
  std::vector<DepthItem> items;
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    // Tube atoms get the stick's own radius, so they round off the joints between bonds.
    float rad = R;
    if (!tubes) rad = 0.27f * scale * std::clamp(pyykko_covalent_radius(r.elem, 1) / 0.75f, 0.55f, 1.9f);
    radius[size_t(a)] = rad;
    const float z = depth_of(r);
    items.push_back({z, kAtom, map(r.x, r.y), {}, rad, 0, 0, cued(cpk_color(r.elem), z)});
  }
  std::vector<std::vector<int32_t>> rings;
  if (!tubes) {
    try {
      rings = find_sssr(graph);
    } catch (const std::exception&) {
      // A failed ring search only costs the choice of side for aromatic dashes; the drawing goes
      // on.
      rings.clear();
    }
  }
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const AtomRecord &r1 = graph.atoms[size_t(br.atom1)], &r2 = graph.atoms[size_t(br.atom2)];
    const VecPt p1 = map(r1.x, r1.y), p2 = map(r2.x, r2.y);
    const VecPt m = (p1 + p2) * 0.5f;
    const float z1 = depth_of(r1), z2 = depth_of(r2), zm = 0.5f * (z1 + z2);
    const VecPt d = p2 - p1;
    const float L = std::max(length(d), 0.001f);
    const bool aromatic = !tubes && br.bond_type == BT_AROMATIC;
    std::vector<float> offsets;
    float stick = R;
    if (tubes || aromatic) {
      offsets = {0.0f};
    } else {
      const int n = std::clamp(int(br.order), 1, 3);
      // Multiple bonds use thinner sticks: at scale 100, R is 7.5, a double bond's sticks have
      // radius 4.65 and lie 5.115 off the axis, which leaves a gap of 0.93. An order below 1 is
      // drawn as a single bond.
      if (n > 1) stick = 0.62f * R;
      if (n == 1) offsets = {0.0f};
      else if (n == 2) offsets = {-1.1f * stick, 1.1f * stick};
      else offsets = {-2.1f * stick, 0.0f, 2.1f * stick};
    }
    const float ez = (z2 - z1) * unit;
    const float slant = std::sqrt((ez / L) * (ez / L) + 1.0f);
    // At the farther atom the stick comes out of the front of the ball, inside its outline, so the
    // radius is shortened by the slope: a depth change of 0.75 L gives a slant of 1.25, and radius
    // 10 becomes 8. At the nearer atom the stick comes from behind and starts at the full outline.
    const float trim1 = ez > 0 ? radius[size_t(br.atom1)] / slant : radius[size_t(br.atom1)];
    const float trim2 = ez < 0 ? radius[size_t(br.atom2)] / slant : radius[size_t(br.atom2)];
    for (float o : offsets) {
      // Each half sorts by the depth of its own middle. The small step back puts a bond that lies
      // flat just before its atoms in the painting order.
      const float d1 = 0.5f * (zm + z1) - 0.0001f, d2 = 0.5f * (zm + z2) - 0.0001f;
      items.push_back({d1, kBondHalf, p1, m, stick, o, trim1, cued(cpk_color(r1.elem), d1)});
      // This half runs the other way, so its normal is reversed and the offset is negated to keep
      // the strand in line with the first half.
      items.push_back({d2, kBondHalf, p2, m, stick, -o, trim2, cued(cpk_color(r2.elem), d2)});
    }
    if (aromatic) {
      // Becomes the vector from the bond's middle to the centre of the first ring that holds both
      // atoms. With no such ring it stays zero and the dash goes to the side of n.
      VecPt c{0, 0};
      for (const auto& ring : rings) {
        if (std::find(ring.begin(), ring.end(), br.atom1) == ring.end() ||
            std::find(ring.begin(), ring.end(), br.atom2) == ring.end())
          continue;
        VecPt sum{0, 0};
        for (int32_t a : ring) sum += map(graph.atoms[size_t(a)].x, graph.atoms[size_t(a)].y);
        c = sum * (1.0f / float(ring.size())) - m;
        break;
      }
      const VecPt n{-d.y / L, d.x / L};
      const float side = dot(c, n) < 0 ? -1.0f : 1.0f;
      const VecPt s = n * (side * 2.6f * R);
      items.push_back({zm - 0.0002f, kDash, p1 + d * 0.18f + s, p2 - d * 0.18f + s, 0.55f * R, 0, 0,
                       cued(0x505050, zm)});
    }
  }
  // A stable sort keeps items of equal depth in the order they were added, so the same molecule
  // always gives the same picture.
  std::stable_sort(items.begin(), items.end(), [](const DepthItem& a, const DepthItem& b) { return a.z < b.z; });
  for (const DepthItem& it : items) {
    switch (it.kind) {
      case kAtom: draw_atom_sphere(scene, it.p, it.size, it.colour); break;
      case kBondHalf: draw_bond_half(scene, it.p, it.q, it.size, it.offset, it.trim, it.colour); break;
      default: {
        SceneItem line;
        line.kind = kSceneLine;
        line.points = {it.p, it.q};
        line.stroke = hex(it.colour);
        // For a dash, size is half the line's width, as it is for a stick.
        line.stroke_width = 2.0f * it.size;
        line.dash = std::max(0.09f * scale, 1.5f);
        line.gap = std::max(0.06f * scale, 1.0f);
        line.round_cap = false;
        scene.items.push_back(std::move(line));
        break;
      }
    }
  }
  return true;
}

}  // namespace quorvane
