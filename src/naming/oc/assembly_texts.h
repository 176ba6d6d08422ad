// The text builders the final assembly asks for: the parent stem and its endings,
// the unsaturation infixes, the substituent-prefix text, the skeletal replacement
// text and the record rewrites that run before them.
//
// This first version covers chains, monocycles and retained parents named as a
// whole: a von Baeyer or spiro parent without its descriptor, a cation part,
// N-locant or spiro prefixes, or an acyl substituent is declined with OcUnported;
// the acyl and functional-parent rewrites do nothing yet.
#pragma once

#include <string>
#include <vector>

#include "naming/oc/name_parts.h"

namespace quorvane::naming::oc {

// Substituent rewrites, in this order: an oxo prefix at the attachment atom makes
// an acyl group; imino and amino on one carbon make carbamimidoyl; a one-carbon
// acyl with one prefix is benzoyl, carboxy, carboxylato or a carbamoyl name.
void apply_oxo_to_acyl(NameParts& parts);
void apply_carbamimidoyl(NameParts& parts);
void apply_acyl_substituent_names(NameParts& parts);
// "ylidyne", "ylidene", "oyl" or "carbonyl" for an acyl group, else "yl".
std::string attachment_suffix(const NameParts& parts);
void apply_functional_parent(NameParts& parts);
// One-carbon parents named as a whole: urea, thiourea, guanidine; carbamic acid,
// its esters and halides with an amino prefix; the hydrazinecarboxylic family.
void apply_carbonic_parent_names(NameParts& parts);
// A six-atom monocycle whose only unsaturation is double bonds at 1, 3 and 5
// becomes the retained parent "benzene".
void retain_benzene_parent(NameParts& parts);
// The locant of a lone multiple bond is implied: ethene, ethenol, cyclohexene.
bool single_unsaturation_locant_omissible(const NameParts& parts);

std::vector<PrefixEntry> build_prefix_entries(const NameParts& parts);
// The substituent prefixes, ordered, multiplied and with their locants.
std::string compose_prefix_text(const NameParts& parts, const std::vector<PrefixEntry>& entries);
// The skeletal replacement prefixes ("2-oxa-1,4-diaza"), ordered by the rules'
// seniority of replacement prefixes; a charged ring nitrogen is "azonia".
std::string replacement_prefix_text(const NameParts& parts);
std::string join_replacement_prefix(const std::string& parent_text, const std::string& prefix_text);
// The parent text (stem) and its terminal letter ("e" or empty).
std::string oc_assembly_parent(const NameParts& parts, std::string& parent_text, std::string& parent_tail);
void compose_parent_endings(const NameParts& parts, std::string& parent_text, std::string& parent_tail,
                            const std::vector<PrefixEntry>& entries, std::string& unsaturation_text,
                            std::string& suffix_text);
void compose_substituent_endings(const NameParts& parts, std::string& parent_text, std::string& parent_tail,
                                 const std::vector<PrefixEntry>& entries, std::string& unsaturation_text,
                                 std::string& suffix_text);
std::string compose_parent_with_endings(const std::string& parent_text, const std::string& unsaturation_text,
                                        const std::string& parent_tail, const std::vector<PrefixEntry>& entries);
// "en"/"yn" infixes with their locants; may append "a" to the parent text.
void unsaturation_infix_text(const NameParts& parts, std::string& parent_text, std::string& infix_text,
                             bool omit_all_locants);
// The alphanumerical sort key of a prefix: lower case, without the leading
// enclosing marks, locants and italic descriptors; names compare by their keys
// byte by byte.
std::string prefix_sort_key(const std::string& prefix);

}  // namespace quorvane::naming::oc
