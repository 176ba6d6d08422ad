/*
 * Returns an empty list for every molecule, so callers receive no nitrogen chain matches.
 */
#include "naming/oc/nitrogen_chains.h"

namespace quorvane::naming::oc {

std::vector<NitrogenChainMatch> perceive_nitrogen_chain_groups(const Molecule&, const std::set<int>&,
                                                           const std::set<int>&) {
  return {};
}

}  // namespace quorvane::naming::oc
