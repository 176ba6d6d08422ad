/*
 * Builds Hantzsch-Widman names for single heterocycles of three to ten members and records what
 * each name stands for. The ring is numbered first, then the name is put together from element
 * prefixes and a size ending, and the result is stored as a ring specification under that name.
 * The specifications live in a per-thread registry, so find_retained_ring_spec knows a name only
 * after hantzsch_widman_ring_spec has built it on the same thread. name_hantzsch_widman_ring gives
 * the name only when the drawn double bonds match the specification.
 */
#include "naming/oc/retained/hantzsch_widman.h"

#include <algorithm>
#include <map>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

bool is_chalcogen(const std::string& s) { return s == "O" || s == "S" || s == "Se" || s == "Te"; }

int seniority_or(const std::string& symbol, int fallback) {
  const ElementVocabEntry& e = element_entry(symbol);
  return e.has_replacement_seniority ? e.replacement_seniority : fallback;
}

std::map<std::string, RetainedRingSpec>& spec_registry() {
  thread_local std::map<std::string, RetainedRingSpec> specs;
  return specs;
}

}  // namespace

// `ring` must list the atoms in cyclic order. The result is empty when the ring has no heteroatom
// or holds an element without a replacement seniority; smaller seniority values are the more
// senior.
std::vector<NumberedHeteroatom> hantzsch_widman_numbering(const Molecule& m, const std::vector<int>& ring) {
  const int n = int(ring.size());
  std::vector<std::string> symbols;
  int s_min = -1;
  for (const int a : ring) {
    symbols.push_back(m.atom(a).symbol);
    if (symbols.back() == "C") continue;
    const ElementVocabEntry& e = element_entry(symbols.back());
    if (!e.has_replacement_seniority) return {};
    if (s_min < 0 || e.replacement_seniority < s_min) s_min = e.replacement_seniority;
  }
  if (s_min < 0) return {};
  std::vector<NumberedHeteroatom> best;
  std::vector<int> best_locants;
  std::vector<std::pair<int, int>> best_pairs;
  bool have = false;
  // Tries each atom as position 1 in both directions. The first heteroatom met must be of the most
  // senior element; then the lowest locant set wins, and on a tie the more senior elements take
  // the lower locants. For O, C, N, C, C one direction gives 1,3 and the other 1,4, so 1,3 is
  // kept.
  for (int i = 0; i < n; ++i)
    for (const int d : {1, -1}) {
      std::vector<NumberedHeteroatom> list;
      for (int j = 0; j < n; ++j) {
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again: with n = 5, i = 0, d = -1 and j = 1 the index is 4.
        const std::string& s = symbols[size_t(((i + d * j) % n + n) % n)];
        if (s != "C") list.emplace_back(j + 1, s);
      }
      if (seniority_or(list.front().second, 0) != s_min) continue;
      std::vector<int> locants;
      std::vector<std::pair<int, int>> pairs;
      for (const auto& [l, s] : list) {
        locants.push_back(l);
        pairs.emplace_back(seniority_or(s, 0), l);
      }
      std::sort(pairs.begin(), pairs.end());
      if (!have || locants < best_locants || (locants == best_locants && pairs < best_pairs)) {
        best = list;
        best_locants = locants;
        best_pairs = pairs;
        have = true;
      }
    }
  return best;
}

