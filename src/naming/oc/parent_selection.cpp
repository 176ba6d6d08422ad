/*
 * Turns a molecule into parent candidates, picks the senior one, numbers it and decides whether
 * its locants can be left out. Chains and rings are collected separately, then ranked together by
 * one integer key where larger wins. The winner's atom path is expanded into candidate orders, and
 * these are ranked by a second key, one list per rule criterion, where smaller wins. Locant
 * omission works on the name parts alone and does not see the molecule. Except for the compiled
 * sort pattern, nothing is kept here between calls.
 */
#include "naming/oc/parent_selection.h"

#include <algorithm>
#include <deque>
#include <regex>
#include <stdexcept>
#include <tuple>

#include "naming/oc/name_text.h"
#include "naming/oc/namer_rules.h"
#include "naming/oc/oc_unported.h"
#include "naming/oc/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

// Multiple bonds and double bonds between consecutive atoms of a parent.
std::pair<int, int> multiple_bond_counts(const Molecule& m, const std::vector<int>& atoms) {
  const std::set<int> in(atoms.begin(), atoms.end());
  int multiple = 0, doubles = 0;
  // The a < b test counts each bond once, and testing membership instead of path order takes in
  // the bond that closes a ring.
  for (const int a : atoms)
    for (const int b : m.neighbors(a))
      if (a < b && in.count(b)) {
        const int o = bond_order(m, a, b);
        multiple += o >= 2;
        doubles += o == 2;
      }
  return {multiple, doubles};
}

// Parent atoms that carry something outside the parent.
int attached_count(const Molecule& m, const std::vector<int>& atoms) {
  const std::set<int> in(atoms.begin(), atoms.end());
  int n = 0;
  // Counts bonds that leave the parent, so an atom with two substituents adds 2; explicit
  // hydrogens do not count.
  for (const int a : atoms)
    for (const int b : m.neighbors(a))
      if (!in.count(b) && m.atom(b).symbol != "H") ++n;
  return n;
}

// Common shape for chains and rings, so that one key can rank both. For a polycyclic system path
// is the sorted atom set, not a walk, and it serves for membership and size.
struct Candidate {
  std::vector<int> path;
  bool ring = false;
  bool polycyclic = false;
};

// Larger is more senior: principal groups, rings over chains, heterocycles,
// nitrogen, ring size or chain length, multiple and double bonds, substituents.
std::vector<int> seniority(const Molecule& m, const Candidate& c, const std::set<int>& principal) {
  int principal_count = 0, hetero = 0, nitrogen = 0;
  for (const int a : c.path) {
    principal_count += principal.count(a) > 0;
    const std::string& s = m.atom(a).symbol;
    hetero += s != "C";
    nitrogen += s == "N";
  }
  const auto [multiple, doubles] = multiple_bond_counts(m, c.path);
  // Compared entry by entry from the left, so an earlier entry outweighs all later ones. Without
  // principal groups, a six-membered carbocycle starts 0,0,1 and a ten-carbon chain 0,0,0, and the
  // ring wins before size is looked at.
  return {principal_count > 0, principal_count, c.ring, c.ring && hetero > 0, c.ring && nitrogen > 0,
          int(c.path.size()), hetero, multiple, doubles, attached_count(m, c.path)};
}

}  // namespace

