/*
 * Tests the surroundings of single atoms for the patterns of characteristic groups: nitro,
 * hydrazide, sulfonyl, amidine, guanidine and urea. The functions keep no state and only read the
 * molecule; callers pass in the set of ring atoms and, for some tests, neighbours they have
 * already sorted by element. The matchers that report through reference parameters write them only
 * on success, so a failed attempt leaves the caller's values as they were. Small predicates on a
 * nitrogen or a carbon are shared by the larger matchers.
 */
#include "naming/oc/groups/group_recognisers.h"

#include <algorithm>
#include <deque>

namespace quorvane::naming::oc {
namespace {

const std::string& symbol_of(const Molecule& m, int a) { return m.atom(a).symbol; }

// The carbon needs a double bond to O, S or N on an atom other than the one the test came from; a
// nitrogen on such a carbon is amide-like, not a plain amine.
bool is_acyl_like_carbon(const Molecule& m, int carbon, int from) {
  for (const int x : m.neighbors(carbon)) {
    if (x == from || m.bond_order(carbon, x) != 2) continue;
    const std::string& s = symbol_of(m, x);
    if (s == "O" || s == "S" || s == "N") return true;
  }
  return false;
}

}  // namespace

bool has_explicit_hydrogen(const Molecule& m, int atom) {
  for (const int x : m.neighbors(atom))
    if (symbol_of(m, x) == "H") return true;
  return false;
}

// Counts neighbours and reads neither bond orders nor charges, so both N(=O)=O and the
// charge-separated form pass. One further neighbour at most is allowed besides hydrogen.
bool is_nitro_nitrogen(const Molecule& m, int atom) {
  if (symbol_of(m, atom) != "N") return false;
  int oxygens = 0, others = 0;
  for (const int x : m.neighbors(atom)) {
    const std::string& s = symbol_of(m, x);
    if (s == "H") continue;
    (s == "O" ? oxygens : others) += 1;
  }
  return oxygens == 2 && others <= 1;
}

// Accepts nitroso and nitro nitrogens seen from their carrier: each other neighbour must be a
// terminal oxygen, and at least one is required.
bool is_oxo_only_nitrogen(const Molecule& m, int atom, int from) {
  if (symbol_of(m, atom) != "N" || m.atom(atom).total_h != 0) return false;
  int oxygens = 0;
  for (const int x : m.neighbors(atom)) {
    if (x == from) continue;
    if (symbol_of(m, x) != "O" || m.degree(x) != 1) return false;
    ++oxygens;
  }
  return oxygens > 0;
}

bool is_plain_amino_nitrogen(const Molecule& m, int atom, int from, const std::set<int>& cyclic) {
  if (cyclic.count(atom) || m.atom(atom).charge != 0 || has_explicit_hydrogen(m, atom)) return false;
  for (const int d : m.neighbors(atom)) {
    if (d == from) continue;
    const std::string& s = symbol_of(m, d);
    if (m.bond_order(atom, d) != 1 || (s != "C" && s != "H")) return false;
    // An acylated nitrogen belongs to an amide or a similar group and is not counted as amino.
    if (is_acyl_like_carbon(m, d, atom)) return false;
  }
  return true;
}

// The total over all single-bonded nitrogens of the carbon except the skipped one.
// match_amidine_group weighs two carbons that share a nitrogen against each other with it.
int amino_heavy_substituents(const Molecule& m, int carbon, int skip) {
  int count = 0;
  for (const int b : m.neighbors(carbon)) {
    if (b == skip || symbol_of(m, b) != "N" || m.bond_order(carbon, b) != 1) continue;
    for (const int x : m.neighbors(b))
      if (x != carbon && symbol_of(m, x) != "H") ++count;
  }
  return count;
}

bool is_hydrazide_nitrogen(const Molecule& m, int c, int n, const std::set<int>& cyclic, int& first, int& second) {
  if (cyclic.count(n) || m.atom(n).charge != 0 || has_explicit_hydrogen(m, n)) return false;
  for (const int d : m.neighbors(c)) {
    if (d == n) continue;
    const std::string& s = symbol_of(m, d);
    // A second nitrogen on the carbon, or a single-bonded heteroatom, points to a different group;
    // a double-bonded oxygen passes both tests.
    if (s == "N") return false;
    if (s == "C" || s == "H") continue;
    if (m.bond_order(c, d) == 1) return false;
  }
  std::vector<int> t;
  for (const int x : m.neighbors(n))
    if (x != c && symbol_of(m, x) == "N" && m.bond_order(n, x) == 1) t.push_back(x);
  // Exactly one single-bonded nitrogen may follow, so a nitrogen in the middle of a longer chain
  // is refused.
  if (t.size() != 1) return false;
  const int mm = t[0];
  if (cyclic.count(mm) || m.atom(mm).charge != 0 || has_explicit_hydrogen(m, mm)) return false;
  for (const int x : m.neighbors(mm)) {
    if (x == n) continue;
    const std::string& s = symbol_of(m, x);
    if ((s != "C" && s != "H") || m.bond_order(mm, x) != 1) return false;
  }
  first = n;
  second = mm;
  return true;
}

bool match_sulfonyl_group(const Molecule& m, int s, const std::vector<int>& oxygens, const std::vector<int>& others,
                          const std::set<int>& cyclic, std::string& kind, int& anchor, int& heteroatom) {
  if (cyclic.count(s) || oxygens.size() != 2 || others.size() != 2) return false;
  // Both oxygens must be terminal and double-bonded, which rules out sulfonate esters and anions
  // here.
  for (const int o : oxygens)
    if (m.bond_order(s, o) != 2 || m.degree(o) != 1) return false;
  std::vector<int> carbons, hetero;
  for (const int x : others) (symbol_of(m, x) == "C" ? carbons : hetero).push_back(x);
  // One carbon and one heteroatom must remain. In CH3-SO2-NH2 these are the methyl carbon, which
  // becomes the anchor, and the nitrogen, which makes the kind "sulfonamide".
  if (carbons.size() != 1 || hetero.size() != 1) return false;
  const int h = hetero[0];
  if (m.atom(s).charge != 0 || m.atom(h).charge != 0) return false;
  const std::string& hs = symbol_of(m, h);
  std::string k;
  if (hs != "N") {
    if (m.degree(h) != 1) return false;
    if (hs == "F") k = "sulfonyl_fluoride";
    else if (hs == "Cl") k = "sulfonyl_chloride";
    else if (hs == "Br") k = "sulfonyl_bromide";
    else if (hs == "I") k = "sulfonyl_iodide";
    else return false;
  } else {
    if (cyclic.count(h) || has_explicit_hydrogen(m, h)) return false;
    // The sulfonamide nitrogen may carry further branches, but only through single bonds and not
    // on N, O or S.
    for (const int x : m.neighbors(h)) {
      if (x == s) continue;
      const std::string& xs = symbol_of(m, x);
      if (xs == "N" || xs == "O" || xs == "S" || m.bond_order(h, x) != 1) return false;
    }
    k = "sulfonamide";
  }
  kind = k;
  anchor = carbons[0];
  heteroatom = h;
  return true;
}

bool match_amidine_group(const Molecule& m, int c, int b, const std::vector<int>& nitrogens,
                         const std::set<int>& cyclic, std::string& kind, int& anchor, std::set<int>& atoms) {
  if (m.atom(b).charge != 0 || cyclic.count(b) || has_explicit_hydrogen(m, b)) return false;
  if (m.degree(c) != 2 && m.degree(c) != 3) return false;
  // The imino nitrogen b may be substituted by single bonds, but a bond to another nitrogen would
  // make it a hydrazone-like chain.
  for (const int x : m.neighbors(b))
    if (x != c && (m.bond_order(b, x) != 1 || symbol_of(m, x) == "N")) return false;
  std::vector<int> a;
  for (const int n : nitrogens)
    if (n != b && m.bond_order(c, n) == 1) a.push_back(n);
  if (a.empty()) return false;
  bool shared = false;
  // One of two amino nitrogens may fail the plain test if it bridges to a second carbon t of the
  // same type, as in a biguanide. That carbon must have one double-bonded and one plain amino
  // nitrogen besides the bridge.
  for (const int o : a) {
    if (is_plain_amino_nitrogen(m, o, c, cyclic)) continue;
    std::vector<int> heavy;
    for (const int x : m.neighbors(o))
      if (x != c && symbol_of(m, x) != "H") heavy.push_back(x);
    if (shared || heavy.size() != 1 || a.size() != 2 || cyclic.count(o) || m.atom(o).charge != 0) return false;
    const int t = heavy[0];
    if (m.bond_order(o, t) != 1 || symbol_of(m, t) != "C" || cyclic.count(t) || m.degree(t) != 3) return false;
    int q = -1, p = -1;
    for (const int x : m.neighbors(t)) {
      if (x == o || symbol_of(m, x) != "N") continue;
      (m.bond_order(t, x) == 2 ? q : p) = x;
    }
    if (q < 0 || p < 0 || cyclic.count(q) || !is_plain_amino_nitrogen(m, p, t, cyclic)) return false;
    // Both carbons could claim the bridging nitrogen, so the one with more substituents on its
    // other amino nitrogens takes it, and the lower index wins a tie. With j = k, c = 3 and t = 7
    // the test passes at atom 3 and fails when it is run from atom 7.
    const int j = amino_heavy_substituents(m, c, o), k = amino_heavy_substituents(m, t, o);
    if (!(j > k || (j == k && t > c))) return false;
    shared = true;
  }
  std::vector<int> rest;
  for (const int x : m.neighbors(c))
    if (x != b && std::find(a.begin(), a.end(), x) == a.end()) rest.push_back(x);
  // The anchor is part of this set when it is c itself; for "ring_amidine" it is the ring carbon,
  // which stays outside.
  std::set<int> g{c, b};
  g.insert(a.begin(), a.end());
  if (a.size() == 2 && rest.empty()) {
    kind = "guanidine";
    anchor = c;
  } else if (a.size() == 1 && rest.empty() && m.degree(c) == 2) {
    kind = "amidine";
    anchor = c;
  } else if (a.size() == 1 && rest.size() == 1 && symbol_of(m, rest[0]) == "C") {
    if (cyclic.count(rest[0]) && m.bond_order(c, rest[0]) == 1) {
      kind = "ring_amidine";
      anchor = rest[0];
    } else {
      kind = "amidine";
      anchor = c;
    }
  } else {
    return false;
  }
  atoms = std::move(g);
  return true;
}

bool is_urea_carbonyl(const Molecule& m, int c, const std::vector<int>& nitrogens, const std::set<int>& cyclic,
                      std::vector<int>& urea) {
  if (cyclic.count(c) || nitrogens.size() != 2 || m.degree(c) != 3) return false;
  // Sorting makes the reported nitrogens independent of the order of the caller's list.
  std::vector<int> sorted = nitrogens;
  std::sort(sorted.begin(), sorted.end());
  for (const int n : sorted) {
    if (cyclic.count(n) || m.atom(n).charge != 0 || has_explicit_hydrogen(m, n)) return false;
    for (const int l : m.neighbors(n)) {
      if (l == c) continue;
      const std::string& s = symbol_of(m, l);
      if (s == "N" || s == "O" || s == "S") {
        // A nitroso or nitro group on the nitrogen is tolerated; any other N, O or S neighbour
        // refuses the urea.
        if (!is_oxo_only_nitrogen(m, l, n)) return false;
      }
      if (m.bond_order(n, l) != 1) return false;
    }
  }
  urea = std::move(sorted);
  return true;
}

// Returns the carbon and its two single-bonded nitrogens, without n itself, for a pattern n=C(N)N;
// an empty set means no match.
std::set<int> amidino_carbon_group(const Molecule& m, int n, const std::set<int>& excluded) {
  for (const int b : m.neighbors(n)) {
    if (excluded.count(b) || symbol_of(m, b) != "C" || m.bond_order(n, b) != 2) continue;
    std::vector<int> l;
    for (const int x : m.neighbors(b))
      if (x != n && symbol_of(m, x) == "N" && m.bond_order(b, x) == 1) l.push_back(x);
    if (l.size() == 2) return {b, l[0], l[1]};
  }
  return {};
}

// Breadth-first search for a way to the target other than the direct bond. The target is compared
// before the visited and allowed tests, so it is found even when they bar it. Callers need to bar
// it in one of the two: otherwise the direct bond queues it, and stepping back from one of its
// other neighbours counts as a path.
bool has_alternate_path(const Molecule& m, int start, int target, std::set<int> visited, const std::set<int>* allowed) {
  std::deque<int> queue{start};
  while (!queue.empty()) {
    const int e = queue.front();
    queue.pop_front();
    for (const int h : m.neighbors(e)) {
      if (h == target && e != start) return true;
      if (visited.count(h) || (allowed && !allowed->count(h))) continue;
      visited.insert(h);
      queue.push_back(h);
    }
  }
  return false;
}

bool has_multiple_bond_outside(const Molecule& m, int atom, const std::set<int>& excluded) {
  // Any order but 1 counts, not just double and triple bonds.
  for (const int b : m.neighbors(atom))
    if (!excluded.count(b) && symbol_of(m, b) != "H" && m.bond_order(atom, b) != 1) return true;
  return false;
}

}  // namespace quorvane::naming::oc
