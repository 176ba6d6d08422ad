// The atoms and double bonds of a structure built from a name that can carry a
// configuration: the registry descriptors are matched against.
#include <algorithm>
#include <map>
#include <set>

#include "chem/aromaticity.h"
#include "chem/stereo_descriptors.h"
#include "chem/stereo_perception.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

int elem(const MoleculeGraph& g, int32_t a) { return g.atoms[size_t(a)].elem; }

struct HCount {
  int h = 0;  // implicit plus explicit hydrogen neighbours
  int d = 0;  // neighbours that are not hydrogen
};
// The sum h + d is the number of ligands, which the geometry tests compare with 3 and 4. Isotopic
// hydrogens count under h as well.
HCount hydrogen_count(const MoleculeGraph& g, int32_t atom) {
  HCount c;
  c.h = g.implicit_hydrogens(atom);
  for (int32_t n : g.neighbors(atom)) (elem(g, n) == 1 ? c.h : c.d) += 1;
  return c;
}

// Adds the stored orders of drawn bonds only; implicit hydrogens add nothing.
int bond_order_total(const MoleculeGraph& g, int32_t atom) {
  int s = 0;
  for (int32_t b : g.incident_bonds(atom)) s += g.bonds[size_t(b)].order;
  return s;
}

// The result depends on the order in which values are mixed in, so refine sorts its pairs first.
// Overflow wraps, as unsigned arithmetic does.
uint64_t mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b9ULL + (h << 6) + (h >> 2)); }

// One refinement pass: each class combined with its sorted (bond code, neighbour class) pairs.
std::vector<uint64_t> refine(const MoleculeGraph& g, const std::vector<uint64_t>& classes, bool aromatic_code) {
  // New classes go into a separate list while the old ones are read, so the order in which atoms
  // are visited has no effect.
  std::vector<uint64_t> next = classes;
  for (int32_t a : g.atom_slots()) {
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (int32_t b : g.incident_bonds(a)) {
      const BondRecord& r = g.bonds[size_t(b)];
      // One shared code for aromatic bonds keeps alternating single and double bonds from
      // splitting equivalent neighbours. Without the flag the stored orders count.
      const uint64_t code = aromatic_code && is_aromatic_bond(r) ? 4 : r.order;
      pairs.push_back({code, classes[size_t(g.other_atom(b, a))]});
    }
    std::sort(pairs.begin(), pairs.end());
    uint64_t h = classes[size_t(a)];
    for (const auto& [code, cls] : pairs) h = mix(mix(h, code), cls);
    next[size_t(a)] = h;
  }
  return next;
}

