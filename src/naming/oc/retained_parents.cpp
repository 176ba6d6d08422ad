/*
 * Matches a single ring against the retained monocycle specs of the rule document and works out
 * how many hydrogens a partly saturated ring needs in its name. Matching compares size, ring
 * double bonds, heteroatom counts and, where a spec gives them, heteroatom spacings. The hydrogen
 * count starts from a spec's double bond number and the ring atoms that have only single ring
 * bonds. Both read the bonds between consecutive entries, so a ring must arrive as a closed walk
 * in bond order.
 */
#include "naming/oc/retained_parents.h"

#include <algorithm>
#include <map>

#include "naming/oc/namer_rules.h"

namespace quorvane::naming::oc {
namespace {

int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

// A size of 0 accepts any ring size; otherwise name and size must both agree. The first fitting
// spec wins, and the pointer refers into the rule document, so nothing is copied.
const oc_json::Value* monocycle_spec(const std::string& name, size_t size) {
  for (const oc_json::Value& s : namer_rules().retained_monocycle_specs->as_array())
    if (s.at("name").as_string() == name && (size == 0 || size_t(s.at("size").as_int()) == size)) return &s;
  return nullptr;
}

// Distances round the ring between every pair of heteroatoms, ascending.
std::vector<int> hetero_distances(const Molecule& m, const std::vector<int>& ring) {
  std::vector<int> hetero;
  for (size_t i = 0; i < ring.size(); ++i)
    if (m.atom(ring[i]).symbol != "C") hetero.push_back(int(i));
  std::vector<int> out;
  for (size_t i = 0; i < hetero.size(); ++i)
    for (size_t j = i + 1; j < hetero.size(); ++j) {
      // Taking the shorter way round makes the result independent of where the walk starts: in a
      // six-membered ring, heteroatoms at indices 0 and 2 give 2, and at 0 and 4 give min(4, 2) =
      // 2.
      const int d = hetero[j] - hetero[i];
      out.push_back(std::min(d, int(ring.size()) - d));
    }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool match_retained_ring_checked(const Molecule& m, const std::vector<int>& ring, bool ring_system, bool bicyclo,
                                 bool polycyclo, RetainedRingMatch& match) {
  // Clearing the match first means a false return leaves no name from an earlier call.
  match = RetainedRingMatch{};
  if (ring_system || bicyclo || polycyclo || ring.size() < 3) return false;
  std::map<std::string, int64_t> symbols;
  int doubles = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Molecule::Atom& a = m.atom(ring[i]);
    // One charged atom refuses the whole ring, so a pyridinium ring is not reported as pyridine.
    if (a.charge != 0) return false;
    if (a.symbol != "C") ++symbols[a.symbol];
    // The modulo pairs the last atom with the first, so the closing bond is counted too.
    if (bond_order(m, ring[i], ring[(i + 1) % ring.size()]) == 2) ++doubles;
  }
  const NamerRules& rules = namer_rules();
  for (const auto& [s, n] : symbols)
    if (!rules.retained_ring_elements.count(s)) return false;
  const std::vector<int> distances = hetero_distances(m, ring);
  for (const oc_json::Value& spec : rules.retained_monocycle_specs->as_array()) {
    if (size_t(spec.at("size").as_int()) != ring.size() || spec.at("double_bonds").as_int() != doubles) continue;
    // Pyran and thiopyran need indicated hydrogen to say which atom is saturated,
    // and the assembly does not write it yet: without it the name is ambiguous.
    const std::string& spec_name = spec.at("name").as_string();
    if (spec_name == "pyran" || spec_name == "thiopyran") continue;
    std::map<std::string, int64_t> want;
    for (const oc_json::Member& s : spec.at("symbols").as_object()) want[s.key] = s.value.as_int();
    // The maps must be equal, so an extra heteroatom in the ring rejects the spec just as a
    // lacking one does.
    if (want != symbols) continue;
    // Without this key any arrangement of the heteroatoms is accepted. With it, isomers that agree
    // in every count are told apart: 1,2-, 1,3- and 1,4-diazines have distances 1, 2 and 3.
    if (const oc_json::Value* d = spec.find("hetero_distance_multiset")) {
      std::vector<int> wanted;
      for (const oc_json::Value& v : d->as_array()) wanted.push_back(int(v.as_int()));
      std::sort(wanted.begin(), wanted.end());
      if (wanted != distances) continue;
    }
    match.name = spec.at("name").as_string();
    return true;
  }
  return false;
}

bool match_retained_fused_parent(const Molecule&, const std::vector<int>&, const std::set<int>&,
                                 const std::vector<GroupMatch>&, const std::string&, bool,
                                 const std::map<int, std::vector<std::string>>&, RetainedFusedMatch&, int) {
  return false;
}

bool lookup_retained_fused_template(const std::string&, RetainedTemplate&) { return false; }

bool name_fused_parent(const Molecule&, const std::vector<int>&, RetainedFusedMatch&) { return false; }

bool match_retained_ring_spec(const Molecule& m, const std::vector<int>& ring, int mancude, int& indicated, int& added,
                              std::vector<int>& positions) {
  indicated = added = 0;
  positions.clear();
  const std::set<int> in(ring.begin(), ring.end());
  int doubles = 0;
  for (size_t i = 0; i < ring.size(); ++i)
    if (bond_order(m, ring[i], ring[(i + 1) % ring.size()]) >= 2) ++doubles;
  // A spec without double bonds, or a ring that already has its full number, leaves no hydrogen to
  // place here.
  if (mancude < 1 || doubles >= mancude) return false;
  std::set<int> exo;
  for (const int a : ring)
    for (const int n : m.neighbors(a))
      if (!in.count(n) && bond_order(m, a, n) >= 2) exo.insert(a);
  int removed = 0;
  for (const int a : ring) {
    if (exo.count(a)) continue;
    bool single = true;
    int ring_neighbours = 0;
    for (const int n : m.neighbors(a))
      if (in.count(n)) {
        ++ring_neighbours;
        single = single && bond_order(m, a, n) == 1;
      }
    if (!single) continue;
    const std::string& s = m.atom(a).symbol;
    const bool chalcogen = s == "O" || s == "S" || s == "Se" || s == "Te";
    const bool hydrogen_free_junction = ring_neighbours >= 3 && m.atom(a).total_h + m.atom(a).explicit_h == 0;
    // These atoms have only single ring bonds but can take no hydrogen, so they reduce the
    // indicated count instead of becoming positions.
    if (chalcogen || hydrogen_free_junction) {
      ++removed;
      continue;
    }
    positions.push_back(a);
  }
  const int n = int(positions.size());
  // The atoms left over by the full set of double bonds need indicated hydrogen. A six-membered
  // ring with one oxygen and mancude 2 gives 6 - 4 - 1 = 1.
  indicated = std::min(n, std::max(0, int(ring.size()) - 2 * mancude - removed));
  // For pyridin-2-one with hydrogen on nitrogen, mancude is 3 and positions holds the nitrogen
  // alone: indicated is 0 and added is min(1, 1) = 1.
  added = std::min(n - indicated, int(exo.size()));
  // The positions that remain are hydro positions, which come in pairs (dihydro, tetrahydro), so
  // an odd remainder cannot be named.
  if ((n - indicated - added) % 2 != 0) {
    positions.clear();
    return false;
  }
  return true;
}

bool match_retained_ring_by_name(const Molecule& m, const std::vector<int>& ring, const std::string& name,
                                 int& indicated, int& added, std::vector<int>& positions) {
  const oc_json::Value* spec = monocycle_spec(name, ring.size());
  if (!spec) {
    indicated = added = 0;
    positions.clear();
    return false;
  }
  return match_retained_ring_spec(m, ring, int(spec->at("double_bonds").as_int()), indicated, added, positions);
}

// Tests only the start of the text: digits, at most one lowercase letter, then "H-". "1H-indole"
// and "4aH-" pass; "H-" has no digit and "1H" has no hyphen, so both fail.
bool is_indicated_hydrogen_token(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == 0) return false;
  if (i < t.size() && t[i] >= 'a' && t[i] <= 'z') ++i;
  return i + 1 < t.size() && t[i] == 'H' && t[i + 1] == '-';
}

bool is_retained_monocycle_name(const std::string& text) {
  // The set is built on the first call and kept for the rest of the run, so the rule document must
  // be available by then.
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const oc_json::Value& s : namer_rules().retained_monocycle_specs->as_array()) out.insert(s.at("name").as_string());
    return out;
  }();
  return names.count(text) > 0;
}

bool find_spiro_side_junction(const Molecule&, int, const std::vector<int>&, const std::set<int>&, const std::set<int>&,
                              std::pair<int, int>&) {
  return false;
}

}  // namespace quorvane::naming::oc
