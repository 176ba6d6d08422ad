// Double-bond configuration marks.
#include "chem/double_bond_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "chem/cip_labels.h"
#include "chem/direction_marks.h"
#include "chem/ring_inputs.h"
#include "chem/sssr.h"
#include "core/adjacency_table.h"
#include "core/hydrogen_folding.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

bool ez_debug() { return platform::switch_on(platform::Switch::ez_trace); }

bool plain_double(const BondRecord& b) {
  return b.order == 2 && !b.aromatic && b.bond_type != BT_AROMATIC;
}

bool is_direction_mark(uint8_t s) { return s == BS_UP || s == BS_DOWN; }

std::vector<uint8_t> cip_bond_labels(const MoleculeGraph& g, const CipBondLabeller& labeller) {
  std::vector<uint8_t> labels;
  if (labeller) {
    labels = labeller(g);
  } else {
    const std::vector<char> cip = assign_cip_labels(g).bond_labels;
    labels.assign(cip.begin(), cip.end());
  }
  labels.resize(size_t(g.bond_slot_count), 0);
  return labels;
}

// A missing depth reads as the drawing plane.
Vec3 pos3(const MoleculeGraph& g, int32_t a) {
  const AtomRecord& r = g.atoms[size_t(a)];
  return {r.x, r.y, std::isfinite(r.z) ? double(r.z) : 0.0};
}

// The 3D rule: the two references, each taken perpendicular to the A-B axis,
// point the same way (6) or opposite ways (7); 0 when undetermined.
int mark_from_3d(const MoleculeGraph& g, int32_t a, int32_t b, int32_t ra, int32_t rb) {
  const Vec3 pa = pos3(g, a), pb = pos3(g, b), qa = pos3(g, ra), qb = pos3(g, rb);
  const double ax = pb[0] - pa[0], ay = pb[1] - pa[1], az = pb[2] - pa[2];
  const double len2 = ax * ax + ay * ay + az * az;
  if (!std::isfinite(len2) || len2 < 1e-12) return 0;
  auto perp = [&](const Vec3& x, const Vec3& r, double out[3]) {
    double v[3] = {r[0] - x[0], r[1] - x[1], r[2] - x[2]};
    const double t = (v[0] * ax + v[1] * ay + v[2] * az) / len2;
    out[0] = v[0] - t * ax;
    out[1] = v[1] - t * ay;
    out[2] = v[2] - t * az;
    const double l2 = out[0] * out[0] + out[1] * out[1] + out[2] * out[2];
    return std::isfinite(l2) && l2 >= 1e-8;
  };
  double va[3], vb[3];
  if (!perp(pa, qa, va) || !perp(pb, qb, vb)) return 0;
  const double d = va[0] * vb[0] + va[1] * vb[1] + va[2] * vb[2];
  if (std::fabs(d) < 1e-8) return 0;
  return d > 0 ? 6 : 7;
}

// The written-first atom of a bond, as the direction marks see it.
int32_t written_first(const MoleculeGraph& g, int32_t bond) { return bond_reference_end(g, bond); }

// The ring size of a bond on no ring.
constexpr int kOnNoRing = 1073741824;

std::vector<int> bond_ring_sizes(const MoleculeGraph& g, const AtomRings& rings) {
  std::vector<int> size(size_t(g.bond_slot_count), kOnNoRing);
  for (const auto& ring : rings) {
    const int n = int(ring.size());
    for (int i = 0; i < n; ++i) {
      const int32_t a = ring[size_t(i)], b = ring[size_t((i + 1) % n)];
      if (!g.is_atom_live(a)) continue;
      const int32_t bond = g.bond_between(a, b);
      if (bond >= 0) size[size_t(bond)] = std::min(size[size_t(bond)], n);
    }
  }
  return size;
}

}  // namespace

namespace {

// smallest_ring_size_of_bond over sssr = sssr_rings(graph).
int smallest_ring_size_in(const MoleculeGraph& graph, int32_t bond, const AtomRings& sssr) {
  if (!graph.is_bond_live(bond)) return 2147483647;
  const BondRecord& br = graph.bonds[size_t(bond)];
  int best = 2147483647;
  for (const auto& ring : sssr) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
      const int32_t a = ring[i], b = ring[(i + 1) % n];
      if ((a == br.atom1 && b == br.atom2) || (a == br.atom2 && b == br.atom1))
        best = std::min(best, int(n));
    }
  }
  return best;
}

