// Laying the retained fused-parent templates over the atoms of a ring system (every
// one-to-one assignment of template locants to ring atoms that keeps elements,
// charges, bonds and non-bonds and the pattern of saturated positions), ranking
// the fits, and the derivative match that lets a retained fused parent carry a
// principal group and substituents within the limits of the derivative gate.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/group_match.h"
#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/retained/retained_fused_templates.h"

namespace quorvane::naming::oc {

struct RetainedFusedCandidate {
  const RetainedFusedTemplate* tmpl = nullptr;
  LocantList atom_locants;  // template locant order
  std::map<std::string, int> locant_atoms;
  std::set<int> ring_atoms;
  std::vector<std::string> indicated_h;
};

inline constexpr int kTemplateAssignmentCap = 256;

std::vector<RetainedFusedCandidate> match_retained_fused_templates(const Molecule& molecule,
                                                                   const std::set<int>& ring_atoms,
                                                                   bool include_disabled, bool relaxed);
std::vector<RetainedFusedCandidate> match_retained_fused_template(const Molecule& molecule,
                                                                  const std::set<int>& ring_atoms,
                                                                  const RetainedFusedTemplate& tmpl, bool relaxed);
std::pair<int, std::string> template_locant_key(const std::string& locant);
std::vector<std::pair<int, std::string>> template_locant_keys(const std::vector<std::string>& locants);
bool ring_bonds_all_single(const Molecule& molecule, int atom, const std::set<int>& set);
bool has_two_ring_double_bonds(const Molecule& molecule, int atom, const std::set<int>& set);
bool is_carbonyl_carbon(const Molecule& molecule, int atom);

struct RetainedFusedMatch {
  std::string name;
  std::vector<LocantList> numberings;
  RetainedFusedTemplateSummary summary;
};

bool match_retained_fused_parent(const Molecule& molecule, const std::vector<int>& ring_atoms,
                                 const std::set<int>& named_atoms, const std::vector<GroupMatch>& groups,
                                 const std::string& principal_key, bool has_principal_group,
                                 const std::map<int, std::vector<std::string>>& substituents, RetainedFusedMatch& out,
                                 int attachment_atom);
bool ketone_ring_is_mancude(const Molecule& molecule, const std::set<int>& ring_atoms,
                            const RetainedFusedCandidate& candidate);

}  // namespace quorvane::naming::oc
