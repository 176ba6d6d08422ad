/*
 * Picks the non-aromatic carbons that carry hydrogen and gives each the codes of the neighbours
 * that activate it. classify_ch_sites drives the work: it lists a carbon's neighbours with
 * heavy_neighbors and passes them one by one to ch_group_code, which hands aromatic neighbours to
 * aromatic_code, plain carbons to carbon_code and settles the other elements itself. A five-ring
 * test then may replace some of those codes. Nothing is kept between calls, and the order of the
 * tests matters, since the first one that fits decides the code.
 */
#include "chem/ch_sites.h"

#include <algorithm>
#include <stdexcept>

#include "chem/sssr.h"

namespace quorvane {

namespace {

constexpr int kC = 6, kN = 7, kO = 8, kSi = 14, kP = 15, kS = 16, kSe = 34;

// An aromatic-type bond gives 4 whatever order it stores, so tests for code 2 pass over it.
int bond_code(const BondRecord& b) { return b.bond_type == BT_AROMATIC ? 4 : int(b.order); }

const AtomRecord& atom_of(const MoleculeGraph& g, int32_t a) { return g.atoms[size_t(a)]; }

bool any_negative_oxygen(const MoleculeGraph& g, const std::vector<std::pair<int32_t, int>>& r) {
  return std::any_of(r.begin(), r.end(), [&](const auto& e) {
    return atom_of(g, e.first).elem == kO && atom_of(g, e.first).charge < 0;
  });
}

// Code of an aromatic neighbour: a heteroatom one or two aromatic-type bonds
// away from the attachment carbon makes it a heteroaryl.
std::string aromatic_code(const MoleculeGraph& g, int32_t site, int32_t n) {
  const AtomRecord& rec = atom_of(g, n);
  if (rec.elem == kC) {
    const auto r = heavy_neighbors(g, n, site);
    for (const auto& [m, code] : r)
      if (code == 4 && atom_of(g, m).elem != kC) return "hetaryl";
    // The second shell finds the nitrogen of a 3-pyridyl group, two bonds from the attachment
    // carbon. The search stops there, so heteroatoms further away do not count.
    for (const auto& [m, code] : r) {
      if (code != 4) continue;
      for (const auto& [k, code2] : heavy_neighbors(g, m, n))
        if (code2 == 4 && atom_of(g, k).elem != kC) return "hetaryl";
    }
    return "aryl";
  }
  if (rec.elem == kN && rec.charge > 0) return "N+aryl";
  return {};
}

std::string carbon_code(const MoleculeGraph& g, const std::vector<std::pair<int32_t, int>>& r) {
  // Triple bonds are tried over the whole list first, so they win over a double bond whatever the
  // bond order in the graph.
  for (const auto& [m, code] : r) {
    if (code != 3) continue;
    const int z = atom_of(g, m).elem;
    if (z == kN) return "C#N";
    if (z == kC) return "C#C";
  }
  for (const auto& [m, code] : r) {
    if (code != 2) continue;
    const AtomRecord& x = atom_of(g, m);
    if (x.elem == kN) return x.charge > 0 ? "C=N+" : "C=N";
    if (x.elem == kC) return "C=C";
    if (x.elem != kO && x.elem != kS) continue;
    const std::string head = x.elem == kO ? "C(=O)" : "C(=S)";
    const int32_t chalcogen = m;
    // The site is already left out of r, so y is a further single-bonded heteroatom on the
    // carbonyl or thiocarbonyl carbon. With several of them the last in list order is used.
    int32_t y = -1;
    for (const auto& [k, code1] : r)
      if (code1 == 1 && k != chalcogen && atom_of(g, k).elem != kC) y = k;
    // Without a heteroatom, another carbon makes the ketone code. From one methyl of acetone r
    // holds O and the other methyl, giving "C(=O)R"; from the methyl of acetaldehyde it holds O
    // alone, giving "C(=O)H".
    if (y < 0) {
      const bool carbon = std::any_of(r.begin(), r.end(), [&](const auto& e) {
        return e.first != chalcogen && atom_of(g, e.first).elem == kC;
      });
      return head + (carbon ? "R" : "H");
    }
    const AtomRecord& yr = atom_of(g, y);
    if (yr.elem == kO) {
      if (total_hydrogens(g, y) > 0) return head + "OH";
      return head + (yr.charge < 0 ? "O-" : "OR");
    }
    if (yr.elem == kN) return head + "N";
    if (yr.elem == kS) return head + "SR";
    return head + "X";
  }
  return {};
}

}  // namespace

std::vector<std::pair<int32_t, int>> heavy_neighbors(const MoleculeGraph& graph, int32_t atom,
                                                     int32_t exclude) {
  std::vector<std::pair<int32_t, int>> out;
  if (!graph.is_atom_live(atom)) return out;
  for (int32_t b : graph.incident_bonds(atom)) {
    const BondRecord& bond = graph.bonds[size_t(b)];
    const int32_t n = bond.atom1 == atom ? bond.atom2 : bond.atom1;
    if (n == exclude || n < 0 || !graph.is_atom_live(n) || graph.atoms[size_t(n)].elem == 1)
      continue;
    out.emplace_back(n, bond_code(bond));
  }
  return out;
}

// heavy_neighbors drops hydrogen atoms, so both implicit and drawn hydrogens have to be counted
// here; a CH3 with one drawn hydrogen gives 2 + 1 = 3.
int total_hydrogens(const MoleculeGraph& graph, int32_t atom) {
  if (!graph.is_atom_live(atom)) return 0;
  int h = graph.implicit_hydrogens(atom);
  for (int32_t n : graph.neighbors(atom))
    if (graph.atoms[size_t(n)].elem == 1) ++h;
  return h;
}

int count_double_bonded(const MoleculeGraph& graph, int32_t atom, int element) {
  int count = 0;
  for (const auto& [n, code] : heavy_neighbors(graph, atom, -1))
    if (code == 2 && graph.atoms[size_t(n)].elem == element) ++count;
  return count;
}

std::string ch_group_code(const MoleculeGraph& graph, int32_t site, int32_t neighbour,
                          int code) {
  // A group counts only when it hangs on the site by a single bond.
  if (code != 1 || !graph.is_atom_live(neighbour)) return {};
  const AtomRecord& rec = graph.atoms[size_t(neighbour)];
  if (rec.aromatic) return aromatic_code(graph, site, neighbour);
  const auto r = heavy_neighbors(graph, neighbour, site);
  const int q = rec.charge;
  switch (rec.elem) {
    case kC: return carbon_code(graph, r);
    case kN:
      if (q >= 1) {
        if (count_double_bonded(graph, neighbour, kO) >= 1) return "NO2";
        if (r.empty()) return "N+";
        return any_negative_oxygen(graph, r) ? "NO2" : "N+";
      }
      // This is the neutral way of drawing nitro, with two N=O bonds; the charged form was settled
      // above. A plain amine nitrogen gets no code.
      return count_double_bonded(graph, neighbour, kO) == 2 ? "NO2" : "";
    case kSi: return "SiR3";
    case kP:
      if (q <= 0) return count_double_bonded(graph, neighbour, kO) >= 1 ? "P(O)" : "";
      return any_negative_oxygen(graph, r) ? "P(O)" : "P+";
    case kS: {
      const int k = count_double_bonded(graph, neighbour, kO);
      if (q >= 1) return k >= 1 ? "S(O)+" : "S+";
      if (k >= 2) {
        auto single_to = [&](int z) {
          return std::any_of(r.begin(), r.end(), [&](const auto& e) {
            return e.second == 1 && graph.atoms[size_t(e.first)].elem == z;
          });
        };
        // Oxygen is tested before nitrogen, so a sulfur with both reads "SO2OR". The S=O oxygens
        // have code 2 and cannot match single_to.
        if (single_to(kO)) return "SO2OR";
        if (single_to(kN)) return "SO2N";
        return "SO2R";
      }
      if (k == 1) return "S(O)R";
      return any_negative_oxygen(graph, r) ? "S(O)R" : "SR";
    }
    case kSe: return "SeR";
    default: return {};
  }
}

// Byte order puts "#" before "(", so {"C(=O)R", "C#N"} gives "C#N+C(=O)R". Codes such as "S+"
// contain a plus themselves, so a label cannot be split back reliably; use ChSite::groups for
// that.
std::string join_group_codes(std::vector<std::string> codes) {
  std::sort(codes.begin(), codes.end());
  std::string out;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i) out += "+";
    out += codes[i];
  }
  return out;
}

