/*
 * Builds the text of a name from filled NameParts and, as a separate step, rewrites finished text
 * by the rule tables. assemble_name declines parts it cannot write by throwing OcUnported, then
 * gets the parent with its endings and the sorted prefixes as two strings and joins them, with
 * isotope and stereodescriptors in front. The parent comes from a retained name or from a skeleton
 * of stem and unsaturation infixes. The two exclusion functions build no text: they add atoms to a
 * set that keeps them out of the parent.
 */
#include "naming/oc/name_assembly.h"

#include <algorithm>
#include <map>

#include "naming/oc/characteristic_groups.h"
#include "naming/oc/name_text.h"
#include "naming/oc/namer_rules.h"
#include "naming/oc/oc_unported.h"
#include "naming/oc/parent_selection.h"
#include "naming/oc/rule_regex.h"
#include "naming/oc/shortcut_namers.h"
#include "naming/oc/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

// Counts "y" as a vowel, and looks at lower-case letters only; empty text gives false.
bool starts_with_vowel_letter(const std::string& s) {
  return !s.empty() && std::string("aeiouy").find(s.front()) != std::string::npos;
}

// Takes a copy, so the caller's order stays. Repeated locants are kept, since two groups on one
// atom cite it twice: "2", "2" gives "2,2".
std::string joined_locants(std::vector<std::string> locants) {
  std::stable_sort(locants.begin(), locants.end(), locant_text_less);
  std::string out;
  for (size_t i = 0; i < locants.size(); ++i) out += (i ? "," : "") + locants[i];
  return out;
}

// A connected parent with as many bonds as atoms closes exactly one ring: six atoms and six bonds
// are cyclic, six atoms and five bonds are a chain.
bool is_ring(const NameParts& p) {
  return p.parent_atom_count >= 3 && p.parent_bonds.size() == size_t(p.parent_atom_count);
}

// The stem with its "ane", "ene" and "yne" endings, without the final "e".
std::string skeleton_text(const NameParts& p) {
  std::string text = (is_ring(p) ? "cyclo" : "") + alkane_stem(p.parent_atom_count);
  // The text stops before the final "e", so that parent_and_endings can add it, or cut the "an"
  // off for a plain "yl" ending.
  if (p.multiple_bonds.empty()) return text + "an";
  bool first = true;
  // Doubles are written before triples whatever their order in the parts, so "en" precedes "yn".
  for (const char* kind : {"double", "triple"}) {
    for (const MultipleBondCitation& c : p.multiple_bonds) {
      if (c.kind != kind) continue;
      std::string infix = bond_infix(kind, int32_t(c.locants.size()));
      // The "a" of an infix such as "adien" belongs to the stem, before the locants: "but" becomes
      // "buta", then "-1,3-" and "dien" follow. Only the first infix written may add it; a later
      // one just loses it, as in "hept-1-en-4,6-diyn".
      if (infix[0] == 'a' && infix.size() > 2) {
        if (first) text += "a";
        infix = infix.substr(1);
      }
      if (p.omitted_unsaturation_kinds.count(kind)) {
        text += infix;
      } else {
        text += "-" + joined_locants(c.locants) + "-" + infix;
      }
      first = false;
    }
  }
  return text;
}

// Retained names of a benzene or one- and two-carbon chain parent with one
// principal group and nothing else to cite on the parent.
std::string retained_functional_parent(const NameParts& p) {
  // An empty result means that no retained name fits and the caller builds the name from base and
  // suffix.
  if (!p.has_principal_group || p.principal_group.locants.size() != 1 || !p.multiple_bonds.empty()) return "";
  const std::string& k = p.principal_group.key;
  if (p.has_parent_name && p.parent_name == "benzene") {
    static const std::map<std::string, std::string> benzene = {{"alcohol", "phenol"},
                                                               {"amine", "aniline"},
                                                               {"ring_carboxylic_acid", "benzoic acid"},
                                                               {"ring_aldehyde", "benzaldehyde"},
                                                               {"ring_nitrile", "benzonitrile"}};
    const auto it = benzene.find(k);
    return it == benzene.end() ? "" : it->second;
  }
  if (p.has_parent_name) return "";
  if (p.parent_atom_count == 1) {
    if (k == "carboxylic_acid") return "formic acid";
    if (k == "aldehyde") return "formaldehyde";
  }
  // Unlike benzene, the two-carbon parent keeps its retained name only without prefixes; with one
  // it falls through to the systematic stem and suffix.
  if (p.parent_atom_count == 2 && p.substituent_prefixes.empty()) {
    if (k == "carboxylic_acid") return "acetic acid";
    if (k == "aldehyde") return "acetaldehyde";
    if (k == "nitrile") return "acetonitrile";
  }
  return "";
}

