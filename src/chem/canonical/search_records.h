// The records of the canonical search: its leaves, frames and memo, and the
// scratch arrays it keeps per thread between searches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvane::canonical {

// Tells leaves apart for the comparison cache of Leaf: a leaf taken up again
// for other contents, or copied, gets a new serial.
inline uint64_t next_leaf_serial() {
  thread_local uint64_t last = 0;
  return ++last;
}

struct Leaf {
  std::vector<uint64_t> path;
  std::vector<int64_t> cert;
  std::vector<int> ranks;  // the leaf's ranks (not compared)
  // The positions singled out on the way, one per path entry (not compared).
  std::vector<int> seq;
  // Whether cert was written out for this leaf (not taken from one it is an image of).
  bool direct = false;
  uint64_t serial = next_leaf_serial();
  // The last structure comparison with another leaf (its serial, 0 for none):
  // the search compares the same smallest leaf of a subtree with the same best
  // leaf again and again, and the leaves do not change once made.
  mutable uint64_t compared_serial = 0;
  mutable int compared = 0;
};

// Where a walk of the canonical search starts or met its first span: the part (0
// bonds, 1 atoms), the cell's first rank and the fixed values fed before that cell.
struct WalkPoint {
  int part = 0;
  int start = 0;
  size_t before = 0;
};

// A node of the search on the stack: its candidates and their children.
struct SearchFrame {
  std::vector<int> candidates;
  // Ranks of the candidates' children, n per child; child_at[i] is the slice of
  // candidate i, discrete[i] whether those ranks are all distinct.
  std::vector<int> children;
  std::vector<int32_t> child_at;
  std::vector<uint8_t> discrete;
  // The children's signatures (sig_len_ values per slice) and, per candidate,
  // the slice of its signature there (-1 for none; empty when not kept).
  std::vector<int64_t> sigs;
  std::vector<int32_t> sig_slice;
  // Per candidate, the slice in `maps` (n values, -1 for none) of an
  // automorphism keeping the frame's ranks that takes the first candidate to it.
  std::vector<int> maps;
  std::vector<int32_t> map_at;
  uint64_t invariant = 0;
  size_t next = 0;
  int abort_parent = -1;
  std::shared_ptr<const Leaf> first_leaf;
  std::vector<int64_t> explored_twins;
  // The positions individualised on the way here, and the map (an index into
  // maps_, -1 for none) from an earlier subtree onto this one.
  std::vector<int> seq;
  int transport = -1;
  // The frame's memo node (-1 for none), and the leaf of its subtree with the
  // smallest path and structure part found so far.
  int32_t memo = -1;
  std::shared_ptr<const Leaf> least;
  // The order the candidates are searched in (indices), when not their own,
  // and per candidate the length of the stretch of the original part its
  // child's cells fix (-1 where not known; see order_by_bound).
  std::vector<int32_t> visit;
  std::vector<int32_t> fixed_counts;
  std::vector<WalkPoint> stops;
  // Where the walk of the check that let this frame in met its first span,
  // against the leaf of serial bound_serial (0 for none; see child_part_bound).
  uint64_t bound_serial = 0;
  WalkPoint bound_stop{-1, 0, 0};
  bool bound_below = false;
};

// What push_frame computed for a node, kept by the node's individualised
// positions so that an image of the node can be made without refining.
// A view of the memo's arrays (see remember).
struct MemoFrame {
  uint64_t invariant = 0;
  size_t count = 0;
  const int* candidates = nullptr;
  const int* children = nullptr;
  const int32_t* child_at = nullptr;
  const uint8_t* discrete = nullptr;
};
// A node of the memo's tree of individualised positions: its last position,
// its first child and next sibling, and its frame's record or leaf (-1 for none).
// `least` is the smallest leaf by path and structure part below a searched
// frame's node (an index into memo_least_, -1 for none).
struct MemoNode {
  int position;
  int32_t first_child, next_sibling, frame, leaf, least;
};
// Where a remembered frame's lists lie in the memo's flat arrays; `direct`
// when push_frame computed the frame itself (not mapped from another node).
struct MemoRecord {
  uint64_t invariant;
  uint32_t count, cand_at, children_at, discrete_at;
  bool direct;
};

