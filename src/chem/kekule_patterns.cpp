/*
 * Turns the fully aromatic rings of a graph into bond orders of 1 and 2. Each ring gets a ranked
 * pattern list, and a first-fit pass lays the patterns into a shared array indexed by bond slot,
 * where 0 means still open. If that leaves open bonds or unserved atoms, a budgeted depth-first
 * search starts again from the double bonds already drawn, and its result is taken only where the
 * first pass was incomplete or did worse. Rings and pattern lists are held by pointer, so their
 * storage must outlive the run.
 */
#include "chem/kekule_patterns.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>

#include "chem/lone_pair_atoms.h"
#include "core/adjacency_table.h"

namespace quorvane {

namespace {

constexpr int kPropagationPasses = 30;
// Counts entries into the search, not patterns tried; once it is spent no new level opens and the
// stack unwinds.
constexpr int kSearchBudget = 20000;
constexpr size_t kLargeRingPatternCap = 4096;

using Pattern = std::vector<int>;

// Depth-first walk over the valid patterns of a ring, without recursion (rings
// can be as large as the input). Options are tried in `prefer` order; with
// exact_twos >= 0 only patterns with that many 2s are reported and branches that
// cannot reach it are cut. Stops once `cap` patterns are collected.
std::vector<Pattern> enumerate_patterns(const std::vector<char>& can_double, int first, int second,
                                        int exact_twos, size_t cap) {
  const int n = int(can_double.size());
  std::vector<Pattern> out;
  if (n == 0) return out;
  Pattern p(size_t(n), 1);
  std::vector<int> tried(size_t(n) + 1, 0);  // options already tried at each position
  int twos = 0, pos = 0;
  // Position n - 1 is next to position 0 on the ring, so a 2 there also needs p[0] to be 1; a ring
  // of one bond can never hold a 2.
  auto allowed = [&](int i, int v) {
    if (v == 1) return true;
    if (!can_double[size_t(i)]) return false;
    if (i > 0 && p[size_t(i - 1)] == 2) return false;
    if (i == n - 1 && (n == 1 || p[0] == 2)) return false;
    return true;
  };
  while (pos >= 0) {
    if (pos == n) {
      if (exact_twos < 0 || twos == exact_twos) {
        out.push_back(p);
        if (out.size() >= cap) return out;
      }
      --pos;
      continue;
    }
    // Drop the option this position held; positions past it are all 1.
    if (p[size_t(pos)] == 2) --twos;
    p[size_t(pos)] = 1;
    // The n - pos open positions can take at most every second one as 2, rounded up. With n = 6,
    // pos = 3 and one 2 placed, that is 1 + (3 + 1) / 2 = 3, so a target of 3 goes on and a target
    // of 4 is cut. Lone pairs and the ring closure are ignored, so the bound may be too generous
    // but never drops a reachable pattern.
    const bool cut = exact_twos >= 0 &&
                     (twos + (n - pos + 1) / 2 < exact_twos || twos > exact_twos);
    bool placed = false;
    while (!cut && tried[size_t(pos)] < 2 && !placed) {
      const int v = tried[size_t(pos)] == 0 ? first : second;
      ++tried[size_t(pos)];
      if (allowed(pos, v)) {
        p[size_t(pos)] = v;
        if (v == 2) ++twos;
        placed = true;
      }
    }
    if (placed) {
      ++pos;
      if (pos < n) tried[size_t(pos)] = 0;
    } else {
      tried[size_t(pos)] = 0;
      --pos;
    }
  }
  return out;
}

int count_twos(const Pattern& p) { return int(std::count(p.begin(), p.end(), 2)); }

// Atom j lies between bond j - 1 and bond j, so it is covered when either is 2. Fusion atoms are
// not counted because a neighbouring ring may serve them. For five atoms with the lone pair at 0,
// pattern 1 2 1 2 1 covers atoms 1 to 4 and gives 0.
int uncovered_atoms(const Pattern& p, const std::vector<int32_t>& atoms,
                    const std::set<int32_t>& lone, const std::set<int32_t>& fusion) {
  const size_t n = atoms.size();
  int count = 0;
  for (size_t j = 0; j < n; ++j) {
    if (lone.count(atoms[j]) || fusion.count(atoms[j])) continue;
    if (p[j] == 2 || p[(j + n - 1) % n] == 2) continue;
    ++count;
  }
  return count;
}

// One aromatic ring: its atoms (the caller's ring), its bonds, and its pattern
// list, shared by the rings alike in lone pairs and fusions.
struct RingInfo {
  const Ring* atoms = nullptr;
  std::vector<int32_t> bonds;
  const std::vector<Pattern>* patterns = nullptr;
};

// Entries per bond slot: 0 none, else the order.
using Assignment = std::vector<int8_t>;

class KekuleOrders {
 public:
  // The bonds at each atom the orders look at (`atoms`: the aromatic rings'
  // atoms), as incident_bonds lists them, in one flat list.
  KekuleOrders(const MoleculeGraph& g, const std::vector<char>& lone, const std::vector<int32_t>& atoms)
      : g_(g), lone_(lone), incident_at_(size_t(g.atom_slot_count) + 1, 0) {
    for (int32_t a : atoms) incident_at_[size_t(a) + 1] = int32_t(bonds_at(g, a).count());
    // Running sums turn the counts into start offsets: counts 2, 0, 3 become 0, 2, 2, 5, so atom 2
    // owns entries 2 to 4. An atom outside the list gets an empty range.
    for (size_t a = 0; a + 1 < incident_at_.size(); ++a) incident_at_[a + 1] += incident_at_[a];
    incident_.resize(size_t(incident_at_.back()));
    for (int32_t a : atoms) {
      int32_t k = incident_at_[size_t(a)];
      for (const auto [b, other] : bonds_at(g, a)) {
        (void)other;
        incident_[size_t(k++)] = b;
      }
    }
  }

