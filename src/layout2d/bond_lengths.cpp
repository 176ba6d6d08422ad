/*
 * Works out bond lengths in ångström from tables of measured lengths and radii. The general
 * functions go from listed lengths to sums of covalent radii and end at 1.5. For a bond in a
 * molecule, metal_ligand_bond_length classifies the donor, estimates oxidation and spin state, and
 * tries its routes from the most specific to the most general; the first with a value wins and is
 * reported through source. In the radius and distance lookups -1 means no value, so test a result
 * before adding it. The indexes are built once, on first use.
 */
#include "layout2d/bond_lengths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_set>

#include "layout2d/geometry_tables.h"
#include "layout2d/oxidation_vsepr.h"
#include "layout2d/polyhedra.h"

namespace quorvane {

namespace {

// Added to the metal-ring distance of a hapto contact (ångström).
constexpr float kHaptoExtra = 0.15f;

using PairKey = std::tuple<int, int, int>;  // lower element, higher element, order

// Keys hold the lower atomic number first, so a lookup must order its pair the same way. If a pair
// and order occur twice, the later row wins.
const std::map<PairKey, float>& standard_lengths() {
  static const std::map<PairKey, float> m = [] {
    std::map<PairKey, float> out;
    for (const StandardBondLengthRow& r : standard_bond_length_rows)
      out[{std::min(r.element1, r.element2), std::max(r.element1, r.element2), r.order}] = r.length;
    return out;
  }();
  return m;
}

using DistanceKey = std::tuple<int, int, int, int, int>;

// Stores pointers into the row table, not copies, so that table must stay in place for the life of
// the program.
const std::map<DistanceKey, const MetalLigandDistanceRow*>& distance_index() {
  static const std::map<DistanceKey, const MetalLigandDistanceRow*> m = [] {
    std::map<DistanceKey, const MetalLigandDistanceRow*> out;
    for (const MetalLigandDistanceRow& r : metal_ligand_distance_rows)
      out[{r.tier, r.metal, r.oxidation_state, r.donor_code, r.coordination_count}] = &r;
    return out;
  }();
  return m;
}

const MetalLigandDistanceRow* distance_row(int tier, int metal, int ox, int code, int cn) {
  const auto& index = distance_index();
  auto it = index.find({tier, metal, ox, code, cn});
  return it == index.end() ? nullptr : it->second;
}

// The most unpaired electrons that d electrons can have in five orbitals: d4 gives 4, d6 gives 10
// - 6 = 4, and d0 and d10 give 0.
int unpaired_limit(int d) { return d < 6 ? d : 10 - d; }

const CommonOxidationRow* common_oxidation(int element) {
  for (const CommonOxidationRow& r : common_oxidation_rows)
    if (r.element == element) return &r;
  return nullptr;
}

// Recursion guard of the copper(II) rule: its ligand placement asks for bond lengths.
thread_local bool copper_rule_active = false;

}  // namespace

bool is_metal(int z) {
  // Hydrogen and helium are shut out here. The list below holds the nonmetals and also silicon,
  // germanium, arsenic, antimony and tellurium, so those count as ligands.
  if (z < 3 || z > 118) return false;
  switch (z) {
    case 5: case 6: case 7: case 8: case 9: case 10: case 14: case 15: case 16: case 17:
    case 18: case 32: case 33: case 34: case 35: case 36: case 51: case 52: case 53: case 54:
    case 85: case 86:
      return false;
    default:
      return true;
  }
}

float pyykko_covalent_radius(int element, int order) {
  if (element < 1 || element > 118) return -1.0f;
  // Rows are found by position, so the table must run from element 1 to 118 without gaps.
  const CovalentRadiusRow& r = covalent_radius_rows[size_t(element - 1)];
  float v;
  switch (order) {
    case 1: v = r.single_bond; break;
    case 2: v = r.double_bond; break;
    case 3: v = r.triple_bond; break;
    default: return -1.0f;
  }
  return v > 0.0f ? v : -1.0f;
}

float covalent_radius_sum(int e1, int e2, int order) {
  const float a = pyykko_covalent_radius(e1, order);
  const float b = pyykko_covalent_radius(e2, order);
  // Comparing floats for equality works because -1 is handed on unchanged and never computed.
  if (a == -1.0f || b == -1.0f) return -1.0f;
  return a + b;
}

// The 1.5 for an unlisted pair looks like any real length; pass found to tell them apart.
float standard_bond_length(int e1, int e2, int order, bool* found) {
  const auto& m = standard_lengths();
  auto it = m.find({std::min(e1, e2), std::max(e1, e2), order});
  if (found) *found = it != m.end();
  return it != m.end() ? it->second : 1.5f;
}

// A listed pair matches in either order. Otherwise the result is the mean of the single and double
// lengths, each taken from the standard table, then from the radii, and then left at 1.5. Lengths
// of 1.50 and 1.30 would give 1.40.
float aromatic_bond_length(int e1, int e2) {
  for (const AromaticBondLengthRow& r : aromatic_bond_length_rows)
    if ((r.element1 == e1 && r.element2 == e2) || (r.element1 == e2 && r.element2 == e1))
      return r.length;
  auto length = [&](int order) {
    bool found = false;
    float v = standard_bond_length(e1, e2, order, &found);
    if (!found) {
      const float s = covalent_radius_sum(e1, e2, order);
      if (pyykko_covalent_radius(e1, order) > 0.0f && pyykko_covalent_radius(e2, order) > 0.0f)
        v = s;
    }
    return v;
  };
  return 0.5f * (length(1) + length(2));
}

float ideal_bond_length(int e1, int e2, int order) {
  bool found = false;
  const float v = standard_bond_length(e1, e2, order, &found);
  if (found) return v;
  const float s = covalent_radius_sum(e1, e2, order);
  return s > 0.0f ? s : 1.5f;
}

// Type 4 is read as aromatic here. Other values pass through as a bond order, so one that is
// neither listed nor 1 to 3 ends at 1.5.
float ideal_bond_length_for_type(int e1, int e2, int type) {
  return type == 4 ? aromatic_bond_length(e1, e2) : ideal_bond_length(e1, e2, type);
}

float van_der_waals_radius(int element) {
  for (const VanDerWaalsRow& r : van_der_waals_rows)
    if (r.element == element) return r.radius;
  return -1.0f;
}

// 0 means that the element has no ion charge to work with, and metal_ligand_bond_length then skips
// its ionic route.
int donor_ion_charge(int element) {
  switch (element) {
    case 7: return -3;
    case 8: case 16: case 34: case 52: return -2;
    case 9: case 17: case 35: case 53: return -1;
    default: return 0;
  }
}

// Gives the key by which the distance table tells donors apart. Most elements return their atomic
// number. Carbon splits into 2006 for side-on contacts, 1006 for end-on carbon bound to N or O as
// in carbonyl and cyanide, and 6 for the rest.
int ligand_donor_code(const MoleculeGraph& g, int32_t bond, int32_t metal, int32_t ligand) {
  const int z = g.atoms[size_t(ligand)].elem;
  if (z == 7) {
    for (int32_t b : g.incident_bonds(ligand)) {
      const int32_t o = g.other_atom(b, ligand);
      if (o == metal || g.bonds[size_t(b)].order != 3) continue;
      // A nitrogen triple-bonded to a nitrogen with no other neighbour is end-on dinitrogen and is
      // kept apart from ordinary N donors.
      if (g.atoms[size_t(o)].elem == 7 && g.neighbors(o).size() == 1) return -1;
    }
    return 7;
  }
  if (z != 6) return z;
  if (g.coordination.get().contact_bonds.count(bond)) return 2006;
  std::vector<int32_t> partners;  // non-metal neighbours other than the metal
  std::vector<int32_t> partner_bonds;
  for (int32_t b : g.incident_bonds(ligand)) {
    const int32_t o = g.other_atom(b, ligand);
    // Other metals are passed over, so a carbonyl that bridges two metals still has oxygen as its
    // only partner.
    if (o == metal || is_metal(g.atoms[size_t(o)].elem)) continue;
    // A neighbour bound to the same metal means side-on binding, even if the bond is not recorded
    // as a contact.
    if (g.bond_between(o, metal) >= 0) return 2006;
    partners.push_back(o);
    partner_bonds.push_back(b);
  }
  if (partners.size() != 1 || g.atoms[size_t(ligand)].explicit_h >= 1) return 6;
  const int xz = g.atoms[size_t(partners[0])].elem;
  const BondRecord& e = g.bonds[size_t(partner_bonds[0])];
  if ((xz == 7 || xz == 8) && !is_aromatic_bond(e)) {
    if (e.order >= 3) return 1006;
    // A C=O drawn with a metal-carbon double bond is a carbonyl written in its other form; with a
    // single bond it is an acyl-like carbon.
    if (e.order == 2) return g.bonds[size_t(bond)].order >= 2 ? 1006 : 6;
  }
  return 6;
}

int metal_oxidation_for_lookup(const MoleculeGraph& g, int32_t metal) {
  bool dative = false;
  for (int32_t b : g.incident_bonds(metal, true))
    dative = dative || g.bonds[size_t(b)].bond_type == BT_DATIVE;
  int v;
  if (dative) {
    v = oxidation_state(g, metal);
  } else {
    const int q = g.atoms[size_t(metal)].charge;
    // Without a dative bond only a positive charge is taken as the oxidation state. A neutral
    // metal gives -100, unknown, and the lookup then uses only rows that ignore oxidation state.
    v = q > 0 ? q : -100;
  }
  return (v < -2 || v > 8) ? -100 : v;
}

int heavy_neighbour_count(const MoleculeGraph& g, int32_t atom) {
  int n = 0;
  for (int32_t a : g.neighbors(atom))
    if (g.atoms[size_t(a)].elem != 1) ++n;
  return n;
}

int coordination_count(const MoleculeGraph& g, int32_t atom) {
  int n = int(g.neighbors(atom).size());
  const int h = g.atoms[size_t(atom)].explicit_h;
  // Explicit hydrogens count as neighbours: an oxygen with one neighbour and two of them gives 3.
  // The result is at least 1.
  if (h > 0) n += h;
  return std::max(1, n);
}

// Prefers the charge, then the element's common state if an ionic radius exists for it, then the
// smallest positive charge in the radius table. 0 means that none was found.
int typical_oxidation_state(int element, int charge) {
  if (charge > 0) return charge;
  if (const CommonOxidationRow* c = common_oxidation(element); c && c->oxidation_state > 0) {
    for (const IonicRadiusRow& r : ionic_radius_rows)
      if (r.element == element && r.charge == c->oxidation_state && r.radius > 0.0f)
        return c->oxidation_state;
  }
  int smallest = 0;
  for (const IonicRadiusRow& r : ionic_radius_rows)
    if (r.element == element && r.charge > 0 && (smallest == 0 || r.charge < smallest))
      smallest = r.charge;
  return smallest;
}

// Subtracts the oxidation state from the group number: iron is 26 - 18 = 8, so iron(II) is d6.
// Elements outside the three ranges and counts outside 0 to 10 give -1.
int d_electron_count(int element, int ox) {
  int group;
  if (element >= 21 && element <= 30) group = element - 18;
  else if (element >= 39 && element <= 48) group = element - 36;
  else if (element >= 72 && element <= 80) group = element - 68;
  else return -1;
  const int d = group - ox;
  return (d < 0 || d > 10) ? -1 : d;
}

// Returns 2 for low spin, 1 for high spin and 0 when there is no distinction or no data. The
// atom's own setting goes before the common state. For d6 the limit is 4, so a setting of 0 gives
// 2 and one of 4 gives 1.
int spin_state(const MoleculeGraph& g, int32_t metal, int element, int ox) {
  const int d = d_electron_count(element, ox);
  // The cast makes a stored byte of 255 read as -1, which counts as not set.
  const int spin = int8_t(g.atoms[size_t(metal)].spin);
  if (spin >= 0 && d >= 0 && unpaired_limit(d) > 0) return spin < unpaired_limit(d) ? 2 : 1;
  const CommonOxidationRow* c = common_oxidation(element);
  if (c && c->oxidation_state == ox && d >= 0) {
    if (unpaired_limit(d) == 0) return 0;
    return c->unpaired_electrons < unpaired_limit(d) ? 2 : 1;
  }
  return 0;
}

float ionic_radius(int element, int charge, int cn, int spin) {
  float best = -1.0f;
  long best_score = 0;
  for (const IonicRadiusRow& r : ionic_radius_rows) {
    if (r.element != element || r.charge != charge || r.radius <= 0.0f) continue;
    // The weights rank the criteria: coordination number, then geometry mark, then spin. A marked
    // row with the right number scores 100 and beats an unmarked row one off at 1000. On a tie the
    // earlier row stays.
    long score = long(std::abs(r.coordination_number - cn)) * 1000;
    if (r.geometry_mark != 0) score += 100;
    if (spin == 0) {
      if (r.spin == 2) score += 1;
    } else if (r.spin != 0 && r.spin != spin) {
      score += 10;
    }
    if (best < 0.0f || score < best_score) {
      best = r.radius;
      best_score = score;
    }
  }
  return best;
}

float metal_ligand_distance_lookup(int metal, int ox, int code, int cn, int* source) {
  if (ox != -100) {
    // Tier 0 needs the exact coordination number, and tier 1 is stored under 0 for any. A row with
    // fewer than 5 samples is passed over for the next tier.
    for (int tier = 0; tier < 2; ++tier) {
      const MetalLigandDistanceRow* r = distance_row(tier, metal, ox, code, tier == 0 ? cn : 0);
      if (r && r->count >= 5) {
        // A scattered row stops the route instead of widening to a coarser tier.
        if (r->standard_deviation > 0.15f) return -1.0f;
        // Relies on the source constants of tiers 0 and 1 being consecutive.
        if (source) *source = BLS_TABLE_TIER0 + tier;
        return r->mean;
      }
    }
  }
  const MetalLigandDistanceRow* r = distance_row(2, metal, 0, code, 0);
  if (r && r->count >= 5 && r->standard_deviation <= 0.15f) {
    if (source) *source = BLS_TABLE_TIER2;
    return r->mean;
  }
  return -1.0f;
}

// Walks outward from each donor without crossing the metal and fails on reaching another donor. In
// ethylenediamine the walk from one nitrogen gets to the other through the two carbons, so the
// answer is false.
bool all_ligands_monodentate(const MoleculeGraph& g, int32_t metal) {
  const std::vector<int32_t> nb = g.neighbors(metal);
  const std::unordered_set<int32_t> donors(nb.begin(), nb.end());
  std::unordered_map<int32_t, int32_t> reached_from;
  for (int32_t start : nb) {
    if (reached_from.count(start)) return false;
    reached_from[start] = start;
    std::vector<int32_t> stack{start};
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      for (int32_t n : g.neighbors(a)) {
        if (n == metal) continue;
        auto it = reached_from.find(n);
        if (it != reached_from.end()) {
          if (it->second != start) return false;
          continue;
        }
        if (donors.count(n)) return false;
        reached_from[n] = start;
        stack.push_back(n);
      }
    }
  }
  return true;
}