// The SSSR of a graph whose rings do not change while it is in use, computed at
// the first question; marks set on bonds meanwhile change no ring.
class LazyRings {
 public:
  explicit LazyRings(const MoleculeGraph& g, const AtomRings* known = nullptr)
      : g_(g), known_(known) {}
  const AtomRings& get() {
    if (known_) return *known_;
    if (!computed_) {
      rings_ = sssr_rings(g_);
      computed_ = true;
    }
    return rings_;
  }

 private:
  const MoleculeGraph& g_;
  const AtomRings* known_;
  bool computed_ = false;
  AtomRings rings_;
};

int perceive_mark(const MoleculeGraph& graph, int32_t bond, LazyRings& sssr);
int mark_remaining(MoleculeGraph& graph, const std::vector<int32_t>& given, MarkSource source,
                   LazyRings& sssr, const CipBondLabeller& labeller);

}  // namespace

int smallest_ring_size_of_bond(const MoleculeGraph& graph, int32_t bond) {
  return smallest_ring_size_in(graph, bond, sssr_rings(graph));
}

std::vector<uint8_t> ez_candidate_bonds(const MoleculeGraph& graph, const std::vector<int>& total_h,
                                        const std::vector<uint64_t>& classes,
                                        const AtomRings& rings) {
  std::vector<uint8_t> out(size_t(graph.bond_slot_count), 0);
  const std::vector<int> ring_size = bond_ring_sizes(graph, rings);
  const bool debug = ez_debug();
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (!plain_double(br)) continue;
    if (ring_size[size_t(b)] < 8) {
      if (debug)
        std::fprintf(stderr, "  bond %d (%d=%d): FAIL ring %d\n", b, br.atom1, br.atom2,
                     ring_size[size_t(b)]);
      continue;
    }
    bool ok = true;
    for (int32_t e : {br.atom1, br.atom2}) {
      const std::vector<int32_t> nb = graph.neighbors(e, false);
      const int hs = total_h[size_t(e)];
      std::vector<int> isotopes;
      int xh = 0;
      for (int32_t n : nb)
        if (graph.atoms[size_t(n)].elem == 1) {
          ++xh;
          isotopes.push_back(graph.atoms[size_t(n)].iso);
        }
      bool duplicate = false;
      if (hs >= 2) {
        for (int i = 0; i < hs - xh; ++i) isotopes.push_back(0);
        std::sort(isotopes.begin(), isotopes.end());
        duplicate = std::adjacent_find(isotopes.begin(), isotopes.end()) != isotopes.end();
      }
      const int degree = int(nb.size()) + hs - xh;
      if ((degree != 2 && degree != 3) || duplicate) {
        if (debug)
          std::fprintf(stderr, "  bond %d end %d: FAIL deg/Hs (nb %zu ths %d exph %d)\n", b, e,
                       nb.size(), hs, xh);
        ok = false;
        break;
      }
    }
    if (!ok) continue;
    for (auto [t, o] : {std::pair{br.atom1, br.atom2}, std::pair{br.atom2, br.atom1}}) {
      const std::vector<int32_t> s = smiles_neighbor_order(graph, t, o);
      if (s.size() != 2) continue;
      const AtomRecord &s0 = graph.atoms[size_t(s[0])], &s1 = graph.atoms[size_t(s[1])];
      if (classes[size_t(s[0])] != classes[size_t(s[1])] || s0.iso != s1.iso) continue;
      // Equal substituents still allow cis/trans across an even ring whose far
      // atom is itself a centre (4-substituted cyclohexylidene).
      bool exception = false;
      for (const auto& ring : rings) {
        const int n = int(ring.size());
        if (n % 2 != 0) continue;
        auto at = [&](int32_t v) {
          auto it = std::find(ring.begin(), ring.end(), v);
          return it == ring.end() ? -1 : int(it - ring.begin());
        };
        if (at(s[0]) < 0 || at(s[1]) < 0) continue;
        for (int32_t end : {br.atom1, br.atom2}) {
          const int p = at(end);
          if (p < 0) continue;
          const int32_t far = ring[size_t((p + n / 2) % n)];
          const size_t deg = graph.neighbors(far, false).size();
          if (deg == 4 || (deg == 3 && total_h[size_t(far)] == 1) ||
              graph.atoms[size_t(far)].chirality != 0) {
            exception = true;
            break;
          }
        }
        if (exception) break;
      }
      if (!exception) {
        if (debug) std::fprintf(stderr, "  bond %d end %d: FAIL dupe subs [%d %d]\n", b, t, s[0], s[1]);
        ok = false;
        break;
      }
    }
    if (ok) out[size_t(b)] = 1;
  }
  return out;
}