  // Checks the pattern against itself, then against the bonds already written, then against the
  // other bonds at its doubled atoms.
  bool fits(const RingInfo& r, const Pattern& p, const Assignment& a) const {
    std::vector<int32_t>& sorted = ends_;
    sorted.clear();
    for (size_t i = 0; i < r.bonds.size(); ++i) {
      if (p[i] != 2) continue;
      sorted.push_back(g_.bonds[size_t(r.bonds[i])].atom1);
      sorted.push_back(g_.bonds[size_t(r.bonds[i])].atom2);
    }
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    for (size_t i = 0; i < r.bonds.size(); ++i) {
      const int8_t e = a[size_t(r.bonds[i])];
      if (e != 0 && e != p[i]) return false;
    }
    for (size_t i = 0; i < r.bonds.size(); ++i) {
      if (p[i] != 2) continue;
      const BondRecord& rb = g_.bonds[size_t(r.bonds[i])];
      for (int32_t end : {rb.atom1, rb.atom2})
        for (int32_t k = incident_at_[size_t(end)]; k < incident_at_[size_t(end) + 1]; ++k) {
          const int32_t other = incident_[size_t(k)];
          if (other == r.bonds[i]) continue;
          const int8_t e = a[size_t(other)];
          if (e == 2) return false;
          const BondRecord& ob = g_.bonds[size_t(other)];
          // An order of 2 or more on a non-aromatic bond, such as an exocyclic C=O, already fills
          // the atom. An aromatic bond still open does not block, whatever order it was drawn
          // with.
          if (e == 0 && !is_aromatic_bond(ob) && ob.order >= 2) return false;
        }
    }
    return true;
  }

  // Counts the atoms still owed a double bond: no lone pair, no incident 2 in the assignment and
  // no multiple bond outside the aromatic ones. Zero is a perfect result and ends the search.
  int deficit(const Assignment& a, const std::vector<int32_t>& considered) const {
    int count = 0;
    for (int32_t atom : considered) {
      if (lone_[size_t(atom)]) continue;
      bool satisfied = false, exocyclic = false;
      for (int32_t k = incident_at_[size_t(atom)]; k < incident_at_[size_t(atom) + 1]; ++k) {
        const int32_t b = incident_[size_t(k)];
        if (a[size_t(b)] == 2) satisfied = true;
        const BondRecord& r = g_.bonds[size_t(b)];
        if (a[size_t(b)] == 0 && !is_aromatic_bond(r) && r.order >= 2) exocyclic = true;
      }
      if (!satisfied && !exocyclic) ++count;
    }
    return count;
  }

  static bool has_open_bond(const RingInfo& r, const Assignment& a) {
    for (int32_t b : r.bonds)
      if (a[size_t(b)] == 0) return true;
    return false;
  }

