/*
 * Finds where a compiled pattern occurs in a molecule. compute_smarts_properties derives atom,
 * bond and ring facts, which a SmartsMatchContext keeps for the patterns run against it.
 * find_matches builds a SmartsMatcher, which filters candidate atoms through evaluate_smarts_pred
 * and then runs a backtracking search that tests bonds against precomputed bits. A recursive
 * predicate starts a matcher of its own on the inner graph and caches the result in the same
 * properties, so evaluation writes to the context. build_candidates has to succeed before search
 * is called.
 */
#include "chem/smarts_match.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

#include "chem/ring_sets.h"
#include "chem/sssr.h"
#include "core/checksums.h"
#include "core/elements.h"
#include "core/rounding.h"

namespace quorvane {

namespace {

// Candidate tries one search may make (some tens of milliseconds).
constexpr size_t kSearchTries = size_t(1) << 20;

struct MatchKeyHash {
  size_t operator()(const std::vector<int32_t>& key) const {
    Fnv1a64 h;
    for (int32_t v : key) h.word(uint32_t(v));
    return size_t(h.value);
  }
};

// The state of one search over one pattern graph.
class SmartsMatcher {
 public:
  // Holds references, so pattern, molecule and properties must outlive the matcher. build_order()
  // has to run before mark_identical_components(), which reads order_.
  SmartsMatcher(const SmartsGraph& pattern, const MoleculeGraph& molecule,
                SmartsAtomProperties& props)
      : pattern_(pattern), molecule_(molecule), props_(props) {
    const size_t n = pattern.atoms.size();
    mapping_.assign(n, -1);
    used_.assign(size_t(molecule.atom_slot_count), 0);
    candidates_.resize(n);
    build_order();
    mark_identical_components();
  }

  // Filters every pattern atom's candidates; false as soon as one has none.
  bool build_candidates() {
    // Appends to the lists, so a second call on one matcher would enter each atom twice. search()
    // runs std::upper_bound on them and so relies on atom_slots() giving ascending ids.
    for (size_t p = 0; p < pattern_.atoms.size(); ++p) {
      for (int32_t m : molecule_.atom_slots())
        if (evaluate_smarts_pred(pattern_.atoms[p], molecule_, m, props_))
          candidates_[p].push_back(m);
      if (candidates_[p].empty()) return false;
    }
    return true;
  }

  const std::vector<int32_t>& candidates(size_t p) const { return candidates_[p]; }