namespace {

// The relation of the two reference neighbours of ends a and b, across the
// double bond or the cumulated chain between them (a_bond and b_bond are the
// ends' bonds into it; a_inner and b_inner their neighbours along it), from the
// direction marks at the ends: 1 cis, 2 trans, 0 without a mark at both ends.
int configuration_across(const MoleculeGraph& graph, int32_t bond, int32_t a, int32_t a_bond, int32_t a_inner,
                         int32_t b, int32_t b_bond, int32_t b_inner) {
  const std::vector<int32_t> refs_a = smiles_neighbor_order(graph, a, a_inner);
  const std::vector<int32_t> refs_b = smiles_neighbor_order(graph, b, b_inner);
  const int32_t da = direction_bond_at(graph, a_bond, a);
  const int32_t db = direction_bond_at(graph, b_bond, b);
  if (da < 0 || db < 0) return 0;
  const bool eff_a = (graph.bonds[size_t(da)].stereo == BS_UP) != (written_first(graph, da) == a);
  const bool eff_b = (graph.bonds[size_t(db)].stereo == BS_UP) != (written_first(graph, db) == b);
  bool cis = eff_a == eff_b;
  const int32_t sub_a = graph.other_atom(da, a), sub_b = graph.other_atom(db, b);
  const bool first_a = !refs_a.empty() && sub_a == refs_a[0];
  const bool first_b = !refs_b.empty() && sub_b == refs_b[0];
  if (first_a != first_b) cis = !cis;
  if (ez_debug()) {
    auto at = [](const std::vector<int32_t>& v, size_t i) { return i < v.size() ? v[i] : -1; };
    std::fprintf(stderr, "  bond %d (%d=%d): eff %d/%d subs[%d %d | %d %d] first %d/%d -> %s\n",
                 bond, a, b, eff_a ? 1 : 0, eff_b ? 1 : 0, at(refs_a, 0), at(refs_a, 1),
                 at(refs_b, 0), at(refs_b, 1), first_a ? 1 : 0, first_b ? 1 : 0,
                 cis ? "cis" : "trans");
  }
  return cis ? 1 : 2;
}

// The chain of an odd cumulene whose central bond this is, when it can carry a
// configuration: chain atoms C, N, Si or Ge, one or two single bonds at each
// terminal, no crossed bond along it and no ring of at most 7 atoms through it.
// refs gets each terminal's reference neighbour. Empty otherwise.
std::vector<int32_t> configurable_cumulene(const MoleculeGraph& graph, int32_t bond, int32_t refs[2]) {
  const std::vector<int32_t> chain = cumulene_chain(graph, bond);
  if (chain.empty()) return {};
  for (int32_t a : chain) {
    const int e = graph.atoms[size_t(a)].elem;
    if (e != 6 && e != 7 && e != 14 && e != 32) return {};
  }
  const int32_t first = chain.front(), last = chain.back();
  for (int side = 0; side < 2; ++side) {
    const int32_t t = side == 0 ? first : last;
    const int32_t inner = side == 0 ? chain[1] : chain[chain.size() - 2];
    int singles = 0;
    for (int32_t b : graph.incident_bonds(t, false)) {
      if (graph.other_atom(b, t) == inner) continue;
      const BondRecord& br = graph.bonds[size_t(b)];
      if (br.order != 1 || br.aromatic || br.stereo == BS_WAVY) return {};
      ++singles;
    }
    if (singles < 1 || singles > 2) return {};
    const std::vector<int32_t> s = smiles_neighbor_order(graph, t, inner);
    if (s.empty()) return {};
    refs[side] = s[0];
  }
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    const int32_t b = graph.bond_between(chain[i], chain[i + 1]);
    if (b >= 0 && graph.bonds[size_t(b)].stereo == BS_CROSSED) return {};
  }
  // A chain inside a ring of at most 7 atoms.
  const int limit = 8 - int(chain.size());
  std::unordered_map<int32_t, int> dist{{first, 0}};
  std::deque<int32_t> queue{first};
  while (!queue.empty()) {
    const int32_t cur = queue.front();
    queue.pop_front();
    const int d = dist[cur];
    if (d >= limit) continue;
    for (int32_t n : graph.neighbors(cur, false)) {
      if (cur == first && n == chain[1]) continue;
      if (n == last) return {};
      if (std::find(chain.begin(), chain.end(), n) != chain.end()) continue;
      if (dist.emplace(n, d + 1).second) queue.push_back(n);
    }
  }
  return chain;
}

}  // namespace

