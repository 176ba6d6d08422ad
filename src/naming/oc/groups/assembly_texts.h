// The text builders the final assembly asks for: the parent stem and its endings,
// the unsaturation infixes, the substituent-prefix text, the skeletal replacement
// text and the record rewrites that run before them.
//
// Declined with OcUnported: a von Baeyer or spiro parent without its descriptor,
// N-locant prefixes in the prefix text, a principal group without a
// suffix, a substituent branch carrying a suffix group, and ylidene substituents
// of retained rings.
#pragma once

#include <string>
#include <vector>

#include "naming/oc/numbering/name_parts.h"
#include "naming/oc/ring_systems/spiro_names.h"

namespace quorvane::naming::oc {

// Substituent rewrites, in this order: an oxo prefix at the attachment atom makes
// an acyl group; imino and amino on one carbon make carbamimidoyl; a one-carbon
// acyl with one prefix is benzoyl, carboxy, carboxylato or a carbamoyl name.
void apply_oxo_to_acyl(NameParts& parts);
void apply_carbamimidoyl(NameParts& parts);
void apply_acyl_substituent_names(NameParts& parts);
// "ylidyne", "ylidene", "oyl" or "carbonyl" for an acyl group, else "yl".
std::string attachment_suffix(const NameParts& parts);
// One-carbon parents named as a whole: urea, thiourea, guanidine; carbamic acid,
// its esters and halides with an amino prefix; the hydrazinecarboxylic family.
void apply_carbonic_parent_names(NameParts& parts);
// A six-atom monocycle whose only unsaturation is double bonds at 1, 3 and 5
// becomes the retained parent "benzene".
void retain_benzene_parent(NameParts& parts);
// The locant of a lone multiple bond is implied: ethene, ethenol, cyclohexene.
bool single_unsaturation_locant_omissible(const NameParts& parts);

// Prefix items of one text, in item order.
struct PrefixGroup {
  std::string text;
  std::vector<const PrefixEntry*> items;
};
// The groups in order of the first appearance of each text.
std::vector<PrefixGroup> group_prefixes_by_text(const std::vector<PrefixEntry>& items);
// The substituent prefixes, grouped by text, ordered by their sort keys,
// multiplied and with their locants ("2-chloro-4-methyl", "trichloro(methyl)").
// The spiro side components, taken out of the prefixes before, keep every locant
// cited. OcUnported for a side component still among the prefixes.
std::string detachable_prefix_text(const NameParts& parts, const std::vector<SpiroComponent>& spiro = {});
// The skeletal replacement prefixes ("2-oxa-1,4-diaza"), ordered by the rules'
// seniority of replacement prefixes; a charged ring nitrogen is "azonia".
std::string replacement_prefix_text(const NameParts& parts);
// The replacement prefix text in front of a ring parent, its final "a" dropped
// before a vowel.
std::string join_replacement_prefixes(const std::string& prefix_text, const std::string& parent_text);
// The parent text (stem) and its terminal letter ("e" or empty).
std::string oc_assembly_parent(const NameParts& parts, std::string& parent_text, std::string& parent_tail);
// The rest of a parent compound's own text: infix ("an" or the unsaturation),
// terminal letter, principal suffix with the cation part in front.
void assemble_parent_endings(const NameParts& parts, std::string& parent_text, std::string& parent_tail,
                             std::string& infix_text, std::string& suffix_text);
// The same for a substituent: its attachment ending and locant, or an acyl form.
void assemble_substituent_endings(const NameParts& parts, std::string& parent_text, std::string& parent_tail,
                                  std::string& infix_text, std::string& suffix_text);
// Whether a substituent cites its attachment locant 1.
bool substituent_needs_locant(const NameParts& parts);
// The principal suffix with its multiplier and (unless implied) locants; clears
// the terminal letter before a suffix that begins with a vowel.
void principal_suffix_text(const NameParts& parts, std::string& parent_tail, std::string& suffix_text);
// The N-substituent text of a hydrazone suffix ("N,N-dimethyl", "N-methyl-N'-phenyl").
std::string hydrazone_substituent_text(const NameParts& parts);
// "urea", "thiourea" and "guanidine".
bool is_urea_like_group(const std::string& key);
// The rank of an unsaturation kind in the rules' order (99 when not listed).
int unsaturation_rank(const MultipleBondCitation& item);
// "en"/"yn" infixes with their locants; may append "a" to the parent text.
void unsaturation_infix_text(const NameParts& parts, std::string& parent_text, std::string& infix_text,
                             bool omit_all_locants);
// The alphanumerical sort key of a prefix: lower case, without the leading
// enclosing marks, locants and italic descriptors; names compare by their keys
// byte by byte.
std::string prefix_sort_key(const std::string& prefix);

}  // namespace quorvane::naming::oc
