// Stereogenic units of the CIP labeller and their descriptors.
#include "chem/cip_units.h"

#include <algorithm>
#include <climits>
#include <deque>

#include "chem/double_bond_marks.h"
#include "chem/stereo_descriptors.h"
#include "chem/stereo_perception.h"

namespace quorvane {

namespace {

bool adjacent_in(const CipMolecule& m, int atom, int other) {
  for (const CipNeighbour& n : m.adjacency[size_t(atom)])
    if (n.atom == other) return true;
  return false;
}

// True when a path from a to b that avoids the bond reaches b within six bonds,
// i.e. the bond lies in a ring of at most seven atoms.
bool in_small_ring(const CipMolecule& m, int a, int b, int bond) {
  // Breadth-first search, with -1 marking atoms not yet reached, so the first arrival at an atom
  // is along a shortest path.
  std::vector<int> distance(m.adjacency.size(), -1);
  std::deque<int> queue{a};
  distance[size_t(a)] = 0;
  while (!queue.empty()) {
    const int x = queue.front();
    queue.pop_front();
    if (x == b) return true;
    // Atoms six bonds away are still tested against b but not expanded. In an eight-membered ring
    // the way round is seven bonds, so b is not reached and the bond stays eligible.
    if (distance[size_t(x)] >= 6) continue;
    for (const CipNeighbour& n : m.adjacency[size_t(x)]) {
      if (n.bond == bond || distance[size_t(n.atom)] >= 0) continue;
      distance[size_t(n.atom)] = distance[size_t(x)] + 1;
      queue.push_back(n.atom);
    }
  }
  return false;
}

// The other neighbours of a double-bond end: one or two, all through bonds of order 1.
bool double_bond_end_ok(const CipMolecule& m, int end, int partner) {
  int count = 0;
  for (const CipNeighbour& n : m.adjacency[size_t(end)]) {
    if (n.atom == partner) continue;
    // A second double bond at this end, as in a cumulene, disqualifies it here; those chains are
    // collected by the cumulene functions.
    if (n.order != 1) return false;
    ++count;
  }
  return count == 1 || count == 2;
}

// Turns each atom with a stored parity into a unit whose ligand list always expresses the same
// handedness. Atoms that fail a check are skipped silently and so get no unit.
void add_centres(const MoleculeGraph& g, const CipMolecule& m, std::vector<CipUnit>& units) {
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    if (r.chirality == 0) continue;
    const auto& adj = m.adjacency[size_t(a)];
    if (adj.size() < 3 || adj.size() > 4) continue;
    // Implicit hydrogens share the limit of four: three neighbours with one hydrogen or none pass,
    // four neighbours with one hydrogen do not.
    bool ok = adj.size() + size_t(m.implicit_h[size_t(a)]) <= 4;
    for (const CipNeighbour& n : adj)
      if (n.order > 2) ok = false;
    if (!ok) continue;
    // The parity is only meaningful against this order, so it must name exactly as many atoms as
    // the adjacency holds, each of them a real neighbour.
    const std::vector<int32_t> ref = g.reference_order(a);
    if (ref.size() != adj.size()) continue;
    for (int32_t x : ref)
      if (!adjacent_in(m, a, x)) ok = false;
    if (!ok) continue;
    CipUnit u;
    u.is_centre = 1;
    u.atom = a;
    // With three neighbours the hydrogen or lone pair takes the second slot as -1: an order of 5,
    // 6, 7 becomes {5, -1, 6, 7}.
    if (ref.size() == 4)
      u.ligands.assign(ref.begin(), ref.end());
    else
      u.ligands = {ref[0], -1, ref[1], ref[2]};
    // One exchange reverses the handedness. After it the chirality value is no longer needed, and
    // labelling only has to compare permutations.
    if (r.chirality != 1) std::swap(u.ligands[1], u.ligands[2]);
    units.push_back(std::move(u));
  }
}

// Collects the double bonds that can carry an E/Z descriptor. Both ends must pass the same element
// and substituent checks, since the geometry is stated by one reference ligand at each end.
void add_double_bonds(const MoleculeGraph& g, const CipMolecule& m,
                      std::vector<CipUnit>& units) {
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order != 2 || is_aromatic_bond(r)) continue;
    if (r.stereo != BS_DB_CONF1 && r.stereo != BS_DB_CONF2) continue;
    const int a = r.atom1, c = r.atom2;
    if (!g.is_atom_live(a) || !g.is_atom_live(c) || a == c) continue;
    if (!is_ez_end_element(g, a) || !is_ez_end_element(g, c)) continue;
    if (!double_bond_end_ok(m, a, c) || !double_bond_end_ok(m, c, a)) continue;
    bool shared = false;
    for (const CipNeighbour& n : m.adjacency[size_t(a)])
      if (n.atom != c && adjacent_in(m, c, n.atom)) shared = true;
    if (shared || in_small_ring(m, a, c, b)) continue;
    // The first neighbour in each order becomes that end's reference; refs_cis then says whether
    // the two references lie on the same side.
    const std::vector<int32_t> sa = smiles_neighbor_order(g, a, c);
    const std::vector<int32_t> sc = smiles_neighbor_order(g, c, a);
    if (sa.empty() || sc.empty()) continue;
    CipUnit u;
    u.is_centre = 0;
    u.atom = a;
    u.other_end = c;
    u.atoms = {a, c};
    u.ref1 = sa[0];
    u.ref2 = sc[0];
    u.refs_cis = r.stereo == BS_DB_CONF1 ? 1 : 0;
    u.bond = b;
    units.push_back(std::move(u));
  }
}