// Returns the parent with everything that follows it. A substituent gets a "yl" type ending and
// returns early; otherwise a retained functional name wins over base plus suffix.
std::string parent_and_endings(const NameParts& p) {
  const bool retained = p.has_parent_name && !p.parent_name.empty();
  if (p.is_substituent) {
    if (p.has_principal_group) throw OcUnported("a substituent branch with a suffix group");
    const std::string ending = p.attached_by_double ? "ylidene" : p.attached_by_triple ? "ylidyne" : "yl";
    if (retained) {
      if (p.attached_by_double || p.attached_by_triple)
        throw OcUnported("ylidene substituents of retained rings are not written yet");
      const auto& stems = namer_rules().retained_substituent_stems;
      // Benzene needs no attachment locant, so it leaves before the general form below, which
      // would cite one.
      if (const auto it = stems.find(p.parent_name); it != stems.end() && it->first == "benzene") return "phenyl";
      std::string stem = p.parent_name;
      // The final "e" gives way to the ending: "pyridine" attached at 3 becomes "pyridin-3-yl".
      if (!stem.empty() && stem.back() == 'e') stem.pop_back();
      return stem + "-" + p.attachment_locant + "-" + ending;
    }
    const std::string text = skeleton_text(p);
    // Without multiple bonds the skeleton ends in "an", which makes cutting two characters valid:
    // "propan" at locant 1 gives "propyl". At locant 2 the full text stays: "propan-2-yl".
    if (p.multiple_bonds.empty() && p.attachment_locant == "1") return text.substr(0, text.size() - 2) + ending;
    return text + "-" + p.attachment_locant + "-" + ending;
  }
  const std::string special = retained_functional_parent(p);
  if (!special.empty()) return special;
  std::string base = retained ? p.parent_name : skeleton_text(p) + "e";
  if (!p.has_principal_group) return base;
  const FunctionalGroupSpec& spec = namer_rules().functional_groups.at(p.principal_group.key);
  if (!spec.has_suffix) throw OcUnported("principal group without a suffix: " + spec.key);
  const size_t count = p.principal_group.locants.size();
  std::string suffix = (count > 1 ? simple_multiplier(int32_t(count)) : std::string()) + spec.suffix;
  // The multiplier is already in front here, because it decides the elision: "propane" with "ol"
  // loses its "e" for "propan-2-ol", with "diol" it keeps it for "propane-1,2-diol".
  if (starts_with_vowel_letter(suffix) && !base.empty() && base.back() == 'e') base.pop_back();
  if (!spec.suffix_with_locant || p.omit_suffix_locants) return base + suffix;
  return base + "-" + joined_locants(p.principal_group.locants) + "-" + suffix;
}

// Writes the prefixes as one string without the hyphen towards the parent, which assemble_name
// adds if needed; no prefixes give an empty string.
std::string prefix_block(const NameParts& p) {
  std::vector<const PrefixEntry*> entries;
  for (const PrefixEntry& e : p.substituent_prefixes) {
    if (e.special) throw OcUnported("special prefixes are not written yet");
    entries.push_back(&e);
  }
  // Sorting uses the bare prefix text, before multiply_prefix adds anything, so a multiplier has
  // no part in the order. Equal keys keep their order in the parts.
  std::stable_sort(entries.begin(), entries.end(), [](const PrefixEntry* a, const PrefixEntry* b) {
    return prefix_sort_key(a->text) < prefix_sort_key(b->text);
  });
  std::string out;
  for (const PrefixEntry* e : entries) {
    // The number of locants sets the multiplier, so an entry must list a locant for each
    // occurrence even when none is printed.
    std::string piece = multiply_prefix(e->text, int32_t(e->locants.size()), false);
    // On a one-atom parent every locant is implied ("trichloromethyl").
    if (!p.omitted_prefix_locants.count(e->text) && p.parent_atom_count != 1) {
      piece = joined_locants(e->locants) + "-" + piece;
    } else if (!out.empty() && !is_fully_parenthesized(piece)) {
      // Without a locant between them two prefixes would read as one compound
      // prefix ("cyclohexylphenyl"): the later one is enclosed.
      piece = "(" + piece + ")";
    }
    if (needs_hyphen_join(out, piece)) out += "-";
    out += piece;
  }
  return out;
}

