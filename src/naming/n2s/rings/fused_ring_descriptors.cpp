// Fusion descriptors ([3,2-b], [1',2':3,4], letters or locants alone, or none) as
// two equally long atom lists, one per component, handed to the atom fusion.
#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <tuple>

#include "chem/ring_sets.h"
#include "chem/sssr.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/rings/fused_ring_builder.h"

namespace quorvane::naming {

// ---- text helpers -----------------------------------------------------------------------

std::string fusion_descriptor_text(const PtNode& fusion) {
  const std::string& t = fusion.value;
  // Text under two characters cannot hold a bracket pair, and t.size() - 2 would wrap round to a
  // huge length.
  if (t.size() < 2) return {};
  // The first and last characters go, whatever they are, and the rest is lowered: "[3,2-B]" gives
  // "3,2-b".
  return to_lower_ascii(t.substr(1, t.size() - 2));
}

// Returns the child's locants first and the parent's letters second, with an empty string for the
// half that is not written. "3,2-b" gives {"3,2", "b"}, "b" gives {"", "b"} and "2,3" gives
// {"2,3", ""}; without a hyphen, a comma is what marks the text as locants.
std::pair<std::string, std::string> split_fusion_descriptor(const std::string& descriptor) {
  const std::vector<std::string> fields = split_string(descriptor, '-');
  if (fields.size() == 2) return {fields[0], fields[1]};
  if (fields[0].find(',') == std::string::npos) return {"", fields[0]};
  return {fields[0], ""};
}

std::vector<std::string> split_multiplied_descriptor(const std::string& descriptor) {
  // The separators are tried from the widest grouping to the narrowest, and the first that yields
  // two fields wins. "1,2;3,4" is therefore cut into "1,2" and "3,4" with the commas left inside;
  // trying the comma first would tear the locant pairs apart.
  for (char sep : {';', ':', ','}) {
    std::vector<std::string> fields = split_string(descriptor, sep);
    if (fields.size() >= 2) return fields;
  }
  // An empty result means that the text does not divide into several descriptors.
  return {};
}

std::string strip_primes(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\'') out += c;
  return out;
}

int count_terminal_primes(const std::string& text) {
  int n = 0;
  // Counts backwards from the end and stops before index 0, so the first character is never
  // counted as a prime. "3''" gives 2, while a lone "'" and an empty text give 0.
  for (size_t i = text.size(); i-- > 1 && text[i] == '\'';) ++n;
  return n;
}

// ---- component checks and relabelling ----------------------------------------------------

void check_fusion_component(const Frag& frag) {
  // Ring flags are read only for atoms that in_ring covers; an atom beyond its end passes this
  // test.
  for (int32_t a : frag.graph.atom_slots())
    if (size_t(a) < frag.in_ring.size() && frag.in_ring[size_t(a)] == 0)
      throw_deferred_feature("fused ring: a fusion component has a non-cyclic atom");
  for (int32_t a : frag.graph.atom_slots())
    if (frag.graph.atoms[size_t(a)].chirality != 0)
      throw_deferred_feature("fused ring: stereocentre in a fusion component not yet supported");
}

void add_fusion_primes(Frag& frag, int count) {
  // A negative count must not reach the size_t conversion below, where it would ask for an
  // enormous string.
  if (count < 1) return;
  // Matches locants such as "3", "3a", "2^1" and ones that already carry primes. Letter locants
  // such as "N" do not match and stay as they are.
  static const std::regex numeric("[0-9]+(\\^[0-9]+)?[a-z]?'*");
  const std::string primes(size_t(count), '\'');
  for (int32_t a : frag.graph.atom_slots()) {
    // The locants are copied, because clear_locants_at below empties the atom's own list before
    // the new ones are added.
    const std::vector<std::string> old = frag.locants_at(a);
    std::vector<std::string> renamed;
    bool changed = false;
    for (const std::string& l : old) {
      if (std::regex_match(l, numeric)) {
        // New primes go after the ones already there, so "2'" with a count of 1 becomes "2''".
        renamed.push_back(l + primes);
        changed = true;
      } else {
        renamed.push_back(l);
      }
    }
    if (!changed) continue;
    frag.clear_locants_at(a);
    // The locants go back in their old order, which matters to callers that take an atom's first
    // locant.
    for (const std::string& l : renamed) frag.add_locant(a, l);
  }
}

