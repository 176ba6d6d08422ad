/*
 * Turns a name into one structure by running a parser over it and, when that parser throws, over
 * rewritten spellings until one gives a reading that passes the checks here. The surviving
 * readings then go through one path: a warning-free one is moved to the front, distinct structures
 * are counted by their SMILES, strict mode turns warnings into errors, and a second parse must
 * reproduce the front structure. That order matters, since the count and the second parse both
 * refer to whichever reading stands in front.
 */
#include "naming/n2s/pipeline/name_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>

#include "chem/smiles_writer.h"
#include "core/formula.h"
#include "naming/n2s/base/build_budget.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/parse/name_rewrites.h"
#include "naming/n2s/parse/word_trees.h"
#include "platform/environment.h"

namespace quorvane::naming {
namespace {

const char* kStrictPrefix = "ZODEV (QV_NAMING_STRICT): ";

// The format may hold one or two %s: printf ignores surplus arguments, so one-string callers leave
// b empty.
void trace(const char* format, const std::string& a, const std::string& b = {}) {
  if (!platform::switch_on(platform::Switch::fallback_trace)) return;
  std::fprintf(stderr, format, a.c_str(), b.c_str());
}

// The caller makes the rewrites it also compares candidates with.
std::vector<std::string> fallback_candidates(std::string_view name, const MultipliedParent& multiplied,
                                             const std::string& addition, const std::string& deuterium) {
  // The order of the pushes is the order of precedence, because the caller stops at the first
  // candidate that passes its checks. Empty rewrites mean "does not apply" and are mostly filtered
  // here.
  std::vector<std::string> out;
  const std::string peptide = expand_peptide_shorthand(name);
  if (!peptide.empty()) out.push_back(peptide);
  for (std::string& s : o_locant_rewrites(name)) out.push_back(std::move(s));
  if (!multiplied.name.empty()) out.push_back(multiplied.name);
  if (std::string a = multiplied_anion_words(name); !a.empty()) out.push_back(std::move(a));
  if (std::string c = multiplied_cation_words(name); !c.empty()) out.push_back(std::move(c));
  if (std::string a = multiplied_acid_word(name); !a.empty()) out.push_back(std::move(a));
  if (std::string c = conjunctive_rewrite(name); !c.empty()) out.push_back(std::move(c));
  if (std::string h = hydrazine_locant_rewrite(name); !h.empty()) out.push_back(std::move(h));
  if (std::string t = carbamimidothioate_rewrite(name); !t.empty()) out.push_back(std::move(t));
  if (std::string p = nucleotide_phosphate_rewrite(name); !p.empty()) out.push_back(std::move(p));
  if (!addition.empty()) out.push_back(addition);
  if (!deuterium.empty()) out.push_back(deuterium);
  if (std::string d = greek_deuterium_label_rewrite(name); !d.empty()) out.push_back(std::move(d));
  for (const std::string& s : stereo_rewrites(name)) {
    out.push_back(s);
    // A name may need both repairs, so the o-locant rewrites are also run on the stereo-rewritten
    // spelling, which itself goes first.
    for (std::string& o : o_locant_rewrites(s)) out.push_back(std::move(o));
  }
  return out;
}

// The multiplied reading holds each copy of the bracketed parent whole: its formula
// is the copies' formula plus what the bridge adds to benzene.
bool reads_as_copies_of(const MoleculeGraph& g, const MultipliedParent& m, const CandidateParser& parse_candidates) {
  const ElementCounts whole = ElementCounts::from_graph(g);
  const ElementCounts inner = ElementCounts::from_graph(parse_candidates(m.inner).front().graph);
  // The bridge is parsed on benzene as a neutral parent, so that what it adds can be had by
  // subtracting the benzenes again.
  const ElementCounts bridged = ElementCounts::from_graph(parse_candidates(m.bridge + "benzene").front().graph);
  // Labelled atoms are tallied apart from counts, so the element sums below would miss them; such
  // structures are refused.
  if (!whole.labelled.empty() || !inner.labelled.empty()) return false;
  for (size_t e = 0; e < whole.counts.size(); ++e) {
    // The index is the atomic number: benzene, C6H6, gives 6 for hydrogen (1) and for carbon (6).
    const int benzene = e == 1 || e == 6 ? 6 : 0;
    // Two anilines (C6H7N) joined by CH2 make C13H14N2: C 13-12=1, H 14-14=0, N 2-2=0. The same
    // bridge on two benzenes is C13H12: C 13-12=1, H 12-12=0. The differences agree, so the
    // reading holds whole copies.
    if (whole.counts[e] - m.copies * inner.counts[e] != bridged.counts[e] - m.copies * benzene) return false;
  }
  return true;
}

// Every hydrogen of the structure is deuterium.
bool fully_deuterated(const MoleculeGraph& g) {
  const ElementCounts counts = ElementCounts::from_graph(g);
  const bool some = std::any_of(counts.labelled.begin(), counts.labelled.end(),
                                [](const auto& l) { return l == std::pair<int32_t, int32_t>{1, 2}; });
  // Needs at least one deuterium, no unlabelled hydrogen and no other hydrogen isotope; a
  // structure without hydrogen therefore fails.
  return some && counts.counts[1] == 0 &&
         std::all_of(counts.labelled.begin(), counts.labelled.end(), [](const auto& l) { return l.first != 1 || l.second == 2; });
}

}  // namespace

// Null, an empty string and "00" all leave the switch on.
bool determinism_switch_on(const char* v) { return !(v && std::strcmp(v, "0") == 0); }
bool naming_determinism_enabled() { return determinism_switch_on(platform::switch_value(platform::Switch::naming_determinism)); }

void promote_first_clean_result(std::vector<NameParseResult>& results) {
  if (results.empty() || results.front().warnings.empty()) return;
  for (size_t i = 1; i < results.size(); ++i)
    if (results[i].warnings.empty()) {
      // Rotating keeps the others in their order of precedence, which a swap would not: readings
      // W1, W2, C, D become C, W1, W2, D. If no reading is clean, nothing moves.
      std::rotate(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(i),
                  results.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return;
    }
}

// The oxygen is in a ring when its two neighbours stay connected without it. The search starts at
// one neighbour with the oxygen already marked as seen, so reaching the other proves a second
// path.
bool is_ring_ether_oxygen(const MoleculeGraph& g, int32_t oxygen) {
  const std::vector<int32_t> n = g.neighbors(oxygen);
  if (n.size() != 2) return false;
  std::vector<char> seen(size_t(g.atom_slot_count), 0);
  seen[size_t(oxygen)] = 1;
  std::vector<int32_t> stack{n[0]};
  seen[size_t(n[0])] = 1;
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    if (a == n[1]) return true;
    for (int32_t x : g.neighbors(a))
      if (!seen[size_t(x)]) {
        seen[size_t(x)] = 1;
        stack.push_back(x);
      }
  }
  return false;
}

bool is_unasked_hemiketal_or_peroxide(const MoleculeGraph& g, std::string_view name) {
  // These words excuse an O-O bond only; the carbon test below applies whatever the name says.
  bool asks_oo = false;
  for (const char* w : {"peroxy", "dioxy", "peroxide", "dioxol", "dioxet"})
    asks_oo = asks_oo || name.find(w) != std::string_view::npos;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    const int elem = g.atoms[size_t(a)].elem;
    if (elem == 8 && !asks_oo) {
      for (int32_t x : g.neighbors(a))
        if (g.atoms[size_t(x)].elem == 8) return true;
    } else if (elem == 6) {
      bool qualifies = true;
      int k = 0, j = 0, c = 0;
      for (int32_t b : g.incident_bonds(a)) {
        const BondRecord& bond = g.bonds[size_t(b)];
        // A multiple or aromatic bond clears the carbon, so the C(=O)OH of an acid is not taken
        // for a gem-diol.
        if (bond.order != 1 || is_aromatic_bond(bond)) {
          qualifies = false;
          continue;
        }
        const int32_t o = g.other_atom(b, a);
        if (g.atoms[size_t(o)].elem != 8) continue;
        // k counts the single-bonded oxygens, j those with no other neighbour, c those closing a
        // ring. An open-chain ether oxygen adds to k alone.
        ++k;
        if (g.neighbors(o).size() == 1) ++j;
        else if (is_ring_ether_oxygen(g, o)) ++c;
      }
      // Methanediol (k=2, j=2, c=0) is refused. The anomeric carbon of a pyranose (k=2, j=1, c=1)
      // passes for its ring oxygen, and a dimethyl acetal (k=2, j=0) for want of a hydroxyl.
      if (qualifies && k >= 2 && j >= 1 && c == 0) return true;
    }
  }
  return false;
}