int configuration_from_direction_marks(const MoleculeGraph& graph, int32_t bond) {
  if (!graph.is_bond_live(bond)) return 0;
  const BondRecord& br = graph.bonds[size_t(bond)];
  return configuration_across(graph, bond, br.atom1, bond, br.atom2, br.atom2, bond, br.atom1);
}

int cumulene_mark_from_direction_marks(const MoleculeGraph& graph, int32_t bond) {
  int32_t refs[2] = {-1, -1};
  const std::vector<int32_t> chain = configurable_cumulene(graph, bond, refs);
  if (chain.empty()) return 0;
  const size_t n = chain.size();
  const int32_t first_bond = graph.bond_between(chain[0], chain[1]);
  const int32_t last_bond = graph.bond_between(chain[n - 1], chain[n - 2]);
  const int conf =
      configuration_across(graph, bond, chain[0], first_bond, chain[1], chain[n - 1], last_bond, chain[n - 2]);
  return conf == 1 ? BS_CUMULENE_CONF1 : conf == 2 ? BS_CUMULENE_CONF2 : 0;
}

int perceive_double_bond_mark(const MoleculeGraph& graph, int32_t bond) {
  LazyRings sssr(graph);
  return perceive_mark(graph, bond, sssr);
}

int perceive_double_bond_mark(const MoleculeGraph& graph, int32_t bond, const AtomRings& sssr) {
  LazyRings known(graph, &sssr);
  return perceive_mark(graph, bond, known);
}

namespace {

int perceive_mark(const MoleculeGraph& graph, int32_t bond, LazyRings& sssr) {
  if (!graph.is_bond_live(bond)) return 0;
  const BondRecord& br = graph.bonds[size_t(bond)];
  if (!plain_double(br) || smallest_ring_size_in(graph, bond, sssr.get()) < 8) return 0;
  const int32_t a = br.atom1, b = br.atom2;
  const std::vector<int32_t> sa = smiles_neighbor_order(graph, a, b);
  const std::vector<int32_t> sb = smiles_neighbor_order(graph, b, a);
  if (sa.empty() || sb.empty()) return 0;
  bool depth = false;
  for (int32_t v : {a, b, sa[0], sb[0]})
    if (std::fabs(graph.atoms[size_t(v)].z) > 1e-4f) depth = true;
  if (depth) return mark_from_3d(graph, a, b, sa[0], sb[0]);

  const AtomRecord &pa = graph.atoms[size_t(a)], &pb = graph.atoms[size_t(b)];
  const double ax = double(pb.x) - pa.x, ay = double(pb.y) - pa.y;
  const double alen = std::hypot(ax, ay);
  if (!(alen > 1e-9)) return 0;
  double taken[2];
  int k = 0;
  for (auto [x, refs] : {std::pair{a, &sa}, std::pair{b, &sb}}) {
    const AtomRecord& px = graph.atoms[size_t(x)];
    bool got = false;
    for (size_t i = 0; i < 2 && i < refs->size(); ++i) {
      const AtomRecord& pe = graph.atoms[size_t((*refs)[i])];
      const double ex = double(pe.x) - px.x, ey = double(pe.y) - px.y;
      const double elen = std::hypot(ex, ey);
      if (!(elen > 1e-9)) continue;
      const double s = (ey * ax - ex * ay) / (elen * alen);
      if (!(std::fabs(s) >= 0.05)) continue;
      taken[k] = i == 0 ? s : -s;
      got = true;
      break;
    }
    if (!got) return 0;
    ++k;
  }
  return (taken[0] > 0) == (taken[1] > 0) ? 6 : 7;
}

}  // namespace