bool all_ring_atoms_alike(const Frag& frag) {
  const std::vector<int32_t> atoms = frag.live_atom_list();
  if (atoms.empty()) return false;
  // Every atom is compared with the first one. Since the test is plain equality of element, bond
  // order sum and spare flag, that is enough to show that all of them agree with each other.
  const int32_t f = atoms.front();
  for (int32_t a : atoms)
    if (frag.element(a) != frag.element(f) || bond_order_sum(frag, a) != bond_order_sum(frag, f) ||
        frag.spare(a) != frag.spare(f))
      return false;
  return true;
}

// Returns the atoms of the outer boundary in walking order. For several rings the boundary is made
// of the bonds that lie in exactly one ring: naphthalene has 11 bonds, the shared one lies in two
// rings, and the other 10 form a closed walk over 10 atoms.
std::vector<int32_t> ring_periphery(const Frag& frag) {
  const RingSet rings = find_sssr(frag.graph);
  if (rings.empty()) throw_deferred_feature("fused ring: no rings found in a fusion component");
  // A single ring is its own boundary, so its atoms are returned in the order that the ring search
  // gave.
  if (rings.size() == 1) return rings.front();
  const RingMembership membership = bond_ring_membership(frag.graph, rings);
  // Bonds in ascending id order, so that ties between equal paths are settled the
  // same way on every run.
  std::vector<int32_t> bonds;
  for (const auto& [bond, list] : membership)
    if (list.size() == 1) bonds.push_back(bond);
  std::sort(bonds.begin(), bonds.end());
  if (bonds.empty()) throw_deferred_feature("fused ring: could not find a peripheral boundary");
  // Remembers atoms in the order they are first met. The walk starts from the first of these,
  // which ties the start to the sorted bonds.
  std::vector<int32_t> order;
  std::map<int32_t, std::vector<int32_t>> adjacency;
  const auto link = [&](int32_t x, int32_t y) {
    if (!adjacency.count(x)) order.push_back(x);
    adjacency[x].push_back(y);
  };
  for (int32_t b : bonds) {
    const BondRecord& rec = frag.graph.bonds[size_t(b)];
    link(rec.atom1, rec.atom2);
    link(rec.atom2, rec.atom1);
  }
  const int32_t start = order.front();
  std::vector<int32_t> path = {start};
  // No atom has index -1, so the first step may go to either neighbour. The one linked first is
  // taken, and this fixes the direction of the whole walk.
  int32_t previous = -1, current = start;
  for (;;) {
    int32_t next = -1;
    for (int32_t n : adjacency[current])
      if (n != previous) {
        next = n;
        break;
      }
    if (next < 0) throw_deferred_feature("fused ring: peripheral walk broken");
    // The start is left out when the walk comes back to it, so the list is a cycle without a
    // repeated atom.
    if (next == start) return path;
    path.push_back(next);
    // A walk that has passed more atoms than the boundary holds is circling in a loop that misses
    // the start, and would never end.
    if (path.size() > adjacency.size()) throw_deferred_feature("fused ring: peripheral walk did not close");
    previous = current;
    current = next;
  }
}