// Decides whether the ligands of a four-coordinate atom differ. Hydrogens are checked first, then
// the optional screen, then the full perception on a copy, and last a comparison that takes
// isotopes into account.
bool symmetry_test_says_centre(const MoleculeGraph& graph, int32_t atom, const std::vector<int>* screen) {
  int plain = graph.implicit_hydrogens(atom);
  std::vector<int> isotopes;
  for (int32_t n : graph.neighbors(atom))
    if (elem(graph, n) == 1) {
      if (graph.atoms[size_t(n)].iso == 0)
        ++plain;
      else
        isotopes.push_back(graph.atoms[size_t(n)].iso);
    }
  std::sort(isotopes.begin(), isotopes.end());
  // Two plain hydrogens or two of the same isotope rule the atom out. CHD passes with one plain
  // hydrogen and one of mass 2, while CD2 fails on the repeated 2.
  if (plain >= 2 || std::adjacent_find(isotopes.begin(), isotopes.end()) != isotopes.end()) return false;
  // The screen can only confirm a centre. A zero there is no refusal; the atom goes on to the full
  // test.
  if (screen && size_t(atom) < screen->size() && (*screen)[size_t(atom)] != 0) return true;
  MoleculeGraph copy = graph.copy_structure();
  // Clears the stored configuration of this atom, so the verdict does not rest on one it already
  // has.
  copy.clear_atom_stereo(atom);
  std::vector<uint64_t> classes;
  try {
    perceive_aromaticity(copy, RingSet{});
    const StereoHydrogenCounts counts = stereo_hydrogen_counts(copy);
    classes = atom_symmetry_classes(copy);
    const std::vector<int> flags = stereocentre_flags(copy, counts.total, counts.implicit, classes);
    if (size_t(atom) < flags.size() && flags[size_t(atom)] != 0) return true;
  } catch (const std::exception&) {
    return false;
  }
  bool any_isotope = false;
  for (int32_t a : copy.atom_slots()) any_isotope = any_isotope || copy.atoms[size_t(a)].iso != 0;
  // Without an isotope label the negative answer of the perception is final.
  if (!any_isotope) return false;
  // The isotope comparison is limited to atoms whose bonds are all single and not aromatic.
  for (int32_t b : copy.incident_bonds(atom))
    if (copy.bonds[size_t(b)].order > 1 || is_aromatic_bond(copy.bonds[size_t(b)])) return false;
  // The isotope is mixed into each class, and four refinement passes then carry the difference up
  // to four bonds outwards. The first pass already separates a CH3 carbon from a CD3 carbon with
  // explicit deuterium.
  for (int32_t a : copy.atom_slots()) classes[size_t(a)] = mix(classes[size_t(a)], uint64_t(copy.atoms[size_t(a)].iso) + 1);
  for (int pass = 0; pass < 4; ++pass) classes = refine(copy, classes, true);
  std::vector<uint64_t> keys;
  // Hydrogens are keyed by isotope alone. A plain explicit hydrogen gets the same key as the
  // implicit ones added below, so the two forms count as equal ligands.
  for (int32_t n : copy.neighbors(atom))
    keys.push_back(elem(copy, n) == 1 ? uint64_t(copy.atoms[size_t(n)].iso) + 0x480000 : classes[size_t(n)]);
  for (int i = 0; i < copy.implicit_hydrogens(atom); ++i) keys.push_back(0x480000);
  if (keys.size() != 4) return false;
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

}  // namespace

// Positive when x outranks y, negative when y outranks x, 0 for a tie. The sorting and the choice
// of reference atoms below depend on this sign.
int cip_priority(const MoleculeGraph& graph, int32_t centre, int32_t x, int32_t y) {
  // The labeller's comparison is negative when its first ligand ranks higher.
  return -cip_compare_ligands(graph, centre, x, y);
}

// Tests only element, ligand count, charge and bond orders; whether the ligands differ is left to
// is_stereocentre_candidate.
bool has_stereocentre_geometry(const MoleculeGraph& graph, int32_t atom) {
  const HCount c = hydrogen_count(graph, atom);
  const int e = elem(graph, atom);
  if (c.h + c.d == 4) {
    static const std::set<int> tetrahedral = {5, 6, 7, 14, 15, 16, 32, 33, 34, 50};
    return tetrahedral.count(e) > 0;
  }
  if (c.h + c.d != 3) return false;
  const int s = bond_order_total(graph, atom), q = graph.atoms[size_t(atom)].charge;
  // A sulfoxide has bond orders 2 + 1 + 1 = 4; a sulfonium has charge 1 and three single bonds.
  if (e == 16 || e == 34) return s == 4 || (q == 1 && s == 3);
  // The total covers drawn bonds only, so a secondary phosphine with an implicit hydrogen reaches
  // 2 and fails.
  if (e == 15 || e == 33) return s == 3;
  if (e == 7) {
    if (q != 0 || s != 3) return false;
    std::vector<int32_t> heavy;
    for (int32_t n : graph.neighbors(atom))
      if (elem(graph, n) != 1) heavy.push_back(n);
    // Two neighbours bonded to each other close a three-membered ring with the nitrogen, as in
    // aziridine; only then does three-coordinate nitrogen pass.
    for (size_t i = 0; i < heavy.size(); ++i)
      for (size_t j = i + 1; j < heavy.size(); ++j)
        if (graph.bond_between(heavy[i], heavy[j]) >= 0) return true;
  }
  return false;
}

