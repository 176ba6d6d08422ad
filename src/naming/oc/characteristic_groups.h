// Characteristic groups of a naming molecule and the switches of the namer.
//
// This first version perceives the groups the component namer handles so far:
// halogen and nitro prefixes, and as principal groups carboxylic acids, aldehydes,
// ketones, nitriles, alcohols and primary amines on acyclic carbons. Everything
// else is left unperceived, so the component namer's coverage check declines it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/molecule.h"
#include "naming/oc/parent_selection.h"

namespace quorvane::naming::oc {

struct GroupMatch {
  std::string kind;
  bool principal_candidate = false;
  int anchor_atom = -1;
  std::set<int> atoms;
};

std::vector<GroupMatch> perceive_characteristic_groups(const Molecule& molecule);
// The groups whose anchor lies among the atoms.
std::vector<GroupMatch> component_groups(const Molecule& molecule, const std::set<int>& atoms);
// The most senior key among the groups that may be principal ("" for none).
std::string principal_group_key(const std::vector<GroupMatch>& groups, bool none = false);
std::set<int> split_groups_by_key(const std::vector<GroupMatch>& groups, const std::string& key,
                                  std::vector<GroupMatch>& rest);
void split_groups_for_parent(const std::vector<GroupMatch>& groups, const std::set<int>& parent_atoms, bool none,
                             std::vector<GroupMatch>& suffix_groups, std::string& suffix_key,
                             std::set<int>& suffix_anchors, std::vector<GroupMatch>& others);
// The first nitrogen of the group (ascending); -1 when none.
int first_nitrogen_atom(const Molecule& molecule, const GroupMatch& group);

// An acyclic parent built on heteroatom chains (replacement nomenclature) through
// the atoms; not searched yet, so always false.
bool search_parent_candidate(const Molecule& molecule, const std::set<int>& atoms, const std::set<int>& first,
                             const std::set<int>& second, ParentSelection& out);

// True when the feature is listed in OC_DISABLE (read once per process; items
// separated by "," or ";", blanks and tabs around them trimmed).
bool oc_feature_disabled(const std::string& feature);
std::set<std::string> parse_disabled_features(const std::string& value);

}  // namespace quorvane::naming::oc
