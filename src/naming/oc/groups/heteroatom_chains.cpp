/*
 * Searches the acyclic part of a molecule for the highest-scoring chain of carbons and
 * non-adjacent heteroatoms, and hands it over as a numbered parent path. The molecule is first
 * reduced to a ChainGraph, which the later steps read without changing. A core is then fixed,
 * either the path through the required atoms or one carbon after another, and lengthened at its
 * ends with the best branch behind each free neighbour. Scores add up along the path, so a branch
 * is rated once and then combined with several partners. The winning path is turned round at the
 * end if that lowers the heteroatom locants.
 */
#include "naming/oc/groups/heteroatom_chains.h"

#include <algorithm>
#include <deque>

namespace quorvane::naming::oc {
namespace {

// A chain nitrogen has index 4 and so sets slots 0, 1 and 6; a carbon sets slot 1 alone.
ChainScore atom_score(const ChainGraph& g, int atom) {
  ChainScore s;
  s.counts[1] = 1;
  if (g.chain_heteroatoms.count(atom)) {
    s.counts[0] = 1;
    s.counts[size_t(2 + chain_heteroatom_index(g.molecule->atom(atom).symbol))] = 1;
  }
  return s;
}

const std::vector<int>& chain_neighbours(const ChainGraph& g, int atom) {
  // An atom without chain neighbours has no map entry; the static empty list gives the returned
  // reference something that outlives the call.
  static const std::vector<int> none;
  const auto it = g.adjacency.find(atom);
  return it == g.adjacency.end() ? none : it->second;
}

std::vector<int> reversed(const std::vector<int>& v) { return {v.rbegin(), v.rend()}; }

}  // namespace

ChainScore ChainScore::operator+(const ChainScore& o) const {
  ChainScore s;
  for (size_t i = 0; i < counts.size(); ++i) s.counts[i] = counts[i] + o.counts[i];
  return s;
}

int chain_heteroatom_index(const std::string& symbol) {
  static const char* const order[] = {"O", "S", "Se", "Te", "N"};
  for (int i = 0; i < 5; ++i)
    if (symbol == order[i]) return i;
  return -1;
}

bool is_chain_heteroatom(const Molecule& m, int atom) {
  const Molecule::Atom& a = m.atom(atom);
  if (a.charge != 0 || a.isotope != 0 || chain_heteroatom_index(a.symbol) < 0) return false;
  const std::vector<int>& neighbours = m.neighbors(atom);
  for (const int n : neighbours) {
    const Molecule::Bond* b = m.bond_between(atom, n);
    if (!b || b->order != 1) return false;
  }
  // O, S, Se and Te must link exactly two neighbours, while nitrogen is not held to a count.
  if (a.symbol != "N" && neighbours.size() != 2) return false;
  // Refuses a heteroatom beside an atom that has a multiple bond to another non-carbon: an ester
  // oxygen or amide nitrogen next to C=O fails here, one next to C=C passes.
  for (const int x : neighbours)
    for (const int y : m.neighbors(x)) {
      if (y == atom || m.atom(y).symbol == "C") continue;
      const Molecule::Bond* b = m.bond_between(x, y);
      if (b && b->order >= 2) return false;
    }
  return true;
}

bool is_carboxyl_like_carbon(const Molecule& m, int atom) {
  if (m.atom(atom).symbol != "C") return false;
  // In O=C-O the doubly bonded oxygen sets high and the singly bonded one sets low, so the carbon
  // qualifies; a ketone carbon sets high alone.
  bool low = false, high = false;
  for (const int n : m.neighbors(atom)) {
    if (m.atom(n).symbol == "C") continue;
    const Molecule::Bond* b = m.bond_between(atom, n);
    if (!b) continue;
    (b->order < 2 ? low : high) = true;
  }
  return low && high;
}

ChainGraph build_chain_graph(const Molecule& m, const std::set<int>& atoms, const std::set<int>& excluded,
                             const std::set<int>& required) {
  ChainGraph g;
  g.molecule = &m;
  const std::set<int> cyclic = m.cyclic_atoms();
  for (const int a : atoms) {
    // Without cyclic atoms the graph is a forest, so at most one path joins two chain atoms;
    // best_branch and the core search rely on that.
    if (cyclic.count(a) || excluded.count(a)) continue;
    if (m.atom(a).symbol == "C") {
      // Being required lifts the carboxyl-like test for a carbon, but not the cyclic and excluded
      // tests above, nor the heteroatom test below.
      if (!is_carboxyl_like_carbon(m, a) || required.count(a)) g.chain_atoms.insert(a);
    } else if (is_chain_heteroatom(m, a)) {
      g.chain_atoms.insert(a);
      g.chain_heteroatoms.insert(a);
    }
  }
  for (const int a : g.chain_atoms)
    for (const int n : m.neighbors(a))
      if (g.chain_atoms.count(n) && !(g.chain_heteroatoms.count(a) && g.chain_heteroatoms.count(n)))
        g.adjacency[a].push_back(n);
  return g;
}

std::vector<int> chain_graph_path(const ChainGraph& g, int start, int goal) {
  // The parent map doubles as the visited set, and -1 ends the walk back from the goal. Equal
  // start and goal give a one-atom path, an unreachable goal an empty one.
  std::map<int, int> parent{{start, -1}};
  std::deque<int> queue{start};
  bool reached = false;
  while (!queue.empty()) {
    const int a = queue.front();
    queue.pop_front();
    if (a == goal) {
      reached = true;
      break;
    }
    for (const int n : chain_neighbours(g, a))
      if (!parent.count(n)) {
        parent[n] = a;
        queue.push_back(n);
      }
  }
  if (!reached) return {};
  std::vector<int> path;
  for (int a = goal; a != -1; a = parent.at(a)) path.push_back(a);
  return reversed(path);
}

void ChainSearch::consider(const std::vector<int>& left, const ChainScore& left_score, const std::vector<int>& right,
                           const ChainScore& right_score) {
  // Branches run outward from the core, so the left one is reversed: left {3, 2}, core {4} and
  // right {5} give 2, 3, 4, 5. A chain that would start or end with a heteroatom is dropped.
  std::vector<int> path = reversed(left);
  path.insert(path.end(), core.begin(), core.end());
  path.insert(path.end(), right.begin(), right.end());
  if (path.empty() || graph->chain_heteroatoms.count(path.front()) || graph->chain_heteroatoms.count(path.back()))
    return;
  const ChainScore score = left_score + core_score + right_score;
  if (!found || score.better_than(best_score)) {
    found = true;
    best_score = score;
    best_path = std::move(path);
  }
}

// Rates the subtree bottom-up without recursion: a stack walk lists the atoms, then the reversed
// list guarantees that the atoms behind an atom are settled before it. Returns false, with path
// and score untouched, when no carbon can end the branch.
bool best_branch(const ChainGraph& g, int end, int first, std::vector<int>& path, ChainScore& score) {
  // The subtree reached from first without passing end, parents before children.
  std::map<int, int> parent{{first, end}};
  std::vector<int> order, stack{first};
  while (!stack.empty()) {
    const int a = stack.back();
    stack.pop_back();
    order.push_back(a);
    for (const int n : chain_neighbours(g, a))
      if (n != parent.at(a) && !parent.count(n)) {
        parent[n] = a;
        stack.push_back(n);
      }
  }
  struct Best {
    bool valid = false;
    ChainScore score;
    int next = -1;
  };
  std::map<int, Best> best;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const int e = *it;
    Best b;
    // A carbon may end the branch, so it starts with a valid score of one atom; a heteroatom
    // becomes valid only through a neighbour further out that is valid.
    if (!g.chain_heteroatoms.count(e)) {
      b.valid = true;
      b.score.counts[1] = 1;
    }
    const ChainScore own = atom_score(g, e);
    for (const int v : chain_neighbours(g, e)) {
      if (v == parent.at(e)) continue;
      const auto bv = best.find(v);
      if (bv == best.end() || !bv->second.valid) continue;
      const ChainScore candidate = own + bv->second.score;
      // Among continuations of equal score the lower atom index wins, which keeps the result
      // independent of the neighbour order.
      const bool take = !b.valid || candidate.better_than(b.score) ||
                        (!b.score.better_than(candidate) && b.next > v);
      if (take) {
        b.valid = true;
        b.score = candidate;
        b.next = v;
      }
    }
    best[e] = b;
  }
  if (!best[first].valid) return false;
  path.clear();
  for (int a = first; a != -1; a = best.at(a).next) path.push_back(a);
  score = best.at(first).score;
  return true;
}