  // Depth-first over the rings in order, trying each ring's fitting patterns, with
  // an explicit stack instead of recursion (as many levels as there are rings).
  void search(const std::vector<RingInfo>& rings, Assignment& a,
              const std::vector<int32_t>& considered, int& best, Assignment& best_assignment) {
    struct Frame {
      size_t ring;
      size_t next_pattern;
      std::vector<int32_t> written;
    };
    std::vector<Frame> stack;
    int budget = kSearchBudget;
    auto enter = [&](size_t start) {
      if (best == 0) return;
      if (--budget <= 0) return;
      size_t r = start;
      while (r < rings.size() && !has_open_bond(rings[r], a)) ++r;
      if (r == rings.size()) {
        const int d = deficit(a, considered);
        // Strictly smaller, so among equal results the first one found stays.
        if (d < best) {
          best = d;
          best_assignment = a;
        }
        return;
      }
      stack.push_back({r, 0, {}});
    };
    enter(0);
    while (!stack.empty()) {
      Frame& f = stack.back();
      // Back at this level, the bonds its last pattern filled are reopened before the next pattern
      // is tested. Only those listed in written are cleared; bonds set by earlier rings or by the
      // drawing keep their value.
      if (!f.written.empty()) {
        if (best == 0) return;
        for (int32_t b : f.written) a[size_t(b)] = 0;
        f.written.clear();
      }
      const RingInfo& ring = rings[f.ring];
      bool descended = false;
      while (f.next_pattern < ring.patterns->size()) {
        const Pattern& p = (*ring.patterns)[f.next_pattern++];
        if (!fits(ring, p, a)) continue;
        for (size_t i = 0; i < ring.bonds.size(); ++i) {
          const int32_t b = ring.bonds[i];
          if (a[size_t(b)] != 0) continue;
          a[size_t(b)] = int8_t(p[i]);
          f.written.push_back(b);
        }
        const size_t next = f.ring + 1;
        descended = true;
        enter(next);  // may grow the stack; f is not used afterwards
        break;
      }
      if (!descended) stack.pop_back();
    }
  }

