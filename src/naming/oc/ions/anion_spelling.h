// The "-ide" of an anionic parent atom in a finished name: where it goes
// relative to ketone, aldehyde, nitrile and terminal characteristic suffixes
// (driven by the anion placement table of the rules), on a substituent parent
// ("propan-2-ide-2-yl"), after a retained parent's stem, and the "methanidyl"
// names of carbanion chains. A rule that does not apply returns its input.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/groups/cation_suffixes.h"
#include "naming/oc/ions/charge_sites.h"
#include "naming/oc/numbering/name_parts.h"

namespace quorvane::naming::oc {

std::string apply_anion_rule_kind(const std::string& name, const ChargeSiteMap& sites, const std::string& kind);
std::vector<ParentSuffixOperation> build_parent_anion_operations(const ChargeSiteMap& sites);
std::string apply_parent_suffix_operations(const std::string& name, const std::vector<ParentSuffixOperation>& operations,
                                           const std::set<std::string>& kinds);
// "-2-ide" for the anion operation at locant 2.
std::string parent_suffix_text(const ParentSuffixOperation& operation);
std::string apply_anion_suffix_rule(const std::string& name, const ParentSuffixOperation& operation,
                                    const std::string& kind);
std::string apply_ketone_to_oxo_ide(const std::string& name, const std::string& locant);
std::string insert_anion_before_suffix_stack(const std::string& name, const ParentSuffixOperation& operation);
// "...piperidinium" -> "...piperidin-1-ium".
std::string locant_retained_ionic_parent(const std::string& text);

std::string apply_substituent_parent_yl_ide(const std::string& name, const ChargeSiteMap& sites);
std::string apply_stem_ide_fallback(const std::string& name, const std::string& retained_parent,
                                    const ChargeSiteMap& sites);
std::string replace_stem_with_ide(const std::string& name, const std::string& pattern_stem,
                                  const std::string& text_stem, const std::string& locant);
// "methanidyl", "ethylmethanidyl"... for a saturated carbon chain whose only
// charged atom is a carbanion at locant 1; empty otherwise.
std::string carbanion_substituent_name(const Molecule& molecule, const NameParts& assembly,
                                       const std::vector<int>& atoms, const LocantMap& locants);

}  // namespace quorvane::naming::oc