void add_cumulenes(const MoleculeGraph& g, std::vector<CipUnit>& units) {
  for (int32_t b : g.bond_slots()) {
    const uint8_t s = g.bonds[size_t(b)].stereo;
    if (s != BS_CUMULENE_CONF1 && s != BS_CUMULENE_CONF2) continue;
    const std::vector<int32_t> chain = cumulene_chain(g, b);
    if (chain.size() < 2) continue;
    const int j = chain.front(), i = chain.back();
    // Each end is asked for its neighbours relative to the chain atom next to it. The size check
    // above guarantees that chain[1] and the last but one entry exist.
    const std::vector<int32_t> sj = smiles_neighbor_order(g, j, chain[1]);
    const std::vector<int32_t> si = smiles_neighbor_order(g, i, chain[chain.size() - 2]);
    if (sj.empty() || si.empty() || sj.size() > 2 || si.size() > 2) continue;
    CipUnit u;
    u.is_centre = 0;
    u.atom = j;
    u.other_end = i;
    u.atoms.assign(chain.begin(), chain.end());
    u.ref1 = sj[0];
    u.ref2 = si[0];
    u.refs_cis = s == BS_CUMULENE_CONF1 ? 1 : 0;
    u.bond = b;
    units.push_back(std::move(u));
  }
}