std::vector<int32_t> cumulene_chain(const MoleculeGraph& graph, int32_t bond) {
  if (!graph.is_bond_live(bond) || !plain_double(graph.bonds[size_t(bond)])) return {};
  const BondRecord& br = graph.bonds[size_t(bond)];
  std::deque<int32_t> chain{br.atom1, br.atom2};
  auto extend = [&](bool front) {
    for (int32_t steps = 0; steps < graph.live_atom_count; ++steps) {
      const int32_t end = front ? chain.front() : chain.back();
      const int32_t inner = front ? chain[1] : chain[chain.size() - 2];
      const std::vector<int32_t> inc = graph.incident_bonds(end, false);
      if (inc.size() != 2) return true;
      for (int32_t b : inc)
        if (!plain_double(graph.bonds[size_t(b)])) return true;
      int32_t next = -1;
      for (int32_t b : inc) {
        const int32_t o = graph.other_atom(b, end);
        if (o != inner) next = o;
      }
      if (next < 0) return true;
      if (std::find(chain.begin(), chain.end(), next) != chain.end()) return false;
      if (front)
        chain.push_front(next);
      else
        chain.push_back(next);
    }
    return true;
  };
  if (!extend(true) || !extend(false)) return {};
  const size_t bonds = chain.size() - 1;
  if (bonds < 3 || bonds % 2 == 0) return {};
  const size_t k = bonds / 2;
  const int32_t x = chain[k], y = chain[k + 1];
  if (!((x == br.atom1 && y == br.atom2) || (x == br.atom2 && y == br.atom1))) return {};
  return std::vector<int32_t>(chain.begin(), chain.end());
}

int cumulene_mark(const MoleculeGraph& graph, int32_t bond) {
  int32_t refs[2] = {-1, -1};
  const std::vector<int32_t> chain = configurable_cumulene(graph, bond, refs);
  if (chain.empty()) return 0;
  const int m = mark_from_3d(graph, chain.front(), chain.back(), refs[0], refs[1]);
  return m == BS_DB_CONF1 ? BS_CUMULENE_CONF1 : m == BS_DB_CONF2 ? BS_CUMULENE_CONF2 : 0;
}

int mark_remaining_double_bonds(MoleculeGraph& graph, const std::vector<int32_t>& given,
                                MarkSource source, const AtomRings* sssr,
                                const CipBondLabeller& labeller) {
  LazyRings rings(graph, sssr);
  return mark_remaining(graph, given, source, rings, labeller);
}

namespace {

int mark_remaining(MoleculeGraph& graph, const std::vector<int32_t>& given, MarkSource source,
                   LazyRings& sssr, const CipBondLabeller& labeller) {
  std::vector<int32_t> rest;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (!plain_double(br) || br.stereo != BS_NONE) continue;
    bool ok = true;
    for (auto [e, o] : {std::pair{br.atom1, br.atom2}, std::pair{br.atom2, br.atom1}}) {
      int others = 0;
      for (int32_t x : graph.incident_bonds(e, false)) {
        if (x == b) continue;
        const BondRecord& xr = graph.bonds[size_t(x)];
        if ((xr.order > 1 && !xr.aromatic) || xr.stereo == BS_WAVY) ok = false;
        ++others;
      }
      if (others < 1 || others > 2) ok = false;
      if (smiles_neighbor_order(graph, e, o).empty()) ok = false;
      if (!ok) break;
    }
    if (ok) rest.push_back(b);
  }
  int c = 0;
  for (int32_t a : graph.atom_slots())
    if (graph.atoms[size_t(a)].chirality != 0) ++c;
  for (int32_t b : graph.bond_slots()) {
    const uint8_t s = graph.bonds[size_t(b)].stereo;
    if (s == BS_DB_CONF1 || s == BS_DB_CONF2) ++c;
  }
  for (int32_t b : given)
    if (graph.is_bond_live(b) && (graph.bonds[size_t(b)].stereo == BS_CUMULENE_CONF1 ||
                                  graph.bonds[size_t(b)].stereo == BS_CUMULENE_CONF2))
      ++c;
  if ((rest.empty() && given.empty()) || (c == 0 && rest.size() < 2)) return 0;