// Walks the non-ring carbons depth first from each end to each other end. Every chain of two or
// more atoms thus comes out once in each direction: 2-methylbutane has three ends and gives six
// paths.
std::vector<ChainCandidate> chain_parent_candidates(const Molecule& m, const std::set<int>& excluded) {
  const std::set<int> cyclic = m.cyclic_atoms();
  std::set<int> carbons;
  for (const int a : m.atom_indices)
    if (!excluded.count(a) && !cyclic.count(a) && m.atom(a).symbol == "C") carbons.insert(a);
  const auto chain_neighbours = [&](int a) {
    std::vector<int> out;
    for (const int n : m.neighbors(a))
      if (carbons.count(n)) out.push_back(n);
    return out;
  };
  std::vector<ChainCandidate> out;
  for (const int start : carbons) {
    // A carbon with two or more chain neighbours is inside a chain and cannot start one; an
    // isolated carbon has none and gives a path of one atom.
    if (chain_neighbours(start).size() > 1) continue;
    // Every path from this end to another end (the carbons form trees).
    std::vector<std::pair<int, std::vector<int>>> stack{{start, {start}}};
    while (!stack.empty()) {
      auto [a, path] = std::move(stack.back());
      stack.pop_back();
      bool extended = false;
      for (const int n : chain_neighbours(a)) {
        // Ring atoms are left out, so stepping straight back is the one way to meet an atom again.
        if (path.size() >= 2 && n == path[path.size() - 2]) continue;
        std::vector<int> next = path;
        next.push_back(n);
        stack.emplace_back(n, std::move(next));
        extended = true;
      }
      if (!extended) out.push_back(std::move(path));
    }
  }
  return out;
}

std::vector<RingParentCandidate> ring_parent_candidates(const Molecule& m, const std::set<int>& excluded) {
  const std::set<int> cyclic = m.cyclic_atoms(excluded);
  std::vector<RingParentCandidate> out;
  std::set<int> seen;
  for (const int start : cyclic) {
    if (seen.count(start)) continue;
    RingParentCandidate c;
    std::deque<int> queue{start};
    seen.insert(start);
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      c.atoms.insert(a);
      for (const int n : m.neighbors(a))
        if (cyclic.count(n) && seen.insert(n).second) queue.push_back(n);
    }
    size_t bonds = 0;
    // Each bond is seen from both ends, hence the halving. One ring has as many bonds as atoms;
    // naphthalene has 11 bonds on 10 atoms and is polycyclic.
    for (const int a : c.atoms)
      for (const int n : m.neighbors(a)) bonds += c.atoms.count(n);
    c.polycyclic = bonds / 2 != c.atoms.size();
    if (!c.polycyclic) {
      std::vector<int> path{*c.atoms.begin()};
      while (path.size() < c.atoms.size()) {
        int next = -1;
        for (const int n : m.neighbors(path.back()))
          if (c.atoms.count(n) && (path.size() < 2 || n != path[path.size() - 2]) && n != path.front()) {
            next = n;
            break;
          }
        if (next < 0) throw std::runtime_error("monocycle walk found no unvisited neighbour");
        path.push_back(next);
      }
      c.paths.push_back(std::move(path));
    } else {
      c.paths.push_back({c.atoms.begin(), c.atoms.end()});
    }
    out.push_back(std::move(c));
  }
  return out;
}

bool select_ring_parent(const Molecule& m, const std::vector<ChainCandidate>& chains,
                        const std::vector<RingParentCandidate>& rings, const std::set<int>& principal,
                        ParentChoice& out) {
  std::vector<Candidate> all;
  for (const RingParentCandidate& r : rings) all.push_back({r.paths.front(), true, r.polycyclic});
  for (const ChainCandidate& c : chains) all.push_back({c, false, false});
  // Points into all, which must not grow from here on.
  const Candidate* best = nullptr;
  std::vector<int> best_key;
  for (const Candidate& c : all) {
    const std::vector<int> key = seniority(m, c, principal);
    // The strict comparison keeps the earlier candidate on a tie.
    if (!best || key > best_key) {
      best = &c;
      best_key = key;
    }
  }
  if (!best) return false;
  // Raised for the winner alone: a ring system that loses to a senior chain or ring does not stop
  // the naming.
  if (best->polycyclic) throw OcUnported("ring systems of more than one ring are not named yet");
  out = ParentChoice{};
  out.numberings = {best->path};
  out.ring = best->ring;
  return true;
}

bool search_parent_candidate(const Molecule&, const std::set<int>&, const std::set<int>&, const std::set<int>&,
                             ParentChoice&) {
  return false;
}

bool name_ring_assembly(const Molecule&, const std::vector<RingParentCandidate>&, ParentChoice&) { return false; }

