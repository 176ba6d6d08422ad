/*
 * Decides whether a ring or fused ring system has a retained name and, where it can, which atom
 * carries which locant. get_retained_ring collects counts, degrees and the signature once in a
 * Ring, and recognise takes that through an ordered chain: rule rows, hand-written bicycle and
 * monocycle rules, cages and larger systems, fused templates, and last the partly saturated and
 * generated monocycles. Steps answer with an Outcome and write a named result through Ring::out.
 * For the hand-written rules the atom list must follow the ring's outer walk, because places and
 * distances are read from it.
 */
#include "naming/oc/retained/retained_rings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/retained/hantzsch_widman.h"
#include "naming/oc/retained/retained_fused_matching.h"
#include "naming/oc/retained/retained_ring_specs.h"

namespace quorvane::naming::oc {
namespace {

// kContinue lets recognise try its next step. kFail from a hand-written family rule ends the
// search at once, so it is returned where a later step must not name the ring. The template steps
// near the end of recognise treat kFail as no match and go on.
enum class Outcome { kNamed, kFail, kContinue };

// Holds references to the molecule, the atom list and the result, so all three must outlive it.
// The methods are const yet still write the result, because `out` is a reference.
struct Ring {
  const Molecule& m;
  const std::vector<int>& atoms;
  std::set<int> set;
  std::map<int, int> degree;
  std::vector<std::string> symbols;
  int nN = 0, nO = 0, nS = 0;
  std::vector<int> fusion;
  RingSignature sig;
  RetainedRingMatch& out;

  Ring(const Molecule& molecule, const std::vector<int>& ring, RetainedRingMatch& match)
      : m(molecule), atoms(ring), set(ring.begin(), ring.end()), out(match) {
    degree = ring_degree_map(m, atoms, set);
    for (const int a : atoms) {
      symbols.push_back(m.atom(a).symbol);
      nN += symbols.back() == "N";
      nO += symbols.back() == "O";
      nS += symbols.back() == "S";
    }
    // Each ring bond is seen from both its ends, so its index goes into a set and its order is
    // counted on first sight alone.
    std::set<int> bonds;
    int doubles = 0;
    for (const int a : atoms)
      for (const int n : m.neighbors(a))
        if (set.count(n))
          if (const Molecule::Bond* b = m.bond_between(a, n); b && bonds.insert(b->index).second) doubles += b->order == 2;
    sig.size = int(atoms.size());
    sig.total_bonds = int(bonds.size());
    sig.double_bonds = doubles;
    for (const int a : atoms) sig.degrees.push_back(degree[a]);
    // Sorted so that the degrees can be compared as a whole with the list read from a spec row,
    // whatever atom the ring list starts at.
    std::sort(sig.degrees.begin(), sig.degrees.end());
    // Fusion atoms are those with exactly three ring neighbours, kept in ring-list order. In a
    // cage these are the bridgeheads.
    for (const int a : atoms)
      if (degree[a] == 3) fusion.push_back(a);
  }

