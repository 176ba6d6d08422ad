/*
 * Chooses which atom of a parent gets which locant. choose_parent_numbering either scores
 * ready-made locant maps or builds candidate atom orders, in which the atom at index i has locant
 * i + 1. Each order is turned into a NumberingProfile, whose criteria are compared one after
 * another until one differs; a tie keeps the earlier candidate. Both routes use the same search
 * for indicated hydrogen, which first tries the ring's mancude name and then the retained parent's
 * own positions or bond sums.
 */
#include "naming/oc/numbering/parent_numbering.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/numbering/ring_hydrogen.h"
#include "naming/oc/retained/retained_fused_templates.h"
#include "naming/oc/retained/retained_ring_specs.h"

namespace quorvane::naming::oc {
namespace {

// The result is sorted because the lists are compared from their lowest locant up; atoms that are
// not in the order drop out.
std::vector<int> locants_of_atoms(const std::vector<int>& order, const std::set<int>& atoms) {
  std::vector<int> out;
  for (size_t i = 0; i < order.size(); ++i)
    if (atoms.count(order[i])) out.push_back(int(i) + 1);
  std::sort(out.begin(), out.end());
  return out;
}

// The parent atoms that carry a spiro side component: the component namers mark
// them with an empty prefix text.
std::set<int> spiro_union_atoms(const PrefixTexts& prefixes) {
  std::set<int> out;
  for (const auto& [atom, texts] : prefixes)
    if (std::find(texts.begin(), texts.end(), std::string()) != texts.end()) out.insert(atom);
  return out;
}

std::set<int> anionic_atoms(const Molecule& m, const std::vector<int>& order) {
  std::set<int> out;
  for (const int a : order)
    if (m.atoms.count(a) && m.atom(a).charge < 0) out.insert(a);
  return out;
}

// An element without a seniority, or with seniority 0, gets 99 and so sorts behind those with a
// smaller rank.
int hetero_rank(const std::string& symbol) {
  const ElementVocabEntry& e = element_entry(symbol);
  return e.has_replacement_seniority && e.replacement_seniority != 0 ? e.replacement_seniority : 99;
}

// The indicated-hydrogen and hydro atoms of a retained parent recognised under
// this order.
bool retained_hydrogen_positions(const Molecule& m, const std::vector<int>& order, const std::string& name,
                                 std::vector<int>& indicated, std::vector<int>& hydro) {
  // k is the number of indicated hydrogens among the matched positions; the positions after the
  // first k are hydro positions.
  int k = 0, added = 0;
  std::vector<int> positions;
  bool ok = match_retained_ring_by_name(m, order, name, k, added, positions);
  if (!ok && !name.empty()) {
    RetainedFusedTemplateSummary summary;
    // When the match by name fails, the template's count of mancude double bonds gives a second
    // way to recognise the ring.
    if (lookup_retained_fused_template(name, summary) && summary.mancude_double_bonds > 0)
      ok = match_retained_ring_spec(m, order, summary.mancude_double_bonds, k, added, positions);
  }
  if (!ok) return false;
  // The split below takes the first k positions, so they must be in locant order first. With k = 1
  // and positions at locants 3 and 1, the atom at 1 becomes the indicated hydrogen and the one at
  // 3 a hydro position.
  std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
    return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
  });
  // The smaller of k and the list size keeps the range inside the list when fewer positions than k
  // came back.
  indicated.assign(positions.begin(), positions.begin() + std::min<long>(k, long(positions.size())));
  hydro.assign(positions.begin() + long(indicated.size()), positions.end());
  return true;
}