  std::vector<int32_t> d = given;
  for (int32_t b : rest) {
    if (smallest_ring_size_in(graph, b, sssr.get()) <= 7) continue;
    int code = 0;
    if (source == MarkSource::DirectionMarks) {
      const int conf = configuration_from_direction_marks(graph, b);
      code = conf == 1 ? BS_DB_CONF1 : conf == 2 ? BS_DB_CONF2 : 0;
    } else {
      code = perceive_mark(graph, b, sssr);
      if (code != BS_DB_CONF1 && code != BS_DB_CONF2) code = 0;
    }
    if (code != 0) {
      graph.bonds[size_t(b)].stereo = uint8_t(code);
      d.push_back(b);
    }
  }
  // Only marks set here are checked against their CIP labels: without one the
  // labels are not needed.
  for (int pass = 0; pass < 6 && !d.empty(); ++pass) {
    const std::vector<uint8_t> labels = cip_bond_labels(graph, labeller);
    bool removed = false;
    for (int32_t b : d) {
      if (!graph.is_bond_live(b) || graph.bonds[size_t(b)].stereo == BS_NONE) continue;
      if (labels[size_t(b)] == 0) {
        graph.bonds[size_t(b)].stereo = BS_NONE;
        removed = true;
      }
    }
    if (!removed) break;
  }
  int kept = 0;
  for (int32_t b : d)
    if (graph.is_bond_live(b) && graph.bonds[size_t(b)].stereo != BS_NONE) ++kept;
  return kept;
}

}  // namespace

void clear_direction_marks_around(MoleculeGraph& graph, int32_t bond) {
  if (!graph.is_bond_live(bond)) return;
  const BondRecord br = graph.bonds[size_t(bond)];
  for (int32_t e : {br.atom1, br.atom2})
    for (int32_t b : graph.incident_bonds(e, false))
      if (b != bond && is_direction_mark(graph.bonds[size_t(b)].stereo)) graph.bonds[size_t(b)].stereo = BS_NONE;
}

int resync_double_bond_marks(MoleculeGraph& graph) {
  int changed = 0;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (!plain_double(br) || (br.stereo != BS_DB_CONF1 && br.stereo != BS_DB_CONF2)) continue;
    bool finite = true;
    for (int32_t e : {br.atom1, br.atom2}) {
      if (!std::isfinite(graph.atoms[size_t(e)].x) || !std::isfinite(graph.atoms[size_t(e)].y))
        finite = false;
      for (int32_t n : graph.neighbors(e, false))
        if (!std::isfinite(graph.atoms[size_t(n)].x) || !std::isfinite(graph.atoms[size_t(n)].y))
          finite = false;
    }
    if (!finite) continue;
    const int m = perceive_double_bond_mark(graph, b);
    if (m != 0 && m != br.stereo) {
      graph.bonds[size_t(b)].stereo = uint8_t(m);
      clear_direction_marks_around(graph, b);
      ++changed;
    }
  }
  return changed;
}

void perceive_stereo(MoleculeGraph& graph) {
  AtomRings sssr;
  perceive_stereo_keeping_rings(graph, sssr);
}

namespace {

// Whether perceive_configurations can answer otherwise on the extended ring set
// than on the SSSR (complete, or empty when perception failed). Its rings decide
// three things: the ring of a centre whose parity it reads, whether a double
// bond lies on a ring of fewer than eight atoms, and for the other double bonds
// the even ring through an end and two like substituents. Every cycle of the
// extended set runs over bonds and atoms the SSSR covers (hydrogen bonds aside,
// which the SSSR leaves out), and both sets, being minimum cycle bases at heart,
// hold a shortest cycle through every bond: without a stored parity, a double
// bond on rings of eight or more only, or like substituents both on rings, the
// two agree.
bool extended_rings_matter(const MoleculeGraph& g, const AtomRings& sssr,
                           const std::vector<uint64_t>& classes) {
  if (sssr.size() <= 1) return false;  // the extended set is the SSSR itself
  if (ez_debug()) return true;         // the trace prints the ring sizes
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].chirality != 0) return true;
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].bond_type == BT_HYDROGEN) return true;
  thread_local std::vector<uint8_t> on_ring;
  on_ring.assign(size_t(g.atom_slot_count), 0);
  for (const auto& ring : sssr)
    for (int32_t a : ring) on_ring[size_t(a)] = 1;
  const std::vector<int> ring_size = bond_ring_sizes(g, sssr);
  for (int32_t b : g.bond_slots()) {
    const BondRecord& br = g.bonds[size_t(b)];
    if (!plain_double(br) || ring_size[size_t(b)] < 8) continue;
    if (ring_size[size_t(b)] != kOnNoRing) return true;
    for (auto [t, o] : {std::pair{br.atom1, br.atom2}, std::pair{br.atom2, br.atom1}}) {
      const std::vector<int32_t> s = smiles_neighbor_order(g, t, o);
      if (s.size() == 2 && on_ring[size_t(s[0])] && on_ring[size_t(s[1])] &&
          classes[size_t(s[0])] == classes[size_t(s[1])])
        return true;
    }
  }
  return false;
}

}  // namespace

