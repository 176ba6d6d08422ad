/*
 * Finds acyclic nitrogen chains on a molecule graph (diazo and diazenyl, three-nitrogen chains,
 * hydrazones, hydrazines) and reports each with its attachment atom and the atoms it claims.
 * perceive_nitrogen_chain_groups runs four matchers in a fixed order and hides from each the atoms
 * claimed before it, then drops matches that still overlap. The first two matchers reduce a
 * candidate to lists of bond orders and charges and look them up in pattern tables; the other two
 * test the graph directly. Ring nitrogens are not accepted as links of a chain.
 */
#include "naming/oc/groups/nitrogen_chains.h"

#include <algorithm>

#include "naming/oc/groups/group_recognisers.h"

namespace quorvane::naming::oc {
namespace {

ValueConstraint any() { return {}; }
ValueConstraint is(int v) { return {ValueConstraint::Equals, v, {}}; }
ValueConstraint one_of(int a, int b) { return {ValueConstraint::OneOf, 0, {a, b}}; }

bool is_n(const Molecule& m, int a) { return m.atom(a).symbol == "N"; }

// Neighbours of the atom that are acyclic nitrogens outside the skip set.
std::vector<int> chain_nitrogens(const Molecule& m, int atom, const std::set<int>& rings, const std::set<int>& skip) {
  std::vector<int> out;
  for (const int n : m.neighbors(atom))
    if (!skip.count(n) && !rings.count(n) && is_n(m, n)) out.push_back(n);
  return out;
}

// Gives 0 for atoms that are not bonded, a value that no order test or table row here accepts.
int order_of(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

std::set<int> united(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

}  // namespace

// Only the member belonging to the kind is read: value for Equals, choices for OneOf. The small
// builders above leave the other one zero or empty.
bool ValueConstraint::holds(int v) const {
  switch (kind) {
    case Any: return true;
    case Equals: return v == value;
    case OneOf: return std::find(choices.begin(), choices.end(), v) != choices.end();
  }
  return false;
}

// Orders are listed as C-N, N-N and charges as carbon, inner nitrogen, outer nitrogen. Row order
// matters: orders 1, 2 with charges 0, 0, 0 satisfy both of the first two rows, and "diazenyl"
// wins by coming first. Orders 1, 3 with charges 0, 1, 0 fail the first row and give "diazonio".
const std::vector<FragmentPattern>& carbon_bound_nn_patterns() {
  static const std::vector<FragmentPattern> table{
      {"diazenyl", {is(1), is(2)}, {is(0), is(0), is(0)}, "carbon_bound_neutral_diazene"},
      {"diazonio", {is(1), one_of(2, 3)}, {is(0), one_of(0, 1), one_of(0, 1)}, "carbon_bound_diazonium"},
      {"diazo", {is(2), one_of(2, 3)}, {any(), any(), any()}, "carbon_bound_diazo"},
  };
  return table;
}

// Orders run outward from the attachment bond, and charges start with the attachment atom, whose
// own charge is left free. Thus there are three orders but four charges: CH3-N=[N+]=[N-] gives
// orders 1, 2, 2 and charges 0, 0, 1, -1, which reaches the second row.
const std::vector<FragmentPattern>& terminal_n3_patterns() {
  static const std::vector<FragmentPattern> table{
      {"azido", {is(1), is(2), is(2)}, {any(), is(0), is(0), is(0)}, "terminal_cumulene_azide"},
      {"azido", {is(1), is(2), is(2)}, {any(), is(0), is(1), is(-1)}, "terminal_charge_separated_azide"},
      {"azido", {is(1), is(2), is(2)}, {any(), is(-1), is(1), is(0)}, "terminal_charge_separated_azide"},
      {"diazenylamino", {is(1), is(1), is(2)}, {any(), is(0), is(0), is(0)}, "neutral_diazenylamino"},
      {"aminodiazenyl", {is(1), is(2), is(1)}, {any(), is(0), is(0), is(0)}, "neutral_aminodiazenyl"},
      {"hydrazinylamino", {is(1), is(1), is(1)}, {any(), is(0), is(0), is(0)}, "neutral_hydrazinylamino"},
  };
  return table;
}

const FragmentPattern* find_fragment_pattern(const std::vector<FragmentPattern>& table, const std::vector<int>& orders,
                                             const std::vector<int>& charges) {
  for (const FragmentPattern& row : table) {
    // Equal lengths are required before the loops below index the constraints by the position of
    // the value.
    if (orders.size() != row.bond_constraints.size() || charges.size() != row.charge_constraints.size()) continue;
    bool ok = true;
    for (size_t i = 0; ok && i < orders.size(); ++i) ok = row.bond_constraints[i].holds(orders[i]);
    for (size_t i = 0; ok && i < charges.size(); ++i) ok = row.charge_constraints[i].holds(charges[i]);
    // The first fitting row wins. The pointer refers into the caller's table, so that table must
    // outlive it; the two tables above are static.
    if (ok) return &row;
  }
  return nullptr;
}

// An empty result is how the matchers recognise a terminal atom; explicit hydrogens do not count
// as neighbours.
std::vector<int> heavy_neighbors_except(const Molecule& m, int atom, const std::set<int>& skip) {
  std::vector<int> out;
  for (const int n : m.neighbors(atom))
    if (!skip.count(n) && m.atom(n).symbol != "H") out.push_back(n);
  return out;
}

// Hydrogens and acyclic nitrogens are passed over, so exactly one other neighbour must remain. A
// ring nitrogen does count as an attachment. The two output arguments are written only on success.
bool single_attachment(const Molecule& m, int atom, const std::set<int>& rings, int& neighbour, int& order) {
  std::vector<int> found;
  for (const int n : m.neighbors(atom)) {
    if (m.atom(n).symbol == "H" || (is_n(m, n) && !rings.count(n))) continue;
    found.push_back(n);
  }
  if (found.size() != 1) return false;
  const Molecule::Bond* bond = m.bond_between(atom, found.front());
  if (!bond) return false;
  neighbour = found.front();
  order = bond->order;
  return true;
}

std::vector<NitrogenChainMatch> match_carbon_bound_nn_groups(const Molecule& m, const std::set<int>& rings,
                                                             const std::set<int>& excluded) {
  std::vector<NitrogenChainMatch> out;
  for (const int c : m.atom_indices) {
    if (m.atom(c).symbol != "C") continue;
    for (const int n1 : m.neighbors(c)) {
      if (!is_n(m, n1) || rings.count(n1) || excluded.count(n1)) continue;
      const int cn = order_of(m, c, n1);
      if (cn != 1 && cn != 2) continue;
      std::set<int> skip = excluded;
      skip.insert(c);
      const std::vector<int> outer = chain_nitrogens(m, n1, rings, skip);
      // A second acyclic nitrogen on n1 makes the chain branched, and the candidate is dropped.
      // Nitrogens already excluded are not counted.
      if (outer.size() != 1) continue;
      const int n2 = outer.front();
      // The outer nitrogen must be terminal, so the azo link of C-N=N-C is not taken for a
      // diazenyl group.
      if (!heavy_neighbors_except(m, n2, {n1}).empty()) continue;
      const int nn = order_of(m, n1, n2);
      // A singly bonded N-N pair is left for the hydrazone and hydrazine matchers.
      if (nn < 2) continue;
      const FragmentPattern* row = find_fragment_pattern(
          carbon_bound_nn_patterns(), {cn, nn}, {m.atom(c).charge, m.atom(n1).charge, m.atom(n2).charge});
      if (!row) continue;
      // Only the two nitrogens are claimed. The carbon is recorded as the attachment and stays
      // free for other matches.
      out.push_back({row->key, false, c, {n1, n2}, row->name,
                     "Matched carbon-bound " + row->key + " N-N fragment at atom " + std::to_string(c) + "."});
    }
  }
  return out;
}

std::vector<NitrogenChainMatch> match_terminal_n3_groups(const Molecule& m, const std::set<int>& rings,
                                                         const std::set<int>& excluded) {
  std::vector<NitrogenChainMatch> out;
  for (const int n1 : m.atom_indices) {
    if (!is_n(m, n1) || rings.count(n1) || excluded.count(n1)) continue;
    int a = -1, order = 0;
    // This also fixes the direction of the walk: in CH3-N=N-NH2 the middle and last nitrogens have
    // no neighbour other than nitrogen and hydrogen, so only the nitrogen on the carbon can start
    // a match.
    if (!single_attachment(m, n1, rings, a, order) || order != 1) continue;
    const std::vector<int> second = chain_nitrogens(m, n1, rings, excluded);
    if (second.size() != 1) continue;
    const int n2 = second.front();
    std::set<int> skip = excluded;
    // Without n1 in the skip set, n2 would list it next to n3 and the test for a single third
    // nitrogen would fail.
    skip.insert(n1);
    const std::vector<int> third = chain_nitrogens(m, n2, rings, skip);
    if (third.size() != 1) continue;
    const int n3 = third.front();
    // The chain must end here; a substituent on n3, as in C-N=N-N-C, rejects it.
    if (!heavy_neighbors_except(m, n3, {n2}).empty()) continue;
    const FragmentPattern* row =
        find_fragment_pattern(terminal_n3_patterns(), {1, order_of(m, n1, n2), order_of(m, n2, n3)},
                              {m.atom(a).charge, m.atom(n1).charge, m.atom(n2).charge, m.atom(n3).charge});
    if (!row) continue;
    out.push_back({row->key, false, a, {n1, n2, n3}, row->name,
                   "Matched singly attached terminal N3 " + row->key + " fragment at atom " + std::to_string(a) + "."});
  }
  return out;
}

// Expects n to be the doubly bonded nitrogen of N=C(N)N, and returns the carbon with its two
// singly bonded nitrogens but not n itself. Empty unless there are exactly two of them.
std::set<int> amidino_atoms(const Molecule& m, int n, const std::set<int>& skip) {
  for (const int c : m.neighbors(n)) {
    if (skip.count(c) || m.atom(c).symbol != "C" || order_of(m, n, c) != 2) continue;
    std::vector<int> amino;
    for (const int x : m.neighbors(c))
      if (x != n && is_n(m, x) && order_of(m, c, x) == 1) amino.push_back(x);
    if (amino.size() == 2) return {c, amino[0], amino[1]};
  }
  return {};
}

bool double_bonded_to_carbon_or_terminal_n(const Molecule& m, int n, const std::set<int>& skip) {
  for (const int b : m.neighbors(n)) {
    if (skip.count(b) || order_of(m, n, b) != 2) continue;
    if (m.atom(b).symbol == "C") return true;
    if (is_n(m, b) && heavy_neighbors_except(m, b, {n}).empty()) return true;
  }
  return false;
}

namespace {
struct CarbonNeighbours {
  int ring_count = 0, first_ring = -1, carbons = 0, heavy = 0;
};
CarbonNeighbours carbon_neighbours(const Molecule& m, int e, const std::set<int>& rings) {
  CarbonNeighbours c;
  for (const int b : m.neighbors(e)) {
    // The increment runs only for a ring neighbour, so first_ring keeps the first one met and
    // stays -1 when there is none. Ring neighbours of any element are counted.
    if (rings.count(b) && c.ring_count++ == 0) c.first_ring = b;
    if (m.atom(b).symbol == "C") ++c.carbons;
    if (m.atom(b).symbol != "H") ++c.heavy;
  }
  return c;
}
}  // namespace

std::set<int> carbamoyl_atoms(const Molecule& m, int n, const std::set<int>& skip) {
  for (const int c : m.neighbors(n)) {
    if (skip.count(c) || m.atom(c).symbol != "C" || order_of(m, n, c) != 1) continue;
    int chalcogen = -1, amino = -1, others = 0;
    for (const int x : m.neighbors(c)) {
      if (x == n || m.atom(x).symbol == "H") continue;
      const Molecule::Atom& a = m.atom(x);
      // The oxygen or sulfur must be neutral and have no other neighbour, and the amino nitrogen
      // below must be neutral and unsubstituted. Any other heavy neighbour of the carbon counts in
      // others and rejects it.
      if ((a.symbol == "O" || a.symbol == "S") && order_of(m, c, x) == 2 && m.degree(x) == 1 && a.charge == 0)
        chalcogen = x;
      else if (is_n(m, x) && order_of(m, c, x) == 1 && a.charge == 0 && heavy_neighbors_except(m, x, {c}).empty())
        amino = x;
      else
        ++others;
    }
    if (chalcogen >= 0 && amino >= 0 && others == 0) return {c, chalcogen, amino};
  }
  return {};
}

// Sorts by what the C=N carbon e carries. The heavy count includes the hydrazone nitrogen, so 2
// means that nitrogen and one ring carbon: benzaldehyde gives "ring_aldehyde_hydrazone".
// Acetaldehyde has one carbon neighbour outside any ring and gives "aldehyde_hydrazone"; acetone
// has two and gives "hydrazone", as does a ring carbon such as that of cyclohexanone.
std::string classify_hydrazone(const Molecule& m, int e, const std::set<int>& rings, const std::string& term) {
  const CarbonNeighbours c = carbon_neighbours(m, e, rings);
  const bool acyclic = !rings.count(e);
  const std::string named = term == "amidino" ? "amidinohydrazone" : term.empty() ? "hydrazone" : term;
  if (acyclic && c.ring_count == 1 && c.carbons == 1 && order_of(m, e, c.first_ring) == 1 && c.heavy == 2)
    return "ring_aldehyde_" + named;
  if (acyclic && c.carbons <= 1) return "aldehyde_" + named;
  // A ketone's amidinohydrazone is its hydrazone with the amidino group cited.
  return term == "amidino" ? "hydrazone" : named;
}

// A C=N carbon hanging on a ring by a single bond passes the attachment to the ring atom, so
// benzaldehyde's hydrazone attaches at the ring carbon. Otherwise the C=N carbon itself is the
// attachment.
int hydrazone_attachment_atom(const Molecule& m, int e, const std::set<int>& rings) {
  if (rings.count(e)) return e;
  const CarbonNeighbours c = carbon_neighbours(m, e, rings);
  if (c.ring_count == 1 && c.carbons == 1 && order_of(m, e, c.first_ring) == 1) return c.first_ring;
  return e;
}

std::vector<NitrogenChainMatch> match_hydrazone_groups(const Molecule& m, const std::set<int>& rings,
                                                       const std::set<int>& excluded) {
  std::vector<NitrogenChainMatch> out;
  // Here f is the nitrogen doubly bonded to carbon e, and h is the nitrogen singly bonded to f.
  for (const int f : m.atom_indices) {
    if (!is_n(m, f) || rings.count(f) || excluded.count(f)) continue;
    int e = -1;
    for (const int b : m.neighbors(f))
      if (m.atom(b).symbol == "C" && order_of(m, f, b) == 2) {
        e = b;
        break;
      }
    if (e < 0) continue;
    std::set<int> skip = excluded;
    skip.insert(e);
    const std::vector<int> amino = chain_nitrogens(m, f, rings, skip);
    if (amino.size() != 1) continue;
    const int h = amino.front();
    if (order_of(m, f, h) != 1) continue;
    const std::set<int> amidino = amidino_atoms(m, h, {f});
    // A further multiple bond on h is accepted when it is a double bond to carbon, as in the azine
    // C=N-N=C, or to a terminal nitrogen.
    if (has_multiple_bond_outside(m, h, {f}) && !double_bonded_to_carbon_or_terminal_n(m, h, {f}) && amidino.empty())
      continue;
    // The amidino carbon and its two nitrogens are claimed along with f and h, five atoms in all,
    // so that no later match reuses them. The carbon e is not claimed.
    out.push_back({classify_hydrazone(m, e, rings, amidino.empty() ? "" : "amidino"), true,
                   hydrazone_attachment_atom(m, e, rings), united({f, h}, amidino), "carbon_nitrogen_double_bond",
                   "Matched C=N-N hydrazone fragment at atom " + std::to_string(e) + "."});
  }
  return out;
}

std::vector<NitrogenChainMatch> match_hydrazine_groups(const Molecule& m, const std::set<int>& rings,
                                                       const std::set<int>& excluded) {
  std::vector<NitrogenChainMatch> out;
  for (const int n1 : m.atom_indices) {
    if (!is_n(m, n1) || rings.count(n1) || excluded.count(n1)) continue;
    const std::vector<int> second = chain_nitrogens(m, n1, rings, excluded);
    if (second.size() != 1) continue;
    const int n2 = second.front();
    if (order_of(m, n1, n2) != 1) continue;
    std::vector<int> carbons;
    for (const int b : m.neighbors(n1))
      if (m.atom(b).symbol == "C") carbons.push_back(b);
    // Exactly one singly bonded carbon is required on n1. (CH3)2N-NH2 therefore gives no match
    // from either end: one nitrogen has two carbons and the other has none.
    if (carbons.size() != 1 || order_of(m, n1, carbons.front()) != 1) continue;
    if (has_multiple_bond_outside(m, n2, {n1})) continue;
    const int c = carbons.front();
    out.push_back({"hydrazine", false, c, {n1, n2}, "prefix",
                   "Matched C-N-N hydrazine fragment at atom " + std::to_string(c) + "."});
  }
  return out;
}

// Greedy in input order: a match sharing even one atom with a kept one is dropped whole, so the
// order of the list sets the priority.
std::vector<NitrogenChainMatch> keep_non_overlapping_matches(const std::vector<NitrogenChainMatch>& matches) {
  std::set<int> taken;
  std::vector<NitrogenChainMatch> kept;
  for (const NitrogenChainMatch& r : matches) {
    if (std::any_of(r.atoms.begin(), r.atoms.end(), [&](int a) { return taken.count(a) > 0; })) continue;
    taken.insert(r.atoms.begin(), r.atoms.end());
    kept.push_back(r);
  }
  return kept;
}

std::vector<NitrogenChainMatch> perceive_nitrogen_chain_groups(const Molecule& m, const std::set<int>& rings,
                                                               const std::set<int>& claimed) {
  using Stage = std::vector<NitrogenChainMatch> (*)(const Molecule&, const std::set<int>&, const std::set<int>&);
  // The order is a priority. C-NH-NH-NH2 also meets the hydrazine tests with its first two
  // nitrogens, so the three-nitrogen matcher has to claim it first.
  static const Stage stages[] = {match_carbon_bound_nn_groups, match_terminal_n3_groups, match_hydrazone_groups,
                                 match_hydrazine_groups};
  std::vector<NitrogenChainMatch> all;
  for (const Stage stage : stages) {
    std::set<int> excluded = claimed;
    for (const NitrogenChainMatch& r : all) excluded.insert(r.atoms.begin(), r.atoms.end());
    for (NitrogenChainMatch& r : stage(m, rings, excluded)) all.push_back(std::move(r));
  }
  // Overlaps can still arise within one stage, whose excluded set is fixed before it starts: the
  // azine C=N-N=C matches once from each nitrogen, and CH3-NH-NH-CH3 once from each end. The first
  // found is kept. Amidino atoms are also gathered without looking at the excluded set, so a
  // hydrazone can meet an earlier claim here.
  return keep_non_overlapping_matches(all);
}

}  // namespace quorvane::naming::oc