// Rebuilds the whole chain of a stored element by walking outwards from its focus. The unit keeps
// the element's index, because label_axis_unit reads the geometry from there and not from
// reference ligands.
void add_stored_cumulenes(const MoleculeGraph& g, const CipMolecule& m,
                          std::vector<CipUnit>& units) {
  for (size_t e = 0; e < g.stereo_elements.size(); ++e) {
    const StereoElement& el = g.stereo_elements[e];
    const int focus = el.focus;
    if (el.kind != SE_CUMULENE || focus < 0 || size_t(focus) >= m.adjacency.size()) continue;
    const std::vector<int> around = double_bond_neighbours(m, focus);
    // The focus must have exactly two neighbours, both through double bonds; otherwise it is not
    // inside a chain.
    if (around.size() != 2 || m.adjacency[size_t(focus)].size() != 2) continue;
    auto walk = [&](int start) {
      std::vector<int> w{start};
      int previous = focus, current = start;
      // The step limit ends the walk even when the double bonds close into a ring and no end atom
      // is ever met.
      for (int step = 0; step < 64; ++step) {
        // An atom with any other neighbour count is the end of the chain; it is already in w when
        // the walk stops.
        if (m.adjacency[size_t(current)].size() != 2) break;
        const std::vector<int> d = double_bond_neighbours(m, current);
        if (d.size() != 2) break;
        const int next = d[0] == previous ? d[1] : d[0];
        w.push_back(next);
        previous = current;
        current = next;
      }
      return w;
    };
    std::vector<int> first = walk(around[0]);
    const std::vector<int> second = walk(around[1]);
    // The first walk is reversed so that the chain reads end to end: walks {3, 2} and {5, 6}
    // around focus 4 give 2, 3, 4, 5, 6.
    std::vector<int> chain(first.rbegin(), first.rend());
    chain.push_back(focus);
    chain.insert(chain.end(), second.begin(), second.end());
    // The chain must run from end0 to end1. It is turned round once if needed, and the element is
    // dropped if its ends still differ from the stored ones.
    if (chain.front() != el.end0) std::reverse(chain.begin(), chain.end());
    if (chain.front() != el.end0 || chain.back() != el.end1) continue;
    CipUnit u;
    u.is_centre = 0;
    u.from_element = 1;
    u.element = int(e);
    u.atom = focus;
    u.atoms = std::move(chain);
    units.push_back(std::move(u));
  }
}

// The ranked ligand atoms of a centre: implicit hydrogens and multiple-bond
// duplicates left out, padded with -1 to four entries.
std::vector<int> ranked_ligands(const CipRanking& ranking) {
  std::vector<int> out;
  for (const CipNode* n : ranking.order) {
    // What is left can be compared with CipUnit::ligands: an implicit hydrogen or lone pair
    // appears there as -1, and the padding puts that -1 in last place.
    if (n->kind == CipNodeKind::ImplicitHydrogen || n->kind == CipNodeKind::BondDuplicate)
      continue;
    out.push_back(n->atom);
  }
  while (out.size() < 4) out.push_back(-1);
  return out;
}

bool is_atom_node(const CipNode* n) { return n && n->kind == CipNodeKind::Atom; }

}  // namespace

bool is_ez_end_element(const MoleculeGraph& g, int atom) {
  if (!g.is_atom_live(atom)) return false;
  const AtomRecord& r = g.atoms[size_t(atom)];
  return r.elem == 6 || r.elem == 7 || r.elem == 14 || r.elem == 32 ||
         (r.elem == 8 && r.charge == 1);
}

std::vector<int> double_bond_neighbours(const CipMolecule& m, int atom) {
  std::vector<int> out;
  for (const CipNeighbour& n : m.adjacency[size_t(atom)])
    if (n.order == 2) out.push_back(n.atom);
  return out;
}

// Finds where each entry of b stands in a and counts the inversions. For a = {5, -1, 6, 7} and b =
// {5, 6, 7, -1} the positions are 0, 2, 3, 1, which hold two inversions, so the result is 0.
int cip_permutation_parity(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size()) return -1;
  std::vector<int> position(b.size(), -1);
  std::vector<uint8_t> used(a.size(), 0);
  for (size_t i = 0; i < b.size(); ++i) {
    const auto it = std::find(a.begin(), a.end(), b[i]);
    if (it == a.end()) return -1;
    const size_t p = size_t(it - a.begin());
    // The search finds the first match, so a value repeated in b lands on a used position. Lists
    // with duplicates, such as two -1 entries, therefore give -1.
    if (used[p]) return -1;
    used[p] = 1;
    position[i] = int(p);
  }
  int inversions = 0;
  for (size_t i = 0; i < position.size(); ++i)
    for (size_t j = i + 1; j < position.size(); ++j)
      if (position[i] > position[j]) ++inversions;
  return inversions % 2;
}

