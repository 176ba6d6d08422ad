/*
 * Names a small fused ring system by laying known components on its rings and reading each name
 * back through the parser. fusion_namer first applies the atom and ring gates, then
 * fusion_candidates tries each choice of rings as the base, and names_for_base cites the remaining
 * rings as prefixes. The candidates are sorted from senior to junior and go one by one to
 * verify_fusion_name, which adds indicated hydrogen where the system needs it. All candidates of
 * one call draw on a single read-back budget, and parsed names are kept per thread, so a name
 * tried again costs no second parse.
 */
#include "naming/oc/retained/fusion_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "chem/sssr.h"
#include "naming/n2s/pipeline/structure_comparison.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/retained/fused_parent_namer.h"
#include "platform/environment.h"

namespace quorvane::naming::oc {
namespace {

// The switch is read once per process; changing it after the first call has no effect.
bool fusion_trace_enabled() {
  static const bool on = platform::switch_on(platform::Switch::fusion_trace);
  return on;
}

using Rings = std::vector<std::vector<int32_t>>;

// Accepts a system made of ring atoms alone: a single heavy atom outside the rings, even a
// carbonyl oxygen, refuses it, because the names built here have no place for a substituent.
bool passes_ring_gate(const MoleculeGraph& g, const Rings& rings) {
  std::set<int32_t> ring_atoms;
  for (const auto& r : rings) ring_atoms.insert(r.begin(), r.end());
  int saturated = 0;
  for (const int32_t a : g.atom_slots()) {
    const AtomRecord& at = g.atoms[size_t(a)];
    if (at.elem == 1) continue;
    if (!ring_atoms.count(a)) return false;
    bool unsaturated = at.aromatic != 0;
    for (const int32_t b : g.incident_bonds(a))
      if (g.bonds[size_t(b)].order == 2 || g.bonds[size_t(b)].aromatic) unsaturated = true;
    // An oxygen or sulfur without a double bond counts as saturated too unless it is flagged
    // aromatic, so the limit of two leaves room for, say, one CH2 beside one ring oxygen.
    saturated += !unsaturated;
  }
  if (saturated > 2) return false;
  for (size_t i = 0; i < rings.size(); ++i)
    for (size_t j = i + 1; j < rings.size(); ++j) {
      int shared = 0;
      for (const int32_t a : rings[i]) shared += std::count(rings[j].begin(), rings[j].end(), a) > 0;
      // Two rings may share one bond (two atoms) or nothing. One shared atom is a spiro centre,
      // three or more a bridge, and fusion nomenclature of this kind covers neither.
      if (shared != 0 && shared != 2) return false;
    }
  return true;
}

// Leaves the heavy-atom count in `heavy`; the count is complete only when no atom was refused. The
// lower bound of 8 is two fused five-membered rings: 5 + 5 less the 2 shared atoms.
bool passes_atom_gate(const MoleculeGraph& g, int& heavy) {
  heavy = 0;
  for (const int32_t a : g.atom_slots()) {
    const AtomRecord& at = g.atoms[size_t(a)];
    if (at.elem == 1) continue;
    if (at.charge != 0 || at.iso != 0 || at.radical != 0) return false;
    if (std::strcmp(element_letter(g, a), "?") == 0) return false;
    ++heavy;
  }
  return heavy >= 8 && heavy <= 40;
}

std::set<int32_t> atoms_of(const Rings& rings, const std::vector<int>& chosen) {
  std::set<int32_t> out;
  for (const int r : chosen) out.insert(rings[size_t(r)].begin(), rings[size_t(r)].end());
  return out;
}

// Takes the digits before any letter, so "3a" gives 3 and "10b" gives 10; a locant without leading
// digits gives 0.
int leading_number(const std::string& locant) {
  int n = 0;
  for (const char c : locant) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool carbon_only(const FusionComponent& row) { return std::string(row.pattern).find_first_not_of('C') == std::string::npos; }

// Rings outside the base, in groups of rings fused to one another.
std::vector<std::vector<int>> attached_groups(const Rings& rings, const std::vector<int>& base) {
  std::vector<int> rest;
  for (int r = 0; r < int(rings.size()); ++r)
    if (!std::count(base.begin(), base.end(), r)) rest.push_back(r);
  const auto fused = [&](int a, int b) {
    int shared = 0;
    for (const int32_t x : rings[size_t(a)]) shared += std::count(rings[size_t(b)].begin(), rings[size_t(b)].end(), x) > 0;
    // Two shared atoms mean one common bond, given that passes_ring_gate has let through no other
    // kind of contact than 0 or 2.
    return shared == 2;
  };
  std::vector<std::vector<int>> groups;
  while (!rest.empty()) {
    std::vector<int> group{rest.front()};
    rest.erase(rest.begin());
    // Repeats until a pass adds nothing, since a ring may reach the group only through one that
    // joins later. With rest {0, 2, 3}, ring 0 fused to 3 and 3 to 2, the first pass skips 2 and
    // adds 3, and the second adds 2.
    for (bool grew = true; grew;) {
      grew = false;
      for (auto it = rest.begin(); it != rest.end();) {
        if (std::any_of(group.begin(), group.end(), [&](int g) { return fused(g, *it); })) {
          group.push_back(*it);
          it = rest.erase(it);
          grew = true;
        } else {
          ++it;
        }
      }
    }
    std::sort(group.begin(), group.end());
    groups.push_back(std::move(group));
  }
  return groups;
}

// The attachment options of one group on the base bond (a, b) lettered `letter`.
std::vector<AttachmentOption> group_options(const MoleculeGraph& g, const Rings& rings, const std::vector<int>& group,
                                            char letter, int32_t a, int32_t b) {
  // The group must be one component of the table in its entirety; a group that fits no row gives
  // an empty list, and the caller then drops the base. The atoms a and b come in the direction in
  // which the base is lettered, and that direction decides the order of the cited locants.
  std::vector<AttachmentOption> out;
  const std::vector<int32_t> periphery = ring_set_periphery(rings, group);
  if (periphery.empty()) return out;
  const std::set<int32_t> atoms = atoms_of(rings, group);
  for (const FusionComponent& row : fusion_component_table()) {
    if (row.ring_count != int(group.size())) continue;
    const std::vector<std::string> locants = split_locants(row.locants);
    for (const std::vector<int32_t>& placement : match_fusion_component(g, periphery, atoms, row)) {
      if (placement.size() != locants.size()) continue;
      const auto pa = std::find(placement.begin(), placement.end(), a);
      const auto pb = std::find(placement.begin(), placement.end(), b);
      if (pa == placement.end() || pb == placement.end()) continue;
      const std::string& la = locants[size_t(pa - placement.begin())];
      const std::string& lb = locants[size_t(pb - placement.begin())];
      AttachmentOption o;
      o.letter = letter;
      // The locants follow the base's lettering, not their size: a thiophene whose C2 lies on a
      // and C3 on b gives "2,3", the reverse gives "3,2", and these name different isomers. A
      // single carbocycle has equivalent bonds, so it is cited without locants.
      if (!(row.ring_count == 1 && carbon_only(row))) o.locant_text = la + "," + lb;
      o.lowest_locant = std::min(leading_number(la), leading_number(lb));
      o.row = &row;
      out.push_back(std::move(o));
    }
  }
  return out;
}

// Adds the names that one placement of the base allows. Each early return drops this placement
// entirely, because a name that left out one attached group would describe a smaller system.
void names_for_base(const MoleculeGraph& g, const Rings& rings, const ComponentMatch& base,
                    std::vector<FusionNameCandidate>& out) {
  const FusionComponent& row = *base.row;
  const size_t n = base.mapping.size();
  if (split_locants(row.locants).size() != n) return;
  const int rank = base_component_rank(row);
  const bool benz = is_benz_named_component(row);
  const std::vector<int> tiebreak = base_component_tiebreak(row);
  const std::vector<std::vector<int>> groups = attached_groups(rings, base.rings);
  if (groups.empty()) {
    // The whole system is the component: its name without the indicated
    // hydrogen, which the read-back puts where the system has it.
    std::string own = row.name;
    if (const size_t h = own.find("H-"); h != std::string::npos && h > 0 && own[0] >= '0' && own[0] <= '9')
      own = own.substr(h + 2);
    // The benz flag is false here even for a row such as 1-benzofuran: the component is the whole
    // system, so it must not sort behind the names built on other bases.
    out.push_back({own, false, rank, tiebreak, 0, 0});
    return;
  }
  std::vector<std::vector<AttachmentOption>> options;
  for (const std::vector<int>& group : groups) {
    std::vector<int32_t> shared;
    for (const int32_t x : atoms_of(rings, group))
      if (base.atoms.count(x)) shared.push_back(x);
    // A group has to meet the base in exactly one bond. A third common atom would mean fusion on
    // two sides of the base, which a single letter cannot express.
    if (shared.size() != 2) return;
    size_t i = 0;
    // The bond from atom i to atom i + 1 of the locant order gets letter 'a' + i, and the bond
    // from the last atom back to the first gets the last letter. On pyridine the bond 1-2 is a and
    // 2-3 is b. Reaching n means the shared atoms are not neighbours on the base's periphery; past
    // 25 there is no letter left.
    for (; i < n; ++i) {
      const int32_t p = base.mapping[i], q = base.mapping[(i + 1) % n];
      if ((p == shared[0] && q == shared[1]) || (p == shared[1] && q == shared[0])) break;
    }
    if (i == n || i > 25) return;
    // Passes the bond's atoms in lettering order rather than in the ascending order of `shared`;
    // otherwise the locants in group_options could come out reversed.
    std::vector<AttachmentOption> found =
        group_options(g, rings, group, char('a' + i), base.mapping[i], base.mapping[(i + 1) % n]);
    if (found.empty()) return;
    options.push_back(std::move(found));
  }
  const std::string base_name = base_name_for_fusion(row);
  if (options.size() == 1) {
    for (const AttachmentOption& o : options.front()) {
      const std::string locants = o.locant_text.empty() ? "" : o.locant_text + "-";
      out.push_back({std::string(o.row->prefix) + "[" + locants + o.letter + "]" + base_name, benz, rank, tiebreak,
                     o.letter - 'a', o.lowest_locant});
    }
    return;
  }
  // With two or more groups, only names in which each group is benzo are formed; one group that
  // cannot be benzene ends the attempt. The options of a group all carry the same letter, so the
  // first benzene option serves.
  std::vector<char> letters;
  for (const std::vector<AttachmentOption>& group : options) {
    const auto benzo = std::find_if(group.begin(), group.end(),
                                    [](const AttachmentOption& o) { return std::strcmp(o.row->name, "benzene") == 0; });
    if (benzo == group.end()) return;
    letters.push_back(benzo->letter);
  }
  std::sort(letters.begin(), letters.end());
  if (letters.size() > 4) return;
  // Indexed by the number of groups, which is at least 2 here, so the first two entries only fill
  // the array. Letters d and b are sorted to b,d and give "dibenzo[b,d]" with letter index 1.
  static const char* const multipliers[] = {"", "", "di", "tri", "tetra"};
  std::string name = std::string(multipliers[letters.size()]) + "benzo[";
  for (size_t k = 0; k < letters.size(); ++k) name += (k ? "," : "") + std::string(1, letters[k]);
  out.push_back({name + "]" + base_name, benz, rank, tiebreak, letters.front() - 'a', 0});
}

std::vector<FusionNameCandidate> fusion_candidates(const MoleculeGraph& g, const Rings& rings) {
  std::vector<ComponentMatch> bases;
  const int count = int(rings.size());
  // Each value of `bits` is one non-empty choice of rings: three rings give 7 choices, four give
  // 15. Zero is left out because ring_set_periphery needs at least one ring to find a start atom.
  // The caller's limit of four rings keeps the shift and the number of choices small.
  for (int bits = 1; bits < (1 << count); ++bits) {
    std::vector<int> chosen;
    for (int k = 0; k < count; ++k)
      if (bits & (1 << k)) chosen.push_back(k);
    const std::vector<int32_t> periphery = ring_set_periphery(rings, chosen);
    if (periphery.empty()) continue;
    const std::set<int32_t> atoms = atoms_of(rings, chosen);
    for (const FusionComponent& row : fusion_component_table()) {
      if (row.ring_count != int(chosen.size()) || !may_be_base_component(row)) continue;
      // Each placement becomes a base of its own: turning or mirroring a component changes the
      // bond letters, and the sort below picks the lowest.
      for (std::vector<int32_t>& mapping : match_fusion_component(g, periphery, atoms, row))
        bases.push_back({&row, chosen, atoms, std::move(mapping)});
    }
  }
  std::vector<FusionNameCandidate> out;
  for (const ComponentMatch& base : bases) names_for_base(g, rings, base, out);
  // False sorts before true, so names on benzo-named bases come last whatever their rank. Then
  // come the senior base, the lowest letter and the lowest attached locant. Equal names with equal
  // keys end up side by side, which lets fusion_namer skip repeats by comparing with the previous
  // name alone.
  std::stable_sort(out.begin(), out.end(), [](const FusionNameCandidate& x, const FusionNameCandidate& y) {
    return std::tie(x.benz_base, x.base_rank, x.base_tiebreak, x.letter_index, x.lowest_locant, x.name) <
           std::tie(y.benz_base, y.base_rank, y.base_tiebreak, y.letter_index, y.lowest_locant, y.name);
  });
  return out;
}

}  // namespace

const char* element_letter(const MoleculeGraph& graph, int32_t atom) {
  switch (graph.atoms[size_t(atom)].elem) {
    case 6: return "C";
    case 7: return "N";
    case 8: return "O";
    case 16: return "S";
    default: return "?";
  }
}

// Counts how many chosen rings hold each bond. A bond held once lies on the outside, a bond held
// twice is a fusion bond inside. In naphthalene 10 of the 11 bonds are outside, and they form the
// cycle that is returned.
std::vector<int32_t> ring_set_periphery(const Rings& rings, const std::vector<int>& chosen) {
  std::map<std::pair<int32_t, int32_t>, int> bond_count;
  std::set<int32_t> atoms;
  for (const int r : chosen) {
    const std::vector<int32_t>& ring = rings.at(size_t(r));
    for (size_t k = 0; k < ring.size(); ++k) {
      const int32_t a = ring[k], b = ring[(k + 1) % ring.size()];
      // The smaller atom goes first in the key, so two rings that run along the bond in opposite
      // directions still count as the same bond.
      ++bond_count[{std::min(a, b), std::max(a, b)}];
      atoms.insert(a);
    }
  }
  std::map<int32_t, std::vector<int32_t>> next;
  for (const auto& [bond, n] : bond_count)
    if (n == 1) {
      next[bond.first].push_back(bond.second);
      next[bond.second].push_back(bond.first);
    }
  // An atom without an outer bond is enclosed by its rings, like the central carbon of phenalene,
  // and has no place on the cycle.
  if (next.size() != atoms.size()) return {};
  for (auto& [atom, ns] : next) {
    // An atom with four outer neighbours joins two rings at a single point, so the walk would have
    // no unique way on.
    if (ns.size() != 2) return {};
    std::sort(ns.begin(), ns.end());
  }
  // Starts at the lowest atom id and goes to its lower neighbour, so the cycle does not depend on
  // the order of `chosen`.
  const int32_t start = next.begin()->first;
  std::vector<int32_t> cycle{start};
  int32_t previous = start, current = next[start][0];
  while (current != start) {
    if (cycle.size() >= atoms.size()) return {};
    cycle.push_back(current);
    const std::vector<int32_t>& ns = next[current];
    const int32_t following = ns[0] == previous ? ns[1] : ns[0];
    previous = current;
    current = following;
  }
  // Two rings that do not touch pass the tests above, but the walk closes after the first: two
  // separate six-membered rings give a cycle of 6 for 12 atoms.
  if (cycle.size() != atoms.size()) return {};
  return cycle;
}

std::vector<std::vector<int32_t>> match_fusion_component(const MoleculeGraph& graph,
                                                         const std::vector<int32_t>& periphery,
                                                         const std::set<int32_t>& atoms, const FusionComponent& row) {
  std::vector<std::vector<int32_t>> out;
  const std::string pattern = row.pattern, mask = row.mask;
  const size_t n = periphery.size();
  if (pattern.size() != n || mask.size() != n) return out;
  std::vector<char> letter(n), fusion(n);
  for (size_t k = 0; k < n; ++k) {
    letter[k] = element_letter(graph, periphery[k])[0];
    int inside = 0;
    for (const int32_t x : graph.neighbors(periphery[k])) inside += atoms.count(x) > 0;
    // Neighbours outside `atoms` are not counted, so an atom where another ring is fused on still
    // reads as an ordinary atom of this component.
    fusion[k] = inside >= 3 ? '1' : '0';
  }
  // Tries each start atom in both directions, 2n placements in all. A symmetric component fits
  // more than once (an all-carbon six-membered ring 12 times), and the callers need all of them,
  // since each gives other letters or locants.
  for (size_t j = 0; j < n; ++j)
    for (const int direction : {1, -1}) {
      std::vector<int32_t> mapping(n);
      bool fits = true;
      for (size_t l = 0; l < n && fits; ++l) {
        // Adding n before subtracting keeps the unsigned index from wrapping: with n = 6, j = 1
        // and l = 3 the backward step reaches (1 + 6 - 3) % 6 = 4.
        const size_t at = direction > 0 ? (j + l) % n : (j + n - l % n) % n;
        fits = letter[at] == pattern[l] && fusion[at] == mask[l];
        mapping[l] = periphery[at];
      }
      if (fits) out.push_back(std::move(mapping));
    }
  return out;
}

namespace {

// One parse per name and thread: the trials of several candidates and systems
// read the same names again. Null when the name does not parse. Only the
// program's own parser is remembered (tests may put another in its place).
const ParsedName* parsed_once(const std::string& name) {
  // A pointer into the cache stays valid while the thread lives, since map nodes do not move and
  // no entry is erased. With another parser the result sits in `uncached` and the next call
  // overwrites it, so callers must finish with one result before asking for another.
  thread_local std::map<std::string, std::optional<ParsedName>> cache;
  thread_local std::optional<ParsedName> uncached;
  const bool remember = &name_parser() == &program_name_parser();
  if (remember)
    if (const auto it = cache.find(name); it != cache.end()) return it->second ? &*it->second : nullptr;
  std::optional<ParsedName> parsed;
  try {
    parsed = parse_name(name);
  } catch (const std::exception&) {
  }
  if (!remember) {
    uncached = std::move(parsed);
    return uncached ? &*uncached : nullptr;
  }
  // Failures are stored as well, as an empty optional, so a refused name is not parsed again.
  const auto& slot = cache.emplace(name, std::move(parsed)).first->second;
  return slot ? &*slot : nullptr;
}

// The hydrogen-bearing positions of a parsed structure, with the first locant
// of each.
std::vector<std::string> hydrogen_position_locants(const ParsedName& parsed) {
  std::vector<std::string> out;
  for (const int32_t a : parsed.graph.atom_slots()) {
    if (!is_indicated_hydrogen_position(parsed.graph, a)) continue;
    const auto it = parsed.locants.find(a);
    // A position without a locant is kept as an empty string, so the size of the list still counts
    // it and the test for exactly one stated position holds.
    out.push_back(it == parsed.locants.end() || it->second.empty() ? "" : it->second.front());
  }
  return out;
}

// The heavy atoms of a graph by ascending id, with their bonds.
SkeletonGraph skeleton_of(const MoleculeGraph& g, std::vector<int32_t>& atoms) {
  // Index k means the same atom in `atoms`, `elements` and `neighbours`; callers use it to get
  // from an isomorphism back to graph atoms.
  SkeletonGraph out;
  std::map<int32_t, int> position;
  atoms.clear();
  for (const int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem != 1) {
      position[a] = int(atoms.size());
      atoms.push_back(a);
      out.elements.push_back(g.atoms[size_t(a)].elem);
    }
  out.neighbours.resize(atoms.size());
  for (size_t k = 0; k < atoms.size(); ++k) {
    for (const int32_t n : g.neighbors(atoms[k]))
      if (const auto it = position.find(n); it != position.end()) out.neighbours[k].push_back(it->second);
    std::sort(out.neighbours[k].begin(), out.neighbours[k].end());
  }
  return out;
}

// Adds hydrogens drawn as atoms to the implicit ones, so both ways of drawing give the same count.
int hydrogen_count(const MoleculeGraph& g, int32_t a) {
  int h = g.implicit_hydrogens(a);
  for (const int32_t n : g.neighbors(a)) h += g.atoms[size_t(n)].elem == 1;
  return h;
}

// Two drawings of one ring system that differ only in where a conjugated part
// that is no aromatic ring puts its double bonds (indeno[2,1-c]pyrazole's
// fully paired form, drawn with either of its two Kekule structures): the same
// skeleton with the same hydrogens and charges on each atom. Only a form the namer
// made is taken so: the name of a drawing must read back to the drawing.
bool same_system_in_another_kekule_form(const MoleculeGraph& a, const MoleculeGraph& b) {
  std::vector<int32_t> a_atoms, b_atoms;
  const SkeletonGraph sa = skeleton_of(a, a_atoms), sb = skeleton_of(b, b_atoms);
  long budget = kFusedIsomorphismBudget;
  // Entry m[k] is the atom of b that atom k of a lies on. Bond orders are left out of the
  // comparison; the hydrogen counts and charges are what keep different hydrogenation states
  // apart.
  for (const std::vector<int>& m : skeleton_isomorphisms(sa, sb, kFusedIsomorphismLimit, budget)) {
    bool same = true;
    for (size_t k = 0; k < a_atoms.size() && same; ++k) {
      const int32_t x = a_atoms[k], y = b_atoms[size_t(m[k])];
      same = hydrogen_count(a, x) == hydrogen_count(b, y) && a.atoms[size_t(x)].charge == b.atoms[size_t(y)].charge;
    }
    if (same) return true;
  }
  return false;
}

// A null parse or an exception during comparison counts as no match, so true also tells the caller
// that `parsed` may be dereferenced.
bool same_structure(const MoleculeGraph& graph, const ParsedName* parsed, bool made_form) {
  if (!parsed) return false;
  try {
    const StructureComparison c = compare_structures(graph, parsed->graph);
    return (c.same_constitution && c.same_stereo) ||
           (made_form && same_system_in_another_kekule_form(graph, parsed->graph));
  } catch (const std::exception&) {
    return false;
  }
}

// The locants the bare name gives the system's one hydrogen-bearing atom, one
// for each way the name's skeleton lies on the system.
std::vector<std::string> hydrogen_locants_in(const MoleculeGraph& graph, int32_t position, const ParsedName& bare) {
  std::vector<int32_t> ring_atoms, name_atoms;
  const SkeletonGraph ring = skeleton_of(graph, ring_atoms), named = skeleton_of(bare.graph, name_atoms);
  // `position` must be a heavy atom of the graph, or the index would lie past the end.
  // verify_fusion_name passes a carbon or nitrogen found in the same graph.
  const size_t at = size_t(std::find(ring_atoms.begin(), ring_atoms.end(), position) - ring_atoms.begin());
  long budget = kFusedIsomorphismBudget;
  std::vector<std::string> out;
  for (const std::vector<int>& mapping : skeleton_isomorphisms(ring, named, kFusedIsomorphismLimit, budget)) {
    const auto it = bare.locants.find(name_atoms[size_t(mapping[at])]);
    if (it == bare.locants.end() || it->second.empty()) continue;
    // Symmetric placements repeat a locant; it is kept once, so that no read-back is spent twice
    // on the same form.
    if (std::find(out.begin(), out.end(), it->second.front()) == out.end()) out.push_back(it->second.front());
  }
  std::sort(out.begin(), out.end(), locant_less);
  return out;
}

}  // namespace

// The hyphen is needed before a leading locant: "1-benzazepine" becomes "perhydro-1-benzazepine",
// but "indole" becomes "perhydroindole".
std::string saturated_form(const std::string& name) {
  const bool locant_first = !name.empty() && name.front() >= '0' && name.front() <= '9';
  return (locant_first ? "perhydro-" : "perhydro") + name;
}

bool is_indicated_hydrogen_position(const MoleculeGraph& g, int32_t atom) {
  const AtomRecord& at = g.atoms[size_t(atom)];
  if (at.elem != 6 && at.elem != 7) return false;
  int heavy = 0, hydrogens = g.implicit_hydrogens(atom);
  for (const int32_t n : g.neighbors(atom)) (g.atoms[size_t(n)].elem == 1 ? hydrogens : heavy) += 1;
  // A ring CH2 has 2 heavy neighbours and 2 hydrogens, which makes 4, so it counts; an aromatic CH
  // makes 3 and does not. A ring NH makes 3 and counts, while a pyridine nitrogen has no hydrogen.
  return hydrogens > 0 && heavy + hydrogens == (at.elem == 6 ? 4 : 3);
}

// `verified` is written only on success. The budget is lowered by one for the bare name and by one
// for each hydrogen form, whether or not the parse was already stored.
bool verify_fusion_name(const MoleculeGraph& graph, const std::string& name, int heavy_atoms, int& budget,
                        std::string& verified, bool made_form) {
  std::vector<int32_t> positions;
  for (const int32_t a : graph.atom_slots())
    if (is_indicated_hydrogen_position(graph, a)) positions.push_back(a);
  if (positions.size() > 1 || budget < 1) return false;
  --budget;
  const ParsedName* bare = parsed_once(name);
  if (positions.empty()) {
    // same_structure comes first because it refuses a null `bare` before it is dereferenced. The
    // name must also imply no hydrogen position, as the system has none.
    if (!same_structure(graph, bare, made_form) || !hydrogen_position_locants(*bare).empty()) return false;
    verified = name;
    return true;
  }
  // The hydrogen goes where the bare name's numbering puts the system's
  // hydrogen-bearing atom. A bare name that leaves the hydrogen's place open is
  // refused; its saturated form has the same numbering. A name that gives neither
  // leaves every locant.
  if (!bare) bare = parsed_once(saturated_form(name));
  std::vector<std::string> locants;
  if (bare) {
    locants = hydrogen_locants_in(graph, positions.front(), *bare);
  } else {
    for (int h = 1; h <= heavy_atoms; ++h) locants.push_back(std::to_string(h));
  }
  for (const std::string& l : locants) {
    if (budget < 1) return false;
    --budget;
    const std::string form = l + "H-" + name;
    const ParsedName* parsed = parsed_once(form);
    if (!same_structure(graph, parsed, made_form)) continue;
    const std::vector<std::string> stated = hydrogen_position_locants(*parsed);
    // The right structure alone is not enough: the hydrogen must also stand at the locant just
    // written, or the name would state a position that its own numbering contradicts.
    if (stated.size() == 1 && stated.front() == l) {
      verified = form;
      return true;
    }
  }
  return false;
}

// Returns an empty list for each refusal and for each exception inside the try block. A second
// name can only come from a benzo-named base, after a name on another base has been verified.
std::vector<std::string> fusion_namer(const MoleculeGraph& ring_graph, bool made_form) {
  std::vector<std::string> names;
  int heavy = 0;
  if (!passes_atom_gate(ring_graph, heavy)) return names;
  try {
    const Rings rings = find_sssr(ring_graph);
    if (rings.size() < 2 || rings.size() > 4) return names;
    if (!passes_ring_gate(ring_graph, rings)) return names;
    const std::vector<FusionNameCandidate> candidates = fusion_candidates(ring_graph, rings);
    int budget = kFusionReadBackBudget;
    const std::string* previous = nullptr;
    // The most senior base whose names did not read back: a name on a junior base
    // would be a name no chemist gives this system (pyrazolo[3,4-a]indene for an
    // indeno[1,2-c]pyrazole), so none is tried.
    std::optional<std::pair<int, std::vector<int>>> senior_failed;
    for (const FusionNameCandidate& c : candidates) {
      // `previous` points into `candidates`, which stays unchanged during the loop. Repeats arise
      // when symmetric placements spell the same name, and each would cost budget.
      if (previous && *previous == c.name) continue;
      previous = &c.name;
      if (!names.empty() && !c.benz_base) continue;
      const std::pair<int, std::vector<int>> base{c.base_rank, c.base_tiebreak};
      // Candidates on the same base as the failed one still get their turn, since another letter
      // or locant may read back; only bases that compare as junior are passed over.
      if (names.empty() && senior_failed && *senior_failed < base) continue;
      if (fusion_trace_enabled()) std::fprintf(stderr, "[fusion] try %s\n", c.name.c_str());
      std::string verified;
      if (verify_fusion_name(ring_graph, c.name, heavy, budget, verified, made_form)) {
        if (fusion_trace_enabled()) std::fprintf(stderr, "[fusion] ok  %s\n", verified.c_str());
        names.push_back(verified);
        if (names.size() == 2 || c.benz_base) break;
      } else {
        // Keeps the most senior failure. Benzo-named bases come last in the sort and may still
        // outrank an earlier one, so a later failure can tighten the limit.
        if (!senior_failed || base < *senior_failed) senior_failed = base;
        if (budget < 1) break;
      }
    }
  } catch (const std::exception&) {
    names.clear();
  }
  return names;
}

}  // namespace quorvane::naming::oc
