// The ring relations of the structure-to-name side are those of the stereo stage
// of name to structure; these forward to it.
#include "naming/oc/adapter/ring_relation.h"

#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming::oc {

std::set<int32_t> fragment_ring_bonds(const MoleculeGraph& graph, const RingSet& rings,
                                      const std::set<int32_t>& atoms) {
  return naming::fragment_ring_bonds(graph, rings, [&atoms](int32_t a) { return atoms.count(a) > 0; });
}

std::vector<std::vector<int32_t>> paths_between(const MoleculeGraph& graph, int32_t from, int32_t to,
                                                const std::set<int32_t>& bonds) {
  return naming::paths_between(graph, from, to, bonds);
}

int permutation_parity(std::vector<int32_t> list) { return naming::permutation_parity(std::move(list)); }

void set_parity_from_frame(MoleculeGraph& graph, int32_t atom, std::vector<int32_t> frame, int sign) {
  naming::set_parity_from_frame(graph, atom, std::move(frame), sign);
}

std::string ring_cis_trans_relation(const MoleculeGraph& graph, int32_t a, int32_t b, const std::set<int32_t>& system) {
  return naming::ring_cis_trans_relation(graph, a, b, system);
}

}  // namespace quorvane::naming::oc