// Turns locants into a run of atoms along the periphery, in the order from the first locant to the
// last and with both ends included. A negative expected count accepts a run of any length;
// otherwise the run must have exactly that many atoms. The locant list must not be empty. An empty
// result means that no run fits, and the callers turn it into an error.
std::vector<int32_t> atoms_for_locants(const Frag& frag, const std::vector<std::string>& locants, int expected) {
  const std::vector<int32_t> periphery = ring_periphery(frag);
  const int length = int(periphery.size());
  const int32_t first = frag.atom_position_by_locant_or_throw(locants.front());
  const int32_t last = frag.atom_position_by_locant_or_throw(locants.back());
  const auto position = [&periphery](int32_t atom) {
    const auto it = std::find(periphery.begin(), periphery.end(), atom);
    return it == periphery.end() ? -1 : int(it - periphery.begin());
  };
  const int s = position(first);
  if (s < 0) throw_deferred_feature("fused ring: locant '" + locants.front() + "' is not on the ring periphery");
  const int t = position(last);
  if (t < 0) throw_deferred_feature("fused ring: locant '" + locants.back() + "' is not on the ring periphery");
  // Walks from the first locant to the last in one direction. On a six-membered ring in numbering
  // order, locants 2 and 3 give two atoms with step 1, but six with step -1.
  const auto path = [&](int step) {
    std::vector<int32_t> out;
    // Adding length before the second remainder keeps the index from going negative when step -1
    // leaves position 0.
    for (int p = s, n = 0; n <= length; p = ((p + step) % length + length) % length, ++n) {
      out.push_back(periphery[size_t(p)]);
      if (p == t) return out;
    }
    return std::vector<int32_t>{};
  };
  const auto valid = [&](const std::vector<int32_t>& p) {
    if (p.empty() || (expected >= 0 && int(p.size()) != expected)) return false;
    // Locants between the first and the last need only lie somewhere on the run; their order is
    // not compared. They are what tells the two ways round apart when both have an acceptable
    // length.
    for (size_t i = 1; i + 1 < locants.size(); ++i)
      if (std::find(p.begin(), p.end(), frag.atom_position_by_locant_or_throw(locants[i])) == p.end()) return false;
    return true;
  };
  std::vector<int32_t> result;
  if (std::vector<int32_t> forward = path(1); valid(forward)) result = forward;
  // With a fixed count the backward run is tried only if the forward one failed. With a free count
  // both are tried and the shorter wins, a tie going to the forward run.
  if (result.empty() || expected < 0) {
    std::vector<int32_t> backward = path(-1);
    if (valid(backward) && (result.empty() || expected >= 0 || backward.size() < result.size())) result = backward;
  }
  return result;
}

// Index i of the result is the first atom of the bond with letter 'a' + i, so index 0 is locant 1
// and bond a runs from there to index 1.
std::vector<int32_t> lettered_periphery(const Frag& parent) {
  // Peripheral bonds are lettered from 1-2 on, round the periphery in the direction
  // of the numbering, whatever order the component's atoms were written in.
  const auto numbered = [&parent](int32_t atom, const char* locant) {
    // The comparison ignores primes, so a parent that add_fusion_primes has already relabelled
    // still shows its 1 and 2.
    if (size_t(atom) >= parent.locants.size()) return false;
    for (const std::string& l : parent.locants[size_t(atom)])
      if (strip_primes(l) == locant) return true;
    return false;
  };
  const std::vector<int32_t> list = parent.live_atom_list();
  const auto one = std::find_if(list.begin(), list.end(), [&](int32_t a) { return numbered(a, "1"); });
  if (one != list.end() && list.size() >= 3) {
    std::vector<int32_t> periphery = ring_periphery(parent);
    const auto at = std::find(periphery.begin(), periphery.end(), *one);
    if (at != periphery.end()) {
      // Rotation brings atom 1 to the front but keeps the direction of the walk, which may run
      // against the numbering.
      std::rotate(periphery.begin(), at, periphery.end());
      // Atom 2 at the back means that the walk runs the wrong way. Everything after the front is
      // reversed, so that 1 stays first and 2 comes second.
      if (periphery.size() > 2 && numbered(periphery.back(), "2") && !numbered(periphery[1], "2"))
        std::reverse(periphery.begin() + 1, periphery.end());
      if (numbered(periphery[1], "2")) return periphery;
    }
  }
  // No plain 1 and 2 on the periphery: the atoms are taken as written, from the
  // first atom round to the last one bonded to it. A parent written without
  // locants has no lettered bonds to fuse on.
  if (list.size() < 3) throw_deferred_feature("fused ring: parent ring too small");
  if (parent.first_locant_at(list.front()).empty())
    throw_deferred_feature("fused ring: the parent ring has no locants to letter its bonds");
  // Looks for the atom that closes the ring back to the first one. Position 1 is merely the next
  // atom along; of the other bonded positions the smallest is kept. A six-membered ring written in
  // order has its first atom bonded to positions 1 and 5, so end is 5 and all six atoms are
  // returned.
  int end = -1;
  for (int32_t n : parent.graph.neighbors(list.front())) {
    const auto it = std::find(list.begin(), list.end(), n);
    if (it == list.end()) continue;
    const int pos = int(it - list.begin());
    if (pos != 1 && (end < 0 || pos < end)) end = pos;
  }
  if (end < 0) throw_deferred_feature("fused ring: could not find the parent ring's periphery");
  return std::vector<int32_t>(list.begin(), list.begin() + end + 1);
}

