// Reference frames and parities of ring stereo: cis and trans of two ring atoms,
// written without locants (cis-1,2-dimethylcyclohexane) or asked of a structure,
// and the bare cis/trans of a double bond (trans-but-2-ene).
#include <algorithm>
#include <map>

#include "chem/smiles_writer.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

// Relates two ring atoms by the two arcs of the ring perimeter that join them: each atom gets a
// four-entry neighbour frame whose last two entries follow those arcs in the same order. A frame
// and a sign become a stored parity, and cis or trans decides whether the two signs differ. The
// appliers look through the name's tree for a fragment that offers exactly two suitable atoms,
// while the relation query sets both answers on copies and compares their SMILES. In neighbour
// lists and frames, -1 stands for an implicit hydrogen. The double-bond search at the end uses the
// same run state but no frames.
int elem(const MoleculeGraph& g, int32_t a) { return g.atoms[size_t(a)].elem; }

// The -1 test must come first, since -1 is no index into the atom table that elem reads.
bool is_hydrogen_entry(const MoleculeGraph& g, int32_t e) { return e == -1 || elem(g, e) == 1; }

}  // namespace

// ---- frames ---------------------------------------------------------------------------------

std::set<int32_t> fragment_ring_bonds(const MoleculeGraph& graph, const RingSet& rings, const AtomPredicate& in_set) {
  // Counts, for each bond, the rings lying wholly inside the set. A bond counted once is on the
  // perimeter; a bond shared by two rings is a fusion bond and is dropped. For the two
  // six-membered rings of decalin this leaves 10 of the 11 bonds, so the fusion atoms are joined
  // by two paths instead of three.
  std::map<int32_t, int> count;
  for (const auto& r : rings) {
    if (!std::all_of(r.begin(), r.end(), [&](int32_t a) { return in_set(a); })) continue;
    for (int32_t b : ring_bonds(graph, r)) ++count[b];
  }
  std::set<int32_t> out;
  for (const auto& [b, c] : count)
    if (c == 1) out.insert(b);
  return out;
}

// Depth-first search for every simple path over the given bonds. A path holds the interior atoms
// alone, in order from `from` to `to`, so its front neighbours `from` and its back neighbours
// `to`. Directly bonded atoms give an empty path, which callers must expect.
std::vector<std::vector<int32_t>> paths_between(const MoleculeGraph& graph, int32_t from, int32_t to,
                                                const std::set<int32_t>& bonds) {
  std::vector<std::vector<int32_t>> found;
  std::vector<std::pair<int32_t, std::vector<int32_t>>> stack{{from, {}}};
  while (!stack.empty()) {
    std::pair<int32_t, std::vector<int32_t>> top = std::move(stack.back());
    stack.pop_back();
    const int32_t x = top.first;
    std::vector<int32_t> p = std::move(top.second);
    p.push_back(x);
    for (int32_t bond : graph.incident_bonds(x)) {
      if (!bonds.count(bond)) continue;
      const int32_t y = graph.other_atom(bond, x);
      // Skipping atoms already on this path keeps the search finite in a ring.
      if (std::find(p.begin(), p.end(), y) != p.end()) continue;
      if (y == to)
        found.emplace_back(p.begin() + 1, p.end());
      else
        stack.emplace_back(y, p);
    }
  }
  return found;
}

// Returns the number of bubble-sort swaps, not 0 or 1, so callers reduce it modulo 2. For {3, 1,
// 2} it is 2, an even permutation. The -1 marker takes part like any other entry and sorts first.
int permutation_parity(std::vector<int32_t> list) {
  int swaps = 0;
  for (size_t n = list.size(); n > 1; --n) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < n; ++i)
      if (list[i] > list[i + 1]) {
        std::swap(list[i], list[i + 1]);
        ++swaps;
        swapped = true;
      }
    if (!swapped) break;
  }
  return swaps;
}