// True for a heteroatom whose ligands are treated as interchangeable: it bears an explicit
// terminal hydrogen, or two end groups of the same element and isotope that carry nothing but
// hydrogen.
bool heteroatom_centre_is_averaged(const MoleculeGraph& graph, int32_t atom) {
  static const std::set<int> examined = {7, 15, 16, 33, 34}, terminal = {7, 8, 16, 34, 52};
  if (!examined.count(elem(graph, atom))) return false;
  std::set<std::pair<int, int>> seen;
  for (int32_t n : graph.neighbors(atom)) {
    if (elem(graph, n) == 1) {
      // A hydrogen with a second neighbour is a bridge and does not count.
      if (graph.neighbors(n).size() == 1) return true;
      continue;
    }
    if (!terminal.count(elem(graph, n))) continue;
    bool only_hydrogens = true;
    for (int32_t m : graph.neighbors(n)) only_hydrogens = only_hydrogens && (m == atom || elem(graph, m) == 1);
    if (!only_hydrogens) continue;
    // Bond order and charge are not part of the key, so P=O and P-OH on one phosphorus match as
    // two oxygens. An oxygen with mass 18 beside an unlabelled one stays distinct.
    if (!seen.insert({elem(graph, n), graph.atoms[size_t(n)].iso}).second) return true;
  }
  return false;
}

bool is_potential_stereocentre(const MoleculeGraph& graph, int32_t atom) {
  return has_stereocentre_geometry(graph, atom) && !heteroatom_centre_is_averaged(graph, atom);
}

// Runs one perception for the whole graph and returns flags indexed by atom slot, which spares
// flagged atoms their own copy and perception in symmetry_test_says_centre.
std::vector<int> stereocentre_class_screen(const MoleculeGraph& graph) {
  // The first round of the perception's marking reads symmetry classes and bonds
  // only, never a stored parity, so it holds for every atom whatever the stereo.
  MoleculeGraph copy = graph.copy_structure();
  std::vector<int> flags(size_t(copy.atom_slot_count), 0);
  try {
    perceive_aromaticity(copy, RingSet{});
    const StereoHydrogenCounts counts = stereo_hydrogen_counts(copy);
    mark_new_stereocentres(copy, flags, atom_symmetry_classes(copy), counts.total, 0);
  } catch (const std::exception&) {
    // An empty list is a valid result: the size check in the symmetry test then skips the shortcut
    // for each atom.
    return {};
  }
  return flags;
}

bool is_stereocentre_candidate(const MoleculeGraph& graph, int32_t atom) {
  return is_stereocentre_candidate(graph, atom, nullptr);
}