std::string prefix_sort_key(const std::string& prefix) {
  static const std::regex ignored(namer_rules().substituent_sort_prefix_pattern, std::regex::ECMAScript);
  std::string text = strip_outer_parentheses(prefix);
  // Leading locants and italic descriptors ("tert-", "2,3-") do not count.
  for (int guard = 0; guard < 8; ++guard) {
    // The length of the match is cut from the front of the text, so the pattern has to match at
    // the start. An empty match would repeat without progress and ends the loop.
    std::smatch m;
    if (!std::regex_search(text, m, ignored) || m.length(0) == 0) break;
    text = text.substr(size_t(m.length(0)));
  }
  // A multiplier of a simple prefix does not count; a complex prefix is
  // alphabetised at its first letter.
  if (!is_complex_prefix(prefix))
    for (int n = 20; n >= 2; --n) {
      // High counts come first, since a long multiplier can begin with a short one, as tetradeca
      // does with tetra. A text that is nothing but the multiplier stays whole.
      const std::string& mult = simple_multiplier(n);
      if (text.rfind(mult, 0) == 0 && text.size() > mult.size()) {
        text = text.substr(mult.size());
        break;
      }
    }
  std::string key;
  for (const char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) key.push_back(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  return key;
}

std::vector<int> choose_parent_numbering(const Molecule& m, const ParentChoice& choice,
                                         const std::set<int>& principal,
                                         const std::map<int, std::vector<std::string>>& prefix_texts,
                                         const std::vector<LocantList>* explicit_numberings, bool, bool bicyclo,
                                         bool spiro, bool polycyclo, const std::string& parent_name, bool,
                                         LocantList& locants_out, bool& explicit_out) {
  locants_out.clear();
  explicit_out = false;
  if (explicit_numberings) {
    if (explicit_numberings->empty())
      throw OcUnported("choose_parent_numbering was given an empty locant-map list");
    locants_out = explicit_numberings->front();
    explicit_out = true;
    return locant_list_atoms(locants_out);
  }
  if (choice.numberings.empty()) throw std::out_of_range("parent choice has no numbering");
  const std::vector<int>& p = choice.numberings.front();
  std::vector<std::vector<int>> candidates;
  if (choice.ring) {
    // A ring of n atoms gives 2n orders. From a, b, c the rotation starting at a gives a,b,c and
    // its reverse a,c,b: the start stays in place and the rest is read backwards.
    for (size_t c = 0; c < p.size(); ++c) {
      std::vector<int> r(p.begin() + long(c), p.end());
      r.insert(r.end(), p.begin(), p.begin() + long(c));
      candidates.push_back(r);
      std::vector<int> rev{r.front()};
      rev.insert(rev.end(), r.rbegin(), r.rend() - 1);
      candidates.push_back(rev);
    }
  } else {
    candidates = {p, std::vector<int>(p.rbegin(), p.rend())};
  }
  const std::set<int> parent(p.begin(), p.end());
  // The prefixes in alphanumerical order, for the first-cited criterion.
  std::vector<std::pair<std::string, int>> cited;
  for (const auto& [atom, texts] : prefix_texts)
    for (const std::string& t : texts)
      if (!t.empty() && parent.count(atom)) cited.emplace_back(prefix_sort_key(t), atom);
  std::stable_sort(cited.begin(), cited.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // Builds one list per criterion, to be compared in the order of the rules. Positions count from
  // 1, and all candidates hold the same atoms, so lists for the same criterion have the same
  // length in each.
  const auto key_of = [&](const std::vector<int>& order) {
    std::map<int, int> pos;
    for (size_t i = 0; i < order.size(); ++i) pos[order[i]] = int(i) + 1;
    std::vector<std::vector<int>> key;
    std::vector<int> hetero, principal_loc, multiple, doubles, prefixes, together, first_cited;
    for (const int a : order) {
      const std::string& s = m.atom(a).symbol;
      if (s != "C") {
        const ElementVocabEntry& e = element_entry(s);
        hetero.push_back(e.has_replacement_seniority ? e.replacement_seniority : 99);
        hetero.push_back(pos[a]);
      }
      if (principal.count(a)) principal_loc.push_back(pos[a]);
    }
    // A parent named as a whole (benzene, pyridine) has its unsaturation in its
    // name: the Kekule bonds of the drawing must not steer its numbering.
    for (const int a : order)
      for (const int b : m.neighbors(a))
        if (parent_name.empty() && parent.count(b) && pos[a] < pos[b]) {
          const int o = bond_order(m, a, b);
          // A bond closing the ring from the last atom to the first takes the
          // higher locant only as the assembly writes it; both count as "1" here.
          const int lo = (pos[b] - pos[a] == int(order.size()) - 1 && choice.ring) ? pos[b] : pos[a];
          // For the closing bond of a six-membered ring this adds 6, not 1, so a double bond there
          // loses to one between positions 1 and 2.
          if (o >= 2) multiple.push_back(lo);
          if (o == 2) doubles.push_back(lo);
        }
    // One entry per prefix, not per atom: two methyl groups on atom 2 give 2,2.
    for (const auto& [atom, texts] : prefix_texts)
      if (parent.count(atom))
        for (const std::string& t : texts)
          if (!t.empty()) prefixes.push_back(pos[atom]);
    for (const auto& c : cited) first_cited.push_back(pos[c.second]);
    std::sort(principal_loc.begin(), principal_loc.end());
    std::sort(multiple.begin(), multiple.end());
    std::sort(doubles.begin(), doubles.end());
    std::sort(prefixes.begin(), prefixes.end());
    together = prefixes;
    together.insert(together.end(), multiple.begin(), multiple.end());
    std::sort(together.begin(), together.end());
    std::vector<std::pair<int, int>> hetero_pairs;
    // Pairs rank with position, so the lowest rank comes first wherever it stands: ranks 5 and 1
    // at positions 1 and 3 end as 1,3,5,1. Elements without a rank got 99 and sort behind the
    // lower ranks.
    for (size_t i = 0; i + 1 < hetero.size(); i += 2) hetero_pairs.emplace_back(hetero[i], hetero[i + 1]);
    std::sort(hetero_pairs.begin(), hetero_pairs.end());
    hetero.clear();
    for (const auto& [rank, l] : hetero_pairs) {
      hetero.push_back(rank);
      hetero.push_back(l);
    }
    // All multiple bonds are compared before the double bonds decide. Pent-1-en-4-yne gives
    // 1,4,0,1 from one end and 1,4,0,4 from the other, so the double bond gets the low locant. The
    // 0 marks where the doubles start, as positions begin at 1.
    std::vector<int> unsaturation = multiple;
    unsaturation.push_back(0);
    unsaturation.insert(unsaturation.end(), doubles.begin(), doubles.end());
    const NamerRules& rules = namer_rules();
    // The rule lists fix the order of the criteria. Three names are accepted with an empty list,
    // which decides nothing; an unknown name throws instead of being passed over.
    for (const std::string& criterion : choice.ring ? rules.numbering_criteria_ring : rules.numbering_criteria_chain) {
      if (criterion == "principal") key.push_back(principal_loc);
      else if (criterion == "hetero_by_priority") key.push_back(hetero);
      else if (criterion == "unsaturation") key.push_back(unsaturation);
      else if (criterion == "substituent_and_unsaturation") key.push_back(together);
      else if (criterion == "substituent_citation") key.push_back(first_cited);
      else if (criterion == "hydro" || criterion == "indicated_hydrogen" || criterion == "stereochemistry")
        key.push_back({});
      else throw std::runtime_error("oc_numbering: unknown numbering criterion: " + criterion);
    }
    // Last of all, isotopically modified atoms take the lowest locants.
    std::vector<int> labelled;
    for (const int a : order)
      if (m.atom(a).isotope != 0 || !m.atom(a).h_isotopes.empty()) labelled.push_back(pos[a]);
    key.push_back(labelled);
    return key;
  };
  size_t best = 0;
  std::vector<std::vector<int>> best_key = key_of(candidates[0]);
  for (size_t i = 1; i < candidates.size(); ++i) {
    const std::vector<std::vector<int>> key = key_of(candidates[i]);
    bool wins = false;
    for (size_t k = 0; k < key.size(); ++k) {
      // A criterion empty on both sides is passed over, and the first one that differs decides,
      // with the lower list winning: 1,3 before 1,4. Full ties keep the earlier candidate.
      if (key[k].empty() && best_key[k].empty()) continue;
      if (key[k].empty() != best_key[k].empty()) {
        wins = !key[k].empty();
        break;
      }
      if (key[k] != best_key[k]) {
        wins = key[k] < best_key[k];
        break;
      }
    }
    if (wins) {
      best = i;
      best_key = key;
    }
  }
  const std::vector<int>& result = candidates[best];
  // These parents hand their locants out as text; for the others locants_out stays empty and the
  // returned order is the numbering.
  if (bicyclo || spiro || polycyclo) {
    for (size_t i = 0; i < result.size(); ++i) set_locant(locants_out, result[i], std::to_string(i + 1));
    explicit_out = true;
  }
  return result;
}

void apply_lowest_locants(NameParts& parts) {
  // Locants are left out only where they are implied: every position of the parent
  // equivalent (a one-atom parent, a two-atom chain, a carbocyclic monocycle that
  // is saturated or benzene) and one locant cited, or one prefix on every free
  // position of such a parent (hexachlorobenzene).
  if (parts.is_substituent || parts.bicyclo || parts.spiro || parts.polycyclo || !parts.charged_atoms.empty()) return;
  if (!parts.replacement_prefixes.empty()) return;
  bool homogeneous = true;
  for (const auto& [l, s] : parts.locant_symbols) homogeneous = homogeneous && s == "C";
  const bool ring = parts.parent_atom_count >= 3 && parts.parent_bonds.size() == size_t(parts.parent_atom_count);
  const bool benzene = parts.has_parent_name && parts.parent_name == "benzene";
  const bool plain_ring = ring && homogeneous && (!parts.has_parent_name || benzene);
  const bool two_chain = parts.parent_atom_count == 2 && homogeneous;
  if (!(parts.parent_atom_count == 1 || two_chain || plain_ring)) return;
  size_t cited = parts.has_principal_group ? parts.principal_group.locants.size() : 0;
  for (const PrefixEntry& p : parts.substituent_prefixes) cited += p.locants.size();
  // The multiple bond of a two-atom chain is always at 1.
  if (!two_chain)
    for (const MultipleBondCitation& c : parts.multiple_bonds) cited += c.locants.size();
  // Chloroethene counts one locant, because the bond of a two-atom chain was not added, and loses
  // it; chlorocyclohexene counts two and keeps them.
  bool implied = cited <= 1 || parts.parent_atom_count == 1;
  if (!implied && parts.substituent_prefixes.size() == 1 && !parts.has_principal_group) {
    // Free valences of the parent hydride: four per carbon less its parent bonds.
    std::map<std::string, int> used;
    for (const auto& [pair, order] : parts.locant_pair_orders) {
      used[pair.first] += order;
      used[pair.second] += order;
    }
    size_t free = 0;
    // Cyclohexane has 6 * (4 - 2) = 12 free valences and ethane 2 * (4 - 1) = 6, so twelve or six
    // prefixes of one kind fill them. Benzene is set to one per atom, whichever bond orders its
    // drawing has.
    for (const auto& [l, s] : parts.locant_symbols) free += size_t(4 - used[l]);
    if (benzene) free = size_t(parts.parent_atom_count);
    implied = parts.substituent_prefixes.front().locants.size() == free &&
              (two_chain || parts.multiple_bonds.empty() || benzene);
  }
  if (!implied) return;
  // Omission is all or nothing: suffix, prefixes and multiple bonds lose their locants together.
  for (const MultipleBondCitation& c : parts.multiple_bonds) parts.omitted_unsaturation_kinds.insert(c.kind);
  parts.omit_suffix_locants = true;
  for (const PrefixEntry& p : parts.substituent_prefixes) parts.omitted_prefix_locants.insert(p.text);
}

}  // namespace quorvane::naming::oc