// Stores a frame as reference order plus chirality 1 (positive) or 2 (negative). The stored order
// has no place for -1: a three-entry order implies the hydrogen at index 1. Frame {-1, 7, 3, 5}
// with sign 1 needs one swap to become {7, -1, 3, 5}, so the sign flips and {7, 3, 5} is stored
// with chirality 2.
void set_parity_from_frame(MoleculeGraph& graph, int32_t atom, std::vector<int32_t> frame, int sign) {
  bool negative = sign <= 0;
  const auto marker = std::find(frame.begin(), frame.end(), -1);
  if (marker != frame.end()) {
    const size_t k = size_t(marker - frame.begin());
    if (k != 1) {
      std::swap(frame[k], frame[1]);
      negative = !negative;
    }
    frame.erase(frame.begin() + 1);
  }
  graph.set_reference_order(atom, frame);
  graph.atoms[size_t(atom)].chirality = negative ? 2 : 1;
}

// Inverse of the marker removal in set_parity_from_frame: the hydrogen goes back to index 1. Both
// functions must use the same index, or stored parities would be read inverted.
std::vector<int32_t> reference_order_with_marker(const std::vector<int32_t>& order) {
  if (order.size() != 3) return order;
  return {order[0], -1, order[1], order[2]};
}

// Two frames over the same four entries describe one configuration when permutation parity and
// sign differ together or not at all. {1, 2, 3, 4} with + and {2, 1, 3, 4} with - agree: 0 swaps
// plus 1 for the sign against 1 swap.
bool frames_agree(const std::vector<int32_t>& f1, int s1, const std::vector<int32_t>& f2, int s2) {
  const int c = permutation_parity(f1) + (((s1 < 0) != (s2 < 0)) ? 1 : 0);
  const int d = permutation_parity(f2);
  return c % 2 == d % 2;
}

bool has_hydrogen_other_than(const MoleculeGraph& graph, int32_t atom, int32_t excluded) {
  for (int32_t b : graph.incident_bonds(atom)) {
    const int32_t n = graph.other_atom(b, atom);
    if (n != excluded && elem(graph, n) == 1) return true;
  }
  return graph.implicit_hydrogens(atom) > 0;
}

bool is_registered_centre(const StereoRegistry& registry, int32_t atom) { return registry.centre_index.count(atom) > 0; }

std::vector<int32_t> neighbours_with_implicit_h_marker(const MoleculeGraph& graph, int32_t atom) {
  std::vector<int32_t> out = graph.neighbors(atom);
  // Just three neighbours plus one hydrogen gain the marker, so callers can test for size 4 to
  // find atoms with four known directions; a ring CH2 with implicit hydrogens stays at two
  // entries.
  if (out.size() == 3 && graph.implicit_hydrogens(atom) == 1) out.push_back(-1);
  return out;
}

// Builds {other substituent, marker, ring neighbour on path 0, ring neighbour on path 1} for x.
// The paths run from one atom of the pair to the other, and `first` tells whether x is where they
// start. At least two paths are required, which callers check beforehand.
std::optional<RingAtomFrame> ring_atom_reference_frame(const MoleculeGraph& graph, int32_t x, int32_t y,
                                                       const std::vector<std::vector<int32_t>>& paths, bool first,
                                                       bool merged, const AtomPredicate& ring_atom,
                                                       const AtomPredicate& fragment_atom) {
  std::vector<int32_t> n = neighbours_with_implicit_h_marker(graph, x);
  if (n.size() != 4) return std::nullopt;
  // An empty path means x and y are bonded, so y itself is the ring neighbour.
  const auto ring_neighbour = [&](const std::vector<int32_t>& p) { return p.empty() ? y : (first ? p.front() : p.back()); };
  const int32_t r1 = ring_neighbour(paths[0]), r2 = ring_neighbour(paths[1]);
  if (r1 == r2) return std::nullopt;
  for (int32_t r : {r1, r2}) {
    const auto it = std::find(n.begin(), n.end(), r);
    if (it == n.end()) return std::nullopt;
    n.erase(it);
  }
  // The marker must be picked by the same rule at both atoms, as cis and trans compare the sides
  // the markers lie on. A hydrogen is preferred; otherwise it is the neighbour outside the
  // fragment's rings, or in merged mode the one of highest CIP priority, where a tie gives no
  // frame.
  auto marker = std::find_if(n.begin(), n.end(), [&](int32_t e) { return is_hydrogen_entry(graph, e); });
  if (marker == n.end()) {
    if (!merged) {
      marker = std::find_if(n.begin(), n.end(), [&](int32_t e) { return !(ring_atom(e) && fragment_atom(e)); });
    } else if (!n.empty()) {
      marker = n.begin();
      for (auto it = n.begin() + 1; it != n.end(); ++it) {
        const int c = cip_priority(graph, x, *it, *marker);
        if (c > 0) marker = it;
      }
      for (auto it = n.begin(); it != n.end(); ++it)
        if (it != marker && cip_priority(graph, x, *it, *marker) == 0) return std::nullopt;
    }
  }
  if (marker == n.end()) return std::nullopt;
  const int32_t m = *marker;
  n.erase(marker);
  if (n.size() != 1) return std::nullopt;
  return RingAtomFrame{n[0], m, r1, r2};
}