// Four-coordinate atoms go to the symmetry test, except P, S, As and Se with a multiple bond.
// Those, and the three-coordinate centres, are judged by whether all neighbour classes differ.
bool is_stereocentre_candidate(const MoleculeGraph& graph, int32_t atom, const std::vector<int>* screen) {
  if (!graph.is_atom_live(atom) || !is_potential_stereocentre(graph, atom)) return false;
  const HCount c = hydrogen_count(graph, atom);
  const int t = c.h + c.d, e = elem(graph, atom);
  bool multiple = false;
  for (int32_t b : graph.incident_bonds(atom)) multiple = multiple || graph.bonds[size_t(b)].order > 1;
  // Three-coordinate nitrogen is refused here even in a three-membered ring, where the geometry
  // test accepts it.
  if (t == 3 && e == 7) return false;
  const bool pase = e == 15 || e == 16 || e == 33 || e == 34;
  if (t == 4 && (!multiple || !pase)) return symmetry_test_says_centre(graph, atom, screen);
  if (t != 3 && t != 4) return false;
  // From here on no ligand is a hydrogen, so the drawn neighbours compared below are the complete
  // set.
  if (c.h > 0) return false;
  std::vector<uint64_t> classes = atom_symmetry_classes(graph);
  size_t previous = 0;
  for (int pass = 0; pass < 64; ++pass) {
    std::set<uint64_t> distinct;
    for (int32_t a : graph.atom_slots()) distinct.insert(classes[size_t(a)]);
    // Refinement ends once a pass no longer raises the number of classes, or after 64 passes.
    // Starting from 0 makes sure that at least one pass runs.
    if (distinct.size() == previous) break;
    previous = distinct.size();
    // Uses stored bond orders, so a doubly bonded oxygen and a singly bonded one fall into
    // different classes.
    classes = refine(graph, classes, false);
  }
  std::vector<uint64_t> keys;
  for (int32_t n : graph.neighbors(atom)) keys.push_back(classes[size_t(n)]);
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

// Neighbours from highest to lowest priority, or an empty list if two tie or there are not three
// or four of them.
std::vector<int32_t> cip_ordered_neighbours(const MoleculeGraph& graph, int32_t atom) {
  std::vector<int32_t> n = graph.neighbors(atom);
  if (n.size() < 3 || n.size() > 4) return {};
  // Insertion sort, highest priority first; any tie empties the list.
  for (size_t i = 1; i < n.size(); ++i)
    for (size_t j = i; j > 0; --j) {
      const int c = cip_priority(graph, atom, n[j - 1], n[j]);
      if (c == 0) return {};
      if (c > 0) break;
      std::swap(n[j - 1], n[j]);
    }
  for (size_t i = 1; i < n.size(); ++i)
    if (cip_priority(graph, atom, n[i - 1], n[i]) == 0) return {};
  // The centre's own index goes first in place of the undrawn ligand, such as an implicit hydrogen
  // or lone pair, so a filled list has four entries. Neighbours 7 > 5 > 9 on atom 2 give 2, 7, 5,
  // 9.
  if (n.size() == 3) n.insert(n.begin(), atom);
  return n;
}

// Each implicit hydrogen is entered as -1, so the length of the list equals the number of ligands
// apart from exclude. Explicit hydrogens keep their atom index.
std::vector<int32_t> other_substituents_with_implicit_h(const MoleculeGraph& graph, int32_t atom, int32_t exclude) {
  std::vector<int32_t> out;
  for (int32_t b : graph.incident_bonds(atom)) {
    const int32_t n = graph.other_atom(b, atom);
    if (n != exclude) out.push_back(n);
  }
  for (int i = 0; i < graph.implicit_hydrogens(atom); ++i) out.push_back(-1);
  return out;
}

// Considers drawn neighbours only and returns -1 when there are none. For a =CHCl end with an
// implicit hydrogen the answer is the chlorine. A tie keeps the one met first.
int32_t lowest_ranked_substituent(const MoleculeGraph& graph, int32_t atom, int32_t exclude) {
  int32_t choice = -1;
  for (int32_t b : graph.incident_bonds(atom)) {
    const int32_t n = graph.other_atom(b, atom);
    if (n == exclude) continue;
    if (choice < 0 || cip_priority(graph, atom, choice, n) > 0) choice = n;
  }
  return choice;
}

std::vector<uint8_t> sssr_ring_atom_flags(const MoleculeGraph& graph) {
  std::vector<uint8_t> flags(size_t(graph.atom_slot_count), 0);
  for (const auto& ring : find_sssr(graph))
    for (int32_t a : ring) flags[size_t(a)] = 1;
  return flags;
}

// Refuses a double bond in a ring of three to six atoms. It searches outwards from a, without
// using the bond itself, and fails the bond if it reaches b within five steps. Cyclohexene is
// refused because b is five steps away; in cycloheptene it is six.
bool double_bond_can_be_stereogenic(const MoleculeGraph& graph, int32_t bond, const std::vector<uint8_t>& ring) {
  if (!graph.is_bond_live(bond)) return true;
  const int32_t a = graph.bonds[size_t(bond)].atom1, b = graph.bonds[size_t(bond)].atom2;
  // A bond with an end outside all rings cannot be a ring bond, so no search is needed.
  if (!ring[size_t(a)] || !ring[size_t(b)]) return true;
  std::set<int32_t> taken = {a};
  std::vector<int32_t> layer;
  for (int32_t n : graph.neighbors(a))
    if (n != b) layer.push_back(n);
  for (int depth = 0; depth < 5 && !layer.empty(); ++depth) {
    std::vector<int32_t> next;
    for (int32_t x : layer) {
      if (x == b) return false;
      // The whole layer is marked before the next one is built, so the search does not step back
      // or sideways within it.
      taken.insert(x);
    }
    for (int32_t x : layer)
      for (int32_t n : graph.neighbors(x))
        if (ring[size_t(n)] && !taken.count(n) && std::find(next.begin(), next.end(), n) == next.end()) next.push_back(n);
    layer = std::move(next);
  }
  return true;
}

namespace {

// Tells whether the substituents at one end of a double bond can be told apart.
bool end_passes(const MoleculeGraph& graph, int32_t end, int32_t other) {
  const std::vector<int32_t> s = other_substituents_with_implicit_h(graph, end, other);
  // With a single substituent only neutral nitrogen passes, as in an oxime, where the lone pair
  // takes the other place.
  if (s.size() == 1) return elem(graph, end) == 7 && graph.atoms[size_t(end)].charge == 0;
  if (s.size() != 2) return false;
  const int markers = int(s[0] == -1) + int(s[1] == -1);
  // One implicit hydrogen beside a drawn atom always differs from it; two, as in =CH2, never
  // differ. Two drawn atoms need different priorities.
  if (markers == 1) return true;
  if (markers == 2) return false;
  return cip_priority(graph, end, s[0], s[1]) != 0;
}

}  // namespace

// Collects the candidate centres and double bonds. The index maps lead from an atom or bond to its
// entry, and the free sets start out holding every entry.
StereoRegistry build_stereo_registry(const MoleculeGraph& graph) {
  StereoRegistry r;
  // Computed once before the loop and shared by all atoms.
  const std::vector<int> screen = stereocentre_class_screen(graph);
  for (int32_t a : graph.atom_slots()) {
    if (!is_stereocentre_candidate(graph, a, &screen)) continue;
    // Must come before the push, since the current size is the position of the entry about to be
    // added.
    r.centre_index[a] = r.centres.size();
    r.centres.push_back({a, true, cip_ordered_neighbours(graph, a)});
    r.free_centres.insert(a);
  }
  std::vector<uint8_t> ring;  // found at the first double bond
  for (int32_t bond : graph.bond_slots()) {
    const BondRecord& rec = graph.bonds[size_t(bond)];
    if (rec.order != 2) continue;
    const int32_t b = rec.atom1, c = rec.atom2;
    if (!end_passes(graph, b, c) || !end_passes(graph, c, b)) continue;
    // An empty list means the flags have not been computed yet; once computed they have one entry
    // per atom slot.
    if (ring.empty()) ring = sssr_ring_atom_flags(graph);
    if (!double_bond_can_be_stereogenic(graph, bond, ring)) continue;
    StereoBondEntry e{bond, {}};
    const int32_t r1 = lowest_ranked_substituent(graph, b, c), r2 = lowest_ranked_substituent(graph, c, b);
    // The references run from one end substituent across the bond to the other. An end with only
    // an implicit hydrogen, such as =NH, has no atom to refer to, so the bond is entered without
    // them.
    if (r1 >= 0 && r2 >= 0) e.references = {r1, b, c, r2};
    r.bond_index[bond] = r.bonds.size();
    r.bonds.push_back(std::move(e));
    r.free_bonds.insert(bond);
  }
  return r;
}

}  // namespace quorvane::naming
