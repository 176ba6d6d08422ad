// The nitrogen-chain groups of a naming molecule (diazenyl, diazonio, diazo, the
// three-nitrogen chains, hydrazones and hydrazine prefixes) as the perception's
// third pass takes them.
//
// This first version finds none: hydrazones and hydrazine prefixes still come from
// the perception's own imine and hydrazine passes, and the other nitrogen chains
// stay unperceived, so the component namer's coverage check declines them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/molecule.h"

namespace quorvane::naming::oc {

struct NitrogenChainMatch {
  std::string kind;
  bool principal_candidate = false;
  int anchor_atom = -1;
  std::set<int> atoms;
  std::string pattern;
  std::string note;
};

std::vector<NitrogenChainMatch> perceive_nitrogen_chain_groups(const Molecule& molecule, const std::set<int>& cyclic,
                                                           const std::set<int>& consumed);

}  // namespace quorvane::naming::oc