std::vector<CipUnit> prepare_cip_units(const MoleculeGraph& graph, const CipMolecule& molecule) {
  std::vector<CipUnit> units;
  add_centres(graph, molecule, units);
  add_double_bonds(graph, molecule, units);
  add_cumulenes(graph, units);
  add_stored_cumulenes(graph, molecule, units);
  return units;
}

// Ranks the branches around the node and compares that order with the stored one. It returns 0
// when there are too few branches for a centre and '?' when the list leaves the order undecided;
// label_cip_unit relies on that difference.
char label_tetrahedral_unit(CipDigraph& dg, CipNode* node, const CipUnit& unit,
                            const CipRuleList& list) {
  dg.reroot(node);
  const std::vector<CipNode*> br = dg.branches(node);
  if (br.size() < 3) return 0;
  CipRanking ranking = dg.rank(node, br, list);
  if (!ranking.all_distinct) {
    // The list is recognised by its address, so the tie handling below runs only for callers that
    // pass cip_rule_set().full itself and not a copy.
    if (br.size() != 4 || &list != &cip_rule_set().full) return '?';
    const auto groups = dg.tie_groups(node, ranking, list);
    // With two tie groups, choosing the atom in second place may settle the rest. If ties remain
    // after it, as they can in a split of one and three, the check after this block returns '?'.
    if (groups.size() == 2) {
      if (!is_atom_node(ranking.order[1])) return '?';
      ranking = dg.rank_with_chosen_atom(ranking, ranking.order[1]->atom, list);
    } else if (groups.size() == 1) {
      // When all four branches tie, two choices are made in turn: first the leading branch, then
      // the one in second place of the new ranking.
      if (!is_atom_node(ranking.order[0])) return '?';
      const CipRanking r1 = dg.rank_with_chosen_atom(ranking, ranking.order[0]->atom, list);
      if (!is_atom_node(r1.order[1])) return '?';
      const CipRanking r2 = dg.rank_with_chosen_atom(r1, r1.order[1]->atom, list);
      std::vector<int> p1, p2;
      for (const CipNode* n : r1.order) p1.push_back(int(n->seq));
      for (const CipNode* n : r2.order) p2.push_back(int(n->seq));
      // The second ranking is used only if it is an even permutation of the first, that is, if
      // both choices describe the same handedness. The nodes are compared by seq.
      if (cip_permutation_parity(p1, p2) != 0) return '?';
      ranking = r2;
    } else {
      // Three groups among four branches mean one tied pair and two single branches, for which no
      // choice is tried.
      return '?';
    }
    if (!ranking.all_distinct) return '?';
  }
  // A negative parity means that the ranked atoms are not the stored ligands, so no letter can be
  // derived. Otherwise even gives R and odd gives S.
  const int p = cip_permutation_parity(unit.ligands, ranked_ligands(ranking));
  if (p < 0) return '?';
  // one_strong selects the lower-case form of the letter; it has no influence on the handedness.
  const bool strong = ranking.one_strong;
  if (p == 0) return strong ? 'r' : 'R';
  return strong ? 's' : 'S';
}