std::vector<ChSite> classify_ch_sites(const MoleculeGraph& graph, bool include_unactivated) {
  RingSet rings;
  try {
    rings = find_sssr(graph);
  } catch (const std::exception&) {
    rings.clear();  // classification goes on without the cyclopentadiene test
  }
  std::vector<ChSite> out;
  for (int32_t atom : graph.atom_slots()) {
    const AtomRecord& rec = graph.atoms[size_t(atom)];
    if (rec.elem != kC || rec.aromatic) continue;
    const int hydrogens = total_hydrogens(graph, atom);
    if (hydrogens <= 0) continue;
    const auto neighbours = heavy_neighbors(graph, atom, -1);
    std::vector<std::string> groups;
    auto has_code = [&](int c) {
      return std::any_of(neighbours.begin(), neighbours.end(),
                         [c](const auto& e) { return e.second == c; });
    };
    if (has_code(3)) {
      groups = {"C#C-H"};
    } else if (has_code(2)) {
      // Carbons with a double bond are left out even when include_unactivated is set.
      continue;
    } else {
      for (const auto& [n, code] : neighbours) {
        std::string c = ch_group_code(graph, atom, n, code);
        if (!c.empty()) groups.push_back(std::move(c));
      }
      for (const Ring& ring : rings) {
        if (ring.size() != 5 || std::find(ring.begin(), ring.end(), atom) == ring.end()) continue;
        // Each other ring member must be a carbon that is aromatic or has a double or aromatic
        // bond, which may point out of the ring. The CH2 of cyclopentadiene first collects "C=C"
        // twice and that of fluorene "aryl" twice; both end with a single "Cp".
        const bool qualifies = std::all_of(ring.begin(), ring.end(), [&](int32_t m) {
          if (m == atom) return true;
          const AtomRecord& mr = graph.atoms[size_t(m)];
          if (mr.elem != kC) return false;
          if (mr.aromatic) return true;
          for (const auto& [k, code] : heavy_neighbors(graph, m, -1)) {
            (void)k;
            if (code == 2 || code == 4) return true;
          }
          return false;
        });
        if (!qualifies) continue;
        // These codes go wherever their neighbour sits, in the ring or not, while others such as
        // "C(=O)R" stay beside "Cp".
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [](const std::string& g) { return g == "C=C" || g == "aryl"; }),
                     groups.end());
        groups.push_back("Cp");
        break;
      }
    }
    if (groups.empty()) {
      if (!include_unactivated) continue;
      groups = {"alkyl"};
    }
    // join_group_codes sorts only its own copy, so the stored list needs this sort too. The label
    // must be made before groups is moved from.
    std::sort(groups.begin(), groups.end());
    ChSite site;
    site.atom = atom;
    site.hydrogens = hydrogens;
    site.label = join_group_codes(groups);
    site.groups = std::move(groups);
    out.push_back(std::move(site));
  }
  return out;
}

}  // namespace quorvane
