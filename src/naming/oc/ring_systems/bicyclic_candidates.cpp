/*
 * Turns a ring system of two rings into one candidate with its atom numberings. The main route
 * classifies the system, takes the numberings found for the spiro or bicyclic case and keeps those
 * that pass the audit against the descriptor numbers. For a bicycle it also reads numberings from
 * the graph: the bridgeheads are cut out, the fragments left become bridges, and these are strung
 * together in the orders their lengths permit. A numbering that matches a retained ring replaces
 * the rest of the path list. Both builders write their output only after the last check that can
 * return false.
 */
#include "naming/oc/ring_systems/bicyclic_candidates.h"

#include <algorithm>
#include <deque>

#include "naming/oc/retained/retained_rings.h"
#include "naming/oc/ring_systems/main_ring_numbering.h"
#include "naming/oc/ring_systems/ring_numberings.h"
#include "naming/oc/ring_systems/ring_system_analysis.h"

namespace quorvane::naming::oc {
namespace {

std::vector<int> reversed(std::vector<int> p) {
  std::reverse(p.begin(), p.end());
  return p;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const std::vector<int>& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The fragments left when the cut atoms are taken out, each in the order a breadth-
// first search from its lowest atom reaches it.
std::vector<std::vector<int>> pieces_without(const std::set<int>& atoms, const Adjacency& adj,
                                             const std::set<int>& cut) {
  // The cut atoms count as seen from the outset, so no search starts at them or crosses them. With
  // both bridgeheads of a bicyclo[2.2.1] skeleton cut, the fragments have two, two and one atoms.
  std::vector<std::vector<int>> fragments;
  std::set<int> seen(cut);
  for (const int start : atoms) {
    if (seen.count(start)) continue;
    std::vector<int> fragment;
    std::deque<int> queue{start};
    seen.insert(start);
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      fragment.push_back(a);
      for (const int n : adj.at(a))
        if (seen.insert(n).second) queue.push_back(n);
    }
    fragments.push_back(std::move(fragment));
  }
  return fragments;
}

// From the first atom, always to the lowest neighbour in the fragment not yet walked.
std::vector<int> walk_piece(const std::vector<int>& fragment, int first, const Adjacency& adj) {
  const std::set<int> inside(fragment.begin(), fragment.end());
  std::vector<int> walk{first};
  std::set<int> on{first};
  while (walk.size() < fragment.size()) {
    int next = -1;
    for (const int n : adj.at(walk.back()))
      if (inside.count(n) && !on.count(n)) {
        next = n;
        break;
      }
    // A dead end stops the walk, so a branched fragment can give a walk shorter than the fragment
    // itself.
    if (next < 0) break;
    walk.push_back(next);
    on.insert(next);
  }
  return walk;
}

// The result follows the fragment's breadth-first order, not atom order, so its front is the
// neighbour the search met first.
std::vector<int> adjacent_in_order(const std::vector<int>& fragment, int atom, const Adjacency& adj) {
  std::vector<int> out;
  for (const int a : fragment)
    if (adj.at(atom).count(a)) out.push_back(a);
  return out;
}

std::vector<std::vector<int>> numbering_paths_of(const std::vector<NumberingCandidate>& candidates) {
  std::vector<std::vector<int>> paths;
  for (const NumberingCandidate& c : candidates) paths.push_back(c.numbering);
  return unique_paths(paths);
}

}  // namespace

// Looks at the given atoms and bonds alone, so substituents outside them have no say. A pair in
// bonds for which the molecule has no bond is passed over.
bool is_saturated_carbocycle(const Molecule& m, const std::set<int>& atoms, const EdgeSet& bonds) {
  for (const int a : atoms)
    if (m.atom(a).symbol != "C" || m.atom(a).charge != 0) return false;
  for (const auto& [a, b] : bonds)
    if (const Molecule::Bond* bond = m.bond_between(a, b); bond && bond->order != 1) return false;
  return true;
}

// An earlier path wins over a later one, and out keeps its old value when nothing matches.
bool first_retained_ring_path(const Molecule& m, const std::vector<std::vector<int>>& paths, std::vector<int>& out) {
  for (const std::vector<int>& p : paths)
    if (is_retained_ring(m, p)) {
      out = p;
      return true;
    }
  return false;
}

bool bicyclic_candidate_from_graph(const Molecule& m, const RingBlock& block, const Adjacency& adj,
                                   RingParentCandidate& out) {
  // One atom of degree 4 selects the spiro case, whatever heads holds; otherwise there must be
  // exactly two atoms of degree 3 or more, the bridgeheads.
  std::vector<int> spiro, heads;
  for (const int a : block.atoms) {
    const size_t d = adj.at(a).size();
    if (d == 4) spiro.push_back(a);
    if (d >= 3) heads.push_back(a);
  }
  if (spiro.size() == 1) {
    const int j = spiro.front();
    std::vector<std::vector<int>> walks;
    for (const std::vector<int>& fragment : pieces_without(block.atoms, adj, {j})) {
      const std::vector<int> ends = adjacent_in_order(fragment, j, adj);
      // A ring through j leaves a chain with two atoms bonded to j. Other fragments are dropped,
      // and exactly two rings must remain.
      if (ends.size() == 2) walks.push_back(walk_piece(fragment, ends.front(), adj));
    }
    if (walks.size() != 2) return false;
    std::vector<int> d = walks[0], e = walks[1];
    // The smaller ring comes first. For spiro[4.5], d fills positions 1 to 4, j is 5 and e fills 6
    // to 10.
    if (e.size() < d.size()) std::swap(d, e);
    out.atoms = block.atoms;
    out.monospiro = true;
    // A spiro descriptor has two numbers, so the third slot is filled with 0.
    out.descriptor_numbers = {int(d.size()), int(e.size()), 0};
    // Each ring can be walked in two directions, which gives four numberings with j at the same
    // position in all of them.
    out.numbering_paths = {joined({d, {j}, e}), joined({d, {j}, reversed(e)}), joined({reversed(d), {j}, e}),
                           joined({reversed(d), {j}, reversed(e)})};
    return true;
  }
  if (heads.size() != 2) return false;
  const int a = heads[0], b = heads[1];
  std::vector<std::vector<int>> bridges;
  // Bridgeheads bonded to each other leave no fragment for that bridge, so an empty one stands in.
  // Without it a fused pair such as bicyclo[4.4.0] would not reach three bridges.
  if (adj.at(a).count(b)) bridges.emplace_back();
  for (const std::vector<int>& fragment : pieces_without(block.atoms, adj, {a, b})) {
    const std::vector<int> from_a = adjacent_in_order(fragment, a, adj);
    if (from_a.empty()) continue;
    std::vector<int> walk = walk_piece(fragment, from_a.front(), adj);
    if (!adj.at(b).count(walk.back())) walk = reversed(walk);
    bridges.push_back(std::move(walk));
  }
  // Longest first, because the sizes become the descriptor numbers: bridges of 1, 2 and 2 atoms
  // give 2, 2, 1.
  std::stable_sort(bridges.begin(), bridges.end(),
                   [](const std::vector<int>& x, const std::vector<int>& y) { return x.size() > y.size(); });
  if (bridges.size() != 3) return false;
  const std::vector<int>& k = bridges[0];
  const std::vector<int>& j = bridges[1];
  const std::vector<int>& l = bridges[2];
  using Order = std::array<const std::vector<int>*, 3>;
  // Bridges of equal length can trade places without changing the descriptor, so each exchange is
  // a further numbering. Sizes 3, 2, 1 leave one order, 2, 2, 1 two, and 2, 2, 2 all six. The
  // pointers refer into bridges, which must not be changed from here on.
  std::vector<Order> orders{{&k, &j, &l}};
  if (k.size() == j.size() && j.size() == l.size())
    orders = {{&k, &j, &l}, {&k, &l, &j}, {&j, &k, &l}, {&j, &l, &k}, {&l, &k, &j}, {&l, &j, &k}};
  else if (k.size() == j.size())
    orders.push_back({&j, &k, &l});
  else if (j.size() == l.size())
    orders.push_back({&k, &l, &j});
  std::vector<std::vector<int>> paths;
  for (const Order& o : orders) {
    const std::vector<int>&x = *o[0], &y = *o[1], &z = *o[2];
    // Runs from a along x to b, back along y, then through z from the side of a. Sizes 2, 2, 1 put
    // a at 1, x at 2 and 3, b at 4, y at 5 and 6, and z at 7.
    paths.push_back(joined({{a}, x, {b}, reversed(y), z}));
    // The same route begun at b, so z is reversed too and still starts beside the atom numbered 1.
    paths.push_back(joined({{b}, reversed(x), {a}, y, reversed(z)}));
  }
  out.atoms = block.atoms;
  out.bicyclic = true;
  out.descriptor_numbers = {int(k.size()), int(j.size()), int(l.size())};
  out.numbering_paths = paths;
  for (const std::vector<int>& p : paths)
    if (is_retained_ring(m, p)) {
      out.numbering_paths = {p};
      break;
    }
  return true;
}

bool bicyclic_candidate(const Molecule& m, const std::set<int>& atoms, const EdgeSet& bonds, RingParentCandidate& out) {
  const RingSystemAnalysis analysis = analyse_ring_system(m, atoms, bonds);
  MonospiroNumbering spiro;
  // The numbering search and the classification must agree. Once they do, an empty audit returns
  // false without trying the bicyclic case.
  if (find_monospiro_numberings(atoms, bonds, spiro) && analysis.classification == "monospiro") {
    const std::vector<NumberingCandidate> audited =
        audited_descriptor_candidates(m, "spiro", spiro.numbers, spiro.candidates, bonds);
    if (audited.empty()) return false;
    std::vector<std::vector<int>> paths = numbering_paths_of(audited);
    std::vector<int> retained;
    // Only the path list shrinks to the retained numbering; the ring parent below still receives
    // all audited candidates.
    if (first_retained_ring_path(m, paths, retained)) paths = {retained};
    out.atoms = atoms;
    out.monospiro = true;
    out.descriptor_numbers = {spiro.numbers[0], spiro.numbers[1], 0};
    out.numbering_paths = paths;
    out.ring_parent = make_audited_ring_parent("spiro", atoms, ring_descriptor_text("spiro", spiro.numbers), true,
                                               spiro.numbers, audited, paths.front());
    out.has_ring_parent = true;
    return true;
  }
  BicyclicNumbering bicycle;
  if (!find_bicyclic_numberings(atoms, bonds, bicycle) || analysis.classification != "bicyclic") return false;
  std::vector<NumberingCandidate> a =
      audited_descriptor_candidates(m, "bicyclo", bicycle.numbers, bicycle.candidates, bonds);
  if (a.empty()) return false;
  std::vector<std::vector<int>> p = numbering_paths_of(a);
  RingBlock block;
  block.atoms = atoms;
  block.bonds = bonds;
  RingParentCandidate graph;
  // The graph's paths are audited against the same bicycle.numbers. In a saturated carbocycle they
  // join the earlier ones; otherwise, as with a ring nitrogen or a double bond, they replace them
  // if any pass. The graph may already have narrowed its list to one retained path, which then
  // displaces all the others.
  if (bicyclic_candidate_from_graph(m, block, ring_adjacency(atoms, bonds), graph)) {
    const std::vector<NumberingCandidate> b =
        audited_descriptor_candidates(m, "bicyclo", bicycle.numbers, graph.numbering_paths, bonds);
    const std::vector<std::vector<int>> q = numbering_paths_of(b);
    if (is_saturated_carbocycle(m, atoms, bonds)) {
      p.insert(p.end(), q.begin(), q.end());
      p = unique_paths(p);
      a.insert(a.end(), b.begin(), b.end());
      a = unique_numbering_candidates(a);
    } else {
      if (!q.empty()) p = q;
      if (!b.empty()) a = b;
    }
  }
  std::vector<int> retained;
  // The p.front() below needs a filled list: a was checked above, and q replaces p only when it is
  // not empty.
  if (first_retained_ring_path(m, p, retained)) p = {retained};
  out.atoms = atoms;
  out.bicyclic = true;
  out.descriptor_numbers = {bicycle.numbers[0], bicycle.numbers[1], bicycle.numbers[2]};
  out.numbering_paths = p;
  out.ring_parent = make_audited_ring_parent("bicyclo", atoms, ring_descriptor_text("bicyclo", bicycle.numbers), true,
                                             bicycle.numbers, a, p.front());
  out.has_ring_parent = true;
  return true;
}

}  // namespace quorvane::naming::oc