// Ranks the ligands at both ends and translates the stored side of the reference ligands into the
// side of the top-ranked ones. 0 means that an end has no ligand, '?' that a path or a ranking
// could not be settled.
char label_double_bond_unit(CipDigraph& dg, CipNode* node, const CipUnit& unit,
                            const CipRuleList& list) {
  std::vector<int> path = unit.atoms;
  int near_ref = unit.ref1, far_ref = unit.ref2;
  // The node may stand for the second end of the unit. The path and the two references must then
  // be turned together, or each reference would be tested at the wrong end.
  if (node->atom != unit.atom) {
    std::reverse(path.begin(), path.end());
    std::swap(near_ref, far_ref);
  }
  if (path.size() < 2) return '?';
  CipNode* far = dg.follow_path(node, path);
  if (!far) return '?';
  dg.reroot(node);
  std::vector<CipNode*> near_ligands;
  for (CipNode* n : dg.branches(node))
    if (n->atom != path[1]) near_ligands.push_back(n);
  const CipRanking near_rank = dg.rank(node, near_ligands, list);
  // Each end is ranked while the digraph is rooted at it, so near_rank has to be taken before this
  // call.
  dg.reroot(far);
  std::vector<CipNode*> far_ligands;
  for (CipNode* n : dg.branches(far))
    if (n->atom != path[path.size() - 2]) far_ligands.push_back(n);
  if (near_ligands.empty() || far_ligands.empty()) return 0;
  const CipRanking far_rank = dg.rank(far, far_ligands, list);
  if (!near_rank.all_distinct || !far_rank.all_distinct) return '?';
  bool cis = unit.refs_cis != 0;
  // Each end whose top ligand is not its reference flips the side once, and two flips cancel. With
  // cis references and a mismatch at one end only, the result is trans. A single ligand has no
  // rival, so it never flips.
  if (near_ligands.size() >= 2 && near_rank.order[0]->atom != near_ref) cis = !cis;
  if (far_ligands.size() >= 2 && far_rank.order[0]->atom != far_ref) cis = !cis;
  // Ends with the same one_strong value give Z or E; ends that differ give c or t.
  if (near_rank.one_strong == far_rank.one_strong) return cis ? 'Z' : 'E';
  return cis ? 'c' : 't';
}

// Labels a stored cumulene element from the top-ranked ligand at each end. It needs the graph set
// on the digraph, and returns 0 without it.
char CipDigraph::label_axis_unit(CipNode* node, const CipUnit& unit, const CipRuleList& list) {
  if (!graph_ || unit.element < 0 || size_t(unit.element) >= graph_->stereo_elements.size())
    return 0;
  const std::vector<int>& atoms = unit.atoms;
  if (atoms.size() < 3) return 0;
  // The chain is cut at its middle atom, which belongs to both halves. For five atoms m is 2, so
  // the paths are atoms 2, 1, 0 and atoms 2, 3, 4.
  const size_t m = (atoms.size() - 1) / 2;
  std::vector<int> first(atoms.begin(), atoms.begin() + long(m) + 1);
  std::reverse(first.begin(), first.end());
  const std::vector<int> second(atoms.begin() + long(m), atoms.end());
  CipNode* ends[2] = {follow_path(node, first), follow_path(node, second)};
  const int excluded[2] = {atoms[1], atoms[atoms.size() - 2]};
  int top[2] = {-1, -1};
  bool strong[2] = {false, false};
  for (int side = 0; side < 2; ++side) {
    CipNode* end = ends[side];
    if (!end) return 0;
    reroot(end);
    std::vector<CipNode*> ligands;
    for (CipNode* n : branches(end)) {
      // Duplicate nodes from the double bond are not ligands; counting them would distort the
      // limit of two per end.
      if (n->kind != CipNodeKind::Atom && n->kind != CipNodeKind::ImplicitHydrogen) continue;
      if (n->kind == CipNodeKind::Atom && n->atom == excluded[side]) continue;
      ligands.push_back(n);
    }
    if (ligands.empty() || ligands.size() > 2) return 0;
    const CipRanking r = rank(end, ligands, list);
    if (!r.all_distinct) return '?';
    top[side] = r.order[0]->atom;
    strong[side] = r.one_strong;
  }
  const StereoElement& element = graph_->stereo_elements[size_t(unit.element)];
  // The element's own geometry is read relative to the two top ligands. Any letter other than M or
  // P is treated as undecided.
  const char letter = stereo_element_label(*graph_, element, false, std::make_pair(top[0], top[1]));
  if (letter != 'M' && letter != 'P') return '?';
  if (strong[0] == strong[1]) return letter;
  return letter == 'M' ? 'm' : 'p';
}