  // Depth-first search over the visiting order; root >= 0 fixes pattern atom 0.
  // Mappings onto an atom set found before count for nothing, so the maximum
  // alone does not bound the search: disconnected parts that tile the molecule in
  // many ways ("*.**.*.***" over every atom) give one set in countless orders. A
  // budget of candidate tries ends such a search with what it found.
  void search(size_t max_matches, std::vector<SmartsMatch>& out, int32_t root = -1) {
    const size_t n = order_.size();
    if (n == 0 || out.size() >= max_matches) return;
    std::unordered_set<std::vector<int32_t>, MatchKeyHash> seen;
    std::vector<size_t> next(n, 0);
    size_t depth = 0;
    size_t tries_left = kSearchTries;
    for (;;) {
      // One unit goes per pass of this loop, whether it places an atom or steps back; candidates
      // rejected in the inner loop cost nothing extra.
      if (tries_left-- == 0) return;
      const int32_t p = order_[depth];
      // Coming back to a depth, after a dead end below it or after a full match, first releases
      // the atom held there, so that bonds_fit() sees only atoms placed earlier.
      if (mapping_[size_t(p)] >= 0) {
        used_[size_t(mapping_[size_t(p)])] = 0;
        mapping_[size_t(p)] = -1;
      }
      int32_t chosen = -1;
      if (out.size() < max_matches) {
        // build_order() puts pattern atom 0 first, so the fixed root is met at depth 0. Here next
        // is a flag: the root is tried once, then the depth counts as exhausted.
        if (root >= 0 && p == 0) {
          if (next[depth] == 0 && !used_[size_t(root)] && bonds_fit(p, root)) chosen = root;
          next[depth] = 1;
        } else {
          const std::vector<int32_t>& list = candidates_[size_t(p)];
          // A component identical to an earlier one takes a later root atom: the
          // swapped assignment covers the same atoms and was met first.
          const int32_t prev = prev_identical_root_[size_t(p)];
          // The earlier component's root is already placed and, as equal texts have equal
          // candidates, it is in this list too. upper_bound therefore returns at least 1, and 0
          // still marks a depth just entered.
          if (prev >= 0 && next[depth] == 0)
            next[depth] = size_t(std::upper_bound(list.begin(), list.end(), mapping_[size_t(prev)]) -
                                 list.begin());
          while (next[depth] < list.size()) {
            // The identical components still to place need a root atom each.
            if (list.size() - next[depth] < size_t(identical_left_[size_t(p)])) {
              // Example: "C.C.C" over three carbons needs 3, 2 and 1 roots. The first root may
              // take list position 0, with 3 left, but at position 1 only 2 are left, so the
              // search ends after one match.
              next[depth] = list.size();
              break;
            }
            const int32_t m = list[next[depth]++];
            if (!used_[size_t(m)] && bonds_fit(p, m)) {
              chosen = m;
              break;
            }
          }
        }
      }
      // The position is reset so that the next entry from above starts over; running out at depth
      // 0 ends the search.
      if (chosen < 0) {
        next[depth] = 0;
        if (depth == 0) return;
        --depth;
        continue;
      }
      mapping_[size_t(p)] = chosen;
      used_[size_t(chosen)] = 1;
      if (depth + 1 < n) {
        ++depth;
        next[depth] = 0;
        continue;
      }
      // The sorted copy identifies the match by its atoms, while out gets the mapping in pattern
      // order. "CC" on bonded carbons 0 and 1 yields (0,1) and then (1,0); both sort to (0,1), so
      // the second is dropped.
      std::vector<int32_t> key = mapping_;
      std::sort(key.begin(), key.end());
      if (seen.insert(std::move(key)).second) out.push_back(mapping_);
    }
  }

 private:
  // Pattern atom 0 first; then the unordered atom with the most adjacency entries
  // to ordered atoms, ties to the lowest number (a further fragment starts at its
  // lowest atom when no entry leads to it).
  void build_order() {
    const size_t n = pattern_.atoms.size();
    if (n == 0) return;
    std::vector<int32_t> links(n, 0);
    std::vector<uint8_t> ordered(n, 0);
    // Negated counts put the atom with the most links first, then the lowest number. Linked atoms
    // come before unlinked ones, so each component fills one unbroken run of order_, which
    // mark_identical_components() depends on.
    std::set<std::pair<int32_t, int32_t>> queue;  // (-links, atom)
    for (size_t p = 0; p < n; ++p) queue.insert({0, int32_t(p)});
    while (!queue.empty()) {
      const int32_t p = queue.begin()->second;
      queue.erase(queue.begin());
      ordered[size_t(p)] = 1;
      order_.push_back(p);
      for (const auto& [q, bond] : pattern_.adjacency[size_t(p)]) {
        (void)bond;
        if (ordered[size_t(q)]) continue;
        // The entry must be erased under its old count before links is raised; otherwise it would
        // not be found and the atom would be ordered twice.
        queue.erase({-links[size_t(q)], q});
        ++links[size_t(q)];
        queue.insert({-links[size_t(q)], q});
      }
    }
  }

