// Stereo records of a graph: stereo elements, reference orders, stereo groups,
// their maintenance passes and the small predicates validation needs.
#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/adjacency_table.h"
#include "core/graph_components.h"
#include "core/graph.h"

namespace quorvane {

namespace {

// Throws for any config other than 1 or 2. add_stereo_element and set_stereo_element_config call
// it before they write, so a rejected call leaves the list as it was.
void require_config(uint8_t config) {
  if (config != 1 && config != 2)
    throw std::invalid_argument("stereo element needs a CW/CCW config");
}

// Sorting makes the result independent of the order in which the references are stored. An unset
// negative id comes out first, which the planar and helical validity test relies on.
std::array<int32_t, 4> sorted_refs(const StereoElement& e) {
  std::array<int32_t, 4> r{e.ref0, e.ref1, e.ref2, e.ref3};
  std::sort(r.begin(), r.end());
  return r;
}

// Decides whether two elements occupy the same place, whatever their configs. A cumulene is known
// by its focus, an axis by its two ends in either order (4-9 matches 9-4), and the remaining kinds
// by the same four references in any order.
bool same_site(const StereoElement& a, const StereoElement& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == SE_CUMULENE) return a.focus == b.focus;
  if (a.kind == SE_AXIS)
    return (a.end0 == b.end0 && a.end1 == b.end1) || (a.end0 == b.end1 && a.end1 == b.end0);
  return sorted_refs(a) == sorted_refs(b);
}

// Negative ids mark unset slots and are left out. The sort has to come before unique, which drops
// only adjacent duplicates; an axis, for one, names its ends again as ref1 and ref2.
std::vector<int32_t> referenced_atoms(const StereoElement& e) {
  std::vector<int32_t> ids;
  for (int32_t v : {e.focus, e.end0, e.end1, e.ref0, e.ref1, e.ref2, e.ref3})
    if (v >= 0) ids.push_back(v);
  for (int32_t v : e.atoms)
    if (v >= 0) ids.push_back(v);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

bool is_non_aromatic_double(const BondRecord& b) { return b.order == 2 && !b.aromatic; }

}  // namespace

// Any value other than 1 or 2 gives 0.0, so an unset config carries no sign.
double stereo_config_sign(uint8_t config) {
  return config == 1 ? 1.0 : config == 2 ? -1.0 : 0.0;
}

// Keeps one element per site: an element at a known site is overwritten in place and keeps its
// index, otherwise the new one is appended. Only the config is checked here, so callers test the
// rest with is_stereo_element_valid when they need it.
int MoleculeGraph::add_stereo_element(const StereoElement& element) {
  require_config(element.config);
  for (size_t i = 0; i < stereo_elements.size(); ++i) {
    if (same_site(stereo_elements[i], element)) {
      stereo_elements[i] = element;
      return int(i);
    }
  }
  stereo_elements.push_back(element);
  return int(stereo_elements.size()) - 1;
}

// Matches by kind and by the two ends in either order, for cumulenes too, where same_site compares
// the focus instead. Returns -1 when nothing matches.
int MoleculeGraph::find_stereo_element(uint8_t kind, int32_t a, int32_t b) const {
  for (size_t i = 0; i < stereo_elements.size(); ++i) {
    const StereoElement& e = stereo_elements[i];
    if (e.kind != kind) continue;
    if ((e.end0 == a && e.end1 == b) || (e.end0 == b && e.end1 == a)) return int(i);
  }
  return -1;
}

// Erasing moves the later elements down by one, so indices obtained before the call no longer fit
// them. An index outside the list is ignored.
void MoleculeGraph::remove_stereo_element(int index) {
  if (index < 0 || index >= int(stereo_elements.size())) return;
  stereo_elements.erase(stereo_elements.begin() + index);
}

// The index is tested first: an index outside the list returns silently even with a bad config,
// while a bad config on an existing element throws.
void MoleculeGraph::set_stereo_element_config(int index, uint8_t config) {
  if (index < 0 || index >= int(stereo_elements.size())) return;
  require_config(config);
  stereo_elements[size_t(index)].config = config;
}

// Walks outward from the centre along both double bonds until the chain stops, and accepts only a
// centre that lies exactly in the middle. In C1=C2=C3 the centre C2 counts 1 and 1 and passes; in
// C1=C2=C3=C4 the centre C2 counts 1 and 2 and fails. The outputs are meaningful only when the
// result is true.
bool MoleculeGraph::find_cumulene_ends(int32_t centre, int32_t first, int32_t ends[2],
                                       int32_t inner[2]) const {
  ends[0] = ends[1] = inner[0] = inner[1] = -1;
  if (!is_atom_live(centre)) return false;
  auto all_double = [this](int32_t atom) {
    for (int32_t b : incident_bonds(atom, false))
      if (!is_non_aromatic_double(bonds[size_t(b)])) return false;
    return true;
  };
  std::vector<int32_t> nb = neighbors(centre, false);
  if (nb.size() != 2 || !all_double(centre)) return false;
  // A caller that names a first neighbour gets that side as index 0; a first atom that is not next
  // to the centre fails the call.
  if (first >= 0) {
    if (nb[0] != first) {
      if (nb[1] != first) return false;
      std::swap(nb[0], nb[1]);
    }
  }
  int counts[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    int count = 1;
    int32_t previous = centre;
    int32_t current = nb[size_t(side)];
    // The step limit also ends the walk in a closed ring of double bonds, where no atom would stop
    // it.
    for (int step = 0;; ++step) {
      if (step >= 63) {  // a walk that would take its 64th step fails
        current = -1;
        break;
      }
      const std::vector<int32_t> cn = neighbors(current, false);
      // An atom stops the walk when it has other than two neighbours or a bond that is not a plain
      // double bond. It is a proper end only if the bond it was reached by is its one double bond.
      if (cn.size() != 2 || !all_double(current)) {
        int doubles = 0;
        for (int32_t b : incident_bonds(current, false))
          if (is_non_aromatic_double(bonds[size_t(b)])) ++doubles;
        if (doubles != 1) current = -1;
        break;
      }
      const int32_t next = cn[0] == previous ? cn[1] : cn[0];
      previous = current;
      current = next;
      ++count;
    }
    ends[side] = current;
    // The inner atom is the end's neighbour within the chain; for an allene it is the centre
    // itself.
    inner[side] = current >= 0 ? previous : -1;
    counts[side] = count;
  }
  return ends[0] >= 0 && ends[1] >= 0 && ends[0] != ends[1] && counts[0] == counts[1];
}

// An end needs exactly two substituents besides the chain, at least one of them a real atom. A
// reference equal to the end itself stands for its one implicit hydrogen: with a single real
// neighbour 8 and h == 1, the pair (8, end) passes. Equal references are refused, since they could
// not tell the two sides apart.
bool MoleculeGraph::cumulene_end_ok(int32_t end, int32_t chain, int32_t r, int32_t s) const {
  if (r == s) return false;
  std::vector<int32_t> subs;
  for (int32_t n : neighbors(end, false))
    if (n != chain) subs.push_back(n);
  const int h = implicit_hydrogens(end);
  if (h + int(subs.size()) != 2 || subs.empty()) return false;
  for (int32_t ref : {r, s}) {
    const bool in_subs = std::find(subs.begin(), subs.end(), ref) != subs.end();
    if (in_subs) continue;
    if (ref == end && h == 1) continue;
    return false;
  }
  return true;
}

// Checks an element against the graph as it is now: its config, its atoms, then the bonding its
// kind requires. It changes nothing, so it can be asked after any edit.
bool MoleculeGraph::is_stereo_element_valid(const StereoElement& e) const {
  if (e.config != 1 && e.config != 2) return false;
  for (int32_t id : referenced_atoms(e))
    if (!is_atom_live(id)) return false;
  switch (e.kind) {
    case SE_CUMULENE: {
      int32_t ends[2], inner[2];
      if (!find_cumulene_ends(e.focus, -1, ends, inner)) return false;
      int32_t inner0, inner1;
      // The element may store its ends in the opposite order to the walk, so the inner atoms are
      // swapped along with them; otherwise the end test would take a chain atom for a substituent.
      if (e.end0 == ends[0] && e.end1 == ends[1]) {
        inner0 = inner[0];
        inner1 = inner[1];
      } else if (e.end0 == ends[1] && e.end1 == ends[0]) {
        inner0 = inner[1];
        inner1 = inner[0];
      } else {
        return false;
      }
      return cumulene_end_ok(e.end0, inner0, e.ref0, e.ref1) &&
             cumulene_end_ok(e.end1, inner1, e.ref2, e.ref3);
    }
    case SE_AXIS: {
      if (e.end0 < 0 || e.end1 < 0 || e.end0 == e.end1) return false;
      const int32_t b = bond_between(e.end0, e.end1);
      if (b < 0) return false;
      const BondRecord& br = bonds[size_t(b)];
      if (br.order != 1) return false;
      if (br.aromatic && bond_in_ring(e.end0, e.end1)) return false;
      // The references of an axis form the bonded path ref0, end0, end1, ref3, with the ends
      // repeated as ref1 and ref2. The outer two must be real neighbours other than the opposite
      // end.
      if (e.ref1 != e.end0 || e.ref2 != e.end1) return false;
      if (e.ref0 == e.end1 || e.ref3 == e.end0) return false;
      if (e.ref0 < 0 || e.ref3 < 0) return false;
      return bond_between(e.end0, e.ref0) >= 0 && bond_between(e.end1, e.ref3) >= 0;
    }
    case SE_PLANAR:
    case SE_HELICAL: {
      const auto r = sorted_refs(e);
      // After sorting, one look at the smallest id covers all four for unset values, and equal ids
      // stand side by side for the loop below.
      if (r[0] < 0) return false;
      for (int i = 1; i < 4; ++i)
        if (r[size_t(i)] == r[size_t(i - 1)]) return false;
      for (int32_t a : e.atoms)
        if (!is_atom_live(a)) return false;
      // A helical element also needs its references bonded one after another, so their stored
      // order matters here and not the sorted one.
      if (e.kind == SE_HELICAL)
        return bond_between(e.ref0, e.ref1) >= 0 && bond_between(e.ref1, e.ref2) >= 0 &&
               bond_between(e.ref2, e.ref3) >= 0;
      return true;
    }
    default:
      return false;
  }
}

// Translates each element through atom_map and returns how many could not be carried over. The
// target must already hold the mapped atoms and bonds, because validity is tested there; that test
// also ensures that add_stereo_element does not throw on the config.
int MoleculeGraph::copy_stereo_elements_to(
    MoleculeGraph& target, const std::unordered_map<int32_t, int32_t>& atom_map) const {
  int dropped = 0;
  for (const StereoElement& src : stereo_elements) {
    StereoElement e = src;
    bool ok = true;
    auto map_id = [&](int32_t& id) {
      // An unset slot stays unset and does not count as a missing mapping.
      if (id < 0) {
        id = -1;
        return;
      }
      auto it = atom_map.find(id);
      if (it == atom_map.end()) {
        ok = false;
        return;
      }
      id = it->second;
    };
    for (int32_t* p : {&e.focus, &e.end0, &e.end1, &e.ref0, &e.ref1, &e.ref2, &e.ref3}) map_id(*p);
    for (int32_t& a : e.atoms) map_id(a);
    if (ok && target.is_stereo_element_valid(e)) {
      target.add_stereo_element(e);
    } else {
      ++dropped;
    }
  }
  return dropped;
}

// An empty order removes the entry instead of storing an empty list. The order is not compared
// with the neighbours here; reference_order_matches_neighbours does that.
void MoleculeGraph::set_reference_order(int32_t atom, const std::vector<int32_t>& order) {
  if (!is_atom_live(atom)) throw std::out_of_range("no live atom with id");
  if (order.empty())
    smiles_order.erase(atom);
  else
    smiles_order[atom] = order;
}

std::vector<int32_t> MoleculeGraph::reference_order(int32_t atom) const {
  auto it = smiles_order.find(atom);
  return it == smiles_order.end() ? std::vector<int32_t>{} : it->second;
}

// Type 0 means no group, so it erases the entry; stereo_group answers with a type 0 value for
// atoms without one.
void MoleculeGraph::set_stereo_group(int32_t atom, uint32_t packed) {
  if (!is_atom_live(atom)) throw std::out_of_range("no live atom with id");
  if (stereo_group_type(packed) == 0)
    stereo_groups.erase(atom);
  else
    stereo_groups[atom] = packed;
}

uint32_t MoleculeGraph::stereo_group(int32_t atom) const {
  auto it = stereo_groups.find(atom);
  return it == stereo_groups.end() ? pack_stereo_group(0, 1) : it->second;
}

// A group entry counts only while its atom is live and has a parity, so leftover entries do not
// make the result true.
bool MoleculeGraph::has_stereo_groups() const {
  for (const auto& [atom, packed] : stereo_groups) {
    (void)packed;
    if (is_atom_live(atom) && atoms[size_t(atom)].chirality != 0) return true;
  }
  return false;
}

// Parity, reference order and group go together, since the latter two serve the parity. Stereo
// elements that name the atom are left alone.
void MoleculeGraph::clear_atom_stereo(int32_t atom) {
  if (!is_atom_live(atom)) return;
  atoms[size_t(atom)].chirality = 0;
  smiles_order.erase(atom);
  stereo_groups.erase(atom);
}

int MoleculeGraph::drop_impossible_parities() {
  int n = 0;
  for (int32_t a : atom_slots()) {
    if (atoms[size_t(a)].chirality != 0 && !can_be_stereocentre(a)) {
      clear_atom_stereo(a);
      ++n;
    }
  }
  return n;
}

int MoleculeGraph::clear_negative_atom_maps() {
  int n = 0;
  for (int32_t a : atom_slots()) {
    if (atoms[size_t(a)].atom_map < 0) {
      atoms[size_t(a)].atom_map = 0;
      ++n;
    }
  }
  return n;
}

// Compares membership, not sequence: stored {7, 2, 5} matches neighbours {2, 5, 7}, but no longer
// once atom 9 is bonded too. An atom without a stored order matches, so
// drop_stale_reference_orders counts only entries it really erases.
bool MoleculeGraph::reference_order_matches_neighbours(int32_t atom) const {
  if (!is_atom_live(atom)) return false;
  auto it = smiles_order.find(atom);
  if (it == smiles_order.end()) return true;
  std::vector<int32_t> stored = it->second;
  std::vector<int32_t> current = neighbors(atom, false);
  std::sort(stored.begin(), stored.end());
  std::sort(current.begin(), current.end());
  return stored == current;
}

int MoleculeGraph::drop_stale_reference_orders() {
  int n = 0;
  for (int32_t a : atom_slots()) {
    if (!reference_order_matches_neighbours(a)) {
      smiles_order.erase(a);
      ++n;
    }
  }
  return n;
}

// Replaces references that stand for an implicit hydrogen, written as the end's own id, with a
// hydrogen atom now present at that end.
int MoleculeGraph::bind_cumulene_hydrogen_refs() {
  int replaced_total = 0;
  for (size_t i = 0; i < stereo_elements.size();) {
    StereoElement e = stereo_elements[i];
    if (e.kind != SE_CUMULENE) {
      ++i;
      continue;
    }
    int replaced = 0;
    // The other reference is passed in so that both cannot bind to the same hydrogen.
    auto bind = [&](int32_t end, int32_t& ref, int32_t other_ref) {
      if (ref != end || !is_atom_live(end)) return;
      for (int32_t n : neighbors(end, false)) {
        if (atoms[size_t(n)].elem == 1 && n != other_ref) {
          ref = n;
          ++replaced;
          return;
        }
      }
    };
    bind(e.end0, e.ref0, e.ref1);
    bind(e.end0, e.ref1, e.ref0);
    bind(e.end1, e.ref2, e.ref3);
    bind(e.end1, e.ref3, e.ref2);
    if (replaced == 0) {
      ++i;
      continue;
    }
    replaced_total += replaced;
    // The changed element is removed and added again, which normally puts it last. The walk meets
    // it there once more, but its bound references no longer equal the end, so the loop
    // terminates.
    remove_stereo_element(int(i));
    add_stereo_element(e);
    // The walk continues at the same index: the next element moved into it.
  }
  return replaced_total;
}

// Requires three or four bonds, none aromatic. A multiple bond is accepted only above element 10:
// sulfur (16) with two single bonds and one double bond passes, carbon (6) with the same bonds
// does not.
bool MoleculeGraph::can_be_stereocentre(int32_t atom) const {
  if (!is_atom_live(atom)) return false;
  const AtomRecord& a = atoms[size_t(atom)];
  if (a.aromatic) return false;
  const std::vector<int32_t> inc = incident_bonds(atom, false);
  if (inc.size() != 3 && inc.size() != 4) return false;
  bool multiple = false;
  for (int32_t b : inc) {
    const BondRecord& br = bonds[size_t(b)];
    if (is_aromatic_bond(br)) return false;
    if (br.order >= 2) multiple = true;
  }
  return !multiple || a.elem > 10;
}

namespace {
thread_local uint64_t t_ring_walk_steps = 0;
// Innermost active pass of this thread; the outer_ pointers link it to the enclosing ones.
thread_local RingMembershipPass* t_ring_pass = nullptr;
}  // namespace

uint64_t ring_walk_steps() { return t_ring_walk_steps; }

// Computes the ring flags once and makes them available to bond_in_ring while the object lives.
// Lookup compares only the graph's address and its bond slot count, so the bonds must stay
// unchanged meanwhile.
RingMembershipPass::RingMembershipPass(const MoleculeGraph& graph)
    : graph_(&graph), flags_(ring_bond_flags(graph)), outer_(t_ring_pass) {
  t_ring_pass = this;
}

// Restoring outer_ is correct only if passes end in reverse order of creation, on the thread that
// created them.
RingMembershipPass::~RingMembershipPass() { t_ring_pass = outer_; }

// Returns 1 or 0 from the innermost pass that fits the graph, or -1 when no pass fits or the atoms
// share no bond; bond_in_ring then searches for itself.
int RingMembershipPass::lookup(const MoleculeGraph& graph, int32_t a, int32_t b) {
  for (const RingMembershipPass* p = t_ring_pass; p; p = p->outer_) {
    if (p->graph_ != &graph || p->flags_.size() != size_t(graph.bond_slot_count)) continue;
    for (const auto [bond, other] : BondsAt(graph, a, false))
      if (other == b) return p->flags_[size_t(bond)];
    return -1;
  }
  return -1;
}

bool MoleculeGraph::bond_in_ring(int32_t a, int32_t b) const {
  if (!is_atom_live(a) || !is_atom_live(b)) return false;
  if (const int known = RingMembershipPass::lookup(*this, a, b); known >= 0) return known != 0;
  // Two breadth-first searches, one from each end, neither taking the a-b step,
  // advance one atom at a time: they meet if and only if the bond lies on a cycle,
  // and a bridge is known as soon as the smaller side is used up, so a ring bond
  // costs its ring's neighbourhood and a bridge its smaller side.
  std::vector<uint8_t> side(atoms.size(), 0);
  std::vector<int32_t> queue[2] = {{a}, {b}};
  size_t head[2] = {0, 0};
  side[size_t(a)] = 1;
  side[size_t(b)] = 2;
  while (head[0] < queue[0].size() && head[1] < queue[1].size()) {
    for (int s = 0; s < 2; ++s) {
      const int32_t cur = queue[s][head[s]++];
      ++t_ring_walk_steps;
      auto it = adjacency.find(cur);
      if (it == adjacency.end()) continue;
      for (const auto& [bond, n] : it->second) {
        if (!is_bond_live(bond) || bonds[size_t(bond)].bond_type == BT_HYDROGEN) continue;
        if ((cur == a && n == b) || (cur == b && n == a)) continue;
        const uint8_t mine = uint8_t(s + 1);
        // An atom already on this side brings nothing new; one marked by the other side closes a
        // path between a and b that avoids their bond.
        if (side[size_t(n)] == mine) continue;
        if (side[size_t(n)] != 0) return true;
        side[size_t(n)] = mine;
        queue[s].push_back(n);
      }
    }
  }
  return false;
}

// True when the bond lies on a ring of at most limit atoms. Reaching b from an atom at depth d
// closes a ring of d + 2 atoms: with limit 6, depth 4 is still expanded (4 + 1 < 6) and closes a
// six-membered ring, while depth 5 is skipped.
bool MoleculeGraph::bond_in_small_ring(int32_t a, int32_t b, int limit) const {
  if (!is_atom_live(a) || !is_atom_live(b)) return false;
  // A breadth-first walk from a that does not take the bond itself, over atoms
  // stamped as reached in an array kept per thread (no map, no lists per step).
  thread_local std::vector<uint32_t> reached;
  thread_local uint32_t stamp = 0;
  thread_local std::vector<std::pair<int32_t, int>> queue;
  if (reached.size() < size_t(atom_slot_count)) reached.assign(size_t(atom_slot_count), 0);
  // A new stamp makes all old entries count as unreached without clearing the array. When the
  // counter wraps to 0, the array is cleared, because old stamps could otherwise match again.
  if (++stamp == 0) {
    std::fill(reached.begin(), reached.end(), 0);
    stamp = 1;
  }
  queue.clear();
  queue.emplace_back(a, 0);
  reached[size_t(a)] = stamp;
  for (size_t head = 0; head < queue.size(); ++head) {
    const auto [cur, d] = queue[head];
    if (d + 1 >= limit) continue;
    for (const auto [bond, n] : BondsAt(*this, cur, false)) {
      (void)bond;
      if (cur == a && n == b) continue;
      if (n == b) return true;
      if (reached[size_t(n)] != stamp) {
        reached[size_t(n)] = stamp;
        queue.emplace_back(n, d + 1);
      }
    }
  }
  return false;
}

}  // namespace quorvane