void perceive_stereo_keeping_rings(MoleculeGraph& g, AtomRings& sssr) {
  bool any_direction_mark = false;
  for (int32_t b : g.bond_slots()) {
    uint8_t& st = g.bonds[size_t(b)].stereo;
    if (st == BS_DB_CONF1 || st == BS_DB_CONF2) st = BS_NONE;
    if (st == BS_UP || st == BS_DOWN) any_direction_mark = true;
  }
  // One ring perception serves the configurations and the remaining marks: the
  // marks set in between change no ring. Without a direction mark the rings only
  // go on to the caller's aromaticity perception, which reads which rings there
  // are and not their order: isolated rings are then taken without the search.
  const bool marked = any_direction_mark || ez_debug();
  if (marked) {
    sssr = sssr_rings(g);
  } else {
    try {
      sssr = sssr_in_any_order(g, true);
    } catch (const std::exception&) {
      sssr.clear();  // as sssr_rings: no ring set short of the cycle rank
    }
  }
  // Configurations come from direction marks alone: without any there is none to
  // find, and only the trace would tell the difference.
  if (marked) {
    const StereoHydrogenCounts h = stereo_hydrogen_counts(g);
    const std::vector<uint64_t> cls = atom_symmetry_classes(g);
    const bool wide = extended_rings_matter(g, sssr, cls);
    const AtomRings extended = wide ? extended_rings(g, sssr) : AtomRings();
    const PerceivedConfigurations conf =
        perceive_configurations(g, h.total, h.implicit, cls, wide ? extended : sssr);
    for (int32_t b : g.bond_slots()) {
      if (conf.bonds[size_t(b)] == 1) g.bonds[size_t(b)].stereo = BS_DB_CONF1;
      if (conf.bonds[size_t(b)] == 2) g.bonds[size_t(b)].stereo = BS_DB_CONF2;
    }
  }
  // The remaining marks are read from direction marks too: none, nothing to read.
  if (!marked) return;
  // The central bond of an odd cumulene takes its configuration from the marks
  // at the chain's two ends; the CIP labeller keeps it where it is stereogenic.
  std::vector<int32_t> cumulenes;
  if (any_direction_mark)
    for (int32_t b : g.bond_slots()) {
      const BondRecord& br = g.bonds[size_t(b)];
      if (br.order != 2 || br.stereo != BS_NONE) continue;
      const int m = cumulene_mark_from_direction_marks(g, b);
      if (m != 0) {
        g.bonds[size_t(b)].stereo = uint8_t(m);
        cumulenes.push_back(b);
      }
    }
  mark_remaining_double_bonds(g, cumulenes, MarkSource::DirectionMarks, &sssr);
}

namespace {

// A mark needs an unmarked plain double bond with a neighbour beyond each end
// (the reference atoms), and one in no ring of fewer than eight atoms (the
// ring test), or the centre of a cumulene (which sits between double bonds).
// Without one there is nothing to perceive, and the ring and symmetry work is
// skipped.
template <class InSmallRing>
bool any_markable_double_bond(const MoleculeGraph& graph, InSmallRing in_small_ring) {
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (!plain_double(br) || br.stereo != BS_NONE) continue;
    bool both = true, cumulated = false;
    for (auto [e, partner] : {std::pair{br.atom1, br.atom2}, std::pair{br.atom2, br.atom1}}) {
      bool beyond = false;
      for (const auto [x, n] : bonds_at(graph, e)) {
        if (n == partner) continue;
        beyond = true;
        cumulated = cumulated || plain_double(graph.bonds[size_t(x)]);
      }
      both = both && beyond;
    }
    if (both && (cumulated || !in_small_ring(b))) return true;
  }
  return false;
}