 private:
  const MoleculeGraph& g_;
  const std::vector<char>& lone_;
  std::vector<int32_t> incident_at_, incident_;
  mutable std::vector<int32_t> ends_;
};

}  // namespace

// Up to 20 atoms the list holds every valid pattern, down to all single; above that it holds only
// patterns with the largest reachable number of 2s. It is empty only for an empty ring.
std::vector<std::vector<int>> ring_kekule_patterns(const std::vector<int32_t>& ring_atoms,
                                                   const std::vector<int32_t>& ring_bond_ids,
                                                   const std::set<int32_t>& lone_pair_atoms,
                                                   const std::set<int32_t>& fusion_atoms) {
  (void)ring_bond_ids;  // patterns depend on the atoms only; position i is bond i
  const size_t n = ring_atoms.size();
  std::vector<Pattern> list;
  if (n == 0) return list;
  std::vector<char> lone(n, 0), can_double(n, 0);
  std::vector<size_t> lone_positions;
  for (size_t i = 0; i < n; ++i)
    if (lone_pair_atoms.count(ring_atoms[i])) {
      lone[i] = 1;
      lone_positions.push_back(i);
    }
  for (size_t i = 0; i < n; ++i) can_double[i] = !lone[i] && !lone[(i + 1) % n];

  auto uncovered = [&](const Pattern& p) {
    return uncovered_atoms(p, ring_atoms, lone_pair_atoms, fusion_atoms);
  };
  if (n <= 20) {
    // Both patterns get the same key below, and the sort alone would put 1 2 1 2 1 2 first;
    // listing them here fixes the opposite order.
    if (n == 6 && lone_positions.empty()) {
      list.push_back({2, 1, 2, 1, 2, 1});
      list.push_back({1, 2, 1, 2, 1, 2});
    }
    if (n == 5 && lone_positions.size() == 1) {
      // The two double bonds cover the four atoms other than d. With d = 3 they are bond 4, atoms
      // 4 and 0, and bond 1, atoms 1 and 2.
      const size_t d = lone_positions[0];
      Pattern p(5, 1);
      p[(d + 1) % 5] = 2;
      p[(d + 3) % 5] = 2;
      list.push_back(p);
    }
    std::vector<Pattern> all = enumerate_patterns(can_double, 1, 2, -1, SIZE_MAX);
    std::vector<std::pair<std::pair<int, int>, Pattern>> keyed;
    keyed.reserve(all.size());
    // The count is negated so that more 2s sort first, then fewer uncovered atoms, then the
    // pattern itself, which makes the order repeatable. For a lone benzene ring the alternating
    // patterns have key (-3, 0) and the all-single one (0, 6).
    for (Pattern& p : all) keyed.push_back({{-count_twos(p), uncovered(p)}, std::move(p)});
    std::sort(keyed.begin(), keyed.end());
    // Enumerated patterns are distinct; only the leading ones may repeat.
    const size_t leading = list.size();
    for (auto& [key, p] : keyed) {
      (void)key;
      if (std::find(list.begin(), list.begin() + long(leading), p) == list.begin() + long(leading))
        list.push_back(std::move(p));
    }
    return list;
  }
  // Tries the highest count of 2s first and stops at the first that yields anything. A ring of 22
  // with one lone-pair atom has 21 atoms left to pair, so 11 finds nothing and 10 is used. Count 0
  // yields the all-single pattern, so the loop cannot end empty-handed.
  for (int k = int(n / 2); k >= 0; --k) {
    std::vector<Pattern> found = enumerate_patterns(can_double, 2, 1, k, kLargeRingPatternCap);
    if (found.empty()) continue;
    std::vector<std::pair<int, Pattern>> keyed;
    for (Pattern& p : found) keyed.push_back({uncovered(p), std::move(p)});
    std::sort(keyed.begin(), keyed.end());
    for (auto& [u, p] : keyed) {
      (void)u;
      list.push_back(std::move(p));
    }
    break;
  }
  return list;
}

namespace {
thread_local uint64_t kekule_calls = 0;
}  // namespace

uint64_t kekule_order_count() { return kekule_calls; }

std::map<int32_t, int> compute_kekule_orders(const MoleculeGraph& graph, const RingSet& rings) {
  ++kekule_calls;
  const std::set<int32_t> lone = lone_pair_ring_atoms(graph, rings);
  // The same atoms as flags per slot, for the lookups of every ring atom.
  std::vector<char> is_lone(size_t(std::max(graph.atom_slot_count, 0)), 0);
  for (int32_t a : lone) is_lone[size_t(a)] = 1;

  std::vector<RingInfo> aromatic;
  for (const Ring& r : rings) {
    bool all = !r.empty();
    for (int32_t a : r) all = all && graph.is_atom_live(a) && graph.atoms[size_t(a)].aromatic;
    if (!all) continue;
    RingInfo info;
    info.atoms = &r;
    ring_bonds_into(graph, r, info.bonds);
    // A ring list that does not match the graph cannot carry patterns.
    if (info.bonds.size() != r.size()) continue;
    aromatic.push_back(std::move(info));
  }

  // Drop rings closed only by non-aromatic bonds between other aromatic rings
  // (the four-ring of biphenylene).
  if (aromatic.size() >= 2) {
    auto has_atom = [](const RingInfo& r, int32_t a) {
      return std::find(r.atoms->begin(), r.atoms->end(), a) != r.atoms->end();
    };
    auto has_bond = [](const RingInfo& r, int32_t b) {
      return std::find(r.bonds.begin(), r.bonds.end(), b) != r.bonds.end();
    };
    std::vector<char> drop(aromatic.size(), 0);
    for (size_t i = 0; i < aromatic.size(); ++i) {
      for (int32_t b : aromatic[i].bonds) {
        const BondRecord& rb = graph.bonds[size_t(b)];
        if (is_aromatic_bond(rb)) continue;
        // True when another aromatic ring holds the atom but not this bond. In biphenylene both
        // ends of a joining bond lie in benzene rings that do not contain it, so the four-ring is
        // dropped as long as that bond is not aromatic.
        auto elsewhere = [&](int32_t atom) {
          for (size_t j = 0; j < aromatic.size(); ++j)
            if (j != i && has_atom(aromatic[j], atom) && !has_bond(aromatic[j], b)) return true;
          return false;
        };
        if (elsewhere(rb.atom1) && elsewhere(rb.atom2)) {
          drop[i] = 1;
          break;
        }
      }
    }
    std::vector<RingInfo> kept;
    for (size_t i = 0; i < aromatic.size(); ++i)
      if (!drop[i]) kept.push_back(std::move(aromatic[i]));
    aromatic = std::move(kept);
  }
  if (aromatic.empty()) return {};

  // Ring memberships per atom slot; `considered` lists the ring atoms in id order.
  std::vector<int32_t> membership(is_lone.size(), 0);
  for (const RingInfo& r : aromatic)
    for (int32_t a : *r.atoms) ++membership[size_t(a)];
  std::set<int32_t> fusion;
  std::vector<int32_t> considered;
  for (size_t a = 0; a < membership.size(); ++a) {
    if (membership[a] == 0) continue;
    considered.push_back(int32_t(a));
    if (membership[a] >= 2) fusion.emplace_hint(fusion.end(), int32_t(a));
  }

  // Double bonds the drawing already has stay double.
  Assignment assignment(size_t(graph.bond_slot_count), 0);
  std::vector<char> has_double(size_t(graph.atom_slot_count), 0);
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& r = graph.bonds[size_t(b)];
    if (!is_aromatic_bond(r) || r.order != 2) continue;
    // A drawn double bond that would touch a lone-pair atom or an atom already taken is not fixed;
    // it stays open for the patterns. Between two that share an atom, the one met first wins.
    if (is_lone[size_t(r.atom1)] || is_lone[size_t(r.atom2)]) continue;
    if (has_double[size_t(r.atom1)] || has_double[size_t(r.atom2)]) continue;
    assignment[size_t(b)] = 2;
    has_double[size_t(r.atom1)] = has_double[size_t(r.atom2)] = 1;
  }
  // Kept apart so that the search can start from the drawing alone, without the choices of the
  // first-fit pass.
  const Assignment start = assignment;