  // Disconnected components written alike ("C.C.C") can be placed in any order;
  // the search fixes one order. Each component's first atom in the visiting order
  // learns the first atom of the previous component written alike and how many
  // such components remain from it on.
  void mark_identical_components() {
    const size_t n = pattern_.atoms.size();
    prev_identical_root_.assign(n, -1);
    identical_left_.assign(n, 1);
    // Without a text per atom no signature can be built; the defaults -1 and 1 leave the search
    // without symmetry shortcuts.
    if (pattern_.atom_texts.size() != n) return;
    std::vector<int32_t> rank(n, 0);
    for (size_t i = 0; i < order_.size(); ++i) rank[size_t(order_[i])] = int32_t(i);
    // An atom starts a component when none of its neighbours was visited before it.
    auto starts_component = [&](size_t index) {
      for (const auto& link : pattern_.adjacency[size_t(order_[index])])
        if (size_t(rank[size_t(link.first)]) < index) return false;
      return true;
    };
    std::vector<int32_t> position(n, -1);
    std::vector<std::pair<std::string, int32_t>> roots;  // (signature, root)
    for (size_t start = 0; start < order_.size();) {
      size_t end = start + 1;
      while (end < order_.size() && !starts_component(end)) ++end;
      for (size_t i = start; i < end; ++i) position[size_t(order_[i])] = int32_t(i - start);
      // The signature holds each atom's text and its sorted (neighbour position, bond mask) pairs.
      // Positions count from the component's start, so components at different places can compare
      // equal. Equivalent ones written in another order, as in "CO.OC", differ and are searched
      // without the shortcut.
      std::string sig;
      for (size_t i = start; i < end; ++i) {
        const int32_t p = order_[i];
        sig += pattern_.atom_texts[size_t(p)];
        std::vector<std::pair<int32_t, int32_t>> links;
        for (const auto& [q, bond] : pattern_.adjacency[size_t(p)])
          links.emplace_back(position[size_t(q)], pattern_.bonds[size_t(bond)].mask);
        std::sort(links.begin(), links.end());
        for (const auto& [q, mask] : links) sig += '\x01' + std::to_string(q) + ':' + std::to_string(mask);
        sig += '\x02';
      }
      roots.emplace_back(std::move(sig), order_[start]);
      start = end;
    }
    // For "C.C.C" with roots 0, 1 and 2 this gives previous roots -1, 0, 1 and remaining counts 3,
    // 2, 1.
    for (size_t i = 0; i < roots.size(); ++i) {
      for (size_t j = i; j-- > 0;)
        if (roots[j].first == roots[i].first) {
          prev_identical_root_[size_t(roots[i].second)] = roots[j].second;
          break;
        }
      int32_t left = 0;
      for (size_t j = i; j < roots.size(); ++j) left += roots[j].first == roots[i].first;
      identical_left_[size_t(roots[i].second)] = left;
    }
  }

  // Tests p's bonds to neighbours already mapped, so each pattern bond is checked when its second
  // end is placed. Mask 12 (double) has bits 2 and 3: a ring double bond, bit 3, passes and a ring
  // single bond, bit 1, fails. A bond with bit -1 fails even under mask 255.
  bool bonds_fit(int32_t p, int32_t m) const {
    for (const auto& [q, bond_index] : pattern_.adjacency[size_t(p)]) {
      const int32_t n = mapping_[size_t(q)];
      if (n < 0) continue;
      int32_t bond = -1;
      for (const auto& [other, b] : props_.incident[size_t(m)])
        if (other == n) {
          bond = b;
          break;
        }
      if (bond < 0) return false;
      const int8_t bit = props_.bond_bit[size_t(bond)];
      if (bit < 0) return false;
      if (!(pattern_.bonds[size_t(bond_index)].mask & (1u << unsigned(bit)))) return false;
    }
    return true;
  }