NameParseResult parse_name(std::string_view name) {
  // Strict is off on this path, so an ambiguous name comes back with a warning instead of an
  // error.
  return parse_name_with(name, parse_name_candidates, {false, naming_determinism_enabled()});
}

NameParseResult parse_name_constitution(std::string_view name) {
  check_name_length(name);
  // Restores the earlier value of the shared flag on return and on a throw alike; left set, it
  // would change later full parses.
  struct Scope {
    bool previous = constitution_only_reading();
    Scope() { constitution_only_reading() = true; }
    ~Scope() { constitution_only_reading() = previous; }
  } scope;
  // The configuration prefixes of a parent ("5alpha-", "5beta-", "ent-") say
  // nothing of its constitution.
  static const std::regex prefixes(R"(^(?:ent-|(?:\d+(?:alpha|beta)H?,)*\d+(?:alpha|beta)H?-)+)");
  const std::string text(name);
  // The pattern is anchored and repeats, so "ent-5alpha-pregnane" becomes "pregnane" while
  // descriptors further inside the name stay.
  return parse_name(std::regex_replace(text, prefixes, "", std::regex_constants::format_first_only));
}

NameParseResult parse_name_with(std::string_view name, const CandidateParser& parse_candidates,
                                NameEntrySwitches switches) {
  check_name_length(name);  // before the fallback rewrites' patterns
  const NameBuildBudgetScope budget;
  const std::string input(name);
  std::string working = input;
  std::vector<NameParseResult> results;
  // Rewrites are made only after the name as given has failed with a runtime_error; other
  // exception types pass straight through.
  try {
    results = parse_candidates(input);
  } catch (const std::runtime_error& first) {
    const MultipliedParent multiplied = multiplied_parent_rewrite(input);
    const std::string addition = addition_compound_rewrite(input);
    const std::string deuterium = deuterium_label_rewrite(input);
    const std::vector<std::string> candidates = fallback_candidates(input, multiplied, addition, deuterium);
    if (platform::switch_on(platform::Switch::fallback_trace))
      std::fprintf(stderr, "[o-prefix] %zu candidate(s) for '%s'\n", candidates.size(), input.c_str());
    bool accepted = false;
    // An addition compound refused for its ratio says so, not that its dash is unparsable.
    std::string addition_error;
    for (const std::string& candidate : candidates) {
      trace("[o-prefix]   try '%s'\n", candidate);
      std::vector<NameParseResult> tried;
      try {
        tried = parse_candidates(candidate);
      } catch (const std::runtime_error& e) {
        trace("[o-prefix]   '%s' -> %s\n", candidate, e.what());
        if (candidate == addition) addition_error = e.what();
        continue;
      }
      if (tried.empty()) continue;
      // The words are looked for in the name as given, not in the candidate, so a rewrite cannot
      // itself license a peroxide.
      if (is_unasked_hemiketal_or_peroxide(tried.front().graph, input)) {
        trace("[o-prefix]   '%s' -> refused: hemiketal/peroxide the name does not ask for\n", candidate);
        continue;
      }
      if (candidate == deuterium && !fully_deuterated(tried.front().graph)) {
        trace("[o-prefix]   '%s' -> refused: the label after the name leaves hydrogens unlabelled\n", candidate);
        continue;
      }
      if (multiplied.name == candidate) {
        bool whole = false;
        // The check parses the inner parent and the bridge on their own. A failure there refuses
        // this candidate and lets the loop go on.
        try {
          whole = reads_as_copies_of(tried.front().graph, multiplied, parse_candidates);
        } catch (const std::runtime_error&) {
        }
        if (!whole) {
          trace("[o-prefix]   '%s' -> refused: not whole copies of '%s'\n", candidate, multiplied.inner);
          continue;
        }
      }
      // The second parse must read the spelling that worked, as the input itself would throw
      // again.
      working = candidate;
      tried.front().warnings.push_back("read as '" + candidate +
                                       "': a shorthand / natural-product spelling is not accepted by ZODEV itself");
      results = std::move(tried);
      accepted = true;
      break;
    }
    // Matched by exact text, so this must stay in step with the message thrown by the
    // stoichiometry stage.
    if (!accepted && addition_error == "Component and stoichiometry indication mismatch")
      throw std::runtime_error(addition_error);
    // Rethrows the first error, so the caller hears about the name as typed and not about a
    // rewrite.
    if (!accepted) throw;
  }
  // Must precede the SMILES list, whose first entry then belongs to the reading that is returned.
  promote_first_clean_result(results);
  std::vector<std::string> distinct;
  for (const NameParseResult& r : results) {
    const std::string s = write_smiles(r.graph);
    if (std::find(distinct.begin(), distinct.end(), s) == distinct.end()) distinct.push_back(s);
  }
  // Several trees may build the same structure: readings A, A, B count as two structures, and A, A
  // as one, which is no ambiguity.
  if (results.size() >= 2 && distinct.size() >= 2) {
    const std::string message = "ambiguous name: " + std::to_string(distinct.size()) +
                                " distinct structures parsed; returning the first (ZODEV precedence)";
    if (switches.strict) throw std::runtime_error(kStrictPrefix + message);
    results.front().warnings.push_back(message);
  }
  if (switches.strict && !results.front().warnings.empty())
    throw std::runtime_error(kStrictPrefix + results.front().warnings.front());
  if (switches.determinism) {
    std::vector<NameParseResult> again = parse_candidates(working);
    // The same promotion as for the first parse; without it a reading with warnings could be
    // compared with a promoted one and a stable name refused.
    promote_first_clean_result(again);
    if (write_smiles(again.front().graph) != distinct.front())
      throw std::runtime_error("ZODEV: nondeterministic build for '" + input + "'; refusing to emit an arbitrary molecule");
  }
  return std::move(results.front());
}

}  // namespace quorvane::naming