// Gives for example "(2R,3S)-", ordered by locant. The closing hyphen is included, so the caller
// can put it straight in front of the rest.
std::string stereo_prefix(const NameParts& p) {
  if (p.stereo_descriptors.empty()) return "";
  std::vector<std::pair<std::string, std::string>> d = p.stereo_descriptors;
  std::stable_sort(d.begin(), d.end(), [](const auto& a, const auto& b) { return locant_text_less(a.first, b.first); });
  std::string out = "(";
  for (size_t i = 0; i < d.size(); ++i) out += (i ? "," : "") + d[i].first + d[i].second;
  return out + ")-";
}

}  // namespace

std::string assemble_name(const NameParts& p) {
  if (!p.replacement_prefixes.empty()) throw OcUnported("skeletal replacement names are not written yet");
  if (!p.hydrogen_citations.empty() || !p.indicated_h_locants.empty())
    throw OcUnported("indicated and added hydrogen are not written yet");
  if (p.bicyclo || p.spiro || p.polycyclo || p.has_parent_descriptor || p.ring_system)
    throw OcUnported("polycyclic parents are not written yet");
  if (!p.n_locant_prefixes.empty()) throw OcUnported("N-locant prefixes are not written yet");
  // The override replaces the whole name, without prefixes, isotope or stereodescriptors. It is
  // read after the checks above, so unsupported parts are declined even when an override is set.
  if (p.has_override_text) return p.override_text;
  const std::string parent = parent_and_endings(p);
  std::string prefixes = prefix_block(p);
  std::string text = prefixes;
  if (needs_hyphen_join(prefixes, parent)) text += "-";
  text += parent;
  // The isotope descriptor is joined without a separator and goes in before the stereodescriptors,
  // which thus stay outermost.
  if (!p.isotope_descriptor.empty()) text = p.isotope_descriptor + text;
  return stereo_prefix(p) + text;
}

// Runs literal, regular-expression and exact rows in that order, each on the output of the one
// before. Switching the feature off returns the text untouched, including its stereodescriptor
// hyphens.
std::string postprocess_name(const std::string& text) {
  if (oc_feature_disabled("postprocess")) return text;
  check_rule_text_length(text);
  struct Compiled {
    RulePattern pattern;
    std::string replacement;
  };
  // The patterns are compiled on the first call and reused by later ones. The vector is never
  // deleted, so it stays usable during program exit.
  static const std::vector<Compiled>* regex_rows = [] {
    auto* rows = new std::vector<Compiled>;
    for (const PostprocessReplacement& r : namer_rules().postprocess_regex_replacements)
      rows->push_back(Compiled{RulePattern(r.pattern), r.replacement});
    return rows;
  }();
  std::string out = text;
  for (const PostprocessReplacement& r : namer_rules().postprocess_literal_replacements)
    out = replace_all_literal(out, r.pattern, r.replacement);
  for (const Compiled& r : *regex_rows) out = r.pattern.replace_all(out, r.replacement);
  // These rows compare the whole name, not a part of it. After a hit the loop goes on with the
  // replacement, so a later row can match that in turn.
  for (const PostprocessReplacement& r : namer_rules().postprocess_exact_replacements)
    if (out == r.pattern) out = r.replacement;
  return hyphenate_stereo_descriptors(out);
}

// Only adds to the excluded set, so earlier entries remain. Kinds without a rule entry are
// skipped, and a carbon that is itself in a ring stays available to the parent.
void exclude_external_carbonyls(const Molecule&, const std::vector<GroupMatch>& groups,
                                const std::string& principal_key, std::set<int>& excluded,
                                const std::set<int>& cyclic) {
  const NamerRules& rules = namer_rules();
  for (const GroupMatch& g : groups) {
    const FunctionalGroupSpec* spec = rules.functional_groups.find(g.kind);
    if (!spec || !spec->in_family("chain_external_carbonyl")) continue;
    // A chain group other than the principal one is a prefix whose carbon the
    // parent must not take ("cyano", "carboxy").
    if (g.kind != principal_key && !cyclic.count(g.anchor_atom) && g.kind.rfind("ring_", 0) != 0)
      excluded.insert(g.anchor_atom);
  }
}

// Applies to the principal group as well: its anchor atom may still join the parent, while its
// other acyclic atoms may not.
void exclude_group_atoms(const Molecule&, const std::vector<GroupMatch>& groups, std::set<int>& excluded,
                         const std::set<int>& cyclic) {
  for (const GroupMatch& g : groups)
    for (const int a : g.atoms)
      if (a != g.anchor_atom && !cyclic.count(a)) excluded.insert(a);
}

}  // namespace quorvane::naming::oc