std::vector<ChainBranch> chain_branches(const ChainGraph& g, const std::set<int>& core, int end, int barred) {
  std::vector<ChainBranch> out;
  for (const int c : chain_neighbours(g, end)) {
    if (c == barred || core.count(c)) continue;
    ChainBranch b;
    if (best_branch(g, end, c, b.path, b.score)) out.push_back(std::move(b));
  }
  return out;
}

// The core must not be empty, because its front and back are read. It is also tried unextended and
// with one end extended.
bool best_chain_through(const ChainGraph& g, const std::vector<int>& core, std::vector<int>& path, ChainScore& score) {
  ChainSearch s;
  s.core = core;
  s.graph = &g;
  for (const int a : core) s.core_score = s.core_score + atom_score(g, a);
  const std::set<int> core_set(core.begin(), core.end());
  const ChainScore zero;
  s.consider({}, zero, {}, zero);
  // Both ends of a one-atom core are the same atom, so its two sides must be different branches;
  // pairing i with j > i avoids using one branch twice.
  if (core.size() == 1) {
    const std::vector<ChainBranch> branches = chain_branches(g, core_set, core.front(), -1);
    for (size_t i = 0; i < branches.size(); ++i) {
      s.consider({}, zero, branches[i].path, branches[i].score);
      for (size_t j = i + 1; j < branches.size(); ++j)
        s.consider(branches[i].path, branches[i].score, branches[j].path, branches[j].score);
    }
  } else {
    const std::vector<ChainBranch> left = chain_branches(g, core_set, core.front(), core[1]);
    const std::vector<ChainBranch> right = chain_branches(g, core_set, core.back(), core[core.size() - 2]);
    for (const ChainBranch& l : left) s.consider(l.path, l.score, {}, zero);
    for (const ChainBranch& r : right) s.consider({}, zero, r.path, r.score);
    for (const ChainBranch& l : left)
      for (const ChainBranch& r : right) s.consider(l.path, l.score, r.path, r.score);
  }
  if (!s.found) return false;
  path = s.best_path;
  score = s.best_score;
  return true;
}

