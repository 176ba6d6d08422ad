// Order-keeping colour refinement: the step under ring atom classes and canonical
// ranking.
//
// Classes split in rounds; in each round every class is split by the sorted list
// of (bond code, neighbour class) keys of its members, the parts taking the
// place of the class in key order. The result equals re-sorting every atom in
// every round, but a round only looks at atoms next to a class that split in the
// round before (and only next to the parts other than the largest), so a long
// chain or ladder costs about linear time instead of quadratic.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorvane {

// How one neighbour key is formed from the bond code and the neighbour's class;
// keys compare as integers.
enum class RefineKey {
  CodeThenClass,  // code * 2^32 + class; code >= 0
  ClassThenCode,  // class * 16 + code; 0 <= code < 16
};

// Neighbours in compressed rows: the arcs of position p are arcs[offsets[p] ..
// offsets[p + 1]).
struct RefineArc {
  int32_t far = 0;
  int32_t code = 0;
};

struct RefineGraph {
  std::vector<int32_t> offsets{0};
  std::vector<RefineArc> arcs;
  int32_t size() const { return int32_t(offsets.size()) - 1; }
};

// Refines `classes` (one value per position; equal values share a class, the
// order of values orders the classes) until no class splits. A member's key
// list is led by its number of arcs. Returns false and leaves `classes` as it
// was when no class splits in the first round; otherwise `classes` becomes the
// dense class index of every position (0 for the first class).
bool refine_ordered_partition(const RefineGraph& graph, RefineKey key, std::vector<int>& classes);

// The same result for the step of an individualisation search: `classes` is a
// result of the refinement (no class splits any more) in which `position` alone
// has just been moved into a class of its own. Only the atoms next to it are
// looked at in the first round, which is all that can split there.
bool refine_individualized(const RefineGraph& graph, RefineKey key, std::vector<int>& classes,
                           int32_t position);

class PartitionRefiner;

// A refined partition kept in place for a descent that singles out one position
// after another (the first leaf of an individualisation search): each step costs
// about what it splits, where refine_individualized renumbers every class. The
// classes keep the order refine_individualized gives them; a class is named by
// its start, the number of positions in the classes before it, which on a
// partition of single positions is the dense class index.
class PartitionDescent {
 public:
  PartitionDescent();
  ~PartitionDescent();
  PartitionDescent(const PartitionDescent&) = delete;
  PartitionDescent& operator=(const PartitionDescent&) = delete;

  // Takes `classes`, a refinement result on `graph`; false when the graph has
  // fewer than two positions.
  bool start(const RefineGraph& graph, RefineKey key, const std::vector<int>& classes);
  // Moves `position` (in a class of two or more) into a class of its own right
  // after the rest of its class and refines, as refine_individualized does.
  void individualize(int32_t position);
  int32_t class_start(int32_t position) const;
  // The start of the lowest class of two or more positions, -1 when there is none.
  int32_t lowest_tied_class();
  // The positions of the class that starts at `start`.
  std::span<const int32_t> members(int32_t start) const;
  // The dense class index of every position (0 for the first class), as
  // refine_individualized leaves `classes`.
  void dense_classes(std::vector<int>& out) const;

 private:
  std::unique_ptr<PartitionRefiner> refiner_;
  int32_t next_tied_ = 0;
};

}  // namespace quorvane