bool set_ring_pair_configuration(MoleculeGraph& graph, int32_t a, int32_t b,
                                 const std::vector<std::vector<int32_t>>& paths, const std::string& value, bool merged,
                                 const AtomPredicate& ring_atom, const AtomPredicate& fragment_atom) {
  // Both frames are built before anything is written, so a false return leaves the graph untouched
  // and the caller may try another fragment.
  const auto fa = ring_atom_reference_frame(graph, a, b, paths, true, merged, ring_atom, fragment_atom);
  const auto fb = ring_atom_reference_frame(graph, b, a, paths, false, merged, ring_atom, fragment_atom);
  if (!fa || !fb) return false;
  const std::vector<int32_t> va(fa->begin(), fa->end()), vb(fb->begin(), fb->end());
  const bool cis = value == "cis";
  int s = 1;
  const uint8_t pa = graph.atoms[size_t(a)].chirality, pb = graph.atoms[size_t(b)].chirality;
  // An existing parity at a is kept: s is the sign that expresses it in frame va. Stored order {7,
  // 3, 5} with chirality 1 expands to {7, -1, 3, 5}, 3 swaps; va = {7, -1, 5, 3} takes 4, so s is
  // -1. If a has none, the parity of b decides in the same way, and with neither set s stays 1.
  if (pa != 0) {
    const int t = permutation_parity(reference_order_with_marker(graph.reference_order(a))) % 2;
    const int u = (permutation_parity(va) + (pa != 1 ? 1 : 0)) % 2;
    s = t == u ? 1 : -1;
  } else if (pb != 0) {
    s = frames_agree(vb, cis ? -1 : 1, reference_order_with_marker(graph.reference_order(b)), pb == 1 ? 1 : -1) ? 1 : -1;
  }
  set_parity_from_frame(graph, a, va, s);
  // Seen from one face, the step from path 0 to path 1 turns in opposite senses at the two atoms,
  // so markers on the same side need opposite signs.
  set_parity_from_frame(graph, b, vb, cis ? -s : s);
  return true;
}

std::string ring_cis_trans_relation(const MoleculeGraph& graph, int32_t a, int32_t b, const std::set<int32_t>& atoms) {
  if (graph.atoms[size_t(a)].chirality == 0 || graph.atoms[size_t(b)].chirality == 0) return "";
  const RingSet rings = find_sssr(graph);
  std::set<int32_t> ring_atoms;
  for (const auto& r : rings) ring_atoms.insert(r.begin(), r.end());
  const AtomPredicate in_set = [&atoms](int32_t x) { return atoms.count(x) > 0; };
  const AtomPredicate in_ring = [&ring_atoms](int32_t x) { return ring_atoms.count(x) > 0; };
  const std::vector<std::vector<int32_t>> paths = paths_between(graph, a, b, fragment_ring_bonds(graph, rings, in_set));
  if (paths.size() != 2) return "";
  std::string written;
  try {
    written = write_smiles(graph);
  } catch (const std::exception&) {
    return "";
  }
  for (const char* relation : {"cis", "trans"}) {
    MoleculeGraph trial = graph.copy_structure();
    // With parities and orders cleared, set_ring_pair_configuration cannot take its sign from the
    // configuration being tested.
    trial.atoms[size_t(a)].chirality = 0;
    trial.atoms[size_t(b)].chirality = 0;
    trial.set_reference_order(a, {});
    trial.set_reference_order(b, {});
    if (!set_ring_pair_configuration(trial, a, b, paths, relation, false, in_ring, in_set)) return "";
    try {
      if (write_smiles(trial) == written) return relation;
    } catch (const std::exception&) {
      return "";
    }
  }
  return "";
}