std::array<std::vector<int>, 6> heteroatom_locant_lists(const ChainGraph& g, const std::vector<int>& path) {
  std::array<std::vector<int>, 6> lists;
  for (size_t i = 0; i < path.size(); ++i)
    if (g.chain_heteroatoms.count(path[i])) {
      lists[0].push_back(int(i) + 1);
      lists[size_t(1 + chain_heteroatom_index(g.molecule->atom(path[i]).symbol))].push_back(int(i) + 1);
    }
  return lists;
}

bool search_parent_candidate(const Molecule& m, const std::set<int>& atoms, const std::set<int>& required,
                             const std::set<int>& excluded, ParentSelection& out) {
  const ChainGraph g = build_chain_graph(m, atoms, excluded, required);
  if (g.chain_heteroatoms.size() < 4) return false;
  for (const int a : required)
    if (!g.chain_atoms.count(a)) return false;
  std::vector<int> path;
  ChainScore score;
  bool found = false;
  if (!required.empty()) {
    // The core is the longest path from the lowest required index to another required atom; the
    // search fails if a required atom lies off it.
    const int k = *required.begin();
    std::vector<int> core;
    for (const int n : required) {
      const std::vector<int> p = chain_graph_path(g, k, n);
      if (p.empty()) return false;
      if (p.size() > core.size()) core = p;
    }
    for (const int a : required)
      if (std::find(core.begin(), core.end(), a) == core.end()) return false;
    found = best_chain_through(g, core, path, score);
  } else {
    if (g.chain_atoms.size() > 4000) return false;
    for (const int k : g.chain_atoms) {
      // An accepted chain ends in carbons, so starting from carbons alone misses none.
      if (g.chain_heteroatoms.count(k)) continue;
      std::vector<int> p;
      ChainScore s;
      if (best_chain_through(g, {k}, p, s) && (!found || s.better_than(score))) {
        found = true;
        path = p;
        score = s;
      }
    }
  }
  // The graph may hold four heteroatoms spread over several branches, so the chosen chain is
  // counted again.
  if (!found || score.counts[0] < 4) return false;
  for (size_t i = 2; i < 7; ++i)
    if (score.counts[i] > 50) return false;
  const std::vector<int> back = reversed(path);
  const auto forward_lists = heteroatom_locant_lists(g, path), back_lists = heteroatom_locant_lists(g, back);
  bool preset = false;
  // Lists are compared in order, all heteroatoms first. Locants 3, 5, 8, 11 on a 12-atom chain
  // read 2, 5, 8, 10 from the other end, so the path is reversed. Equal lists leave the direction
  // open and fixed_numberings false.
  if (forward_lists != back_lists) {
    preset = true;
    if (back_lists < forward_lists) path = back;
  }
  out = ParentSelection{};
  out.paths = {path};
  out.fixed_numberings = preset;
  return true;
}

}  // namespace quorvane::naming::oc