// A frame's invariant as the search keeps it: an index into invariants_, whose
// entry holds the value or, until a comparison needs it, the ranks of the child
// whose signature hash it is. Leaves' paths hold these indices; equal indices
// are equal values.
struct PathInvariant {
  uint64_t value;
  int64_t ranks_at;  // into invariant_ranks_, -1 for none
  bool known;
  int64_t sig_at = -1;  // the child's signature in invariant_sigs_, once written
  // Or the child of a step of a descent taken in place (its run and step; run
  // -1 for none), whose ranks are made again by repeating the run's steps.
  int32_t run = -1;
  int32_t step = 0;
};

// A drawn bond at a position: the far end's position, and order, type and
// aromatic flag of the original bond as one key.
struct DrawnRow {
  int32_t far;
  uint32_t fields;
};

// A candidate of push_frame: its child's hash, its position, its child's slice
// in all_children_ (-1 for a later twin) and its signature's in all_sigs_ (-1
// when not kept).
struct Scored {
  uint64_t hash;
  int position;
  int32_t slice;
  int32_t sig;
  int32_t map;
};

// Cell spans of the ranks walk_original_part walked last, a few at a time,
// taken in turn (their arrays stay in the scratch; a new search trusts none).
struct SpanCache {
  std::vector<int> ranks, at, pos;
  bool built = false;
};

// Scratch of the signature, push_frame and the certificates, filled afresh
// where used. It is kept per thread from one search to the next (a ranking
// runs one search per component, and every canonical write ranks).
struct Scratch {
  bool busy = false;
  std::array<SpanCache, 4> span_cache;
  std::vector<int64_t> inv_flat;
  std::vector<int32_t> inv_at;
  std::vector<int> inv_class, order, start, fill, cell_size, refined, all_children, pos_of_rank;
  std::vector<std::pair<int64_t, int64_t>> pairs;
  std::vector<char> seen;
  std::vector<Scored> scored;
  std::vector<uint8_t> all_discrete;
  std::vector<std::pair<int64_t, size_t>> twin_done;
  std::vector<int> descent;
  std::vector<int64_t> image_cert;
  std::vector<int> chiral_pos, diff_atom_pos;
  std::vector<int32_t> mark_bonds, diff_bonds;
  std::vector<std::pair<int, int>> by_rank;
  std::vector<std::array<int64_t, 5>> marks;
  std::vector<std::pair<uint64_t, int32_t>> drawn;
  std::vector<int32_t> drawn_at, atom_row;
  std::vector<DrawnRow> drawn_rows;
  std::vector<SearchFrame> spare_frames;
  std::vector<int64_t> all_sigs;
  std::vector<int32_t> twin_of, refined_here;
  std::vector<int> all_maps;
  std::vector<int> sigma, sigma_inv, queue, orbit_up;
  std::vector<uint8_t> orbit_kept;
  std::vector<std::shared_ptr<Leaf>> leaf_pool;
  std::vector<int> current, current_at, child, child_seq;
  std::vector<int64_t> twin_key, mine;
  std::vector<char> stereo_ref;
  std::vector<std::tuple<int, int32_t, int64_t, int>> twin_keys;  // key, then the atom
  std::vector<PathInvariant> invariants;
  std::vector<int> invariant_ranks, invariant_work;
  std::vector<int64_t> invariant_sigs;
  // The search's frames and memo (empty between searches).
  std::vector<SearchFrame> stack;
  std::vector<MemoNode> memo_nodes;
  std::vector<MemoRecord> memo_frames;
  std::vector<int> memo_ints;
  std::vector<uint8_t> memo_bytes;
  std::vector<std::shared_ptr<const Leaf>> memo_leaves, memo_least;
};

// The thread's scratch for one search; a search started while another one runs
// on the thread gets arrays of its own. Arrays grown past a limit by a large
// structure or search are given back when the lease ends.
class ScratchLease {
 public:
  ScratchLease();
  ~ScratchLease();
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  Scratch& operator*() const { return *scratch_; }

 private:
  std::unique_ptr<Scratch> own_;
  Scratch* scratch_ = nullptr;
};

}  // namespace quorvane::canonical