// ---- the run's atom maps ------------------------------------------------------------------------

int32_t StereoRun::structure_atom(const Frag* frag, size_t position) const {
  // Gives -1 for an unmapped fragment, a position past its map, an unset entry or an atom no
  // longer live.
  const auto it = atom_map.find(frag);
  if (it == atom_map.end() || position >= it->second.size()) return -1;
  const int32_t a = it->second[position];
  return a >= 0 && graph.is_atom_live(a) ? a : -1;
}

std::vector<int32_t> StereoRun::structure_atoms(const Frag* frag) const {
  std::vector<int32_t> out;
  const auto it = atom_map.find(frag);
  if (it == atom_map.end()) return out;
  // Skipped entries close up, so an index in this list is not a fragment position; use
  // structure_atom for that.
  for (int32_t a : it->second)
    if (a >= 0 && graph.is_atom_live(a)) out.push_back(a);
  return out;
}

// ---- cis and trans without locants ---------------------------------------------------------------

namespace {

std::vector<const Frag*> group_fragments_last_first(const BuildState& state, const PtNode* node) {
  std::vector<const Frag*> out;
  const std::vector<PtNode*> groups = node->descendants_named("group");
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if (const Frag* f = state.frag_of(*it)) out.push_back(f);
  return out;
}

}  // namespace

bool apply_ring_cis_trans_to_fragment(StereoRun& run, const Frag* frag, const std::string& value) {
  if (!frag || !run.atom_map.count(frag)) return false;
  const std::vector<int32_t> mapped = run.structure_atoms(frag);
  const std::set<int32_t> s(mapped.begin(), mapped.end());
  std::vector<int32_t> a_list, b_list;
  // Sorts ring atoms by j hydrogens and k neighbours outside the fragment's rings. One hydrogen,
  // or none and one outside neighbour, makes a clear candidate; two outside neighbours make a
  // candidate only while the centre is still free. In 1,2-dimethylcyclohexane C1 and C2 have j = 1
  // and the CH2 atoms drop out earlier.
  for (int32_t fa : frag->live_atom_list()) {
    const int32_t p = run.structure_atom(frag, size_t(fa));
    if (p < 0 || !run.ring_atoms.count(p)) continue;
    const std::vector<int32_t> n = neighbours_with_implicit_h_marker(run.graph, p);
    if (n.size() != 4) continue;
    int j = 0, k = 0;
    for (int32_t e : n) {
      if (e == -1 || run.graph.atoms[size_t(e)].elem == 1) ++j;
      if (e != -1 && !(run.ring_atoms.count(e) && s.count(e))) ++k;
    }
    if (j == 1 || (j == 0 && k == 1))
      a_list.push_back(p);
    else if (j == 0 && k == 2 && run.registry.free_centres.count(p))
      b_list.push_back(p);
  }
  bool merged = false;
  // Atoms with two outside neighbours are used just when they complete a pair, and then CIP
  // priority has to choose between those neighbours.
  if (a_list.size() <= 1 && a_list.size() + b_list.size() == 2) {
    a_list.insert(a_list.end(), b_list.begin(), b_list.end());
    merged = true;
  }
  if (a_list.size() != 2) return false;
  const int32_t a = a_list[0], b = a_list[1];
  // One preset centre is acceptable, because the other can be set relative to it; with both preset
  // there is nothing left to assign.
  if (run.graph.atoms[size_t(a)].chirality != 0 && run.graph.atoms[size_t(b)].chirality != 0) return false;
  RingSet inside;
  for (const auto& r : run.rings)
    if (std::all_of(r.begin(), r.end(), [&](int32_t x) { return s.count(x) > 0; })) inside.push_back(r);
  const AtomPredicate in_fragment = [&s](int32_t x) { return s.count(x) > 0; };
  const AtomPredicate in_ring = [&run](int32_t x) { return run.ring_atoms.count(x) > 0; };
  const std::vector<std::vector<int32_t>> paths =
      paths_between(run.graph, a, b, fragment_ring_bonds(run.graph, inside, in_fragment));
  if (paths.size() != 2) return false;
  if (!set_ring_pair_configuration(run.graph, a, b, paths, value, merged, in_ring, in_fragment)) return false;
  run.registry.free_centres.erase(a);
  run.registry.free_centres.erase(b);
  return true;
}

