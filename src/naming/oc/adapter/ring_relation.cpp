// The ring relation of the structure-to-name side is that of the stereo stage of
// name to structure; this forwards to it.
#include "naming/oc/adapter/ring_relation.h"

#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming::oc {

std::string ring_cis_trans_relation(const MoleculeGraph& graph, int32_t a, int32_t b, const std::set<int32_t>& system) {
  return naming::ring_cis_trans_relation(graph, a, b, system);
}

}  // namespace quorvane::naming::oc