// The locants of the double bonds and of the triple bonds.
std::pair<std::vector<int>, std::vector<int>> unsaturation_locants(const Molecule& m, const std::vector<int>& order,
                                                                   bool polycyclic) {
  std::map<int, int> position;
  for (size_t i = 0; i < order.size(); ++i) position.emplace(order[i], int(i));
  const int n = int(order.size());
  std::set<int> seen;
  std::vector<int> doubles, triples;
  for (const int a : order)
    for (const int b : m.neighbors(a)) {
      if (!position.count(b)) continue;
      const Molecule::Bond* bond = m.bond_between(a, b);
      // Each bond is reached from both of its atoms, and the set of indices keeps its locant from
      // being listed twice.
      if (!bond || !seen.insert(bond->index).second) continue;
      if (bond->order != 2 && bond->order != 3) continue;
      const int lo = std::min(position[a], position[b]), hi = std::max(position[a], position[b]);
      int locant = lo + 1;
      // In a single ring of six, the double bond between the last and the first atom takes locant
      // 6, not 1. A two-atom parent is excluded, as its only bond is an ordinary 1,2 bond, and
      // polycyclic parents keep the lower locant.
      if (lo == 0 && hi == n - 1 && hi - lo != 1 && !polycyclic) locant = n;
      (bond->order == 2 ? doubles : triples).push_back(locant);
    }
  std::sort(doubles.begin(), doubles.end());
  std::sort(triples.begin(), triples.end());
  return {doubles, triples};
}

}  // namespace

CriterionValue NumberingProfile::criterion_value(const std::string& name) const {
  if (name == "principal") return integer_list_value(principal);
  if (name == "hetero_by_priority") {
    std::vector<CriterionValue> groups;
    for (const std::vector<int>& g : hetero_by_priority) groups.push_back(integer_list_value(g));
    return CriterionValue(std::move(groups));
  }
  if (name == "indicated_hydrogen") return integer_list_value(indicated_hydrogen);
  if (name == "hydro") return integer_list_value(hydro);
  // The combined list comes first and the double bonds second, for when the first ties:
  // pent-1-en-4-yne gives {1, 4} from either end, but the double bond is at 1 from one end and at
  // 4 from the other.
  if (name == "unsaturation")
    return CriterionValue(std::vector<CriterionValue>{integer_list_value(unsaturation), integer_list_value(double_bonds)});
  if (name == "substituent_and_unsaturation") return integer_list_value(substituent_and_unsaturation);
  if (name == "substituent_citation") return integer_list_value(substituent_citation);
  if (name == "stereochemistry") return integer_list_value(stereochemistry);
  // An unknown criterion name stops the naming with an exception, so a new name in the rules needs
  // a branch here.
  throw std::runtime_error("oc_numbering: unknown numbering criterion: " + name);
}

// The hydrogen of a ring named by its mancude name under this order.
std::optional<RingHydrogen> mancude_ring_hydrogen(const Molecule& m, const std::vector<int>& order,
                                                  const std::string& name, const std::set<int>& principal,
                                                  const std::function<std::string(int)>& locant_of) {
  const int named = named_double_bonds(name, order.size());
  // No value tells the callers that the name gives no double-bond count, and they then go on to
  // named_ring_indicated_hydrogen.
  if (named <= 0) return std::nullopt;
  const auto position = [&](int a) {
    return std::to_string(std::find(order.begin(), order.end(), a) - order.begin() + 1);
  };
  // Without a locant function the atom's place in the order, counted from 1, serves as its locant.
  return resolve_ring_hydrogen(m, order, named, principal, locant_of ? locant_of : position);
}

namespace {

// The indicated hydrogen of a ring whose name gives no mancude count: a retained
// parent's own positions (its hydro positions into `hydro`), else the ring atoms
// that the name's indicated-hydrogen rule leaves with two bonds.
std::set<int> named_ring_indicated_hydrogen(const Molecule& m, const std::vector<int>& order, const std::string& name,
                                            std::vector<int>& hydro) {
  std::vector<int> indicated;
  if (retained_hydrogen_positions(m, order, name, indicated, hydro)) return {indicated.begin(), indicated.end()};
  // Only a recognised retained parent reports hydro positions; the rule below finds indicated
  // hydrogen alone.
  hydro.clear();
  // A tetrazole with a charged ring atom gets no indicated hydrogen.
  if (name == "tetrazole")
    for (const int a : order)
      if (m.atom(a).charge != 0) return {};
  if (!parent_takes_indicated_hydrogen(name) && !is_indicated_hydrogen_token(name)) return {};
  const std::set<int> in(order.begin(), order.end());
  std::set<int> out;
  for (const int a : order) {
    const std::string& s = m.atom(a).symbol;
    if (s != "C" && s != "N") continue;
    int sum = 0;
    bool any = false;
    // Only bonds inside the ring are summed. A nitrogen with two single ring bonds gives 2 and
    // counts; a carbon with one single and one double ring bond gives 3 and does not. A carbon
    // with an exocyclic double bond can still reach 2.
    for (const int n : m.neighbors(a))
      if (in.count(n))
        if (const Molecule::Bond* b = m.bond_between(a, n)) {
          sum += b->order;
          any = true;
        }
    if (any && sum == 2) out.insert(a);
  }
  return out;
}

}  // namespace

