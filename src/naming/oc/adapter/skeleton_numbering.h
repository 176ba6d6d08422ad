// Natural-product numbering: the largest skeleton of a fixed list (steroids,
// terpenes, alkaloids and a few more) embedded in a drawing gives the drawing's
// atoms the skeleton's conventional locants. The skeletons are built once per
// process by reading their parent names with the name parser.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/oc/base/name_parser.h"

namespace quorvane::naming::oc {

struct NpSkeletonName {
  const char* name;
  bool steroid_variants;  // also "5alpha-" and "5beta-"
  bool ent_variant;       // also "ent-"
};
// The 80 skeleton names in their fixed order.
const std::vector<NpSkeletonName>& natural_product_names();
// The candidate names in order: 5alpha-, 5beta-, plain, ent- (126 in all).
std::vector<std::string> natural_product_candidates();

struct NpSkeleton {
  std::string name;
  MoleculeGraph graph;
  std::map<int32_t, std::string> locants;  // skeleton atom id -> locant
};

struct NpNumbering {
  std::string skeleton_name;
  std::map<int32_t, std::string> atom_locants;  // drawing atom id -> locant
};

// Every candidate the parser reads, in candidate order; names it refuses drop out.
std::vector<NpSkeleton> build_natural_product_skeletons(const NameParser& parser);
// The program's list, built on the first call with the program's parser.
const std::vector<NpSkeleton>& natural_product_skeletons();

inline constexpr long kNpStepBudget = 400000;
inline constexpr int kNpEmbeddingLimit = 8;

bool number_by_natural_product(const MoleculeGraph& drawing, NpNumbering& out,
                               const std::vector<NpSkeleton>& skeletons);
bool number_by_natural_product(const MoleculeGraph& drawing, NpNumbering& out);

// Heavy neighbours in neighbour order (hydrogen bonds and element-1 atoms left out).
std::vector<int32_t> heavy_neighbors(const MoleculeGraph& graph, int32_t atom);
// Up to `limit` induced embeddings of the skeleton's heavy-atom graph in the
// drawing's, matching elements only; one entry per skeleton heavy atom (ascending
// id): the drawing atom id of its image. Each target atom examined costs one unit
// of `budget`.
std::vector<std::vector<int32_t>> embed_skeleton(const MoleculeGraph& skeleton, const MoleculeGraph& drawing,
                                                 int limit, long& budget);

}  // namespace quorvane::naming::oc