  const SmartsGraph& pattern_;
  const MoleculeGraph& molecule_;
  SmartsAtomProperties& props_;
  std::vector<int32_t> order_;
  std::vector<int32_t> mapping_;
  std::vector<uint8_t> used_;
  std::vector<std::vector<int32_t>> candidates_;
  std::vector<int32_t> prev_identical_root_;
  std::vector<int32_t> identical_left_;
};

// Answers from a table computed for the whole molecule on the first question about an inner graph.
// Each candidate of inner atom 0 is tried as fixed root, and one match is enough. A failed filter
// is stored too, as all zeros. A node without a linked graph, as parse_smarts_graph leaves it,
// holds nowhere.
bool recursive_holds(const Pred& pred, const MoleculeGraph& graph, int32_t atom,
                     SmartsAtomProperties& props) {
  const SmartsGraph* inner = pred.recursive_graph;
  if (!inner) return false;
  auto it = props.recursive_cache.find(inner);
  if (it == props.recursive_cache.end()) {
    std::vector<uint8_t> hits(size_t(graph.atom_slot_count), 0);
    SmartsMatcher matcher(*inner, graph, props);
    if (!inner->atoms.empty() && matcher.build_candidates()) {
      std::vector<SmartsMatch> found;
      for (int32_t c : matcher.candidates(0)) {
        found.clear();
        matcher.search(1, found, c);
        if (!found.empty()) hits[size_t(c)] = 1;
      }
    }
    // Matching the inner graph may evaluate further recursive nodes, which insert into this cache
    // and can rehash it, so the iterator is taken afresh. The key is an address: the inner graph
    // must live as long as its entry is used.
    it = props.recursive_cache.emplace(inner, std::move(hits)).first;
  }
  return atom >= 0 && size_t(atom) < it->second.size() && it->second[size_t(atom)] != 0;
}

}  // namespace

SmartsAtomProperties compute_smarts_properties(const MoleculeGraph& graph) {
  SmartsAtomProperties props;
  props.atoms.resize(size_t(graph.atom_slot_count));
  props.incident.resize(size_t(graph.atom_slot_count));
  props.bond_ring.assign(size_t(graph.bond_slot_count), 0);
  props.bond_bit.assign(size_t(graph.bond_slot_count), -1);

  for (int32_t a : graph.atom_slots()) {
    auto& inc = props.incident[size_t(a)];
    for (int32_t b : graph.incident_bonds(a)) inc.emplace_back(graph.other_atom(b, a), b);
    SmartsAtomInfo& info = props.atoms[size_t(a)];
    const AtomRecord& rec = graph.atoms[size_t(a)];
    info.degree = int32_t(inc.size());
    info.implicit_hydrogens = graph.implicit_hydrogens(a);
    info.connectivity = info.degree + info.implicit_hydrogens;
    int32_t h_atoms = 0;
    double sum = 0.0;
    for (const auto& [other, b] : inc) {
      if (graph.atoms[size_t(other)].elem == 1) ++h_atoms;
      const BondRecord& bond = graph.bonds[size_t(b)];
      if (bond.bond_type == BT_DATIVE || bond.bond_type == BT_HYDROGEN) continue;
      sum += is_aromatic_bond(bond) ? 1.5 : double(bond.order);
    }
    info.total_hydrogens = info.implicit_hydrogens + h_atoms;
    int32_t v = round_half_away(sum);
    // An aromatic carbon with two aromatic bonds sums to 3 and gains its implicit hydrogen for 4.
    // With three such bonds, 4.5 rounds to 5 and is capped at a default valence of 4. Hydrogens
    // are added after the cap, and for aromatic atoms only while explicit_h is negative.
    if (rec.aromatic) {
      const int dv = element_default_valence(rec.elem);
      if (dv != 0 && dv < v) v = dv;
      if (rec.explicit_h < 0) v += info.implicit_hydrogens;
    } else {
      v += info.implicit_hydrogens;
    }
    info.valence = v;
  }

  for (int32_t b : graph.bond_slots()) {
    const BondRecord& bond = graph.bonds[size_t(b)];
    // Aromatic is tested first because such a bond carries an order as well.
    int kind = -1;
    if (is_aromatic_bond(bond))
      kind = 3;
    else if (bond.order >= 1 && bond.order <= 3)
      kind = bond.order - 1;
    if (kind >= 0) props.bond_bit[size_t(b)] = int8_t(2 * kind);
  }

  const RingSet rings = extended_ring_set(graph, find_sssr(graph));
  for (const Ring& ring : rings) {
    for (int32_t a : ring) {
      SmartsAtomInfo& info = props.atoms[size_t(a)];
      ++info.ring_count;
      info.in_ring = true;
      const int32_t size = int32_t(ring.size());
      // Keeps sizes sorted and unique, as the binary search and front() in evaluate_smarts_pred
      // require. Rings of 6, 5 and 6 atoms give ring_count 3 but sizes 5 and 6.
      auto pos = std::lower_bound(info.ring_sizes.begin(), info.ring_sizes.end(), size);
      if (pos == info.ring_sizes.end() || *pos != size) info.ring_sizes.insert(pos, size);
    }
    for (int32_t b : ring_bonds(graph, ring)) props.bond_ring[size_t(b)] = 1;
  }
  // Moves ring bonds to the odd bit of their kind, double from 2 to 3. It waits until all rings
  // are marked, so a bond shared by two rings is raised once and not into the next kind's bit.
  for (int32_t b : graph.bond_slots())
    if (props.bond_ring[size_t(b)] && props.bond_bit[size_t(b)] >= 0) ++props.bond_bit[size_t(b)];
  return props;
}

// Walks the predicate tree, stopping And and Or at the first deciding child. atom is used as an
// index unchecked. Map numbers restrict nothing. An empty And holds; an empty Or or Not does not.
bool evaluate_smarts_pred(const Pred& pred, const MoleculeGraph& graph, int32_t atom,
                          SmartsAtomProperties& props) {
  const AtomRecord& rec = graph.atoms[size_t(atom)];
  const SmartsAtomInfo& info = props.atoms[size_t(atom)];
  switch (pred.pred_kind()) {
    case PredKind::MapNumber:
    case PredKind::AnyAtom: return true;
    case PredKind::Element:
      if (rec.elem != pred.a) return false;
      if (pred.b == -1) return !rec.aromatic;
      if (pred.b == 1) return rec.aromatic != 0;
      return true;
    case PredKind::AromaticAtom: return rec.aromatic != 0;
    case PredKind::AliphaticAtom: return !rec.aromatic;
    case PredKind::TotalH: return info.total_hydrogens == pred.a;
    case PredKind::Isotope: return rec.iso == pred.a;
    case PredKind::ImplicitH: return info.implicit_hydrogens == pred.a;
    case PredKind::Degree: return info.degree == pred.a;
    case PredKind::Connectivity: return info.connectivity == pred.a;
    case PredKind::InRing: return info.in_ring;
    case PredKind::RingCount: return info.ring_count == pred.a;
    case PredKind::RingSize:
      return std::binary_search(info.ring_sizes.begin(), info.ring_sizes.end(), pred.a);
    case PredKind::SmallestRingRange: {
      // An atom outside all rings fails even an open range; pred.b of 0 means no upper limit.
      if (info.ring_sizes.empty()) return false;
      const int32_t s = info.ring_sizes.front();
      return s >= pred.a && (pred.b == 0 || s <= pred.b);
    }
    case PredKind::Valence: return info.valence == pred.a;
    case PredKind::Charge: return rec.charge == pred.a;
    case PredKind::Not:
      return !pred.children.empty() && !evaluate_smarts_pred(pred.children[0], graph, atom, props);
    case PredKind::And:
      for (const Pred& c : pred.children)
        if (!evaluate_smarts_pred(c, graph, atom, props)) return false;
      return true;
    case PredKind::Or:
      for (const Pred& c : pred.children)
        if (evaluate_smarts_pred(c, graph, atom, props)) return true;
      return false;
    case PredKind::Recursive: return recursive_holds(pred, graph, atom, props);
  }
  return false;
}

SmartsMatchContext::SmartsMatchContext(const MoleculeGraph& graph)
    : graph_(graph),
      properties_(std::make_unique<SmartsAtomProperties>(compute_smarts_properties(graph))) {}

std::vector<SmartsMatch> SmartsPattern::find_matches(SmartsMatchContext& context,
                                                     size_t max_matches) const {
  std::vector<SmartsMatch> out;
  const MoleculeGraph& molecule = context.graph();
  // Pattern atoms need distinct molecule atoms, so a pattern with more atoms than the molecule
  // cannot match. A pattern without a graph gives an empty result, not an error.
  if (!graph_ || graph_->atoms.empty() || molecule.live_atom_count == 0 || max_matches == 0 ||
      graph_->atoms.size() > size_t(molecule.live_atom_count))
    return out;
  SmartsMatcher matcher(*graph_, molecule, context.properties());
  if (!matcher.build_candidates()) return out;
  matcher.search(max_matches, out);
  return out;
}

}  // namespace quorvane