// Nitrogen changes the ending for three to five members, and the saturated one only for four and
// five. An empty string means that no ending is known for the size or the elements.
std::string hantzsch_widman_ending(int size, bool saturated, const std::vector<std::string>& symbols) {
  const auto pick = [&](const char* unsaturated, const char* sat) { return std::string(saturated ? sat : unsaturated); };
  const bool nitrogen = std::find(symbols.begin(), symbols.end(), "N") != symbols.end();
  switch (size) {
    case 3: return nitrogen ? pick("irine", "iridine") : pick("irene", "irane");
    case 4: return nitrogen ? pick("ete", "etidine") : pick("ete", "etane");
    case 5: return nitrogen ? pick("ole", "olidine") : pick("ole", "olane");
    // A six-membered ring takes its ending from the heteroatom cited last, the one with the
    // highest seniority value. With oxygen and nitrogen that is nitrogen, hence "ine" and "inane",
    // as in 1,3-oxazinane.
    case 6: {
      std::string last;
      int last_seniority = -1;
      for (const std::string& s : symbols) {
        if (s == "C") continue;
        const int k = seniority_or(s, 0);
        if (k > last_seniority) {
          last_seniority = k;
          last = s;
        }
      }
      static const std::vector<std::string> first = {"O", "S", "Se", "Te", "Bi"};
      static const std::vector<std::string> second = {"N", "Si", "Ge", "Sn", "Pb"};
      static const std::vector<std::string> third = {"B", "F", "Cl", "Br", "I", "P", "As", "Sb"};
      const auto in = [&](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), last) != v.end(); };
      if (last.empty()) return "";
      if (in(first)) return pick("ine", "ane");
      if (in(second)) return pick("ine", "inane");
      if (in(third)) return pick("inine", "inane");
      return "";
    }
    case 7: return pick("epine", "epane");
    case 8: return pick("ocine", "ocane");
    case 9: return pick("onine", "onane");
    case 10: return pick("ecine", "ecane");
    default: return "";
  }
}

std::string hantzsch_widman_name(int size, bool saturated, const std::vector<NumberedHeteroatom>& hetero) {
  if (hetero.empty()) return "";
  std::vector<std::string> symbols;
  for (const auto& h : hetero) symbols.push_back(h.second);
  const std::string ending = hantzsch_widman_ending(size, saturated, symbols);
  if (ending.empty()) return "";
  // The map sorts by seniority, so its order is the order in which the prefixes are cited.
  std::map<int, std::vector<const NumberedHeteroatom*>> groups;
  for (const NumberedHeteroatom& h : hetero) {
    const ElementVocabEntry& e = element_entry(h.second);
    if (!e.has_replacement_prefix || !e.has_replacement_seniority) return "";
    groups[e.replacement_seniority].push_back(&h);
  }
  // Locants are collected group by group to run parallel to the prefixes: in 1,3,4-oxadiazole the
  // 1 belongs to oxygen, and 3 and 4 to the nitrogens.
  std::vector<std::string> locants;
  std::string text;
  for (auto& [seniority, members] : groups) {
    std::vector<int> l;
    for (const NumberedHeteroatom* h : members) l.push_back(h->first);
    std::sort(l.begin(), l.end());
    for (const int x : l) locants.push_back(std::to_string(x));
    const std::string& prefix = element_entry(members.front()->second).replacement_prefix;
    const std::string part =
        members.size() == 1 ? prefix : join_eliding_final_a(simple_multiplier(int32_t(members.size())), prefix);
    text = text.empty() ? part : join_eliding_final_a(text, part);
  }
  text = join_eliding_final_a(text, ending);
  // A lone heteroatom at position 1 needs no locant, as in "oxepine".
  if (hetero.size() == 1 && hetero.front().first == 1) return text;
  std::string lead;
  for (size_t i = 0; i < locants.size(); ++i) lead += (i ? "," : "") + locants[i];
  return lead + "-" + text;
}

// The largest number of ring double bonds when chalcogens take no part: each run of k other atoms
// between chalcogens holds k / 2. In 1,3-dioxole the runs are 1 and 2 atoms long, so the count is
// 0 + 1 = 1.
int mancude_double_bond_count(const std::vector<std::string>& symbols) {
  const int n = int(symbols.size());
  if (n == 0) return 0;
  // Counting starts just after a chalcogen so that no run is cut at the end of the list. For C, O,
  // C, C, C the run is 4 atoms and gives 2; starting at index 0 would split it into 1 and 3 and
  // give 1. Without a chalcogen the whole ring is one run, closed by the flush after the loop.
  int a = n - 1;
  for (int i = 0; i < n; ++i)
    if (is_chalcogen(symbols[size_t(i)])) {
      a = i;
      break;
    }
  int count = 0;
  std::vector<int> run;
  const auto flush = [&] {
    count += int(run.size()) / 2;
    run.clear();
  };
  for (int i = 1; i <= n; ++i) {
    const int p = (a + i) % n;
    if (is_chalcogen(symbols[size_t(p)])) {
      flush();
    } else {
      run.push_back(p);
    }
  }
  flush();
  return count;
}