// Labels every occurrence of the other units in the digraph, working from the deepest level
// towards the root, so that each label can build on the descriptors below it.
void assign_auxiliary_descriptors(CipDigraph& dg, const CipUnit* labelled,
                                  const std::vector<CipUnit>& units) {
  dg.reroot(dg.base_root());
  // Expand everything first, so that "visited" means "in this component".
  const auto index = dg.atom_node_index();
  std::vector<std::pair<CipNode*, const CipUnit*>> pairs;
  for (const CipUnit& u : units) {
    // The unit is excluded by address, so `labelled` must point into `units`; a copy with equal
    // contents would not be skipped.
    if (&u == labelled) continue;
    if (!dg.visited(u.atom) && !(u.other_end >= 0 && dg.visited(u.other_end))) continue;
    const auto it = index.find(u.atom);
    if (it == index.end()) continue;
    for (CipNode* n : it->second) {
      CipNode* carrier = n;
      if (!u.is_centre && !u.from_element) {
        CipNode* far = dg.follow_path(n, u.atoms);
        // A double bond or marked cumulene is recorded on whichever end lies nearer the root.
        // label_double_bond_unit turns the path round when that is the second end.
        if (far && far->depth < n->depth) carrier = far;
      }
      pairs.emplace_back(carrier, &u);
    }
  }
  // The stable sort keeps nodes of equal depth in the order in which they were collected.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& x, const auto& y) { return x.first->depth > y.first->depth; });
  const CipRuleList& full = cip_rule_set().full;
  std::vector<std::pair<CipNode*, char>> pending;
  // Letters of one depth are held back until the whole depth is done, so no node is labelled with
  // the help of a neighbour at its own level. The digraph must be told after the write that its
  // descriptors have changed.
  auto flush = [&] {
    for (auto& [node, letter] : pending) node->descriptor = letter;
    pending.clear();
    dg.invalidate_descriptors();
  };
  int depth = INT_MAX;
  for (const auto& [node, u] : pairs) {
    // For depths 4, 4, 2 both letters of depth 4 are written just before the node at depth 2 is
    // labelled. Starting from INT_MAX makes the first flush an empty one.
    if (node->depth < depth) {
      flush();
      depth = node->depth;
    }
    char letter;
    if (u->is_centre)
      letter = label_tetrahedral_unit(dg, node, *u, full);
    else if (u->from_element)
      letter = dg.label_axis_unit(node, *u, full);
    else
      letter = label_double_bond_unit(dg, node, *u, full);
    pending.emplace_back(node, letter);
  }
  // The loop flushes only when the depth changes, so the letters of the last depth are still
  // pending here.
  flush();
}

// Works in two passes on one digraph: constitution alone first, then the full rules with auxiliary
// descriptors. `unit` must be an element of `units`, because the second pass excludes it by
// address.
char label_cip_unit(const MoleculeGraph& graph, const CipMolecule& molecule,
                    const std::vector<CipUnit>& units, const CipUnit& unit,
                    CipWorkCounters& counters) {
  try {
    if (unit.atom < 0 || size_t(unit.atom) >= molecule.adjacency.size()) return 0;
    CipDigraph dg(molecule, unit.atom, counters, false);
    dg.set_graph(&graph);
    CipNode* root = dg.base_root();
    const CipRuleSet& rules = cip_rule_set();
    auto label = [&](const CipRuleList& list) {
      return unit.is_centre ? label_tetrahedral_unit(dg, root, unit, list)
                            : label_double_bond_unit(dg, root, unit, list);
    };
    const char first = label(rules.constitutional);
    // Only '?' leads to the second pass. A letter is final, and so is 0, since missing branches or
    // ligands cannot be supplied by descriptors.
    if (first != '?') return first;
    assign_auxiliary_descriptors(dg, &unit, units);
    // Auxiliary labelling reroots the digraph at each node it works on, so the base root is
    // restored before the unit is labelled again.
    dg.reroot(root);
    return label(rules.full);
  } catch (...) {
    // Anything thrown during labelling, for instance by the ranking, ends as 0, which the caller
    // cannot tell from a unit without a descriptor.
    return 0;
  }
}

}  // namespace quorvane