float metal_ligand_bond_length(const MoleculeGraph& graph, int32_t bond) {
  return metal_ligand_bond_length(graph, bond, nullptr);
}

float metal_ligand_bond_length(const MoleculeGraph& graph, int32_t bond, int* source) {
  int dummy = 0;
  int& src = source ? *source : dummy;
  const BondRecord& r = graph.bonds[size_t(bond)];
  const int32_t a1 = r.atom1, a2 = r.atom2;
  const int z1 = graph.atoms[size_t(a1)].elem, z2 = graph.atoms[size_t(a2)].elem;
  int32_t metal = -1, ligand = -1;
  // Exactly one end must be a metal and the other not hydrogen. Metal-metal bonds and hydrides
  // leave both at -1 and use only the general routes below.
  if (is_metal(z1) && !is_metal(z2) && z2 != 1) {
    metal = a1;
    ligand = a2;
  } else if (!is_metal(z1) && is_metal(z2) && z1 != 1) {
    metal = a2;
    ligand = a1;
  }
  const bool hapto = graph.coordination.get().contact_bonds.count(bond) > 0;
  const int zm = metal >= 0 ? graph.atoms[size_t(metal)].elem : 0;
  const int zl = ligand >= 0 ? graph.atoms[size_t(ligand)].elem : 0;

  if (metal >= 0) {
    const bool plain = r.bond_type != BT_AROMATIC && !r.aromatic &&
                       (r.bond_type == BT_DATIVE || r.order == 1);
    const int t = typical_oxidation_state(zm, graph.atoms[size_t(metal)].charge);
    const int dcount = d_electron_count(zm, t);
    // A table mean mixes spin states. When the atom has a spin set and the count is d1 to d9, the
    // table is skipped for ion-forming donors and the length is left to the later routes, where
    // ionic radii depend on spin.
    const bool spin_sensitive = donor_ion_charge(zl) != 0 && t >= 1 &&
                                int8_t(graph.atoms[size_t(metal)].spin) >= 0 && dcount >= 1 &&
                                dcount <= 9;
    const int code = ligand_donor_code(graph, bond, metal, ligand);
    // Code 1006 is let through at any bond order, so a carbonyl gets the same table length however
    // its metal bond is drawn.
    if ((plain || code == 1006) && !spin_sensitive && !hapto) {
      const int ox = metal_oxidation_for_lookup(graph, metal);
      if (!copper_rule_active && zm == 29 && ox == 2 && heavy_neighbour_count(graph, metal) == 6 &&
          all_ligands_monodentate(graph, metal)) {
        // Jahn-Teller copper(II): the two axial ligands sit farther out.
        copper_rule_active = true;
        // Placement works on a copy, because the caller's graph is const.
        MoleculeGraph work(graph);
        CoordinationGeometry geo;
        try {
          geo = place_ligands_around_metal(work, metal);
        } catch (...) {
          // Without this reset an exception would leave the rule switched off for the rest of the
          // thread's life.
          copper_rule_active = false;
          throw;
        }
        copper_rule_active = false;
        // Asks for coordination number 4, so v is the length of the four near ligands.
        const float v = metal_ligand_distance_lookup(29, 2, code, 4);
        const std::vector<int32_t> nb = graph.neighbors(metal);
        const auto it = std::find(nb.begin(), nb.end(), ligand);
        // vertex_of is read by position in the metal's neighbour list, so the index must come from
        // that same list.
        const size_t idx = size_t(it - nb.begin());
        if (geo.ok && !geo.has_hapto && geo.polyhedron == 14 && geo.chelate_pairs.empty() &&
            v > 0.0f && it != nb.end() && idx < geo.vertex_of.size() && geo.vertex_of[idx] >= 0) {
          src = BLS_COPPER_II;
          const int vertex = geo.vertex_of[idx];
          // Vertices 0 and 1 are the axial ones. With v at 1.97 a near ligand gets 2.01 and an
          // axial one 2.36. If the conditions above fail, the ordinary lookup below decides.
          return v + 0.04f + ((vertex == 0 || vertex == 1) ? 0.35f : 0.0f);
        }
      }
      const float v = metal_ligand_distance_lookup(zm, ox, code, heavy_neighbour_count(graph, metal),
                                                   &src);
      if (v > 0.0f) return v;
    }
  }
  if (graph.coordination.get().ring_bonds.count(bond)) {
    src = BLS_AROMATIC;
    return aromatic_bond_length(z1, z2);
  }
  if (hapto) {
    bool found = false;
    // Starts from the single-bond length whatever order is drawn, then adds the extra: 2.00
    // becomes 2.15. An unknown pair starts from 1.5.
    float len = standard_bond_length(z1, z2, 1, &found);
    if (!found) {
      const float ra = pyykko_covalent_radius(z1, 1), rb = pyykko_covalent_radius(z2, 1);
      if (ra > 0.0f && rb > 0.0f) len = ra + rb;
    }
    src = BLS_HAPTO;
    return len + kHaptoExtra;
  }
  if (is_aromatic_bond(r)) {
    src = BLS_AROMATIC;
    return aromatic_bond_length(z1, z2);
  }
  // A dative bond is measured as a single bond, whatever order its record holds.
  const int order = r.bond_type == BT_DATIVE ? 1 : int(r.order);
  if (order == 4) {
    src = BLS_AROMATIC;
    return aromatic_bond_length(z1, z2);
  }
  bool listed = false;
  const float standard = standard_bond_length(z1, z2, order, &listed);
  if (listed) {
    src = BLS_STANDARD;
    return standard;
  }
  // Reached only if the pair has no listed length. Adds the cation and anion radii, each for its
  // own coordination count, so 0.78 and 1.40 give 2.18; both must be known.
  if (metal >= 0) {
    const int q = donor_ion_charge(zl);
    const int t = typical_oxidation_state(zm, graph.atoms[size_t(metal)].charge);
    if (q != 0 && t > 0) {
      const float rm = ionic_radius(zm, t, coordination_count(graph, metal),
                                    spin_state(graph, metal, zm, t));
      // Spin 0: the ligand row nearest its coordination count, low-spin rows last.
      const float rl = ionic_radius(zl, q, coordination_count(graph, ligand), 0);
      if (rm > 0.0f && rl > 0.0f) {
        src = BLS_IONIC;
        return rm + rl;
      }
    }
  }
  const float s = covalent_radius_sum(z1, z2, order);
  if (s > 0.0f) {
    src = BLS_COVALENT;
    return s;
  }
  src = BLS_DEFAULT;
  // The pair was not listed, so this is the 1.5 that standard_bond_length falls back to.
  return standard;
}

}  // namespace quorvane