std::vector<std::string> implicit_fusion_letters(const BuildState& state, const Frag& parent,
                                                 const std::vector<int32_t>& list, int count) {
  // Looks for count + 1 consecutive carbons that still have two bonds, from the end of the
  // periphery towards its start, so the latest suitable bonds are found first. The list must be in
  // the order of lettered_periphery, since the letters are made from its indices.
  const int length = int(list.size());
  if (length == 0) return {};
  std::vector<int> run;
  for (int visit = 0; visit <= length; ++visit) {
    // The extra visit returns to the last index after index 0, so that a run can also cross the
    // bond that closes the ring.
    const int k = visit < length ? length - 1 - visit : length - 1;
    const int32_t atom = list[size_t(k)], next = list[size_t((k + 1) % length)];
    if (parent.element(atom) == 6 && fusion_bond_count(state, parent, atom) == 2 &&
        (run.empty() || atoms_bonded(parent, atom, next))) {
      run.push_back(k);
      if (int(run.size()) == count + 1) {
        // The indices were gathered downwards and are turned to follow the lettering. With six
        // free carbons and a count of 1, the run 5, 4 becomes 4, 5 and gives "e"; the closing run
        // 0, 5 becomes 5, 0 and gives "f".
        std::reverse(run.begin(), run.end());
        std::vector<std::string> letters;
        for (int i = 0; i < count; ++i) letters.push_back(std::string(1, char('a' + run[size_t(i)])));
        return letters;
      }
    } else {
      run.clear();
    }
  }
  // An empty result tells fuse_first_order that no run is long enough.
  return {};
}

// The child's counterpart of implicit_fusion_letters: it searches forwards from the first atom, so
// the earliest suitable carbons win. A six-membered ring numbered 1 to 6 with nitrogen at 1 gives
// 2 and 3 for a count of 1.
std::vector<std::string> implicit_fusion_locants(const BuildState& state, const Frag& child, int count) {
  const std::vector<int32_t> list = child.live_atom_list();
  const int length = int(list.size());
  if (length == 0) return {};
  std::vector<std::string> run;
  for (int visit = 0; visit <= length; ++visit) {
    // The last visit comes back to index 0, which lets a run join the final atom to the first.
    const int k = visit % length;
    const int32_t atom = list[size_t(k)], previous = list[size_t((k - 1 + length) % length)];
    if (child.element(atom) == 6 && fusion_bond_count(state, child, atom) == 2 &&
        (run.empty() || atoms_bonded(child, atom, previous))) {
      run.push_back(child.first_locant_at(atom));
      if (int(run.size()) == count + 1) return run;
    } else {
      run.clear();
    }
  }
  return {};
}

// ---- the fusion operations ---------------------------------------------------------------

namespace {

// Pairs each atom index with its fragment, because fuse_atoms handles atoms of different fragments
// in one list.
std::vector<AtomRef> refs(Frag& frag, const std::vector<int32_t>& atoms) {
  std::vector<AtomRef> out;
  for (int32_t a : atoms) out.push_back({&frag, a});
  return out;
}

}  // namespace

namespace {

// The atoms of a monocycle with no fusion yet, in ring order; empty for anything else.
std::vector<int32_t> free_monocycle(const BuildState& state, const Frag& frag) {
  const std::vector<int32_t> atoms = frag.live_atom_list();
  // Fewer than three atoms cannot close a ring.
  if (atoms.size() < 3) return {};
  for (int32_t a : atoms)
    if (fusion_bond_count(state, frag, a) != 2 || frag.graph.neighbors(a).size() != 2) return {};
  std::vector<int32_t> ring = {atoms.front()};
  int32_t previous = -1;
  // Each atom has exactly two neighbours here, so leaving out the previous atom and the front
  // gives one way on. Finding none before all atoms are used means that the ring closed early and
  // other atoms lie outside it.
  while (ring.size() < atoms.size()) {
    int32_t next = -1;
    for (int32_t n : frag.graph.neighbors(ring.back()))
      if (n != previous && n != ring.front()) next = n;
    if (next < 0) return {};
    previous = ring.back();
    ring.push_back(next);
  }
  return atoms_bonded(frag, ring.back(), ring.front()) ? ring : std::vector<int32_t>{};
}

// The elements round the ring from the atom after `from` to the atom before it,
// going forward or backward.
std::vector<int> path_elements(const Frag& frag, const std::vector<int32_t>& ring, size_t from, bool forward) {
  std::vector<int> out;
  // Adding n before step is subtracted keeps the unsigned index from wrapping below zero on the
  // backward walk.
  const size_t n = ring.size();
  for (size_t step = 1; step < n; ++step)
    out.push_back(frag.element(ring[forward ? (from + step) % n : (from + n - step) % n]));
  return out;
}

}  // namespace

