// Characteristic groups of a naming molecule and the switches of the namer.
//
// The perception runs seventeen passes over the atoms in a fixed order (nitro,
// hydrazides, nitrogen chains, imino prefixes, azides, anhydrides, sulfur acids,
// cumulated and amidine carbons, nitriles, carbonyl derivatives, imines and
// hydrazones, hydrazine prefixes, terminal O and S, amines, ethers, thioethers,
// halogens); an atom claimed by a pass is consumed for the later ones. Cationic
// groups of inner salts are then demoted to prefix-only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/group_match.h"
#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

std::vector<GroupMatch> perceive_characteristic_groups(const Molecule& molecule);
std::vector<GroupMatch> find_characteristic_groups(const Molecule& molecule);
// Clears the principal flag of aminium, iminium and diazonio groups from whose
// anchor an anionic group's anchor is reachable.
void demote_zwitterion_cations(const Molecule& molecule, std::vector<GroupMatch>& groups);
// A ring cation (pyridinium, pyrylium) is senior to every neutral characteristic
// group of its component: those are cited as prefixes, so that the charged ring
// is the parent ("1-(2-oxo-2-phenylethyl)pyridin-1-ium").
void demote_groups_below_ring_cations(const Molecule& molecule, std::vector<GroupMatch>& groups);
std::set<int> group_atoms_with_anchor(const GroupMatch& match);
// The groups of one component: those perceived in the whole molecule whose
// attachment atom lies among the component's atoms, in perception order.
std::vector<GroupMatch> component_group_candidates(const Molecule& molecule, const std::set<int>& atoms);
// The most senior key among the groups that may be cited as a suffix ("" for none).
std::string principal_group_key(const std::vector<GroupMatch>& groups);
// Fills the attachment atoms of the groups with the key (one entry per group, in
// group order, so an atom carrying two of them is listed twice) and the others.
void split_groups_by_key(const std::vector<GroupMatch>& groups, const std::string& key,
                         std::vector<int>& principal_attachments, std::vector<GroupMatch>& others);
// The same split for the groups attached to the parent's atoms, with their own
// principal key; groups attached off the parent land in no output.
void split_groups_on_parent(const std::vector<GroupMatch>& groups, const std::set<int>& parent_atoms,
                            std::vector<GroupMatch>& on_parent, std::string& principal_key,
                            std::vector<int>& principal_attachments, std::vector<GroupMatch>& others);

// True while a FeaturesSwitchedOff names the feature.
bool oc_feature_disabled(const std::string& feature);
// The items of a list separated by "," or ";", blanks and tabs around them trimmed.
std::set<std::string> parse_disabled_features(const std::string& value);
// For a test of the namer without some of its stages: while one lives, the features
// of its list are off for the whole process. The namer's caches keep what a feature
// gave, so such a test runs in a process of its own.
class FeaturesSwitchedOff {
 public:
  explicit FeaturesSwitchedOff(const std::string& list);
  ~FeaturesSwitchedOff();
  FeaturesSwitchedOff(const FeaturesSwitchedOff&) = delete;
  FeaturesSwitchedOff& operator=(const FeaturesSwitchedOff&) = delete;

 private:
  std::set<std::string> previous_;
};

}  // namespace quorvane::naming::oc