  // Rings holding a fixed double bond go first, so their constrained patterns are laid before free
  // rings choose; the others keep their order. The search follows the same order.
  std::stable_partition(aromatic.begin(), aromatic.end(), [&](const RingInfo& r) {
    for (int32_t b : r.bonds)
      if (start[size_t(b)] != 0) return true;
    return false;
  });
  // A ring's patterns depend only on which of its positions carry a lone pair
  // or a fusion: rings alike in that (a chain of benzene rings) share one list.
  std::map<std::vector<uint8_t>, const std::vector<Pattern>*> alike;
  // Each list sits behind its own pointer, so its address holds while this vector grows.
  std::vector<std::unique_ptr<std::vector<Pattern>>> lists;
  std::vector<uint8_t> kinds;
  for (RingInfo& r : aromatic) {
    kinds.clear();
    for (int32_t a : *r.atoms) kinds.push_back(is_lone[size_t(a)] ? 1 : membership[size_t(a)] >= 2 ? 2 : 0);
    const auto it = alike.find(kinds);
    if (it != alike.end()) {
      r.patterns = it->second;
      continue;
    }
    lists.push_back(std::make_unique<std::vector<Pattern>>(ring_kekule_patterns(*r.atoms, r.bonds, lone, fusion)));
    r.patterns = lists.back().get();
    alike.emplace(kinds, r.patterns);
  }

  KekuleOrders k(graph, is_lone, considered);
  for (int pass = 0; pass < kPropagationPasses; ++pass) {
    bool wrote = false;
    for (const RingInfo& r : aromatic) {
      if (!KekuleOrders::has_open_bond(r, assignment)) continue;
      // The first fitting pattern is the best-ranked one, and it fills all open bonds of the ring.
      // Rings visited later must agree with it on shared bonds, so an early choice can leave one
      // without a fit.
      for (const Pattern& p : *r.patterns) {
        if (!k.fits(r, p, assignment)) continue;
        for (size_t i = 0; i < r.bonds.size(); ++i)
          if (assignment[size_t(r.bonds[i])] == 0) {
            assignment[size_t(r.bonds[i])] = int8_t(p[i]);
            wrote = true;
          }
        break;
      }
    }
    if (!wrote) break;
  }

  bool complete = true;
  for (const RingInfo& r : aromatic) complete = complete && !KekuleOrders::has_open_bond(r, assignment);
  const int saved_deficit = k.deficit(assignment, considered);

  Assignment result = assignment;
  if (!complete || saved_deficit != 0) {
    Assignment work = start;
    int best = INT_MAX;
    Assignment best_assignment;
    k.search(aromatic, work, considered, best, best_assignment);
    const bool found = best != INT_MAX;
    // A complete first pass is kept on a tie: with 2 atoms unserved there, a search result of 2
    // changes nothing and one of 1 replaces it. An incomplete pass yields to any full assignment
    // found, and stays if the search found none.
    if (found && !(complete && best >= saved_deficit)) result = best_assignment;
  }

  std::map<int32_t, int> out;
  for (int32_t b = 0; b < graph.bond_slot_count; ++b)
    if (result[size_t(b)] != 0) out.emplace_hint(out.end(), b, result[size_t(b)]);
  return out;
}

}  // namespace quorvane