void refuse_ambiguous_unlocanted_fusion(const BuildState& state, const Frag& child, const Frag& parent) {
  // A Hantzsch-Widman component whose heteroatoms took lowest locants as a guess
  // ("imidazothiadiazole": the thiadiazole may be any of four isomers, fused at any
  // bond) leaves the ring system open.
  for (const Frag* f : {&child, &parent})
    if (f->token && f->token->attribute_or("heteroatomsGuessed", "") == "yes")
      throw_deferred_feature("fused ring: a fusion name without fusion locants names more than one ring system");
  const std::vector<int32_t> c = free_monocycle(state, child), p = free_monocycle(state, parent);
  // Only two plain unfused rings are compared. A component that is already fused or has more than
  // one ring passes without a count.
  if (c.empty() || p.empty()) return;
  const bool benzo = c.size() == 6 && std::all_of(c.begin(), c.end(), [&](int32_t a) { return child.element(a) == 6; });
  // An all-carbon six-membered child on a five-membered parent is let through before the bicycles
  // are counted; the fusion bond is then left to the implicit search.
  if (benzo && p.size() == 5) return;
  // A shared bond (A, B): the bicycle is the child's path from A to B with the
  // parent's path from A to B, read from either end and with either ring first.
  // The shared atoms are carbon or nitrogen alike in both rings: a ring nitrogen
  // takes a third bond as a fusion atom ("imidazothiazole" may be the C-C fused
  // imidazo[4,5-d]thiazole or imidazo[2,1-b]thiazole, fused at N).
  using Path = std::vector<int>;
  using Bicycle = std::tuple<int, int, Path, Path>;
  // A set, because many pairs of bonds describe the same bicycle and must count once.
  std::set<Bicycle> bicycles;
  auto fusion_atom = [](int element) { return element == 6 || element == 7; };
  struct Side {
    int first, second;  // elements of the bond's atoms
    Path path;          // from the second round to the first, both left out
  };
  // Each ring's path round from one atom of a fusible bond to the other.
  const auto fusible_sides = [&](const Frag& f, const std::vector<int32_t>& ring) {
    std::vector<Side> out;
    for (size_t i = 0; i < ring.size(); ++i) {
      const int ea = f.element(ring[i]), eb = f.element(ring[(i + 1) % ring.size()]);
      if (!fusion_atom(ea) || !fusion_atom(eb)) continue;
      // The path starts after the bond's second atom and runs round to its first, which pop_back
      // then drops. In a five-membered ring with i = 0 it covers atoms 2, 3, 4, 0 and keeps 2, 3,
      // 4.
      Path path = path_elements(f, ring, i + 1, true);
      path.pop_back();
      out.push_back({ea, eb, std::move(path)});
    }
    return out;
  };
  const std::vector<Side> parent_sides = fusible_sides(parent, p);
  for (const Side& cs : fusible_sides(child, c)) {
    for (const Side& ps : parent_sides) {
      for (const bool flip : {false, true}) {
        // Unflipped the bond's first atoms are one atom, flipped the first of one
        // is the second of the other.
        if (cs.first != (flip ? ps.second : ps.first) || cs.second != (flip ? ps.first : ps.second)) continue;
        Path x = cs.path, y = ps.path;
        // When flipped, the parent's path runs from the child's first atom to its second, so it is
        // turned to run the same way as the child's.
        if (flip) std::reverse(y.begin(), y.end());
        Path rx(x.rbegin(), x.rend()), ry(y.rbegin(), y.rend());
        const int a = cs.first, b = cs.second;
        // The smallest of the four equivalent readings stands for the bicycle, so symmetric copies
        // fall together. Two benzene rings leave one entry and pass; two thiophene rings leave
        // four and are refused.
        bicycles.insert(std::min({Bicycle{a, b, x, y}, Bicycle{b, a, rx, ry}, Bicycle{a, b, y, x},
                                  Bicycle{b, a, ry, rx}}));
      }
    }
  }
  if (bicycles.size() > 1)
    throw_deferred_feature("fused ring: a fusion name without fusion locants names more than one ring system");
}