bool no_ring_test(int32_t) { return false; }

// Whether the bond closes a cycle of at most seven atoms: a breadth-first walk
// of at most six bonds from one end to the other, not over the bond itself.
bool on_cycle_of_seven_or_fewer(const MoleculeGraph& graph, int32_t bond) {
  const BondRecord& br = graph.bonds[size_t(bond)];
  thread_local std::vector<int32_t> frontier, next;
  thread_local std::vector<uint32_t> seen;  // per atom slot: the walk that reached it
  thread_local uint32_t walk = 0;
  if (seen.size() < size_t(graph.atom_slot_count)) seen.resize(size_t(graph.atom_slot_count), 0);
  if (++walk == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    walk = 1;
  }
  frontier.assign(1, br.atom1);
  seen[size_t(br.atom1)] = walk;
  for (int depth = 0; depth < 6 && !frontier.empty(); ++depth) {
    next.clear();
    for (int32_t a : frontier)
      for (const auto [x, n] : bonds_at(graph, a)) {
        if (x == bond || seen[size_t(n)] == walk) continue;
        if (n == br.atom2) return true;
        seen[size_t(n)] = walk;
        next.push_back(n);
      }
    frontier.swap(next);
  }
  return false;
}

// Graphs this small always get their SSSR (no search budget is near), and an
// SSSR is a minimum cycle basis, which holds a shortest cycle through every
// bond: the walk above then answers the SSSR's ring test without the SSSR.
bool sssr_surely_found(const MoleculeGraph& graph) {
  return graph.live_atom_count <= 250 && graph.live_bond_count <= 300;
}

}  // namespace

bool double_bond_marks_possible(const MoleculeGraph& graph) {
  return any_markable_double_bond(graph, no_ring_test);
}

int perceive_double_bond_marks(MoleculeGraph& graph) {
  if (!any_markable_double_bond(graph, no_ring_test)) return 0;
  // Most such bonds lie in small rings (Kekulé aromatic rings): the walk finds
  // those before any ring perception.
  if (sssr_surely_found(graph) &&
      !any_markable_double_bond(graph, [&](int32_t b) { return on_cycle_of_seven_or_fewer(graph, b); }))
    return 0;
  const AtomRings sssr = sssr_rings(graph);
  if (!any_markable_double_bond(graph, [&](int32_t b) { return smallest_ring_size_in(graph, b, sssr) < 8; }))
    return 0;
  const StereoHydrogenCounts h = stereo_hydrogen_counts(graph);
  LazyRings known(graph, &sssr);
  const AtomRings rings = extended_rings(graph, sssr);
  const std::vector<uint64_t> cls = atom_symmetry_classes(graph);
  const std::vector<uint8_t> cand = ez_candidate_bonds(graph, h.total, cls, rings);
  int count = 0;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (!plain_double(br) || br.stereo != BS_NONE || !cand[size_t(b)]) continue;
    bool skip = false;
    for (int32_t e : {br.atom1, br.atom2}) {
      const int z = graph.atoms[size_t(e)].elem;
      if (z == 15 || z == 16 || z == 33 || z == 34 || z == 52) skip = true;
      for (int32_t x : graph.incident_bonds(e, false)) {
        if (x == b) continue;
        const BondRecord& xr = graph.bonds[size_t(x)];
        if ((xr.order > 1 && !xr.aromatic) || xr.stereo == BS_WAVY) skip = true;
      }
    }
    if (skip) continue;
    const int m = perceive_mark(graph, b, known);
    if (m != 0) {
      graph.bonds[size_t(b)].stereo = uint8_t(m);
      ++count;
    }
  }
  std::vector<int32_t> cumulenes;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.order != 2 || br.stereo != BS_NONE) continue;
    const int m = cumulene_mark(graph, b);
    if (m != 0) {
      graph.bonds[size_t(b)].stereo = uint8_t(m);
      cumulenes.push_back(b);
    }
  }
  return mark_remaining_double_bonds(graph, cumulenes, MarkSource::Drawing, &sssr) + count;
}

}  // namespace quorvane