  // Asks whether the signature fits one of the named rows. Isomers can share a signature, so a yes
  // merely opens a family rule, which then looks at the structure.
  bool spec(const std::vector<std::string>& names, std::optional<int> edges = std::nullopt) const {
    return match_any_retained_polycycle_spec(names, sig, symbols, fusion, m, edges);
  }
  bool is_fusion(int a) const { return degree.at(a) == 3; }
  bool has_fusion_neighbour(int a) const {
    for (const int n : ring_neighbours_in_set(m, a, set))
      if (degree.at(n) == 3) return true;
    return false;
  }
  // The walk from the atom in list order; reversed when its second place is a
  // fusion atom (`second_must_be` >= 0: reversed unless place 2 is that atom).
  std::vector<int> oriented_walk(int start, int second_must_be = -1) const {
    // Starting beside a fusion atom and turning away from it gives the direction in which these
    // bicycles are numbered: start at 1 and meet the first fusion atom after the hetero ring. The
    // ring needs at least two atoms, since w[1] is read.
    std::vector<int> w = rotate_ring_to(atoms, position_in(atoms, start));
    if (second_must_be >= 0 ? w[1] != second_must_be : is_fusion(w[1])) w = reverse_ring_keep_first(w);
    return w;
  }
  // Places count from 1. Besides the position of the start atom this checks that the list really
  // runs round the periphery; a list in another order fails and the callers try something else.
  bool fusion_at(const std::vector<int>& w, std::initializer_list<size_t> places) const {
    for (const size_t p : places)
      if (p > w.size() || !is_fusion(w[p - 1])) return false;
    return true;
  }
  Outcome numbered(const std::string& name, std::vector<LocantList> lists) const {
    set_numbered_match(out, name, std::move(lists));
    return Outcome::kNamed;
  }
  // The name given out and the name of the row that supplies the locants are separate, since some
  // rows use a shorter spelling, as with 1-benzofuran and "benzofuran".
  Outcome laid(const std::string& name, const std::string& spec_name, const std::vector<int>& walk) const {
    const std::vector<std::string> locants = retained_polycycle_locants(spec_name);
    return numbered(name, {zip_locants(walk, locants, locants.size())});
  }
  // Gives a name without a numbering. match_retained_ring_checked is stricter with such a result
  // when the ring is fused.
  Outcome named(const std::string& name) const {
    set_named_match(out, name);
    return Outcome::kNamed;
  }
};

bool is_benzo_ring(const Molecule& m, const std::vector<int>& path) {
  return all_carbon(m, path) && count_cycle_double_bonds(m, path) == 3 && no_cumulated_double_bonds(m, path);
}

// A benzo bicycle with one nitrogen: beside a fusion atom the nitrogen gives the
// first name (quinoline, indole), one atom further on the iso name; `fusion` are
// the walk's places of the fusion atoms.
Outcome one_nitrogen_bicycle(const Ring& r, int n, std::initializer_list<size_t> fusion, const char* name,
                             const char* iso) {
  if (r.has_fusion_neighbour(n)) {
    // For quinoline the walk is N1, C2, C3, C4, then the fusion atom at place 5, and the second
    // one closes it at place 10. For indole the places are 4 and 9.
    const std::vector<int> w = r.oriented_walk(n);
    if (r.fusion_at(w, fusion)) return r.laid(name, name, w);
    return Outcome::kContinue;
  }
  // The iso names start at the carbon between the nitrogen and a fusion atom, which makes the
  // nitrogen place 2. In isoindole both neighbours of the nitrogen qualify and the first one found
  // is used.
  int alpha = -1;
  for (const int x : ring_neighbours_in_set(r.m, n, r.set))
    if (r.has_fusion_neighbour(x)) {
      alpha = x;
      break;
    }
  if (alpha < 0) throw OcUnported(std::string(iso) + " recognizer found no alpha carbon");
  const std::vector<int> w = r.oriented_walk(alpha, n);
  if (r.fusion_at(w, fusion)) return r.laid(iso, iso, w);
  return Outcome::kContinue;
}

Outcome naphthalene_family(const Ring& r) {
  std::vector<int> a, b;
  // Both rings must have six atoms, which the places 5 and 10 used below depend on.
  if (!split_fused_bicycle(r.m, r.fusion, r.set, 6, a, b) || a.size() != 6 || b.size() != 6) return Outcome::kContinue;
  if (r.nN == 1 && r.nO == 0 && r.nS == 0) {
    const int n = first_atom_with_element(r.m, r.atoms, "N");
    const bool in_a = list_contains(a, n), in_b = list_contains(b, n);
    // A nitrogen in both rings sits on a fusion position, and neither quinoline nor isoquinoline
    // has one there.
    if (in_a && in_b) return Outcome::kFail;
    if (!is_benzo_ring(r.m, in_a ? b : a)) return Outcome::kFail;
    return one_nitrogen_bicycle(r, n, {5, 10}, "quinoline", "isoquinoline");
  }
  if (r.nN == 2 && r.nO == 0 && r.nS == 0) {
    const std::vector<int> n = atoms_with_element(r.m, r.atoms, "N");
    const int x = n[0], y = n[1];
    // Both nitrogens must share one ring, and the other ring must be a plain benzo ring. One
    // nitrogen in each ring ends the search.
    const std::vector<int>* other = nullptr;
    if (list_contains(a, x) && list_contains(a, y)) {
      other = &b;
    } else if (list_contains(b, x) && list_contains(b, y)) {
      other = &a;
    } else {
      return Outcome::kFail;
    }
    if (!is_benzo_ring(r.m, *other)) return Outcome::kFail;
    if (r.degree.at(x) != 2 || r.degree.at(y) != 2) return Outcome::kContinue;
    // Either nitrogen may be the one beside a fusion atom, so both are tried as place 1. In
    // quinazoline a start at N3 meets a fusion atom at place 3 or 4 instead of 5 and is dropped,
    // while N1 succeeds with its partner at place 3. Nitrogens at 2 and 3 fail from both ends and
    // fall through to the later steps.
    for (const auto& [first, partner] : {std::pair{x, y}, std::pair{y, x}}) {
      const std::vector<int> w = r.oriented_walk(first);
      if (!r.fusion_at(w, {5, 10})) continue;
      const size_t place = position_in(w, partner) + 1;
      if (place == 3) return r.laid("quinazoline", "quinazoline", w);
      if (place == 4) return r.laid("quinoxaline", "quinoxaline", w);
      if (place == 2) return r.laid("cinnoline", "cinnoline", w);
    }
    return Outcome::kContinue;
  }
  if (r.nN == 0) {
    if (!all_carbon(r.m, r.atoms)) return Outcome::kFail;
    std::vector<LocantList> kept;
    const std::vector<std::string> locants = retained_polycycle_locants("naphthalene");
    // Each of the four carbons beside a fusion atom can be position 1, so naphthalene yields four
    // equivalent numberings. All are kept, because the choice depends on what is attached to the
    // ring.
    for (const int x : r.atoms) {
      if (r.degree.at(x) != 2 || !r.has_fusion_neighbour(x)) continue;
      const std::vector<int> w = r.oriented_walk(x);
      if (r.fusion_at(w, {5, 10})) kept.push_back(zip_locants(w, locants, locants.size()));
    }
    if (kept.empty()) return Outcome::kFail;
    return r.numbered("naphthalene", std::move(kept));
  }
  return Outcome::kContinue;
}

bool has_symbol(const Molecule& m, const std::vector<int>& path, const char* symbol) {
  return first_atom_with_element(m, path, symbol) >= 0;
}

Outcome indole_family(const Ring& r) {
  std::vector<int> r5, r6;
  // The six-membered ring must be a benzo ring before any name of this family is looked at. r5
  // then holds the five-membered ring, where the heteroatoms are expected.
  if (!split_fused_bicycle(r.m, r.fusion, r.set, 5, r5, r6) || !is_benzo_ring(r.m, r6)) return Outcome::kFail;
  const int f5 = count_cycle_double_bonds(r.m, r5);
  if (r.nN == 1 && r.nO == 0 && r.nS == 0) {
    if (!has_symbol(r.m, r5, "N") || f5 != 1) return Outcome::kFail;
    const int n = first_atom_with_element(r.m, r.atoms, "N");
    if (r.degree.at(n) != 2) return Outcome::kFail;
    return one_nitrogen_bicycle(r, n, {4, 9}, "indole", "isoindole");
  }
  // The chalcogen takes position 1 and the place of the nitrogen picks the name: S1, C2, N3 is
  // 1,3-benzothiazole and S1, N2, C3 is 1,2-benzothiazole. A chalcogen that is not beside a fusion
  // atom fails the 4 and 9 test and goes on to later steps.
  for (const auto& [symbol, count, one_three, one_two] :
       {std::tuple{"S", r.nS, "1,3-benzothiazole", "1,2-benzothiazole"},
        std::tuple{"O", r.nO, "1,3-benzoxazole", "1,2-benzoxazole"}}) {
    // The count of the other chalcogen must be zero, so a ring with nitrogen, oxygen and sulfur is
    // not taken for either pair.
    const int other_count = std::string(symbol) == "S" ? r.nO : r.nS;
    if (!(r.nN == 1 && count == 1 && other_count == 0)) continue;
    if (!has_symbol(r.m, r5, "N") || !has_symbol(r.m, r5, symbol) || f5 != 1) return Outcome::kFail;
    const int s = first_atom_with_element(r.m, r.atoms, symbol);
    const int n = first_atom_with_element(r.m, r.atoms, "N");
    if (r.degree.at(s) != 2 || r.degree.at(n) != 2) return Outcome::kContinue;
    const std::vector<int> w = r.oriented_walk(s);
    if (r.fusion_at(w, {4, 9})) {
      const size_t place = position_in(w, n) + 1;
      if (place == 3) return r.laid(one_three, one_three, w);
      if (place == 2) return r.laid(one_two, one_two, w);
    }
    return Outcome::kContinue;
  }
  if (r.nN == 2 && r.nO == 0 && r.nS == 0) {
    if (atoms_with_element(r.m, r5, "N").size() != 2 || f5 != 1) return Outcome::kFail;
    const std::vector<int> n = atoms_with_element(r.m, r.atoms, "N");
    const int x = n[0], y = n[1];
    if (r.degree.at(x) != 2 || r.degree.at(y) != 2) return Outcome::kContinue;
    std::vector<LocantList> kept;
    const std::vector<std::string> locants = retained_polycycle_locants("benzimidazole");
    // With the nitrogens at 1 and 3 both starts give a valid walk, so benzimidazole keeps two
    // numberings. With neighbouring nitrogens just the one beside the fusion atom can start, which
    // settles indazole on the spot.
    for (const auto& [first, partner] : {std::pair{x, y}, std::pair{y, x}}) {
      const std::vector<int> w = r.oriented_walk(first);
      if (!r.fusion_at(w, {4, 9})) continue;
      const size_t place = position_in(w, partner) + 1;
      if (place == 3) kept.push_back(zip_locants(w, locants, locants.size()));
      if (place == 2) return r.laid("indazole", "indazole", w);
    }
    if (kept.empty()) return Outcome::kContinue;
    // The two walks differ in which nitrogen becomes N1, so they are put in order by the key of
    // each numbering and not left in atom order.
    sort_numberings_by_key(r.m, kept, r.set);
    return r.numbered("benzimidazole", std::move(kept));
  }
  // The retained names carry the leading 1, but the locants come from rows without it. A chalcogen
  // at position 2 fails the walk test and is left to the later steps.
  for (const auto& [symbol, name, spec_name] :
       {std::tuple{"S", "1-benzothiophene", "benzothiophene"}, std::tuple{"O", "1-benzofuran", "benzofuran"}}) {
    const bool sulfur = std::string(symbol) == "S";
    if (sulfur ? !(r.nS == 1 && r.nN == 0) : !(r.nO == 1 && r.nN == 0 && r.nS == 0)) continue;
    if (sulfur && r.nO != 0) return Outcome::kContinue;
    if (!has_symbol(r.m, r5, symbol) || f5 != 1) return Outcome::kFail;
    const int s = first_atom_with_element(r.m, r.atoms, symbol);
    if (r.degree.at(s) != 2) return Outcome::kFail;
    const std::vector<int> w = r.oriented_walk(s);
    if (r.fusion_at(w, {4, 9})) return r.laid(name, spec_name, w);
    return Outcome::kContinue;
  }
  return Outcome::kContinue;
}

// The counterpart of indole_family for a five-membered ring without double bonds of its own. The
// benzo ring must still be intact, so a fully saturated bicycle is not named here.
Outcome indoline_and_indane(const Ring& r) {
  std::vector<int> r5, r6;
  if (!split_fused_bicycle(r.m, r.fusion, r.set, 5, r5, r6) || !is_benzo_ring(r.m, r6)) return Outcome::kFail;
  const int f5 = count_cycle_double_bonds(r.m, r5);
  if (r.nN == 1) {
    if (r.nO != 0 || r.nS != 0) return Outcome::kContinue;
    if (atoms_with_element(r.m, r5, "N").size() == 1 && f5 == 0) {
      const int n = first_atom_with_element(r.m, r.atoms, "N");
      if (r.degree.at(n) == 2 && list_contains(r5, n)) {
        const std::vector<int> w = r.oriented_walk(n);
        // A nitrogen at position 2 meets a fusion atom at place 3 and not 4, so it is no indoline
        // and goes on to the next steps.
        if (r.fusion_at(w, {4, 9})) return r.laid("indoline", "indoline", w);
        return Outcome::kContinue;
      }
    }
    return Outcome::kFail;
  }
  if (r.nN == 0 && r.nO == 0 && r.nS == 0) {
    if (!all_carbon(r.m, r.atoms) || f5 != 0) return Outcome::kFail;
    std::vector<LocantList> kept;
    const std::vector<std::string> locants = retained_polycycle_locants("indane");
    // The two carbons beside the fusion atoms can each be position 1, which gives two numberings;
    // the middle carbon cannot start one.
    for (const int x : r5) {
      if (r.is_fusion(x) || !r.has_fusion_neighbour(x)) continue;
      const std::vector<int> w = r.oriented_walk(x);
      if (r.fusion_at(w, {4, 9})) kept.push_back(zip_locants(w, locants, locants.size()));
    }
    if (kept.empty()) return Outcome::kFail;
    return r.numbered("indane", std::move(kept));
  }
  return Outcome::kContinue;
}

// Names single rings from element counts, double bonds and heteroatom spacing. A spacing or count
// without a name here mostly gives kContinue, so that the rows and generated names later in
// recognise can still take the ring. Apart from pyrazolidine and imidazolidine the results carry
// no numbering.
Outcome monocycle_rules(const Ring& r) {
  const int size = r.sig.size, dbl = r.sig.double_bonds;
  const bool nc = no_cumulated_double_bonds(r.m, r.atoms);
  const std::vector<int> nitrogens = atoms_with_element(r.m, r.atoms, "N");
  const auto distance = [&](const char* x, const char* y) {
    const int a = first_atom_with_element(r.m, r.atoms, x);
    // For two atoms of the same element the second nitrogen is taken, since the first search would
    // find the same atom again. It is thus meant for "N" twice, with at least two nitrogens
    // present.
    const int b = std::string(x) == y ? nitrogens.at(1) : first_atom_with_element(r.m, r.atoms, y);
    return ring_position_distance(r.atoms, a, b, size);
  };
  // Needs exactly three nitrogens. The steps from one to the next round the ring are sorted, so
  // start and direction do not matter. In a six-membered ring, places 0, 1 and 3 give 1, 2 and 3,
  // which is 1,2,4-triazine; places 0, 2 and 4 give 2, 2 and 2, which is 1,3,5-triazine.
  const auto gaps = [&] {
    std::vector<int> p;
    for (const int n : nitrogens) p.push_back(int(position_in(r.atoms, n)));
    std::sort(p.begin(), p.end());
    std::vector<int> g{p[1] - p[0], p[2] - p[1], p[0] - p[2] + size};
    std::sort(g.begin(), g.end());
    return g;
  };
  const int N = r.nN, O = r.nO, S = r.nS;
  const auto counts = [&](int n, int o, int s) { return N == n && O == o && S == s; };
  if (size == 6 && dbl == 0) {
    if (counts(1, 0, 0)) return r.named("piperidine");
    if (counts(1, 1, 0)) return distance("N", "O") == 3 ? r.named("morpholine") : Outcome::kContinue;
    if (counts(1, 0, 1)) return distance("N", "S") == 3 ? r.named("thiomorpholine") : Outcome::kContinue;
    if (counts(2, 0, 0)) return distance("N", "N") == 3 ? r.named("piperazine") : Outcome::kContinue;
  }
  // Three double bonds alone do not make the ring aromatic, since two of them could share an atom.
  // The names below therefore also ask for no cumulated double bonds.
  if (size == 6 && dbl == 3) {
    if (counts(0, 0, 0)) return nc ? r.named("benzene") : Outcome::kContinue;
    if (counts(1, 0, 0)) return nc ? r.named("pyridine") : Outcome::kContinue;
    if (counts(2, 0, 0)) {
      if (!nc) return Outcome::kContinue;
      static const char* names[] = {"pyridazine", "pyrimidine", "pyrazine"};
      const int d = distance("N", "N");
      // Distance 1, 2 or 3 picks pyridazine, pyrimidine or pyrazine; the range check also keeps
      // the array index valid.
      return d >= 1 && d <= 3 ? r.named(names[d - 1]) : Outcome::kContinue;
    }
    if (counts(3, 0, 0)) {
      if (!nc) return Outcome::kContinue;
      const std::vector<int> g = gaps();
      if (g == std::vector<int>{1, 1, 4}) return r.named("1,2,3-triazine");
      if (g == std::vector<int>{1, 2, 3}) return r.named("1,2,4-triazine");
      if (g == std::vector<int>{2, 2, 2}) return r.named("1,3,5-triazine");
      return Outcome::kFail;
    }
  }
  if (size == 5 && dbl == 2) {
    if (!nc) return Outcome::kContinue;
    if (counts(0, 1, 0)) return r.named("furan");
    if (counts(0, 0, 1)) return r.named("thiophene");
    if (counts(1, 0, 0)) return r.named("pyrrole");
    // Two atoms of a five-membered ring are one or two steps apart, so whatever is not adjacent
    // has the 1,3 pattern.
    if (counts(1, 0, 1)) return r.named(distance("N", "S") == 1 ? "isothiazole" : "1,3-thiazole");
    if (counts(1, 1, 0)) return r.named(distance("N", "O") == 1 ? "isoxazole" : "1,3-oxazole");
    if (counts(2, 0, 0)) return r.named(distance("N", "N") == 1 ? "pyrazole" : "imidazole");
    if (counts(3, 0, 0)) {
      const std::vector<int> g = gaps();
      if (g == std::vector<int>{1, 1, 3}) return r.named("1,2,3-triazole");
      if (g == std::vector<int>{1, 2, 2}) return r.named("1,2,4-triazole");
      return Outcome::kFail;
    }
    if (counts(4, 0, 0)) return r.named("tetrazole");
  }
  if (size == 5 && dbl == 0) {
    if (counts(0, 1, 0)) return r.named("oxolane");
    if (counts(1, 0, 0)) return r.named("pyrrolidine");
    if (counts(0, 0, 1)) return r.named("thiolane");
    if (counts(1, 1, 0)) {
      const int d = distance("N", "O");
      return d == 1 ? r.named("isoxazolidine") : d == 2 ? r.named("1,3-oxazolidine") : Outcome::kContinue;
    }
    if (counts(1, 0, 1)) {
      const int d = distance("N", "S");
      return d == 1 ? r.named("isothiazolidine") : d == 2 ? r.named("1,3-thiazolidine") : Outcome::kContinue;
    }
    if (counts(2, 0, 0)) {
      const int d = distance("N", "N");
      if (d != 1 && d != 2) return Outcome::kContinue;
      const int i1 = int(position_in(r.atoms, nitrogens[0])), i2 = int(position_in(r.atoms, nitrogens[1]));
      // Picks the nitrogen from which the other lies d steps ahead in list order, so that the
      // second one gets the low locant. With nitrogens at places 1 and 4 and d = 2, 1 + 2 is not
      // 4, so the walk starts at place 4 and reaches place 1 as position 3.
      const int start = (i1 + d) % 5 == i2 ? i1 : i2;
      const std::vector<int> w = rotate_ring_to(r.atoms, size_t(start));
      LocantList list;
      for (size_t i = 0; i < w.size(); ++i) set_locant(list, w[i], std::to_string(i + 1));
      return r.numbered(d == 1 ? "pyrazolidine" : "imidazolidine", {list});
    }
  }
  return Outcome::kContinue;
}

// A walk from `from` through the set, each time to the first unvisited neighbour,
// until `stop` is appended or the walk holds `limit` atoms.
std::vector<int> walk_through(const Molecule& m, std::vector<int> walk, const std::set<int>& set, int stop,
                              size_t limit, std::set<int> visited) {
  // The starting atoms count as visited, which fixes the direction of the walk. A dead end returns
  // a short walk, so callers have to check its length and last atom.
  for (const int a : walk) visited.insert(a);
  while (walk.size() < limit && walk.back() != stop) {
    int next = -1;
    for (const int x : m.neighbors(walk.back()))
      if (set.count(x) && !visited.count(x)) {
        next = x;
        break;
      }
    if (next < 0) break;
    walk.push_back(next);
    visited.insert(next);
  }
  return walk;
}

Outcome tetrahydronaphthalene(const Ring& r) {
  const int j0 = r.fusion[0], j1 = r.fusion[1];
  std::vector<int> ring_a, ring_b;
  for (const int x : ring_neighbours_in_set(r.m, j0, r.set)) {
    if (x == j1) continue;
    // Leaving j0 by each neighbour other than j1 traces one of the two rings. A six-membered ring
    // gives six atoms ending in j1; the limit of 7 leaves room to notice a longer path, which is
    // then rejected.
    const std::vector<int> w = walk_through(r.m, {j0, x}, r.set, j1, 7, {});
    if (w.size() == 6 && w.back() == j1) (ring_a.empty() ? ring_a : ring_b) = w;
  }
  if (ring_a.size() != 6 || ring_b.size() != 6) return Outcome::kContinue;
  const int da = count_cycle_double_bonds(r.m, ring_a), db = count_cycle_double_bonds(r.m, ring_b);
  const std::vector<int>*aromatic = nullptr, *saturated = nullptr;
  // One ring must hold all three double bonds and the other none. Any other spread is left to the
  // later steps.
  if (da == 3 && db == 0 && no_cumulated_double_bonds(r.m, ring_a)) {
    aromatic = &ring_a;
    saturated = &ring_b;
  } else if (da == 0 && db == 3 && no_cumulated_double_bonds(r.m, ring_b)) {
    aromatic = &ring_b;
    saturated = &ring_a;
  } else {
    return Outcome::kContinue;
  }
  int inner = 0;
  for (const int a : *saturated) inner += !r.is_fusion(a);
  if (inner != 4) return r.named("1,2,3,4-tetrahydronaphthalene");
  const std::set<int> sat(saturated->begin(), saturated->end()), arom(aromatic->begin(), aromatic->end());
  // The set visits the lower atom index first, so the numbering found does not depend on the order
  // of the ring list. One numbering is returned, although others are equivalent.
  for (const int j : std::set<int>{j0, j1}) {
    const int k = j == j0 ? j1 : j0;
    for (const int a : r.m.neighbors(j)) {
      if (!sat.count(a) || r.is_fusion(a)) continue;
      const std::vector<int> s = walk_through(r.m, {j, a}, sat, k, 7, {});
      if (s.size() != 6 || s.back() != k) continue;
      // j counts as visited, so the walk from k through the aromatic ring stops after its four
      // outer atoms and holds five in all. These become 5 to 8, following on from 4a.
      const std::vector<int> w = walk_through(r.m, {k}, arom, -1, 6, {j, k});
      if (w.size() != 5) continue;
      LocantList list;
      set_locant(list, j, "8a");
      for (int i = 1; i <= 4; ++i) set_locant(list, s[size_t(i)], std::to_string(i));
      set_locant(list, k, "4a");
      for (int i = 1; i <= 4; ++i) set_locant(list, w[size_t(i)], std::to_string(i + 4));
      return r.numbered("1,2,3,4-tetrahydronaphthalene", {list});
    }
  }
  return r.named("1,2,3,4-tetrahydronaphthalene");
}

// The six orders in which three neighbours can be taken. The cage rules use them to list every
// numbering that starts at a given atom.
const std::array<std::array<int, 3>, 6>& orderings() {
  static const std::array<std::array<int, 3>, 6> o = {
      {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  return o;
}

// Builds the numberings from a bridgehead x as position 1. Its neighbours a, b and c lead to the
// other three bridgeheads, which become 3, 7 and 5, and the remaining atoms are found as the
// bridges between those. Four bridgeheads with six orders each give 24 numberings.
Outcome adamantane(const Ring& r) {
  const auto first_other = [&](int atom, int not_this) {
    for (const int x : ring_neighbours_in_set(r.m, atom, r.set))
      if (x != not_this) return x;
    return -1;
  };
  const auto bonded_neighbour = [&](int of, int to, int except) {
    for (const int x : ring_neighbours_in_set(r.m, of, r.set))
      if (x != except && r.m.bond_between(x, to)) return x;
    return -1;
  };
  std::vector<LocantList> lists;
  for (const int x : r.fusion) {
    const std::vector<int> rn = ring_neighbours_in_set(r.m, x, r.set);
    if (rn.size() != 3) continue;
    for (const auto& o : orderings()) {
      const int a = rn[size_t(o[0])], b = rn[size_t(o[1])], c = rn[size_t(o[2])];
      const int a2 = first_other(a, x), b2 = first_other(b, x), c2 = first_other(c, x);
      if (a2 < 0 || b2 < 0 || c2 < 0) continue;
      // Position 10 joins bridgeheads 3 and 7. It is looked up first and then excluded from the
      // searches for 4 and 6, which must be other atoms.
      const int o10 = bonded_neighbour(a2, b2, -1);
      if (o10 < 0) continue;
      const int w = bonded_neighbour(a2, c2, o10);
      const int v = bonded_neighbour(c2, b2, o10);
      if (w < 0 || v < 0) continue;
      LocantList list;
      const std::pair<int, const char*> entries[] = {{x, "1"},  {a, "2"},  {a2, "3"}, {w, "4"}, {c2, "5"},
                                                     {v, "6"},  {b2, "7"}, {b, "8"},  {c, "9"}, {o10, "10"}};
      for (const auto& [atom, locant] : entries) set_locant(list, atom, locant);
      lists.push_back(std::move(list));
    }
  }
  if (lists.empty()) return Outcome::kFail;
  return r.numbered("adamantane", std::move(lists));
}

// Any corner can be position 1 and its three neighbours can be taken in any order, so a cube gives
// 8 x 6 = 48 numberings. d, e and f are the corners shared by two of the neighbours, and g lies
// opposite x.
Outcome cubane(const Ring& r) {
  const auto corner = [&](int of, int except, int bonded_to) {
    for (const int x : ring_neighbours_in_set(r.m, of, r.set))
      if (x != except && r.m.bond_between(x, bonded_to)) return x;
    return -1;
  };
  std::vector<LocantList> lists;
  for (const int x : r.atoms) {
    const std::vector<int> rn = ring_neighbours_in_set(r.m, x, r.set);
    if (rn.size() != 3) continue;
    for (const auto& o : orderings()) {
      const int a = rn[size_t(o[0])], b = rn[size_t(o[1])], c = rn[size_t(o[2])];
      const int d = corner(a, x, b), e = corner(a, x, c), f = corner(b, x, c);
      if (d < 0 || e < 0 || f < 0) continue;
      int g = -1;
      // e has three neighbours, two of them a and c, so the one left over is the corner opposite
      // x.
      for (const int y : ring_neighbours_in_set(r.m, e, r.set))
        if (y != a && y != c) {
          g = y;
          break;
        }
      if (g < 0) continue;
      LocantList list;
      // Consecutive locants must be bonded: x, a, e, g, d, b, f, c is a closed path over the
      // cube's edges. A change to one entry breaks that path.
      const std::pair<int, const char*> entries[] = {{x, "1"}, {a, "2"}, {e, "3"}, {g, "4"},
                                                     {d, "5"}, {b, "6"}, {f, "7"}, {c, "8"}};
      for (const auto& [atom, locant] : entries) set_locant(list, atom, locant);
      lists.push_back(std::move(list));
    }
  }
  if (lists.empty()) return Outcome::kFail;
  return r.numbered("cubane", std::move(lists));
}

// Takes the numbering from the fused templates. An empty `only` accepts the name of the first
// candidate, while a given name ignores every other candidate. All placements of the chosen name
// are returned, since symmetry can allow several.
Outcome template_numbering(const Ring& r, const std::string& only, bool both_passes) {
  for (const bool relaxed : {false, true}) {
    // The relaxed pass runs only when the strict one found nothing for the name and the caller
    // allows it, so a strict match is always preferred.
    if (relaxed && !both_passes) break;
    const std::vector<RetainedFusedCandidate> found = match_retained_fused_templates(r.m, r.set, false, relaxed);
    std::string name = only;
    if (name.empty() && !found.empty()) name = found.front().tmpl->name;
    std::vector<LocantList> lists;
    for (const RetainedFusedCandidate& c : found)
      if (c.tmpl->name == name) lists.push_back(c.atom_locants);
    if (!lists.empty()) return r.numbered(name, std::move(lists));
  }
  return Outcome::kFail;
}

// Tries a complete generated name first. Failing that, a ring with some but not all of its mancude
// double bonds gets the parent's name, provided its saturated positions can be split into
// indicated, added and hydro hydrogen.
bool match_generated_monocycle(const Ring& r, std::string& name) {
  if (r.sig.total_bonds != r.sig.size) return false;
  if (name_hantzsch_widman_ring(r.m, r.atoms, r.sig.size, r.sig.total_bonds, r.sig.double_bonds, name)) return true;
  RetainedRingSpec spec;
  if (hantzsch_widman_ring_spec(r.m, r.atoms, spec) && r.sig.double_bonds > 0 &&
      r.sig.double_bonds < spec.double_bonds) {
    int indicated = 0, added = 0;
    std::vector<int> positions;
    if (match_retained_ring_by_name(r.m, r.atoms, spec.name, indicated, added, positions)) {
      name = spec.name;
      return true;
    }
  }
  return false;
}

// The order is part of the result: specific retained names come before templates, and templates
// before generated names. Moving a general step forward would let it take rings that a more
// specific rule names or numbers.
Outcome recognise(const Ring& r) {
  std::string name;
  if (match_retained_monocycle_spec(r.m, r.atoms, r.sig.size, r.sig.total_bonds, r.sig.double_bonds, r.symbols, name,
                                    false))
    return r.named(name);
  // The rules below count just N, O and S and would overlook another element. Such a ring
  // therefore goes straight to the generated names and skips the templates as well.
  for (const std::string& s : r.symbols)
    if (s != "C" && s != "N" && s != "O" && s != "S")
      return match_generated_monocycle(r, name) ? r.named(name) : Outcome::kFail;
  Outcome o = Outcome::kContinue;
  // The bicycle rules need fusion atoms that share a bond; without it a system with the same
  // counts may be bridged instead of fused.
  const bool bonded = fusion_atoms_bonded(r.fusion, r.m);
  if (bonded && r.spec({"naphthalene", "quinoline", "isoquinoline", "quinazoline", "quinoxaline", "cinnoline"}))
    if ((o = naphthalene_family(r)) != Outcome::kContinue) return o;
  if (bonded && r.spec({"indole", "isoindole", "benzofuran", "benzothiophene", "1,3-benzothiazole", "1,2-benzothiazole",
                        "1,3-benzoxazole", "1,2-benzoxazole", "benzimidazole", "indazole"}))
    if ((o = indole_family(r)) != Outcome::kContinue) return o;
  if (bonded && r.spec({"indoline", "indane"}))
    if ((o = indoline_and_indane(r)) != Outcome::kContinue) return o;
  if (r.sig.total_bonds == r.sig.size)
    if ((o = monocycle_rules(r)) != Outcome::kContinue) return o;
  const bool carbocycle = r.nN == 0 && r.nO == 0 && r.nS == 0;
  if (bonded && carbocycle && r.spec({"1,2,3,4-tetrahydronaphthalene"}))
    if ((o = tetrahydronaphthalene(r)) != Outcome::kContinue) return o;
  if (r.spec({"anthracene", "phenanthrene"})) {
    // Anthracene has two bonds between its fusion atoms and phenanthrene three, a difference that
    // size and degrees do not show. The count is made once and passed to both tests.
    const int e = count_internal_bonds(r.m, r.fusion);
    if (r.spec({"anthracene"}, e)) return r.named("anthracene");
    if (r.spec({"phenanthrene"}, e)) return r.named("phenanthrene");
  }
  // From here the cages return whatever their rule says, so a failed adamantane or cubane
  // numbering ends the search.
  if (r.spec({"adamantane"}) && carbocycle) return adamantane(r);
  if (r.spec({"cubane"}) && carbocycle) return cubane(r);
  // The smallest ring through each atom must be a five-membered one for 5 atoms and a six-membered
  // one for 12, which makes the 17 atoms of gonane. The template then has to fit as well, because
  // other tetracycles can share these sizes.
  if (r.spec({"gonane"}) &&
      smallest_ring_sizes(r.m, r.atoms, r.set) == expand_value_counts({{5, 5}, {6, 12}}))
    return template_numbering(r, "gonane", true);
  if (r.spec({"pyrene"}) && smallest_ring_sizes(r.m, r.atoms, r.set) == expand_value_counts({{6, 16}}))
    return r.named("pyrene");
  // A signature fits several isomers (dibenz[a,j]anthracene and benzo[b]chrysene
  // share dibenz[a,h]anthracene's): the name holds only where its template lays
  // its numbering on the drawn ring.
  if (const oc_json::Value* rows = namer_rules().retained_fused_polycycle_specs; rows && rows->kind == oc_json::kArray)
    for (const oc_json::Value& row : rows->as_array())
      if (json_bool_or(row.find("match_by_signature"), false))
        if (const oc_json::Value* n = row.find("name"); n && n->kind == oc_json::kString && r.spec({n->text}))
          if (template_numbering(r, n->text, true) == Outcome::kNamed) return Outcome::kNamed;
  if (!r.fusion.empty()) {
    // The relaxed pass is kept from rings that carry a charge or an exocyclic multiple bond.
    const bool relax = uncharged_without_exocyclic_multiple_bonds(r.m, r.atoms, r.set);
    if (template_numbering(r, "", relax) == Outcome::kNamed) return Outcome::kNamed;
  }
  // Partly saturated monocycles wait until now so that complete rings and templates get the first
  // choice.
  if (match_retained_monocycle_spec(r.m, r.atoms, r.sig.size, r.sig.total_bonds, r.sig.double_bonds, r.symbols, name,
                                    true))
    return r.named(name);
  if (match_generated_monocycle(r, name)) return r.named(name);
  return Outcome::kFail;
}

}  // namespace

// Recognition works on a scratch match, so `out` is left untouched when it returns false.
bool get_retained_ring(const Molecule& m, const std::vector<int>& ring_atoms, RetainedRingMatch& out) {
  RetainedRingMatch scratch;
  const Ring r(m, ring_atoms, scratch);
  if (recognise(r) != Outcome::kNamed) return false;
  out = std::move(scratch);
  return true;
}

// Runs the full recognition and drops the name and numbering, so a caller that needs them next
// should call get_retained_ring instead.
bool is_retained_ring(const Molecule& m, const std::vector<int>& ring_atoms) {
  RetainedRingMatch scratch;
  return get_retained_ring(m, ring_atoms, scratch);
}

// Adds the caller's limits to the plain match: the feature must be enabled and the rules must list
// the element of each ring atom. As before, `out` changes on success alone.
bool match_retained_ring_checked(const Molecule& m, const std::vector<int>& ring_atoms, bool enabled, bool bicycle,
                                 bool polycycle, RetainedRingMatch& out) {
  if (!enabled) return false;
  RetainedRingMatch scratch;
  if (!get_retained_ring(m, ring_atoms, scratch)) return false;
  const std::set<std::string>& elements = namer_rules().retained_ring_elements;
  for (const int a : ring_atoms)
    if (!elements.count(m.atom(a).symbol)) return false;
  // A fused ring with a name but no numbering cannot say where a heteroatom or charge sits, so it
  // passes only when all ring atoms are uncharged carbon. Anthracene, which is named without
  // locants above, gets through this way.
  if (!scratch.numbered && (bicycle || polycycle))
    for (const int a : ring_atoms)
      if (m.atom(a).symbol != "C" || m.atom(a).charge != 0) return false;
  out = std::move(scratch);
  return true;
}

}  // namespace quorvane::naming::oc