std::set<int> indicated_hydrogen_atoms(const Molecule& m, const std::vector<int>& order, const std::string& name,
                                       const std::set<int>& principal,
                                       const std::function<std::string(int)>& locant_of) {
  if (const std::optional<RingHydrogen> r = mancude_ring_hydrogen(m, order, name, principal, locant_of))
    return {r->indicated.begin(), r->indicated.end()};
  // The hydro positions are needed only to make the call and are dropped here.
  std::vector<int> hydro;
  return named_ring_indicated_hydrogen(m, order, name, hydro);
}

// Gives the text by which a prefix is alphabetised: lower case, without leading locants, stereo
// letters or words such as "tert". Each pass can uncover another such part, hence the loop:
// "2-tert-butyl" becomes "tert-butyl" and then "butyl". A part goes only when a hyphen or closing
// bracket follows, so the p of "propyl" stays.
std::string prefix_sort_name(const std::string& prefix) {
  static const std::regex lead(
      "^((?:(?:[0-9]+[a-z]*|[nospmc]'*)(?:,(?:[0-9]+[a-z]*|[nospmc]'*))*|[ezrs]+|sec|tert|t|s|d|l|m|o|p|alpha|beta|"
      "gamma))([-)]+)",
      std::regex::ECMAScript);
  std::string text = prefix;
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  erase_leading_enclosing_marks(text);
  std::smatch m;
  while (std::regex_search(text, m, lead)) {
    text.erase(0, size_t(m.length(0)));
    erase_leading_enclosing_marks(text);
  }
  return text;
}

// Collects, for one candidate order, the lists that the numbering criteria compare.
NumberingProfile build_numbering_profile(const Molecule& m, const std::vector<int>& order,
                                         const std::set<int>& principal, const PrefixTexts& prefixes, bool bicycle,
                                         bool spiro, bool polycycle, const std::string& name) {
  NumberingProfile p;
  p.principal = locants_of_atoms(order, principal);
  // An anionic centre is cited by a suffix ("-2-ide") and takes the lowest locants
  // the principal groups leave: its locants follow theirs in the same criterion.
  const std::vector<int> anions = locants_of_atoms(order, anionic_atoms(m, order));
  // The joined list must stay unsorted. With a principal group at 2 and an anion at 1 it reads {2,
  // 1}; sorted to {1, 2}, the anion would count before the group.
  p.principal.insert(p.principal.end(), anions.begin(), anions.end());
  const bool polycyclic = bicycle || spiro || polycycle;
  p.hetero_by_priority = heteroatom_locant_groups(m, order, polycyclic);
  if (const std::optional<RingHydrogen> r = mancude_ring_hydrogen(m, order, name, principal, {})) {
    p.indicated_hydrogen = locants_of_atoms(order, {r->indicated.begin(), r->indicated.end()});
    p.hydro = locants_of_atoms(order, {r->hydro.begin(), r->hydro.end()});
  } else {
    std::vector<int> hydro;
    p.indicated_hydrogen = locants_of_atoms(order, named_ring_indicated_hydrogen(m, order, name, hydro));
    if (!hydro.empty()) p.hydro = locants_of_atoms(order, {hydro.begin(), hydro.end()});
  }
  // Multiple bonds are cited only for a parent without a name of its own. For a named one these
  // lists stay empty, and the combined list below holds prefix locants alone.
  if (name.empty()) {
    const auto [doubles, triples] = unsaturation_locants(m, order, polycyclic);
    p.double_bonds = doubles;
    p.unsaturation = doubles;
    p.unsaturation.insert(p.unsaturation.end(), triples.begin(), triples.end());
    std::sort(p.unsaturation.begin(), p.unsaturation.end());
  }
  p.substituent_and_unsaturation = p.unsaturation;
  std::vector<std::pair<std::string, int>> cited;
  for (size_t i = 0; i < order.size(); ++i)
    if (const auto it = prefixes.find(order[i]); it != prefixes.end())
      for (const std::string& t : it->second) {
        // One entry for each prefix text, so two prefixes on the same atom put its locant in both
        // lists twice.
        cited.emplace_back(prefix_sort_name(t), int(i) + 1);
        p.substituent_and_unsaturation.push_back(int(i) + 1);
      }
  std::sort(p.substituent_and_unsaturation.begin(), p.substituent_and_unsaturation.end());
  // The sort compares names only and is stable, so equal prefixes keep their rising locants. For
  // an ethyl and a methyl group on hexane, the order with ethyl at 3 and methyl at 4 gives {3, 4},
  // the reverse gives {4, 3}, and the first is lower.
  std::stable_sort(cited.begin(), cited.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& c : cited) p.substituent_citation.push_back(c.second);
  // One number per labelled atom in locant order, 0 for R and 1 for any other label, so the order
  // that meets an R first compares lower.
  for (const int a : order)
    if (!m.atom(a).cip_label.empty()) p.stereochemistry.push_back(m.atom(a).cip_label == "R" ? 0 : 1);
  return p;
}

