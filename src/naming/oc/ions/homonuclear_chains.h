// Components built on an unbranched chain of two or more atoms of one non-carbon
// element named as homonuclear parent hydrides ("hydrazine", "disilane",
// "triaz-1-ene") with their branches as prefixes, N+-O- atoms as oxides and E/Z
// marks of chain double bonds as a stereo prefix: "1,2-dimethylhydrazine",
// "(1E)-dimethyldiazene". On false the output is untouched.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ions/shortcut_texts.h"

namespace quorvane::naming::oc {

struct CoreBranch {
  int core_atom = -1;
  std::string name;
  std::set<int> atoms;
};

bool find_homonuclear_chain(const Molecule& molecule, const std::set<int>& atoms, std::string& element,
                            std::vector<int>& chain);
// The chain around the one +1 atom that carries an oxide.
bool find_oxide_cation_chain(const Molecule& molecule, const std::set<int>& atoms, std::string& element,
                             std::vector<int>& chain);
// "hydrazine", "disilane", "diazene", "triaz-2-ene"; empty when not nameable so.
std::string homonuclear_chain_parent_name(const std::string& element, int count, const std::vector<int>& bond_orders);
// True when every atom of `covered` is the core or lies in one named branch.
bool name_core_branches(const Molecule& molecule, const std::set<int>& covered, const std::set<int>& core,
                        const SubstituentNamer& namer, std::vector<CoreBranch>& branches);
bool name_homonuclear_chain_parent(const Molecule& molecule, const std::set<int>& atoms,
                                   const SubstituentNamer& namer, std::string& out);

}  // namespace quorvane::naming::oc