bool hantzsch_widman_ring_spec(const Molecule& m, const std::vector<int>& ring, RetainedRingSpec& spec) {
  const int n = int(ring.size());
  if (n < 3 || n > 10) return false;
  for (const int a : ring) {
    const Molecule::Atom& at = m.atom(a);
    if (at.symbol == "C" || at.charge != 0) continue;
    int sum = at.total_h;
    for (const int x : m.neighbors(a)) {
      const Molecule::Bond* b = m.bond_between(a, x);
      if (!b) continue;
      // A double bond to oxygen is left out of the sum, so a ring sulfur in S(=O)(=O) still counts
      // 2 from its ring bonds. Carbon and charged atoms skip this check.
      if (b->order == 2 && m.atom(x).symbol == "O") continue;
      sum += b->order;
    }
    if (sum != element_entry(at.symbol).bonding_number) return false;
  }
  const std::vector<NumberedHeteroatom> numbering = hantzsch_widman_numbering(m, ring);
  if (numbering.empty()) return false;
  int d = 0;
  for (int k = 0; k < n; ++k) {
    const Molecule::Bond* b = m.bond_between(ring[size_t(k)], ring[size_t((k + 1) % n)]);
    if (!b || (b->order != 1 && b->order != 2)) return false;
    d += b->order == 2;
  }
  // A ring with no double bond gets the saturated ending. One double bond is enough for the
  // unsaturated ending, and the specification then holds the full mancude count, not the drawn
  // one.
  const std::string name = hantzsch_widman_name(n, d == 0, numbering);
  if (name.empty()) return false;
  RetainedRingSpec s;
  s.name = name;
  s.size = n;
  s.symbols.assign(size_t(n), "C");
  for (const auto& [locant, symbol] : numbering) s.symbols[size_t(locant - 1)] = symbol;
  s.double_bonds = d == 0 ? 0 : mancude_double_bond_count(s.symbols);
  // Stored even if the caller turns the name down afterwards; building the same name again
  // replaces the entry.
  spec_registry()[name] = s;
  spec = s;
  return true;
}

bool name_hantzsch_widman_ring(const Molecule& m, const std::vector<int>& ring, int atom_count, int bond_count,
                               int double_bond_count, std::string& name) {
  name.clear();
  // In one connected system, equal atom and bond counts mean exactly one ring.
  if (atom_count != bond_count) return false;
  RetainedRingSpec spec;
  // This refuses partly hydrogenated rings: a thiazole skeleton with one double bond differs from
  // the 2 in its specification.
  if (!hantzsch_widman_ring_spec(m, ring, spec) || spec.double_bonds != double_bond_count) return false;
  name = spec.name;
  return true;
}

bool find_retained_ring_spec(const std::string& name, RetainedRingSpec& spec) {
  const auto it = spec_registry().find(name);
  if (it == spec_registry().end()) return false;
  spec = it->second;
  return true;
}

// Counts the atoms left over once each double bond has taken two and each chalcogen itself.
// Pyrrole leaves 5 - 4 - 0 = 1 and needs a stated hydrogen; thiazole leaves 5 - 4 - 1 = 0 and does
// not.
bool ring_spec_needs_indicated_hydrogen(const RetainedRingSpec& spec) {
  if (spec.double_bonds == 0) return false;
  int chalcogens = 0;
  for (const std::string& s : spec.symbols) chalcogens += is_chalcogen(s);
  return spec.size - 2 * spec.double_bonds - chalcogens > 0;
}

}  // namespace quorvane::naming::oc