// Builds a list of groups, most senior first, each holding the sorted locant keys of some atoms.
// Scores are compared group by group, and some groups are added only when they have atoms, so the
// maps compared should number the same atoms or the groups would not line up.
LocantMapScore score_locant_map(const Molecule& m, const LocantList& map, const std::set<int>& principal,
                                const PrefixTexts& prefixes, const std::string& name) {
  const auto entry = [&](int atom) -> const AtomLocant* {
    for (const AtomLocant& e : map)
      if (e.atom == atom) return &e;
    return nullptr;
  };
  const auto keys_of = [&](const std::vector<int>& atoms) {
    std::vector<LocantSortKey> keys;
    for (const int a : atoms)
      if (const AtomLocant* e = entry(a)) keys.push_back(locant_sort_key(e->locant));
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  LocantMapScore score;
  std::map<int, std::vector<int>> by_rank;
  for (const int a : m.atom_indices)
    if (entry(a) && m.atom(a).symbol != "C") by_rank[hetero_rank(m.atom(a).symbol)].push_back(a);
  // The map runs by rising rank, so each heteroatom rank forms a group of its own, the lowest rank
  // number first.
  for (const auto& [rank, atoms] : by_rank) score.push_back(keys_of(atoms));
  std::vector<int> order;
  for (const AtomLocant& e : map)
    if (m.atoms.count(e.atom)) order.push_back(e.atom);
  // The map's own locants are passed on, because a text such as "4a" cannot be worked out from an
  // atom's place in the list.
  const std::set<int> ih = indicated_hydrogen_atoms(m, order, name, principal, [&](int a) {
    const AtomLocant* e = entry(a);
    return e ? e->locant : std::string();
  });
  score.push_back(keys_of({ih.begin(), ih.end()}));
  // Spiro atoms as low as the parent's own numbering allows.
  const std::set<int> spiro_atoms = spiro_union_atoms(prefixes);
  if (!spiro_atoms.empty()) score.push_back(keys_of({spiro_atoms.begin(), spiro_atoms.end()}));
  score.push_back(keys_of({principal.begin(), principal.end()}));
  const std::set<int> anions = anionic_atoms(m, order);
  if (!anions.empty()) score.push_back(keys_of({anions.begin(), anions.end()}));
  const std::set<int> in(order.begin(), order.end());
  // Saturated positions: every ring bond single. An exocyclic double bond (an oxo
  // or ylidene prefix) stands on a hydro position too: 10-oxo-10,11-dihydro, not
  // 11-oxo-10,11-dihydro.
  std::vector<int> saturated;
  for (const int a : order) {
    bool inside = false, ok = true;
    for (const int n : m.neighbors(a)) {
      if (!in.count(n)) continue;
      const Molecule::Bond* b = m.bond_between(a, n);
      inside = true;
      ok = ok && b && b->order == 1;
    }
    if (inside && ok) saturated.push_back(a);
  }
  score.push_back(keys_of(saturated));
  std::vector<int> substituted;
  // An atom counts once here however many prefixes it carries, unlike in the profile of a plain
  // order.
  for (const auto& [atom, texts] : prefixes) substituted.push_back(atom);
  score.push_back(keys_of(substituted));
  // On a tie, isotopically modified atoms take the lowest locants.
  std::vector<int> labelled;
  for (const int a : order)
    if (m.atom(a).isotope != 0 || !m.atom(a).h_isotopes.empty()) labelled.push_back(a);
  if (!labelled.empty()) score.push_back(keys_of(labelled));
  return score;
}

// The first group that differs decides. Within a group the first differing key decides, and if one
// is the start of the other the shorter is less: {1, 3} comes before {1, 3, 5}. An empty group
// therefore beats a filled one, the opposite of the comparison of plain orders in
// choose_parent_numbering.
bool locant_map_score_less(const LocantMapScore& c, const LocantMapScore& b) {
  const size_t groups = std::min(c.size(), b.size());
  for (size_t g = 0; g < groups; ++g) {
    const size_t n = std::min(c[g].size(), b[g].size());
    for (size_t i = 0; i < n; ++i) {
      if (c[g][i] < b[g][i]) return true;
      if (b[g][i] < c[g][i]) return false;
    }
    if (c[g].size() != b[g].size()) return c[g].size() < b[g].size();
  }
  return c.size() < b.size();
}

std::vector<int> choose_parent_numbering(const Molecule& m, const ParentSelection& selection,
                                         const std::set<int>& principal, const PrefixTexts& prefixes,
                                         const std::vector<LocantList>* maps, bool ring, bool bicycle, bool spiro,
                                         bool polycycle, const std::string& name, bool fixed, LocantList& locants_out,
                                         bool& explicit_out) {
  // Both outputs are reset first, so a plain ring or chain returns with no locant list and the
  // flag false.
  locants_out.clear();
  explicit_out = false;
  if (maps) {
    if (maps->empty()) throw OcUnported("choose_parent_numbering was given an empty locant-map list");
    size_t best = 0;
    LocantMapScore best_score = score_locant_map(m, maps->front(), principal, prefixes, name);
    for (size_t i = 1; i < maps->size(); ++i) {
      LocantMapScore s = score_locant_map(m, (*maps)[i], principal, prefixes, name);
      // Only a strictly lower score replaces the best, so the earliest of equal maps is kept.
      if (locant_map_score_less(s, best_score)) {
        best = i;
        best_score = std::move(s);
      }
    }
    locants_out = (*maps)[best];
    explicit_out = true;
    return locant_list_atoms(locants_out);
  }
  const NamerRules& rules = namer_rules();
  std::vector<std::vector<int>> candidates;
  // Fixed paths are compared just as they are, with no rotation or reversal added.
  if (fixed) {
    candidates = selection.paths;
  } else {
    const std::vector<int>& p = selection.paths.at(0);
    if (ring) {
      // A numbering wins by giving locant 1 to an atom some criterion cites: with
      // an unnamed ring, only the rotations that start at such an atom are
      // compared (all of them, in their usual order), so that a ring of hundreds of
      // atoms is not numbered hundreds of times over.
      std::set<int> starts;
      if (name.empty()) {
        const std::set<int> in(p.begin(), p.end());
        starts = principal;
        for (const auto& [atom, texts] : prefixes) starts.insert(atom);
        for (const int a : p) {
          const Molecule::Atom& at = m.atom(a);
          // Heteroatoms, stereocentres and isotopically modified atoms can start a numbering, as
          // can both ends of a multiple ring bond, through the loop below. An atom that a new
          // criterion cites has to be added here too, or rotations starting at it are not compared
          // for an unnamed ring.
          if (at.symbol != "C" || !at.cip_label.empty() || at.isotope != 0 || !at.h_isotopes.empty()) starts.insert(a);
          for (const int b : m.neighbors(a))
            if (in.count(b) && m.bond_order(a, b) >= 2) starts.insert(a);
        }
      }
      // Without any such atom every numbering gives the same locants: the first
      // one is taken, as the full comparison would.
      const bool every_start = !name.empty();
      if (!every_start && starts.empty()) starts.insert(p.front());
      const size_t n = p.size();
      for (size_t c = 0; c < n; ++c) {
        const bool forward = every_start || starts.count(p[c]);
        // The reversed rotation begins at the atom before p[c]. For the ring a, b, c, d and index
        // 1 the rotation is b, c, d, a and its reverse a, d, c, b, which starts at a. Adding n
        // before subtracting 1 keeps the unsigned index from wrapping at 0.
        const bool backward = every_start || starts.count(p[(c + n - 1) % n]);
        if (!forward && !backward) continue;
        std::vector<int> r(p.begin() + long(c), p.end());
        r.insert(r.end(), p.begin(), p.begin() + long(c));
        if (forward) candidates.push_back(r);
        if (backward) candidates.emplace_back(r.rbegin(), r.rend());
      }
    } else {
      candidates = {p, std::vector<int>(p.rbegin(), p.rend())};
    }
  }
  const std::vector<std::string>& criteria = ring ? rules.numbering_criteria_ring : rules.numbering_criteria_chain;
  const std::set<int> spiro_atoms = spiro_union_atoms(prefixes);
  const auto key_of = [&](const std::vector<int>& order) {
    const NumberingProfile profile =
        build_numbering_profile(m, order, principal, prefixes, bicycle, spiro, polycycle, name);
    CriteriaKey key;
    for (const std::string& c : criteria) {
      // Keys are compared place by place, so each candidate must add the same entries in the same
      // order. The extra spiro entry depends on the prefixes alone, which are the same for all
      // candidates.
      key.push_back(profile.criterion_value(c));
      // Spiro atoms as low as the parent's own numbering (its heteroatoms and
      // indicated hydrogen) allows, before the groups it carries.
      if (c == "indicated_hydrogen" && !spiro_atoms.empty())
        key.push_back(integer_list_value(locants_of_atoms(order, spiro_atoms)));
    }
    // When the rule's criteria tie, isotopically modified atoms take the lowest
    // locants.
    std::vector<int> labelled;
    for (size_t i = 0; i < order.size(); ++i)
      if (m.atom(order[i]).isotope != 0 || !m.atom(order[i]).h_isotopes.empty()) labelled.push_back(int(i) + 1);
    key.push_back(integer_list_value(labelled));
    return key;
  };
  size_t best = 0;
  // At least one candidate is required: an empty list of paths makes this access throw.
  CriteriaKey best_key = key_of(candidates.at(0));
  for (size_t i = 1; i < candidates.size(); ++i) {
    CriteriaKey key = key_of(candidates[i]);
    bool wins = false;
    for (size_t k = 0; k < key.size(); ++k) {
      // A criterion empty on both sides decides nothing, and a filled one beats an empty one.
      // Without this step an empty list would compare as the lowest and win, so an order that
      // shows no indicated hydrogen would beat one that has it at 1.
      const bool ce = key[k].empty(), be = best_key[k].empty();
      if (ce && be) continue;
      if (ce != be) {
        wins = !ce;
        break;
      }
      if (key[k] < best_key[k]) {
        wins = true;
        break;
      }
      // The candidate is worse at the first criterion that differs, so later ones must not rescue
      // it.
      if (best_key[k] < key[k]) break;
    }
    if (wins) {
      best = i;
      best_key = std::move(key);
    }
  }
  const std::vector<int>& result = candidates[best];
  // Bicyclic, spiro and polycyclic parents get their locants written out as 1 to n and the flag
  // set; for other parents the returned order alone carries the numbering.
  if (bicycle || spiro || polycycle) {
    for (size_t i = 0; i < result.size(); ++i) set_locant(locants_out, result[i], std::to_string(i + 1));
    explicit_out = true;
  }
  return result;
}

}  // namespace quorvane::naming::oc