bool apply_bare_ring_cis_trans(StereoRun& run, PtNode* element, const std::string& value) {
  if (element->attribute("locant")) return false;
  PtNode* parent = element->parent;
  if (!parent) return false;
  // Candidates are tried from nearest to farthest, and the first success ends the search because
  // it has already changed the graph. A fragment can come up twice without effect, since a failed
  // attempt writes nothing.
  std::vector<const Frag*> candidates;
  for (const Frag* f : run.state.fragments_under(parent)) candidates.push_back(f);
  for (const Frag* f : group_fragments_last_first(run.state, parent)) candidates.push_back(f);
  for (const Frag* f : candidates)
    if (apply_ring_cis_trans_to_fragment(run, f, value)) return true;
  PtNode* word = parent->parent;
  // Later words are searched only when the prefix stands in the first part of its word.
  if (word && word->name == "word" && !word->children.empty() && word->children.front().get() == parent) {
    for (PtNode* sib = word->next_sibling(); sib; sib = sib->next_sibling()) {
      if (sib->name != "word") continue;
      for (const Frag* f : group_fragments_last_first(run.state, sib))
        if (apply_ring_cis_trans_to_fragment(run, f, value)) return true;
    }
  }
  // A prefix written before the substituents of a word (cis-1,2-dimethylcyclohexane)
  // stands in the first substituent; the ring it relates is in the parts after it.
  if (word && word->name == "word")
    for (PtNode* sib = parent->next_sibling(); sib; sib = sib->next_sibling())
      for (const Frag* f : group_fragments_last_first(run.state, sib))
        if (apply_ring_cis_trans_to_fragment(run, f, value)) return true;
  return false;
}

// Returns atom1 of the one free stereobond within the atoms whose two ends both carry a hydrogen,
// as in but-2-ene. With several, the first in slot order serves only if cis_trans_agree is set;
// otherwise the result is -1.
int32_t unique_hydrogen_bearing_stereobond(StereoRun& run, const std::set<int32_t>& atoms) {
  std::vector<int32_t> found;
  for (int32_t bond : run.graph.bond_slots()) {
    if (!run.registry.free_bonds.count(bond)) continue;
    const BondRecord& r = run.graph.bonds[size_t(bond)];
    if (!atoms.count(r.atom1) || !atoms.count(r.atom2)) continue;
    if (has_hydrogen_other_than(run.graph, r.atom1, r.atom2) && has_hydrogen_other_than(run.graph, r.atom2, r.atom1))
      found.push_back(r.atom1);
  }
  if (found.size() == 1) return found.front();
  if (found.size() > 1 && run.cis_trans_agree) return found.front();
  return -1;
}

int32_t find_bare_cis_trans_atom(StereoRun& run, PtNode* element) {
  // The nearest enclosing bracket or word limits the search first, so that a double bond elsewhere
  // does not make the answer ambiguous; the whole structure is the fallback.
  const PtNode* ancestor = element->parent;
  while (ancestor && ancestor->name != "bracket" && ancestor->name != "word") ancestor = ancestor->parent;
  std::set<int32_t> unified;
  for (int32_t a : run.graph.atom_slots()) unified.insert(a);
  std::set<int32_t> atoms;
  if (ancestor) {
    for (const PtNode* g : ancestor->descendants_named("group"))
      if (const Frag* f = run.state.frag_of(g))
        for (int32_t a : run.structure_atoms(f)) atoms.insert(a);
  } else {
    atoms = unified;
  }
  const int32_t a = unique_hydrogen_bearing_stereobond(run, atoms);
  return a >= 0 ? a : unique_hydrogen_bearing_stereobond(run, unified);
}

}  // namespace quorvane::naming
