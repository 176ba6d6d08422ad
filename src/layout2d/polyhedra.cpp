/*
 * Holds a table of coordination shapes as unit vectors and assigns the neighbours of a centre to
 * the vertices of one of them. Neighbours bound through an allyl, a ring face or a pi bond are
 * first merged into shared sites, then electron counts and d-electron rules pick the shape. Sites
 * are ordered by bulk, and permutations of them are scored against chelate bite, an existing
 * drawing and cis or trans preferences. Vertex numbers carry meaning throughout: lone pairs take
 * the first ones, sites follow, hydrogens come last.
 */
#include "layout2d/polyhedra.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

#include "core/elements.h"
#include "layout2d/bond_lengths.h"
#include "layout2d/coordination.h"
#include "layout2d/oxidation_vsepr.h"

namespace quorvane {

namespace {

constexpr double kPi = std::numbers::pi;

Vec3 normalised(Vec3 v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A vector of almost no length comes back as zero instead of being divided by its length.
  if (len < 1e-12) return {0.0, 0.0, 0.0};
  return {v[0] / len, v[1] / len, v[2] / len};
}

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Appends n points at height z on the unit sphere, hence the radius sqrt(1 - z²). Existing entries
// stay, so the order of calls fixes the vertex numbers.
void ring(std::vector<Vec3>& out, int n, double z, double phase) {
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * kPi * i / n + phase;
    out.push_back({r * std::cos(a), r * std::sin(a), z});
  }
}

// Vertex order is part of the data. place_ligands_around_metal fills lone pairs from vertex 0 and
// tests vertex 0 as the apex of shape 11, and vertex_angle needs unit vectors, so reordering or
// rescaling a shape changes results elsewhere.
std::vector<Polyhedron> build_table() {
  const auto& td = tetrahedral_directions();
  const Vec3 t0{td[0][0], td[0][1], td[0][2]}, t1{td[1][0], td[1][1], td[1][2]},
      t2{td[2][0], td[2][1], td[2][2]}, t3{td[3][0], td[3][1], td[3][2]};
  std::vector<Polyhedron> t;
  auto add = [&](int id, const char* symbol, const char* name, std::vector<Vec3> v) {
    Polyhedron p;
    p.id = id;
    p.symbol = symbol;
    p.name = name;
    p.vertex_count = int(v.size());
    p.vertices = std::move(v);
    t.push_back(std::move(p));
  };
  std::vector<Vec3> v;
  add(1, "L-2", "linear", {{0, 0, 1}, {0, 0, -1}});
  add(2, "vT-2", "bent (109.5, vacant tetrahedron)", {t0, t1});
  add(3, "vOC-2", "bent (90, vacant octahedron)", {{1, 0, 0}, {0, 1, 0}});
  v.clear();
  ring(v, 3, 0, 0);
  add(4, "TP-3", "trigonal planar", v);
  add(5, "vT-3", "trigonal pyramidal (vacant tetrahedron)", {t0, t1, t2});
  add(6, "mvOC-3", "T-shaped", {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}});
  add(7, "T-4", "tetrahedron", {t0, t1, t2, t3});
  add(8, "SP-4", "square planar", {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
  add(9, "SS-4", "seesaw (equatorially vacant TBP)",
      {{1, 0, 0}, {-0.5, std::sqrt(3.0) / 2.0, 0}, {0, 0, 1}, {0, 0, -1}});
  v.clear();
  // The equatorial vertices come first, so one lone pair on vertex 0 leaves a seesaw, and two on
  // vertices 0 and 1 leave a T.
  ring(v, 3, 0, 0);
  v.push_back({0, 0, 1});
  v.push_back({0, 0, -1});
  add(10, "TBPY-5", "trigonal bipyramid", v);
  v = {{0, 0, 1}};
  // Height -0.25 puts the base about 104.5 degrees from the apex, and opposite base vertices about
  // 151 degrees apart.
  ring(v, 4, -0.25, 0);
  add(11, "SPY-5", "square pyramid (spherical)", v);
  v = {{0, 0, 1}};
  ring(v, 4, 0, 0);
  add(12, "vOC-5", "square pyramid (90, vacant octahedron)", v);
  v.clear();
  ring(v, 5, 0, 0);
  add(13, "PP-5", "pentagon", v);
  // Vertices 0 and 1 are opposite, so two lone pairs leave the other four in a square plane.
  add(14, "OC-6", "octahedron",
      {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
  v.clear();
  // At this height the triangle sides and the upright edges both measure about 1.309, which makes
  // the side faces square.
  ring(v, 3, std::sqrt(3.0 / 7.0), 0);
  ring(v, 3, -std::sqrt(3.0 / 7.0), 0);
  add(15, "TPR-6", "trigonal prism", v);
  v = {{0, 0, 1}};
  ring(v, 5, -0.2, 0);
  add(16, "PPY-6", "pentagonal pyramid (spherical)", v);
  v.clear();
  ring(v, 6, 0, 0);
  add(17, "HP-6", "hexagon", v);
  v = {{0, 0, 1}, {0, 0, -1}};
  ring(v, 5, 0, 0);
  add(18, "PBPY-7", "pentagonal bipyramid", v);
  v.clear();
  ring(v, 6, 0, 0);
  v.push_back({0, 0, 1});
  v.push_back({0, 0, -1});
  add(19, "HBPY-8", "hexagonal bipyramid", v);
  v.clear();
  for (Vec3 c : std::vector<Vec3>{{1, 1, 1}, {-1, -1, -1}, {1, -1, -1}, {-1, 1, 1},
                                  {-1, 1, -1}, {1, -1, 1}, {-1, -1, 1}, {1, 1, -1}})
    v.push_back(normalised(c));
  add(20, "CU-8", "cube", v);
  v.clear();
  // Evaluates to about 0.511, where the sides of each square and the edges between the two squares
  // are equal, about 1.216.
  const double za = std::pow(2.0, 0.25) * 2.0 / std::sqrt(4.0 + std::sqrt(2.0)) * 0.5;
  ring(v, 4, za, 0);
  ring(v, 4, -za, kPi / 4.0);
  add(21, "SAPR-8", "square antiprism", v);
  // Vertex 0 points away from the three legs, about 125 degrees from each; the legs are at 90
  // degrees to one another.
  add(22, "PS-4", "piano stool", {normalised({-1, -1, -1}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  const double s65 = std::sin(65.0 * kPi / 180.0), c65 = std::cos(65.0 * kPi / 180.0);
  const double s47 = std::sin(47.5 * kPi / 180.0), c47 = std::cos(47.5 * kPi / 180.0);
  // Vertices 0 and 1 are 130 degrees apart and vertices 2 and 3 are 95 degrees apart.
  add(23, "BM-4", "bent metallocene", {{s65, 0, c65}, {-s65, 0, c65}, {0, s47, -c47}, {0, -s47, -c47}});
  add(24, "fvOC-3", "fac-trivacant octahedron", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  add(25, "cvOC-4", "cis-divacant octahedron", {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}});
  return t;
}

// Five-coordinate shape by element and d-electron count: 'S' square pyramid,
// 'T' trigonal bipyramid; 0 when the pair is not listed.
char five_coordinate_shape(int element, int d) {
  struct Row {
    int element;
    std::vector<int> s, t;
  };
  static const std::vector<Row> rows = {
      {21, {0}, {}},         {22, {0, 1}, {}},         {23, {0, 1}, {2}},  {24, {1, 3, 4}, {}},
      {25, {2, 4, 5, 6, 7}, {}}, {26, {4, 5, 6, 7}, {8}}, {27, {6, 7}, {8}},  {28, {7, 8}, {}},
      {29, {8, 9}, {10}},    {30, {10}, {}},           {39, {}, {0}},      {40, {}, {0}},
      {41, {0}, {}},         {42, {0, 1, 2, 4}, {}},   {43, {2}, {4}},     {44, {6, 7}, {4, 8}},
      {45, {6, 7}, {8}},     {46, {8}, {}},            {47, {10}, {}},     {48, {10}, {}},
      {72, {}, {0}},         {73, {}, {0}},            {74, {0, 2, 4}, {}}, {75, {2, 7}, {4}},
      {76, {2, 6, 7}, {4}},  {77, {6, 7}, {8}},        {78, {8}, {}},      {79, {8}, {}},
      {80, {10}, {}},
  };
  for (const Row& r : rows) {
    if (r.element != element) continue;
    if (std::find(r.s.begin(), r.s.end(), d) != r.s.end()) return 'S';
    if (std::find(r.t.begin(), r.t.end(), d) != r.t.end()) return 'T';
  }
  return 0;
}

// Iron gives 26 - 18 = 8 and platinum 78 - 68 = 10. Elements outside the three ranges, lanthanum
// included, give 0, which switches off the d-electron rules.
int group_number(int z) {
  if (z >= 21 && z <= 30) return z - 18;
  if (z >= 39 && z <= 48) return z - 36;
  if (z >= 72 && z <= 80) return z - 68;
  return 0;
}

// An aromatic bond, or a bond of order 2 or more, from the atom to a non-metal
// other than the metal.
bool has_unsaturation(const MoleculeGraph& g, int32_t atom, int32_t metal) {
  for (int32_t b : g.incident_bonds(atom)) {
    const int32_t o = g.other_atom(b, atom);
    if (o == metal || is_metal(g.atoms[size_t(o)].elem)) continue;
    const BondRecord& r = g.bonds[size_t(b)];
    if (is_aromatic_bond(r) || r.order >= 2) return true;
  }
  return false;
}

// Breadth-first distances (in bonds) from the start atoms, never entering atoms
// that blocked() refuses, up to limit bonds.
std::unordered_map<int32_t, int> distances_from(const MoleculeGraph& g,
                                                const std::vector<int32_t>& starts, int limit,
                                                const std::function<bool(int32_t)>& blocked) {
  std::unordered_map<int32_t, int> dist;
  std::deque<int32_t> queue;
  for (int32_t s : starts)
    if (g.is_atom_live(s) && !dist.count(s)) {
      dist[s] = 0;
      queue.push_back(s);
    }
  while (!queue.empty()) {
    const int32_t a = queue.front();
    queue.pop_front();
    const int d = dist[a];
    // Atoms exactly at the limit keep their distance but are not expanded.
    if (d >= limit) continue;
    for (int32_t n : g.neighbors(a)) {
      if (dist.count(n) || blocked(n)) continue;
      dist[n] = d + 1;
      queue.push_back(n);
    }
  }
  return dist;
}

}  // namespace

const std::vector<Polyhedron>& polyhedron_table() {
  // Built on first use and kept for the life of the program, so pointers from find_polyhedron stay
  // valid.
  static const std::vector<Polyhedron> table = build_table();
  return table;
}

const Polyhedron* find_polyhedron(int id) {
  const auto& t = polyhedron_table();
  for (const Polyhedron& p : t)
    if (p.id == id) return &p;
  // Null also answers id 0, the value default_polyhedron_for returns for an unsupported count.
  return nullptr;
}

int default_polyhedron_for(int cn) {
  switch (cn) {
    case 2: return 1;
    case 3: return 4;
    case 4: return 7;
    case 5: return 10;
    case 6: return 14;
    case 7: return 18;
    case 8: return 21;
    default: return 0;
  }
}

// Takes neighbour indices, not vertex numbers, and answers in radians, with -1 for no answer.
// Atoms merged into one site share a vertex, so their angle is 0. The clamp keeps rounding from
// pushing the cosine outside the domain of acos.
double CoordinationGeometry::vertex_angle(int n1, int n2) const {
  if (!ok || n1 < 0 || n2 < 0 || n1 >= int(vertex_of.size()) || n2 >= int(vertex_of.size()))
    return -1.0;
  const Polyhedron* p = find_polyhedron(polyhedron);
  if (!p) return -1.0;
  const int v1 = vertex_of[size_t(n1)], v2 = vertex_of[size_t(n2)];
  if (v1 < 0 || v2 < 0 || v1 >= p->vertex_count || v2 >= p->vertex_count) return -1.0;
  return std::acos(std::clamp(dot(p->vertices[size_t(v1)], p->vertices[size_t(v2)]), -1.0, 1.0));
}

// Walks everything reachable from the donor without crossing the centre, so each arm of a chelate
// counts the whole ligand: both nitrogens of bipyridine get 12.
int ligand_heavy_atom_count(const MoleculeGraph& g, int32_t centre, int32_t ligand) {
  std::unordered_set<int32_t> seen{ligand};
  std::deque<int32_t> queue{ligand};
  int count = 0;
  while (!queue.empty()) {
    const int32_t a = queue.front();
    queue.pop_front();
    if (g.atoms[size_t(a)].elem != 1) ++count;
    for (int32_t n : g.neighbors(a))
      if (n != centre && seen.insert(n).second) queue.push_back(n);
  }
  return count;
}

bool is_unsaturated_donor(const MoleculeGraph& g, int32_t x, int32_t metal) {
  const AtomRecord& a = g.atoms[size_t(x)];
  if (a.aromatic) return true;
  if (has_unsaturation(g, x, metal)) return true;
  if (a.elem == 7) {
    int heavy = 0;
    // An unset count is negative and must not cancel hydrogens present as atoms.
    int hydrogens = std::max(0, int(a.explicit_h));
    for (int32_t n : g.neighbors(x)) {
      if (n == metal) continue;
      const int z = g.atoms[size_t(n)].elem;
      if (z == 1) ++hydrogens;
      else if (!is_metal(z)) ++heavy;
    }
    // Nitrogen with exactly two heavy non-metal neighbours and no recorded hydrogen, such as a
    // deprotonated amide or amine, counts as unsaturated.
    if (heavy == 2 && hydrogens == 0) return true;
  }
  if (a.elem == 7 || a.elem == 8) {
    for (int32_t n : g.neighbors(x)) {
      if (n == metal || is_metal(g.atoms[size_t(n)].elem)) continue;
      // One step further out catches donors conjugated with their neighbour, such as the singly
      // bonded oxygen of a carboxylate.
      if (g.atoms[size_t(n)].aromatic || has_unsaturation(g, n, metal)) return true;
    }
  }
  return false;
}

// Each early return leaves ok false even though site_of and other fields may already be filled, so
// callers must test ok first. Results indexed by neighbour follow the order of
// g.neighbors(centre).
CoordinationGeometry place_ligands_around_metal(MoleculeGraph& g, int32_t centre) {
  CoordinationGeometry geo;
  const std::vector<int32_t> nb = g.neighbors(centre);
  const int n = int(nb.size());
  if (n < 2) return geo;
  geo.site_of.resize(size_t(n));
  // Every neighbour starts as its own site. Merging gives members a common site id, while V tracks
  // how many vertices the ligands need.
  for (int i = 0; i < n; ++i) geo.site_of[size_t(i)] = i;
  geo.hapto_tilt.assign(size_t(n), 0.0);
  geo.vertex_of.assign(size_t(n), -1);
  int V = n;
  auto index_of = [&](int32_t a) {
    auto it = std::find(nb.begin(), nb.end(), a);
    return it == nb.end() ? -1 : int(it - nb.begin());
  };
  const AtomRecord& ca = g.atoms[size_t(centre)];
  const int element = ca.elem;
  const bool metal = is_metal(element);

  if (metal) {
    perceive_coordination(g);
    std::vector<std::set<int32_t>> allyl_sets;
    for (const AllylGroup& a : find_allyl_groups(g)) {
      if (a.metal != centre) continue;
      const int i1 = index_of(a.end1), ic = index_of(a.centre), i2 = index_of(a.end2);
      if (i1 < 0 || ic < 0 || i2 < 0) continue;
      // An allyl fills two sites: {end1, centre} and {end2}.
      geo.site_of[size_t(ic)] = geo.site_of[size_t(i1)];
      --V;
      // Pairs are stored with the lower neighbour index first, so a lookup has to order them the
      // same way.
      geo.exempt_pairs.insert({std::min(i1, i2), std::max(i1, i2)});
      for (int i = 0; i < n; ++i)
        if (i != ic) geo.exempt_pairs.insert({std::min(ic, i), std::max(ic, i)});
      // Remembered so that a hapto group with the same three contacts is skipped below; handling
      // both would lower V twice.
      allyl_sets.push_back({a.end1, a.centre, a.end2});
    }
    struct Unit {
      std::vector<int32_t> atoms;
      double radius;
    };
    std::vector<Unit> units;
    for (const HaptoGroup& h : find_hapto_groups(g)) {
      if (h.metal != centre) continue;
      const std::set<int32_t> contacts(h.contacts.begin(), h.contacts.end());
      if (std::find(allyl_sets.begin(), allyl_sets.end(), contacts) != allyl_sets.end()) continue;
      const double k = double(h.ring_atoms.size());
      // Circumradius of a regular k-gon with sides of 1.42: about 1.21 for five atoms and 1.42 for
      // six. The whole ring sets the size even when only some atoms are contacts.
      units.push_back({h.contacts, 1.42 / (2.0 * std::sin(kPi / k))});
    }
    for (const EtaPair& p : find_eta2_pairs(g))
      if (p.metal == centre) units.push_back({{p.atom1, p.atom2}, p.kind == 1 ? 0.38 : 0.67});
    for (const Unit& u : units) {
      std::vector<int> idx;
      for (int32_t a : u.atoms) {
        const int i = index_of(a);
        if (i >= 0) idx.push_back(i);
      }
      if (idx.size() < 2) continue;
      const int site = geo.site_of[size_t(idx[0])];
      double d = 0.0;
      // The first contact with a positive bond length stands for the whole unit.
      for (int i : idx) {
        const int32_t b = g.bond_between(centre, nb[size_t(i)]);
        const float len = b >= 0 ? metal_ligand_bond_length(g, b) : 0.0f;
        if (len > 0.0f) {
          d = len;
          break;
        }
      }
      const double r = u.radius;
      // Angle at the metal between the axis to the unit's centre and the bond to a member. With r
      // = 1.21 and d = 2.06 it is about 36 degrees. The floor of 0.04 keeps the root real when d
      // is missing or shorter than r.
      const double tilt = std::atan2(r, std::sqrt(std::max(0.04, d * d - r * r)));
      for (int i : idx) {
        geo.site_of[size_t(i)] = site;
        geo.hapto_tilt[size_t(i)] = tilt;
      }
      geo.has_hapto = true;
      // Five contacts become one site, so V falls by 4.
      V += 1 - int(idx.size());
    }
  }

  const VseprCounts vc = vsepr_counts(g, centre);
  int LP, H, CN;
  if (vc.steric_override >= 0) {
    // An overridden centre gets at least three vertices; with two sites one vertex simply stays
    // empty.
    CN = std::max(3, V);
    LP = 0;
    H = 0;
  } else {
    LP = vc.lone_pairs;
    H = vc.hydrogens;
    // V replaces the neighbour count of vsepr_counts, which knows nothing of merged sites.
    CN = V + H + LP;
  }
  if (CN < 2 || CN > 8) return geo;
  int P = default_polyhedron_for(CN);

  const bool inert = element == 31 || element == 49 || element == 50 || element == 81 ||
                     element == 82 || element == 83;
  // The inert pair gives up its vertex and the ligands move to right-angled shapes: tin(II) with
  // two chlorides becomes a 90 degree bend instead of a trigonal plane with a gap.
  if (inert && LP == 1 && H == 0 && V >= 2 && V <= 4) {
    LP = 0;
    CN = V;
    P = V == 2 ? 3 : V == 3 ? 24 : 25;
  }
  const int gnum = group_number(element);
  if (CN == 4 && LP == 0 && V == 4 && gnum >= 9) {
    const int x = oxidation_state(g, centre);
    // Square planar cases: d8 such as Pd(II), 10 - 2 = 8; Cu(II), which is d9; and oxidised group
    // 9 and 10 metals of the lower rows. Pd(0) fails x >= 1 and stays tetrahedral.
    if (x >= 1 && (gnum - x == 8 || (gnum == 11 && x == 2) ||
                   (element >= 39 && (gnum == 9 || gnum == 10))))
      P = 8;
  }
  if (CN == 5 && LP == 0 && V == 5 && gnum >= 3 && gnum <= 12) {
    const int d = gnum - oxidation_state(g, centre);
    if (d >= 0 && d <= 10) {
      char shape = five_coordinate_shape(element, d);
      // Unlisted pairs fall back to a bipyramid for d8 and a pyramid otherwise. A d count outside
      // 0 to 10 leaves the default bipyramid.
      if (shape == 0) shape = d == 8 ? 'T' : 'S';
      P = shape == 'S' ? 11 : 10;
    }
  }
  // Sites as (site id -> member neighbour indices), in ascending site id.
  std::map<int, std::vector<int>> members;
  for (int i = 0; i < n; ++i) members[geo.site_of[size_t(i)]].push_back(i);
  // Runs after the d-electron rules and so overrides square planar: one site of five or more
  // contacts with three others is a piano stool, two such sites a bent metallocene.
  if (geo.has_hapto && CN == 4 && LP == 0 && V == 4) {
    int big = 0;
    for (const auto& [site, m] : members)
      if (m.size() >= 5) ++big;
    if (big == 1) P = 22;
    if (big == 2) P = 23;
  }
  const Polyhedron* poly = find_polyhedron(P);
  if (!poly || poly->vertex_count != CN) return geo;
  int excess = V + LP + H - CN;
  if (excess > 0) {
    const int from_lp = std::min(LP, excess);
    LP -= from_lp;
    excess -= from_lp;
    const int from_h = std::min(H, excess);
    H -= from_h;
    excess -= from_h;
    if (excess > 0) return geo;
  }
  for (int i = 0; i < LP; ++i) geo.lone_pair_vertices.push_back(i);

  // Sites by bulk, largest first; equal bulk keeps ascending site id.
  struct Site {
    int id;
    std::vector<int> members;
    int bulk;
  };
  std::vector<Site> sites;
  for (const auto& [id, m] : members) {
    int bulk = 0;
    // Summed over members, so a cyclopentadienyl ring scores 5 × 5 = 25 and sorts ahead of small
    // ligands.
    for (int i : m) bulk += ligand_heavy_atom_count(g, centre, nb[size_t(i)]);
    sites.push_back({id, m, bulk});
  }
  std::stable_sort(sites.begin(), sites.end(),
                   [](const Site& a, const Site& b) { return a.bulk > b.bulk; });
  const int S = int(sites.size());
  if (S > V) return geo;  // more sites than the vertices left for them

  std::set<std::pair<int, int>> same_ligand, tight;  // site positions, lower first
  std::map<std::pair<int, int>, int> preference;
  if (metal && S >= 2 && S <= 8) {
    // With the metal gone, a path between two donors has to run through the ligand itself. Atom
    // indices from g are used on the copy, so removal must not renumber them.
    MoleculeGraph copy = g.copy_structure();
    copy.remove_atom(centre);
    const std::unordered_set<int32_t> donors(nb.begin(), nb.end());
    auto member_atoms = [&](int pos) {
      std::vector<int32_t> v;
      for (int i : sites[size_t(pos)].members) v.push_back(nb[size_t(i)]);
      return v;
    };
    for (int i = 0; i < S; ++i) {
      const std::vector<int32_t> mi = member_atoms(i);
      const auto near = distances_from(copy, mi, 8, [](int32_t) { return false; });
      for (int j = i + 1; j < S; ++j) {
        const std::vector<int32_t> mj = member_atoms(j);
        bool joined = false;
        for (int32_t a : mj) joined = joined || near.count(a);
        if (!joined) continue;
        same_ligand.insert({i, j});
        // Chelate pairs are kept by neighbour index, whereas same_ligand and tight use positions
        // in the sorted site list.
        for (int a : sites[size_t(i)].members)
          for (int b : sites[size_t(j)].members)
            geo.chelate_pairs.insert({std::min(a, b), std::max(a, b)});
        const std::unordered_set<int32_t> target(mj.begin(), mj.end());
        // A tight pair is linked by at most six bonds without passing another donor. In
        // terpyridine the outer nitrogens are six bonds apart through the middle one but eight
        // around it, so they share a ligand without being tight.
        const auto close = distances_from(copy, mi, 6, [&](int32_t x) {
          return donors.count(x) && !target.count(x);
        });
        bool is_tight = false;
        for (int32_t a : mj) is_tight = is_tight || close.count(a);
        if (is_tight) tight.insert({i, j});
      }
    }
    auto is_tight = [&](int a, int b) { return tight.count({std::min(a, b), std::max(a, b)}) > 0; };
    auto single_phosphorus = [&](int pos) {
      const auto& m = sites[size_t(pos)].members;
      return m.size() == 1 && g.atoms[size_t(nb[size_t(m[0])])].elem == 15;
    };
    for (const auto& pr : same_ligand) {
      if (tight.count(pr)) continue;
      const auto [i, j] = pr;
      bool set = false;
      int value = 0;
      for (int k = 0; k < S; ++k) {
        // Site k must be the middle donor, tightly linked to both ends.
        if (k == i || k == j || !is_tight(i, k) || !is_tight(j, k)) continue;
        if (sites[size_t(k)].members.size() != 1) continue;
        const int32_t donor = nb[size_t(sites[size_t(k)].members[0])];
        // A flat middle donor wants its outer arms trans, and this overrides a value set by a
        // saturated one. Otherwise, in an octahedron, the arms fold cis unless both ends are
        // single phosphorus atoms.
        if (is_unsaturated_donor(g, donor, centre)) {
          value = 2;
          set = true;
        } else if (!set && P == 14) {
          value = single_phosphorus(i) && single_phosphorus(j) ? 2 : -2;
          set = true;
        }
      }
      if (set) preference[pr] = value;
    }
    auto carbonyl_like = [&](int pos) {
      const auto& m = sites[size_t(pos)].members;
      if (m.size() != 1) return false;
      const int32_t c = nb[size_t(m[0])];
      if (g.atoms[size_t(c)].elem != 6) return false;
      for (int32_t b : g.incident_bonds(c)) {
        const int z = g.atoms[size_t(g.other_atom(b, c))].elem;
        if (g.bonds[size_t(b)].order == 3 && (z == 7 || z == 8)) return true;
      }
      return false;
    };
    for (int i = 0; i < S; ++i)
      for (int j = i + 1; j < S; ++j) {
        if (sites[size_t(i)].members.size() != 1 || sites[size_t(j)].members.size() != 1) continue;
        if (same_ligand.count({i, j})) continue;
        // Weak wishes, weighing 1 against 100 for the ±2 values: carbonyls or cyanides prefer cis,
        // separate phosphorus donors trans.
        if (carbonyl_like(i) && carbonyl_like(j)) preference[{i, j}] = -1;
        else if (single_phosphorus(i) && single_phosphorus(j)) preference[{i, j}] = 1;
      }
  }

  // Directions of the sites in an existing drawing, when there is one.
  std::vector<std::array<double, 2>> dirs;
  if (metal && S >= 2 && S <= 8 && std::isfinite(ca.x) && std::isfinite(ca.y)) {
    bool usable = true;
    for (const Site& s : sites) {
      double sx = 0, sy = 0;
      for (int i : s.members) {
        const AtomRecord& a = g.atoms[size_t(nb[size_t(i)])];
        if (!std::isfinite(a.x) || !std::isfinite(a.y)) usable = false;
        sx += a.x;
        sy += a.y;
      }
      const double k = double(s.members.size());
      const std::array<double, 2> d{sx / k - ca.x, sy / k - ca.y};
      // A site drawn on top of the metal has no direction, and one such site discards the drawing
      // for all of them.
      if (std::hypot(d[0], d[1]) < 0.001) usable = false;
      dirs.push_back(d);
    }
    if (!usable) dirs.clear();
  }

  std::vector<int> chosen(static_cast<size_t>(S));
  // Ascending order does two jobs: the bulkiest site gets the first free vertex, and
  // next_permutation starts from the lowest arrangement, so it can reach every one.
  for (int j = 0; j < S; ++j) chosen[size_t(j)] = LP + j;
  if (!same_ligand.empty() || !preference.empty() || !dirs.empty()) {
    // Cosine below which two vertices count as trans. Opposite base vertices of the spherical
    // square pyramid have cosine -0.875, which the general limit of -0.9 would miss; shapes with
    // seven or more vertices use 110 degrees.
    const double threshold = poly->vertex_count >= 7 ? std::cos(110.0 * kPi / 180.0)
                             : P == 11             ? std::cos(140.0 * kPi / 180.0)
                                                   : -0.9;
    const double drawn_trans = std::cos(140.0 * kPi / 180.0);
    const bool big = poly->vertex_count >= 7;
    std::set<int> tight_sites;
    for (const auto& [a, b] : tight) {
      tight_sites.insert(a);
      tight_sites.insert(b);
    }
    // If only some sites belong to tight chelates, the pyramid's apex, vertex 0, is left to one of
    // the others.
    const bool apex_rule = P == 11 && !tight_sites.empty() && int(tight_sites.size()) < S;
    auto vdot = [&](int va, int vb) {
      return dot(poly->vertices[size_t(va)], poly->vertices[size_t(vb)]);
    };
    std::vector<int> perm = chosen;
    bool have_best = false;
    long best[3] = {0, 0, 0};
    double best4 = 0.0;
    do {
      long s1 = 0, s2 = 0, s3 = 0;
      double s4 = 0.0;
      for (const auto& [a, b] : tight) {
        const double d = vdot(perm[size_t(a)], perm[size_t(b)]);
        if (d < threshold) ++s1;
        // Larger cosines mean smaller angles, so a higher sum packs chelate arms closer together.
        if (big) s4 += d;
      }
      if (!dirs.empty())
        for (int a = 0; a < S; ++a)
          for (int b = a + 1; b < S; ++b) {
            const auto& da = dirs[size_t(a)];
            const auto& db = dirs[size_t(b)];
            const double c = (da[0] * db[0] + da[1] * db[1]) /
                             (std::hypot(da[0], da[1]) * std::hypot(db[0], db[1]));
            const bool drawn = c < drawn_trans;
            const bool placed = vdot(perm[size_t(a)], perm[size_t(b)]) < threshold;
            // Counts pairs that are trans in the drawing but not in the shape, or the reverse.
            if (drawn != placed) ++s2;
          }
      for (const auto& [pr, value] : preference) {
        const bool trans = vdot(perm[size_t(pr.first)], perm[size_t(pr.second)]) < threshold;
        // Positive values ask for trans, negative ones for cis; only a broken wish costs anything.
        if ((trans && value < 1) || (!trans && value >= 1))
          s3 += (value == 2 || value == -2) ? 100 : 1;
      }
      if (apex_rule)
        for (int s : tight_sites)
          if (perm[size_t(s)] == 0) s3 += 100;
      const long cur[3] = {s1, s2, s3};
      bool better = !have_best;
      if (have_best) {
        // Strict priority: chelate bite, then agreement with the drawing, then preferences. The
        // cosine sum only settles ties, and the margin stops rounding noise from replacing an
        // earlier equal result.
        if (std::lexicographical_compare(cur, cur + 3, best, best + 3)) better = true;
        else if (std::equal(cur, cur + 3, best) && s4 > best4 + 1e-9) better = true;
      }
      if (better) {
        have_best = true;
        std::copy(cur, cur + 3, best);
        best4 = s4;
        chosen = perm;
        // Nothing can beat three zeros except the cosine sum, so large shapes run through every
        // permutation, up to 8! = 40320.
        if (!big && s1 == 0 && s2 == 0 && s3 == 0) break;
      }
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
  // Members of a merged site all receive the same vertex; hapto_tilt is what records their offset
  // from it.
  for (int j = 0; j < S; ++j)
    for (int i : sites[size_t(j)].members) geo.vertex_of[size_t(i)] = chosen[size_t(j)];
  // Hydrogens start after all V ligand vertices, not after the S sites.
  for (int i = 0; i < H; ++i) geo.hydrogen_vertices.push_back(LP + V + i);
  geo.ok = true;
  geo.polyhedron = P;
  geo.coordination_number = CN;
  geo.lone_pairs = LP;
  geo.regular = (P == 1 || P == 4 || P == 7) && !geo.has_hapto;
  return geo;
}

}  // namespace quorvane
