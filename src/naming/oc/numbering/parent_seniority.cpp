/*
 * Measures one chain or ring path and turns the measurements into a key that can be compared with
 * the keys of other candidates. The profile is filled from the molecule first; then the criteria
 * named in the rules are read from it one after another, which makes the rule list the order of
 * precedence. Lower values are the more senior throughout, so counts that favour a candidate are
 * negated. Elements are compared through small rank tables, in which the lower number is the more
 * senior.
 */
#include "naming/oc/numbering/parent_seniority.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "naming/oc/base/namer_rules.h"

namespace quorvane::naming::oc {
namespace {

// Carbon has a rank here, so an all-carbon path gives {7} and not an empty list. Oxygen and sulfur
// stand behind boron, unlike in the heteroatom table below.
const std::map<std::string, int>& senior_element_ranks() {
  static const std::map<std::string, int> ranks = {{"N", 1}, {"P", 2}, {"Si", 3}, {"B", 4},
                                                   {"O", 5}, {"S", 6}, {"C", 7}};
  return ranks;
}

const std::map<std::string, int>& senior_heteroatom_ranks() {
  static const std::map<std::string, int> ranks = {{"N", 1}, {"O", 2}, {"S", 3}, {"P", 4}, {"Si", 5}, {"B", 6}};
  return ranks;
}

// Fixes which position of the count vector belongs to which element; changing the order changes
// which element is compared first.
const std::vector<std::string>& heteroatom_count_order() {
  static const std::vector<std::string> order = {"O", "S", "N", "P", "Si", "B"};
  return order;
}

// The set sorts the ranks and removes repeats: with the senior element table, a path of C, C, O
// and N gives {1, 5, 7}. Elements missing from the table are left out.
std::vector<int> element_rank_vector(const Molecule& m, const std::vector<int>& path,
                                     const std::map<std::string, int>& table) {
  std::set<int> ranks;
  for (const int a : path)
    if (const auto it = table.find(m.atom(a).symbol); it != table.end()) ranks.insert(it->second);
  return {ranks.begin(), ranks.end()};
}

int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

CriterionValue integer(int64_t v) { return CriterionValue(v); }

}  // namespace

// Flags become -1 or 0, so having the feature sorts first. The split acyl count is the one count
// that is not negated, so fewer of them is better. An unknown name throws, which stops a misspelt
// rule from being passed over.
CriterionValue ParentSeniorityProfile::criterion_value(const std::string& name) const {
  if (name == "ring_cation_count") return integer(-ring_cation_count);
  if (name == "contains_principal_group") return integer(contains_principal_group ? -1 : 0);
  if (name == "principal_group_count") return integer(-principal_group_count);
  if (name == "senior_element_vector") return integer_list_value(senior_element_vector);
  if (name == "ring_parent") return integer(ring ? -1 : 0);
  if (name == "polycycle_parent") return integer(polycycle ? -1 : 0);
  if (name == "bicycle_parent") return integer(bicycle ? -1 : 0);
  if (name == "spiro_parent") return integer(spiro ? -1 : 0);
  if (name == "ring_count") return integer(-ring_count);
  if (name == "parent_atom_count") return integer(-parent_atom_count);
  if (name == "heteroatom_count") return integer(-heteroatom_count);
  if (name == "senior_heteroatom_vector") return integer_list_value(senior_heteroatom_vector);
  if (name == "senior_heteroatom_count_vector") return integer_list_value(senior_heteroatom_count_vector);
  if (name == "ring_seniority") {
    // A chain gives an empty list, so two chains tie on this criterion; chain_seniority does the
    // same for rings.
    if (!ring) return CriterionValue(std::vector<CriterionValue>{});
    // The order inside the list is the order of precedence. Indole and oxazole both start with {1}
    // for nitrogen, then indole's -2 for two rings beats -1, and the oxygen is never reached.
    return CriterionValue(std::vector<CriterionValue>{integer_list_value(senior_heteroatom_vector), integer(-ring_count),
                                                      integer(-parent_atom_count), integer(-heteroatom_count),
                                                      integer_list_value(senior_heteroatom_count_vector)});
  }
  if (name == "chain_seniority") {
    if (ring) return CriterionValue(std::vector<CriterionValue>{});
    return CriterionValue(std::vector<CriterionValue>{integer(-parent_atom_count), integer(-heteroatom_count),
                                                      integer_list_value(senior_heteroatom_count_vector)});
  }
  if (name == "multiple_bond_count") return integer(-multiple_bond_count);
  if (name == "double_bond_count") return integer(-double_bond_count);
  if (name == "split_acyl_count") return integer(split_acyl_count);
  if (name == "attached_prefix_count") return integer(-attached_prefix_count);
  if (name == "path_tiebreak") return integer_list_value(path);
  throw std::runtime_error("oc_parent_selection: unknown parent selection criterion: " + name);
}

ParentCandidate make_parent_candidate(const Molecule& m, std::vector<int> path, bool ring, bool bicycle, bool spiro,
                                      bool polycycle, const std::array<int, 3>& numbers, int principal_count,
                                      int ring_count) {
  ParentCandidate c;
  c.ring = ring;
  c.bicycle = bicycle;
  c.spiro = spiro;
  c.polycycle = polycycle;
  c.descriptor_numbers = numbers;
  c.principal_count = principal_count;
  c.atom_count = int(path.size());
  ParentSeniorityProfile& p = c.profile;
  p.principal_group_count = principal_count;
  p.contains_principal_group = principal_count > 0;
  p.senior_element_vector = element_rank_vector(m, path, senior_element_ranks());
  // Of two rings only the most senior element counts here: the rest of the ring
  // order (more rings, more atoms, more heteroatoms) comes before a second
  // heteroatom, so 1H-indole is senior to 1,3-oxazole.
  if (ring && p.senior_element_vector.size() > 1) p.senior_element_vector.resize(1);
  p.polycycle = polycycle;
  p.bicycle = bicycle;
  p.spiro = spiro;
  p.ring = ring;
  p.ring_count = ring_count;
  p.parent_atom_count = int(path.size());
  const std::set<int> on_path(path.begin(), path.end());
  // Counts every atom that is not carbon, including elements that the rank tables don't list.
  for (const int a : path) p.heteroatom_count += m.atom(a).symbol != "C";
  if (ring) {
    std::optional<bool> zwitterion;  // of the path's component, found once
    for (const int a : path) {
      const Molecule::Atom& at = m.atom(a);
      // Only positively charged heteroatoms can count as ring cations; a charged carbon is passed
      // over.
      if (at.charge <= 0 || at.symbol == "C") continue;
      bool paired = false;
      // A negative neighbour cancels the charge, as in an N-oxide, where N+ sits next to O-.
      for (const int n : m.neighbors(a)) paired = paired || m.atom(n).charge < 0;
      if (paired) continue;
      // The search covers the whole component, so it is put off until an unpaired cation turns up
      // and its result is then reused. An unpaired anion in the component keeps all these cations
      // out of the count.
      if (!zwitterion) zwitterion = holds_unpaired_anion(m, collect_reachable_atoms(m, a, {}));
      p.ring_cation_count += !*zwitterion;
    }
  }
  const std::vector<int> hetero = element_rank_vector(m, path, senior_heteroatom_ranks());
  // The ranks are sorted, so the front is the most senior heteroatom; a path without a ranked one
  // leaves the vector empty.
  if (!hetero.empty()) p.senior_heteroatom_vector = {hetero.front()};
  for (const std::string& symbol : heteroatom_count_order()) {
    int n = 0;
    for (const int a : path) n += m.atom(a).symbol == symbol;
    // Zero counts are stored too, so the positions of any two vectors line up. Two oxygens and one
    // nitrogen give {-2, 0, -1, 0, 0, 0}.
    p.senior_heteroatom_count_vector.push_back(-n);
  }
  for (const int a : path)
    for (const int b : m.neighbors(a)) {
      // Takes each bond from its lower-numbered atom only, so it counts once. Going by neighbours
      // rather than by steps along the path also catches ring closures and bonds across the ring.
      if (a >= b || !on_path.count(b)) continue;
      const int order = m.bond_between(a, b)->order;  // the bond record must exist
      // A triple bond raises only the first count: one double and one triple bond give 2 and 1.
      p.multiple_bond_count += order >= 2;
      p.double_bond_count += order == 2;
    }
  // Looks for path carbons with both a double-bonded O and a single-bonded N, O or S outside the
  // path, such as a carboxyl carbon at a chain end. A ketone has only the first and adds nothing;
  // each carbon adds at most one.
  for (const int a : path) {
    if (m.atom(a).symbol != "C") continue;
    bool oxo = false, single = false;
    for (const int n : m.neighbors(a)) {
      if (on_path.count(n)) continue;
      const std::string& s = m.atom(n).symbol;
      const int order = bond_order(m, a, n);
      if (!oxo && s == "O" && order == 2) {
        oxo = true;
      } else if ((s == "N" || s == "O" || s == "S") && order == 1) {
        single = true;
      }
    }
    p.split_acyl_count += oxo && single;
  }
  // Counts bonds that leave the path, so a substituent counts once whatever its size, and an
  // outside atom bonded to two path atoms counts twice.
  for (const int a : path)
    for (const int n : m.neighbors(a)) p.attached_prefix_count += !on_path.count(n);
  // The profile needs its copy before the key is built, because path_tiebreak reads it; the
  // argument itself is moved only afterwards.
  p.path = path;
  // Must follow all the measurements above. Position i of the key belongs to criterion i of the
  // rules, so keys are comparable only when built from the same list.
  for (const std::string& criterion : namer_rules().parent_selection_criteria) c.key.push_back(p.criterion_value(criterion));
  c.path = std::move(path);
  return c;
}

// Read from the profile and not from the key, so it doesn't depend on where the rules place these
// criteria. Two principal groups give {-1, -2}, none gives {0, 0}.
CriteriaKey principal_group_values(const ParentCandidate& c) {
  return {c.profile.criterion_value("contains_principal_group"), c.profile.criterion_value("principal_group_count")};
}

}  // namespace quorvane::naming::oc
