// Retained ring parents and retained fused parents.
//
// This first version recognises the retained monocycles of the rule document
// (benzene, pyridine, the diazines, furan, thiophene, piperidine, morpholine, ...);
// retained fused parents, systematic fusion names and spiro side components are
// not recognised yet.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/characteristic_groups.h"
#include "naming/oc/molecule.h"
#include "naming/oc/name_parts.h"

namespace quorvane::naming::oc {

// The result of match_retained_ring_checked, which fills in the name alone and leaves the other
// two fields at their defaults.
struct RetainedRingMatch {
  std::string name;
  std::vector<std::vector<int>> numberings;
  bool explicit_numbering = false;
};

// Takes one uncharged ring of at least three atoms, listed in bond order; any of the three flags
// set to true refuses it. The match is reset on every call.
bool match_retained_ring_checked(const Molecule& molecule, const std::vector<int>& parent, bool ring_system,
                                 bool bicyclo, bool polycyclo, RetainedRingMatch& match);
struct RetainedFusedMatch {
  std::string name;
  std::vector<LocantList> numberings;
  RetainedTemplate tmpl;
};
bool match_retained_fused_parent(const Molecule& molecule, const std::vector<int>& parent, const std::set<int>& atoms,
                                 const std::vector<GroupMatch>& groups, const std::string& suffix_key,
                                 bool suffix_present, const std::map<int, std::vector<std::string>>& prefix_texts,
                                 RetainedFusedMatch& match, int root);
bool lookup_retained_fused_template(const std::string& name, RetainedTemplate& out);
bool name_fused_parent(const Molecule& molecule, const std::vector<int>& parent, RetainedFusedMatch& out);

// Looks up the spec by name and ring size, then does the work of match_retained_ring_spec with its
// double bond count. An unknown pair gives false, zero counts and no positions.
bool match_retained_ring_by_name(const Molecule& molecule, const std::vector<int>& ring, const std::string& name,
                                 int& indicated, int& added, std::vector<int>& positions);
// On success, positions lists in ring order the atoms able to carry hydrogen. The two counts say
// how many of them are indicated and added, and an even number is left for hydro prefixes.
bool match_retained_ring_spec(const Molecule& molecule, const std::vector<int>& ring, int mancude_double_bonds,
                              int& indicated, int& added, std::vector<int>& positions);
// True for text that begins with a locant, "H" and a hyphen; what follows is not examined.
bool is_indicated_hydrogen_token(const std::string& text);
bool is_retained_monocycle_name(const std::string& text);

bool find_spiro_side_junction(const Molecule& molecule, int root, const std::vector<int>& candidates,
                              const std::set<int>& excluded1, const std::set<int>& excluded2,
                              std::pair<int, int>& pair);

}  // namespace quorvane::naming::oc