// Resolves each side to a run of atoms and fuses the runs pairwise. What the descriptor leaves out
// is searched for among carbons that are still free. For "3,2-b" the child's atoms 3 and 2 meet
// the parent's atoms 2 and 3, in that order.
void fuse_first_order(BuildState& state, const std::optional<std::string>& descriptor, Frag& child, Frag& parent) {
  std::vector<std::string> child_locants, letters;
  if (descriptor) {
    const std::vector<std::string> fields = split_string(*descriptor, '-');
    if (fields.size() == 2) {
      child_locants = split_string(fields[0], ',');
      for (char c : fields[1]) letters.push_back(std::string(1, c));
    } else if (fields[0].find(',') == std::string::npos) {
      for (char c : fields[0]) letters.push_back(std::string(1, c));
    } else {
      child_locants = split_string(fields[0], ',');
    }
  }
  int count;
  if (!child_locants.empty()) {
    if (child_locants.size() < 2) throw_deferred_feature("fused ring: at least two numerical locants are required to perform fusion");
    // A run of n locants spans n - 1 bonds, and a missing set of letters must cover the same
    // number.
    count = int(child_locants.size()) - 1;
  } else {
    // Without letters or locants a single shared bond is assumed; otherwise each letter stands for
    // one bond.
    count = letters.empty() ? 1 : int(letters.size());
    child_locants = implicit_fusion_locants(state, child, count);
    if (child_locants.empty())
      throw_deferred_feature("fused ring: could not find an implicit fusion bond on the attached component");
  }
  std::vector<int32_t> periphery;
  if (letters.empty()) {
    periphery = lettered_periphery(parent);
    letters = implicit_fusion_letters(state, parent, periphery, count);
    if (letters.empty()) throw_deferred_feature("fused ring: could not find an implicit fusion bond on the parent ring");
  }
  // One more atom than there are letters is required, so both runs have equal length before
  // fuse_atoms pairs them.
  const std::vector<int32_t> child_atoms = atoms_for_locants(child, child_locants, int(letters.size()) + 1);
  if (child_atoms.empty()) throw_deferred_feature("fused ring: malformed fusion bracket (child locants)");
  if (periphery.empty()) periphery = lettered_periphery(parent);
  // The first letter gives the start of the run: "b" is index 1, the bond from atom 2 to atom 3.
  const int w = letters.front().empty() ? -1 : letters.front()[0] - 'a';
  if (w < 0 || w >= int(periphery.size()))
    throw_deferred_feature("fused ring: fusion letter locant out of range for the parent ring");
  std::vector<int32_t> parent_atoms;
  // The remainder carries the run over the closing bond: "f" on a six-membered ring takes indices
  // 5 and 0.
  for (size_t i = 0; i <= letters.size(); ++i) parent_atoms.push_back(periphery[(size_t(w) + i) % periphery.size()]);
  fuse_atoms(state, refs(child, child_atoms), refs(parent, parent_atoms));
}

void fuse_by_locants(BuildState& state, Frag& child, Frag& parent, const std::vector<std::string>& child_locants,
                     const std::vector<std::string>& parent_locants) {
  // The child's run may have any length, and its size then fixes how many atoms the parent's run
  // must have. Atoms are paired by position, so the order in which each side's locants are written
  // decides which atom meets which.
  const std::vector<int32_t> c = atoms_for_locants(child, child_locants, -1);
  if (c.empty()) throw_deferred_feature("fused ring: malformed fusion bracket (child locants)");
  const std::vector<int32_t> p = atoms_for_locants(parent, parent_locants, int(c.size()));
  if (p.empty()) throw_deferred_feature("fused ring: malformed fusion bracket (parent locants)");
  fuse_atoms(state, refs(child, c), refs(parent, p));
}

void fuse_higher_order(BuildState& state, const std::string& descriptor, Frag& child, Frag& parent) {
  const std::vector<std::string> fields = split_string(descriptor, ':');
  // The child's locants stand before the colon and the parent's after it: "1',2':3,4" pairs 1'
  // with 3 and 2' with 4.
  if (fields.size() != 2) throw_deferred_feature("fused ring: malformed higher-order fusion bracket");
  fuse_by_locants(state, child, parent, split_string(fields[0], ','), split_string(fields[1], ','));
}

}  // namespace quorvane::naming
