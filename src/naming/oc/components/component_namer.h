// Naming one connected component (name_component) and one substituent branch
// (name_subgraph, recursive): the conductor of the generator. It picks the
// principal group, the parent and its numbering through the parent, group and
// ring services, names each branch, lets the hydrogen, isotope and unsaturation
// rules fill the name parts, checks that every atom is accounted for and has the
// parts assembled, spelled for charges and post-processed.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/numbering/name_parts.h"
#include "naming/oc/numbering/parent_selection.h"
#include "naming/oc/retained/retained_fused_templates.h"

namespace quorvane::naming::oc {

// name_component of base/recursive_naming.h without its table: the component
// driver calls it so, which also links this namer (and its filling of that table)
// into every program that names. The other entries: base/recursive_naming.h.
std::string name_component_directly(const Molecule& molecule, const std::set<int>& atoms, NamedComponent* record,
                                    bool isotopes);

// More than 256 KiB of the calling thread's stack left below this frame.
bool enough_naming_stack();

bool select_substituent_parent(const Molecule& molecule, int root, const std::set<int>& chain_atoms,
                               const std::set<int>& excluded, ParentSelection& out);
// "cis-", "trans-" or "" from the ring relations of the atoms.
std::string ring_cis_trans_prefix(const Molecule& molecule, const std::vector<int>& atoms);
std::set<int> extend_parent_for_ring_hydrazones(const Molecule& molecule, const std::vector<GroupMatch>& suffix_groups,
                                                const std::string& suffix_key, const std::set<int>& parent_atoms);
bool name_anhydride(const Molecule& molecule, const std::vector<GroupMatch>& groups, bool isotopes, std::string& out);

struct ParentNameHint {
  std::set<int> atoms;
  std::vector<GroupMatch> groups;
  std::string suffix_key;
  std::map<int, std::vector<std::string>> texts;
};
std::string name_parent_of_choice(const Molecule& molecule, const ParentSelection& selection,
                                  std::vector<LocantList>& numberings, bool& explicit_numbering,
                                  RetainedFusedTemplateSummary& summary, bool& with_template,
                                  const ParentNameHint* hint);

// The acid word of one acyl side of an anhydride ("acetic").
std::string acid_stem(const Molecule& molecule, int carbon, int oxygen, bool isotopes);
std::set<int> acyl_side_atoms(const Molecule& molecule, int start, int barrier);
// An acylamino branch as its amido prefix ("acetamido", "(N-methylbenzamido)").
bool name_heteroatom_branch(const Molecule& molecule, int root, const std::set<int>& excluded, int attachment,
                            std::string& out);
bool acid_to_amido_prefix(const std::string& acid, std::string& out);
// "N,N-dimethyl", "N-ethyl-N-methyl".
std::string n_substituent_prefixes(const std::vector<std::string>& prefixes);
bool name_amide_like_branch(const Molecule& molecule, int root, const std::set<int>& branch, std::string& out);
std::string substituent_prefix_form(const std::string& prefix, const NameParts& parts);
void apply_double_bond_descriptors(const Molecule& molecule, NameParts& parts, const std::vector<int>& atoms,
                                   const LocantMap& locants, int attachment);

}  // namespace quorvane::naming::oc
