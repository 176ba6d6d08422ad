// The individualisation search that completes refined classes into a canonical
// order. Its leaves are compared by the whole labelled structure (constitution,
// stored stereo against ranks, and the drawn bond orders and hydrogen counts of
// the graph the ranked copy came from), and the smallest leaf wins.
//
// The search is one class whose members are defined by topic:
//   canonical_search.cpp      the driver: the run, the frame loop, the second
//                             search for the first leaf equal to the best one,
//                             the current order among equal leaves;
//   search_frames.cpp         frames: candidates of the target cell, their
//                             children, twins, the memo of frames;
//   search_images.cpp         automorphisms: images of searched subtrees,
//                             orbits of candidates;
//   search_leaves.cpp         leaves and paths: the best leaf, its rivals, the
//                             way down for the second search;
//   search_certificate.cpp    signatures and certificates;
//   search_bounds.cpp         bounds on the original graph's part below a node;
//   search_in_place.cpp       the descent past the budget on one partition.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chem/canonical/rank_context.h"
#include "chem/canonical/search_records.h"
#include "chem/canonical/value_sequences.h"
#include "core/graph.h"
#include "core/union_find.h"

namespace quorvane::canonical {

// Work counters of the calling thread's rankings (the search's files count into
// them): frames made with every position's rank written out per child
// (push_frame), those among them made past the budget, the steps of descents
// taken in place, the path values hashed to order the forms of parts, and the
// keys of terminal atoms compared to find twins.
struct SearchCounters {
  int64_t frames = 0;
  int64_t frames_past_budget = 0;
  int64_t steps_in_place = 0;
  int64_t form_values = 0;
  int64_t twin_keys = 0;
};
SearchCounters& search_counters();
// Whether the calling thread's searches take their descents past the budget in
// place (the default); off, every step makes a whole frame: only tests switch it,
// to compare the two.
void set_descent_in_place(bool on);
bool descent_in_place();

// The dense ranks, into out, of the child of step `step` of a descent taken in
// place that started at `start` and singled out `positions` in turn: the steps
// repeated on a partition of the thread's. `owner` (from next_replay_owner)
// and `run` name the descent, so that steps asked for in order go on from the
// last one asked for.
void replay_step(const RankContext& c, uint64_t owner, int32_t run, const int* start,
                 const int32_t* positions, size_t step, std::vector<int>& out);
uint64_t next_replay_owner();

// The path entries of a form whose values are left to the caller (see
// CanonicalSearch::best_form).
struct LazyPath {
  // Per entry: -1 where the form's path holds the value; >= 0 where the value is
  // the signature hash of the child whose ranks are at ranks[at[i]]; <= -2 for
  // the child of step entry steps[-2 - at[i]] of a descent taken in place.
  std::vector<int64_t> at;
  std::vector<int> ranks;
  // Per position singled out on the way, its rank in the answer (empty when not
  // known), and the length of the signature that opens the certificate.
  std::vector<int> path_ranks;
  size_t signature_length = 0;
  // Descents taken in place: per run its start ranks (n values from starts[run
  // * n]) and its positions (from run_at[run]); per step entry (run, step).
  std::vector<int> starts;
  std::vector<int32_t> positions;
  std::vector<size_t> run_at;
  std::vector<std::pair<int32_t, int32_t>> steps;
  // The ranks of the child of entry i (at[i] != -1), into out.
  void child_ranks(const RankContext& c, size_t i, std::vector<int>& out);
  void clear();

 private:
  uint64_t owner_ = 0;
};

class CanonicalSearch {
 public:
  // `original`, when given, is the graph the ranked copy was prepared from (same
  // ids): its own bond orders and hydrogen counts decide between leaves that the
  // copy cannot tell apart (the two Kekule forms of benzene). inv_classes is the
  // invariant classes of `base` (InvariantPool::initial) or any numbering that
  // orders the invariant rows the same way.
  CanonicalSearch(const RankContext& c, const RankInvariants& base, const MoleculeGraph* original,
                  const std::vector<int>& inv_classes);
  // Frames and memo left by a search keep no leaves alive in the thread's scratch.
  ~CanonicalSearch();
  CanonicalSearch(const CanonicalSearch&) = delete;
  CanonicalSearch& operator=(const CanonicalSearch&) = delete;

  // With want_form false the caller needs the ranks only, not best(): a start
  // without ties is then its own answer and no certificate is written for it.
  std::vector<int> run(std::vector<int> start, bool want_form = true);
  // Whether the search stayed within its budget (beyond it, it went greedy).
  bool exact() const { return !over_budget_ && work_ <= budget_; }
  // The smallest leaf found, the structure in canonical form, for comparing with
  // other searches' forms, whose paths compare by value. Most of a path's values
  // are hashes of whole signatures that a comparison between forms seldom
  // reaches (forms of different structures mostly part at their first entry),
  // so on a large structure those after the first are left to the caller in
  // `lazy`: the value of such an entry is child_hash of its child's ranks. Forms
  // whose certificates open with the same signature and whose path_ranks are
  // equal have equal paths: the map between their answers, rank by rank, takes
  // the one coloured graph onto the other and each position singled out on the
  // one's way onto the other's, and refinement commutes with it.
  void best_form(Leaf& out, LazyPath& lazy);
  // The value of a path entry of this structure's search whose child has ranks `child`.
  uint64_t child_hash(const int* child);

 private:
  // canonical_search.cpp
  // The search from the start classes, frame by frame.
  void search(const std::vector<int>& start);
  // The state of a search dropped for another one from the start (the scratch
  // keeps its storage).
  void restart();
  // Whether a node with ranks `ranks` may have the target below it: its leaves'
  // original parts may equal the target's.
  bool may_hold_target(const std::vector<int>& ranks) {
    const Bound d = child_part_bound(ranks, *target_);
    return d == Bound::Undecided || d == Bound::Equal;
  }
  // The leaf that keeps the positions in their current order within the cells
  // of `start` (the cells keep their order in every leaf).
  void current_order(const std::vector<int>& start, std::vector<int>& ranks);
  static std::vector<int> current_order(const std::vector<int>& start);
  // Leaves with the best certificate differ by a symmetry of the structure. Of
  // them the current order wins, so that a graph already in canonical order maps
  // onto itself instead of trading equivalent atoms on every pass.
  // best_, when set, is the leaf of `ranks`.
  std::vector<int> keep_current_order(std::vector<int> ranks, const std::vector<int>& current);
  // The best leaf, for best(), as the leaf of `ranks` (which has its certificate).
  void keep_best_as(const std::vector<int>& ranks);
  // Whether the leaves' certificates are alike wherever their signatures are: no
  // parities, stereo elements, marked, dative or hydrogen bonds, and no part of
  // the original that differs, or (looked for in a tree only) one that every
  // automorphism keeps. Where every cell the search would split holds atoms
  // that map onto each other, all its leaves are then images of the first, and
  // the first is the answer. In a tree it is so: colour refinement gives the
  // orbits of a coloured tree, and it still does once an atom is singled out.
  bool plain_leaves(const std::vector<int>& start, bool tree);
  // Whether every automorphism of the coloured graph keeps the original's part
  // (so that images have equal leaves, as without one): the differing atoms make
  // up whole start cells with one record per cell, and the drawn bonds are all
  // the bonds of their kind (the cells of their ends and their class) with one
  // set of fields per kind. Automorphisms keep the start cells and bond classes.
  // (Bracket atoms whose stated hydrogen count the copy drops: "[O+]", "[Al+3]".)
  bool original_part_uniform(const std::vector<int>& start);
  // The search's first leaf: the lowest position of the lowest tied cell singled
  // out until no ties are left, each child's signature hash the path.
  std::vector<int> descend(std::vector<int> ranks, bool want_form);
  // One step of it on `ranks` (which have ties); the position singled out.
  int single_out_lowest(std::vector<int>& ranks);
  // Where the coloured graph's classes are orbits all the way down (so every
  // leaf is the image of the first under one automorphism) and those are few,
  // the leaf of each, with stored stereo absent: the one whose original part
  // comes lowest, of equals the one whose singled-out positions come first (as
  // the search meets leaves), into `leaf`. False otherwise.
  bool least_image_leaf(const std::vector<int>& start, std::vector<int>& leaf);
  // Whether the original graph differs anywhere the certificate's last part
  // looks (bonds -8, atoms -9): without that, equal structures are equal leaves.
  bool has_original_differences() const;

  // search_frames.cpp
  // Pushes the frame of the node with ranks `ranks` (a refinement result with
  // ties): the positions of its target cell, the lowest tied one, whose children
  // have the smallest hash, and those children. abort_parent is the frame whose
  // first leaf ends this one's subtree when theirs agree (-1 for none); seq and
  // transport are the positions individualised on the way and the map from an
  // earlier subtree onto this one (-1 for none). In the second search a frame
  // whose leaves cannot hold the target is not pushed.
  void push_frame(const std::vector<int>& ranks, int abort_parent, const std::vector<int>& seq,
                  int transport);
  // The frame push_frame computed for the same node before, from the memo (its
  // children's signatures are written again where leaves need them).
  void push_known_frame(const std::vector<int>& ranks, int abort_parent,
                        const std::vector<int>& seq, const MemoRecord& r);
  // The frame at the image of a remembered node: the same invariant, the images
  // of its candidates in position order with their children's ranks mapped.
  // An automorphism keeps hashes and commutes with refinement, so this is the
  // frame push_frame would compute. A child the node never refined (a twin
  // whose twin came first there) is refined here when it comes first now.
  void push_mapped_frame(const std::vector<int>& ranks, int abort_parent,
                         const std::vector<int>& seq, int transport, const MemoFrame& m);
  // Past the budget the search only goes down: from the node with ranks `ranks`
  // (a refinement result with ties) the first candidate of each frame to a leaf.
  // Where every member of the target cell is the image of its lowest position
  // under an automorphism that keeps the node's ranks (found locally, so that a
  // ring flip costs the ring), their children hash alike and that position is
  // the first candidate; the step is then taken on one partition refined in
  // place, at the cost of what it splits, and its frame holds the candidate
  // alone. A node where that is not shown gets its frame from push_frame, the
  // descent going on below it. seq as for push_frame.
  void descend_in_place(const std::vector<int>& ranks, std::vector<int> seq);
  // A path entry for the child of step `step` of run `run`, and the ranks of
  // that child, made again from the run's start.
  uint64_t stepped_invariant(int32_t run, int32_t step);
  void replay_ranks(int32_t run, int32_t step, std::vector<int>& out) {
    const DescentRun& r = runs_[size_t(run)];
    replay_step(c_, in_place_->owner, run, r.start.data(), r.positions.data(), size_t(step), out);
  }
  // A frame with empty lists, taken from the ones dropped before (their lists keep
  // their storage).
  SearchFrame fresh_frame();
  // A frame searched to its end (complete) that no image of an earlier subtree
  // holds leaves its smallest leaf by path and structure part in the memo: every
  // leaf of its subtree that was passed over is an image of one that was seen
  // there (a twin, an image, a subtree whose first leaf repeated one). The
  // parent's smallest leaf takes it over in any case.
  void drop_frame(bool complete = true);
  // The root is never looked up (an image's frames lie below a candidate).
  // The memo is a tree in the thread's scratch: frames and leaves by the
  // positions individualised on the way to them, their lists in flat arrays
  // (candidates and child slices side by side, then the children's ranks).
  void remember(SearchFrame& f, bool direct);
  // The memo's node of seq, -1 for none; with `make` a missing last step is
  // added (when the rest of the way is there).
  int32_t memo_node(const std::vector<int>& seq, bool make);
  // A degree-one atom whose swap with a like atom on the same neighbour leaves
  // every stored stereo record unchanged: of such twins only one needs to be tried.
  void prepare_twins();
  // Whether candidate i of a frame's list has a twin before it there: the search
  // passes it over (and a remembered frame holds no child for it).
  bool twin_before(const int* candidates, size_t i) const;
  // Where push_frame writes the signature of a child it refined: the frame's
  // list for a discrete child, all_sigs_ for the others.
  int64_t* signature_slot(SearchFrame& f, int32_t slice, int32_t sig) {
    std::vector<int64_t>& list = all_discrete_[size_t(slice)] ? f.sigs : all_sigs_;
    return list.data() + size_t(sig) * sig_len_;
  }

  // ValueHash of each of `Lanes` signatures: the hash is one long dependency
  // chain, so several run side by side.
  template <size_t Lanes>
  void hash_lanes(const int64_t* const* v, uint64_t* out) const {
    ValueHash h[Lanes];
    for (size_t i = 0; i < sig_len_; ++i)
      for (size_t k = 0; k < Lanes; ++k) h[k].push_back(v[k][i]);
    for (size_t k = 0; k < Lanes; ++k) out[k] = h[k].h;
  }

  // search_images.cpp
  // A later sibling's subtree is the image of the first one's under an
  // automorphism that fixes the frame when any of its leaves has the structure
  // part of the certificate of the frame's first leaf (the leaves agree rank by
  // rank, so matching atoms map the structure onto itself). With the whole
  // certificate equal, every leaf there equals one already seen and the subtree
  // cannot change the result (Whole). With only the structure equal (the drawn
  // Kekule forms of the original differ), the subtree is searched as the image
  // of the remembered one (Mapped): frames and structure parts come from the
  // memo, only the original's part is computed per leaf. One leaf is reached by
  // individualising the lowest position of each target cell. Structures whose
  // siblings keep missing stop trying after a few misses.
  struct Image {
    enum Kind { None, Whole, Mapped } kind = None;
    int transport = -1;
  };
  // first_child is the ranks of the frame's first child, whose subtree holds
  // `first`; first_pos and pos the positions singled out for it and for start;
  // known, when given, an automorphism from the first child to start.
  Image find_image(const std::vector<int>& start, const Leaf& first, const int* first_child,
                   int first_pos, int pos, const int* known);
  // Whether the atom of each rank in `a` and the atom of that rank in `b` map
  // the coloured graph onto itself (invariant classes, bonds and their classes),
  // which is when a and b have the same signature: 1 or 0, or -1 when a or b is
  // not a leaf or an atom has too many bonds to tell here.
  int same_coloured_graph(const std::vector<int>& a, const std::vector<int>& b);
  // An automorphism of the coloured graph that keeps every rank of `ranks` and
  // takes position `from` to `to`, grown outward from that pair: each arc of a
  // matched atom goes to an unused arc of its image with the same bond class
  // and, for a far end not matched yet, the same rank (the first such when
  // there are more). Every arc is checked on the way, so a map that completes
  // is an automorphism; one that fails (a choice went wrong) gives false.
  // sigma_[q] is then the image of q.
  bool forced_map(const std::vector<int>& ranks, int from, int to);
  // The same from ranks `a` to ranks `b`: b[sigma_[q]] == a[q] for every q.
  bool forced_map(const int* a, const int* b, int from, int to);
  // Whether the map (position -> image) takes the original's part of every leaf
  // to that of its image: the drawn bonds at each position go to those at its
  // image with the same fields, and differing atoms to differing atoms alike.
  bool keeps_original_part(const std::vector<int>& map) const;
  // Whether no leaf below a node of an image of a searched subtree (seq, through
  // map t) can come before the best leaf: its leaves have the paths and
  // structure parts of the searched node's, so a node whose smallest one lies
  // above the best leaf's cannot win, nor can one whose original part cannot
  // come below the best one's.
  bool image_node_cannot_win(const std::vector<int>& ranks, const std::vector<int>& seq, int t);
  // The union-find of push_frame's orbits.
  int orbit_root(int p) { return union_find_root(orbit_up_, p); }
  void orbit_join(int p, int q) {
    p = orbit_root(p);
    q = orbit_root(q);
    if (p == q) return;
    orbit_up_[size_t(q)] = p;
    orbit_kept_[size_t(p)] |= orbit_kept_[size_t(q)];
  }
  // The positions of `seq` taken back through map t.
  void unmap(const std::vector<int>& seq, int t, std::vector<int>& out) const {
    const std::vector<int>& inverse = inverses_[size_t(t)];
    out.resize(seq.size());
    for (size_t i = 0; i < seq.size(); ++i) out[i] = inverse[size_t(seq[i])];
  }

  // ranks_out[map(q)] = ranks_in[q].
  void map_ranks(const int* in, int t, std::vector<int>& out) const {
    const std::vector<int>& to = maps_[size_t(t)];
    out.resize(size_t(c_.n));
    for (int q = 0; q < c_.n; ++q) out[size_t(to[size_t(q)])] = in[q];
  }

  // search_leaves.cpp
  // seq and transport as for a frame: a leaf that is the image of a remembered one
  // takes its structure part from there and computes only the original's part.
  // sig, when given, is the signature of ranks.
  void leaf(const std::vector<int>& ranks, const std::vector<int>& seq = {}, int transport = -1,
            const int64_t* sig = nullptr);
  // A leaf met by the search: the best one so far, the smallest of its frame's
  // subtree, the first of the frames above that have none.
  // below_image: the leaf lies below an image (see rival_).
  void note_leaf(const std::shared_ptr<const Leaf>& shared, const std::vector<int>& ranks,
                 const std::vector<int>& seq, bool below_image);
  // best_image_root_ for a new best leaf below an image (seq its positions): the
  // way down to the outermost image, and on through each frame of the image
  // that the second search meets as it is (its memo frame: with stored stereo
  // it takes those as they are) where every candidate before the leaf's own
  // branch in that frame's order was searched before it. The leaves there came
  // before the best one, so none equals it, as above the image.
  void target_way_down(const std::vector<int>& seq);
  // An empty leaf, reusing one of the thread's earlier leaves that nothing refers
  // to any more (its lists keep their storage).
  std::shared_ptr<Leaf> spare_leaf();
  // Leaves by path, then structure part (the certificate before the original's part).
  int structure_compare(const Leaf& a, const Leaf& b);
  int structure_order(const Leaf& a, const Leaf& b);
  // A path entry of a known value, and one whose value is the signature hash of
  // the child with ranks `child`, hashed when a comparison first needs it.
  uint64_t known_invariant(uint64_t value);
  uint64_t lazy_invariant(const int* child);
  // The value of a path entry.
  uint64_t invariant_value(uint64_t index);
  // Whether two invariants that keep their child's ranks hash one signature:
  // then their values are equal without hashing either (images of one node
  // mostly are).
  bool same_signature(uint64_t a, uint64_t b);
  bool same_invariant(uint64_t a, uint64_t b) {
    return a == b || same_signature(a, b) || invariant_value(a) == invariant_value(b);
  }
  // Paths compared by value, lexicographically.
  int path_compare(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);
  bool leaf_equal(const Leaf& a, const Leaf& b) {
    return path_compare(a.path, b.path) == 0 && a.cert == b.cert;
  }
  bool leaf_less(const Leaf& a, const Leaf& b);
  // Whether every rank of [0, n) is held once: the ranks of a leaf.
  bool all_distinct_ranks(const std::vector<int>& ranks) {
    seen_.assign(size_t(c_.n), 0);
    for (int r : ranks) {
      if (r < 0 || r >= c_.n || seen_[size_t(r)]) return false;
      seen_[size_t(r)] = 1;
    }
    return true;
  }

  // search_certificate.cpp
  // The base invariants as one array, and their order as dense classes: ordering
  // atoms of one rank by class is ordering them by invariants.
  void prepare_signature();
  // Positions by (rank, invariants) into order_, equal keys in position order.
  // Ranks are dense here.
  void order_by_signature(const std::vector<int>& ranks);
  // The signature of a node with ranks `ranks`, fed to `out` value by value: per
  // position in (rank, invariants) order -2, its invariants, its number of bonds
  // and its (bond class, neighbour rank) pairs in order.
  template <class Sink>
  void signature(const std::vector<int>& ranks, Sink& out);
  // The structure written out in rank order: constitution (the signature), then
  // stored stereo expressed against ranks, so that equal certificates mean
  // equal labelled structures.
  std::vector<int64_t> certificate(const std::vector<int>& ranks);
  // The atoms and bonds the certificate's stereo and original parts look at:
  // fixed for a search, so listed once.
  void prepare_certificate();
  // listed_bonds_: the live bonds (hydrogen bonds too) with both ends listed,
  // in ascending id; found from the listed atoms when they are one part of a
  // larger graph, so that a part costs what it holds.
  void collect_listed_bonds();
  // The original's part by position, for append_original: the drawn bonds at each
  // position (far position and the bond's fields packed so that they compare as
  // the three values do; a bond from an atom to itself is listed once) and the
  // -9 record of every atom that differs.
  void prepare_original_rows();
  // The certificate up to the original graph's part (sig, when given, is the
  // signature of ranks): the same length for every leaf of one search.
  void structure_certificate(const std::vector<int>& ranks, std::vector<int64_t>& cert,
                             const int64_t* sig = nullptr);
  // The original graph's part: its drawn bonds by (lower rank, higher rank, order,
  // type, aromatic flag), then its atoms that differ by rank. `ranks` is a leaf
  // (every rank once), so both lists come out of one walk in rank order.
  void append_original(const std::vector<int>& ranks, std::vector<int64_t>& cert);
  // The same by sorting, for an atom with more drawn bonds than the walk holds;
  // the part starts at cert[at].
  void append_original_sorted(const std::vector<int>& ranks, std::vector<int64_t>& cert, size_t at);
  // A 6/7 mark restated against the lowest-ranked neighbour at each end.
  int64_t double_bond_mark_against_ranks(int32_t u, int32_t v, uint8_t mark,
                                         const std::vector<int>& ranks) const;
  int32_t rank_of(const std::vector<int>& ranks, int32_t atom) const {
    const int32_t p = c_.position(atom);
    return p < 0 ? -1 : ranks[size_t(p)];
  }

  // search_bounds.cpp
  // How the original parts of the leaves below a node with ranks `ranks` compare
  // with ref's: Above or Below when every one lies above or below it, Equal when
  // every one equals it. *at receives where it was decided or left open.
  enum class Bound { Above, Below, Undecided, Equal };
  // With `from` (where a walk on a node above met its first span, and every value
  // before it equalled ref's) the walk starts there; `stop` as for
  // walk_original_part.
  Bound original_part_bound(const std::vector<int>& ranks, const Leaf& ref, size_t* at = nullptr,
                            const WalkPoint& from = {}, WalkPoint* stop = nullptr);
  // original_part_bound of a child of the top frame: the walk starts where the
  // top frame's own walk against the same leaf met its first span (the child's
  // cells refine the frame's, so the values before agree, and they equalled
  // ref's). Where that walk found a fixed value below ref's, the child has it
  // too, at the same place. The child's frame, when pushed next, keeps how its
  // own walk ended in turn.
  Bound child_part_bound(const std::vector<int>& ranks, const Leaf& ref);
  // How a frame's walk against a leaf (by serial) ended: where it met its first
  // span, and whether it found a fixed value below the leaf's.
  struct BoundStop {
    uint64_t serial = 0;
    WalkPoint stop{-1, 0, 0};
    bool below = false;
  };
  // A new best leaf lies below every frame on the stack, so it has each one's
  // fixed values: where a frame's walk met its first span still holds against
  // it. Where the walk ended before (a value below the old best leaf's), that
  // place is not known.
  void rebase_bounds();
  // Takes the walk of the check that let frame f be pushed.
  void take_bound(SearchFrame& f) {
    f.bound_serial = pending_bound_.serial;
    f.bound_stop = pending_bound_.stop;
    f.bound_below = pending_bound_.below;
    pending_bound_ = {};
  }
  // For a frame below an image: its candidates in the order they are searched,
  // those whose original part may come lowest first (a later twin is never
  // searched). Seeing the best leaf early lets the bound pass over the rest.
  void order_by_bound(SearchFrame& f, const std::vector<int>& ranks);
  // The original part of the leaves below a node with ranks `ranks`, as far as
  // the node's cells fix it: the cells are ordered (a leaf below gives each atom
  // a rank within its cell's span), so the part is walked in rank order, each
  // value fed to the sink as fixed (exact) or as known to lie in a span
  // (within, which ends the walk). The sink's verdict other than Equal ends it.
  // With `from`, the walk starts at that cell, passing over the values before it
  // unfed: a node below the node `from` was met on has the same part there (its
  // cells refine those, and the cells before `from` were fixed). `stop`, when
  // given, receives where the walk fed its first span (`from`'s counts included),
  // part kWholePart where it fed the whole part without one, or part -1 where it
  // ended otherwise.
  template <class Sink>
  Bound walk_original_part(const std::vector<int>& ranks, Sink& sink, const WalkPoint& from = {},
                           WalkPoint* stop = nullptr);

  // What the search was given; then its lists, which live in the thread's
  // scratch under these names, and where the search stands.
  const RankContext& c_;
  const RankInvariants& base_;
  const MoleculeGraph* original_ = nullptr;
  const std::vector<int>& given_classes_;
  static constexpr size_t kLeafPool = 16;
  // Most automorphisms least_image_leaf goes through, most of them times atoms,
  // and fewest (the search weighs a few as fast).
  static constexpr size_t kImageLeaves = 256;
  static constexpr size_t kFewestImageLeaves = 32;
  static constexpr size_t kImageValues = 500000;
  ScratchLease lease_;
  Scratch& s_ = *lease_;
  std::vector<int64_t>& inv_flat_ = s_.inv_flat;
  std::vector<int32_t>& inv_at_ = s_.inv_at;
  std::vector<int>& inv_class_ = s_.inv_class;
  std::vector<int>& order_ = s_.order;
  std::vector<int>& start_ = s_.start;
  std::vector<int>& fill_ = s_.fill;
  std::vector<int>& cell_size_ = s_.cell_size;
  std::vector<int>& refined_ = s_.refined;
  std::vector<int>& all_children_ = s_.all_children;
  std::vector<int>& pos_of_rank_ = s_.pos_of_rank;
  std::vector<std::pair<int64_t, int64_t>>& pairs_ = s_.pairs;
  std::vector<char>& seen_ = s_.seen;
  std::vector<Scored>& scored_ = s_.scored;
  std::vector<uint8_t>& all_discrete_ = s_.all_discrete;
  bool eight_wide_ = false;
  bool signature_ready_ = false;
  // Scratch of original_part_uniform.
  std::vector<int64_t> uniform_state_;
  std::vector<std::array<int64_t, 4>> uniform_kinds_;
  // Signature values a form's path is hashed from at once (see best_form).
  static constexpr size_t kEagerPathValues = 1024;
  size_t sig_len_ = 0;
  std::vector<std::pair<int64_t, size_t>>& twin_done_ = s_.twin_done;
  std::vector<int>& descent_ = s_.descent;
  std::vector<int64_t>& image_cert_ = s_.image_cert;
  std::vector<int>& chiral_pos_ = s_.chiral_pos;
  std::vector<int>& diff_atom_pos_ = s_.diff_atom_pos;
  std::vector<int32_t>& mark_bonds_ = s_.mark_bonds;
  std::vector<int32_t>& diff_bonds_ = s_.diff_bonds;
  std::vector<std::pair<int, int>>& by_rank_ = s_.by_rank;
  std::vector<std::array<int64_t, 5>>& marks_ = s_.marks;
  std::vector<std::pair<uint64_t, int32_t>>& drawn_ = s_.drawn;
  std::vector<int32_t>& drawn_at_ = s_.drawn_at;
  std::vector<int32_t>& atom_row_ = s_.atom_row;
  std::vector<DrawnRow>& drawn_rows_ = s_.drawn_rows;
  std::vector<int64_t>& all_sigs_ = s_.all_sigs;
  std::vector<int32_t>& twin_of_ = s_.twin_of;
  std::vector<int32_t>& refined_here_ = s_.refined_here;
  std::vector<int>& all_maps_ = s_.all_maps;
  std::vector<int>& sigma_ = s_.sigma;
  std::vector<int>& sigma_inv_ = s_.sigma_inv;
  std::vector<int>& queue_ = s_.queue;

  std::vector<int>& orbit_up_ = s_.orbit_up;
  std::vector<uint8_t>& orbit_kept_ = s_.orbit_kept;
  // walk_original_part's spans (see SpanCache), the next entry to take over.
  std::array<SpanCache, 4>& span_cache_ = s_.span_cache;
  size_t span_next_ = 0;
  // Most signature values push_frame writes out at once.
  static constexpr size_t kMaxBufferedValues = size_t(1) << 20;
  static constexpr int kImageTries = 2;
  int image_misses_ = 0;
  // The memo of frames and leaf structure parts by individualised positions, and
  // the maps between subtrees; used when the original graph has its own part.
  static constexpr size_t kMemoLimit = 4096;
  bool memo_on_ = false;
  // Whether every live bond of the graph has both ends in the search.
  bool all_bonds_listed_ = false;
  std::vector<int32_t> listed_bonds_;
  // No parities, marked, hydrogen or dative bonds and no stereo elements: a
  // leaf's structure part is its signature.
  bool no_stereo_ = false;
  bool want_form_ = true;
  size_t structure_length_ = 0;
  int32_t memo_first_ = -1;
  std::vector<MemoNode>& memo_nodes_ = s_.memo_nodes;
  std::vector<MemoRecord>& memo_frames_ = s_.memo_frames;
  std::vector<int>& memo_ints_ = s_.memo_ints;
  std::vector<uint8_t>& memo_bytes_ = s_.memo_bytes;
  std::vector<std::shared_ptr<const Leaf>>& memo_leaves_ = s_.memo_leaves;
  std::vector<std::shared_ptr<const Leaf>>& memo_least_ = s_.memo_least;
  std::vector<std::vector<int>> maps_, inverses_;
  std::vector<int> unmapped_, order_idx_;
  std::vector<int64_t>& twin_key_ = s_.twin_key;
  std::vector<char>& stereo_ref_ = s_.stereo_ref;
  std::vector<std::tuple<int, int32_t, int64_t, int>>& twin_keys_ = s_.twin_keys;
  std::vector<SearchFrame>& stack_ = s_.stack;
  std::vector<PathInvariant>& invariants_ = s_.invariants;
  std::vector<int>& invariant_ranks_ = s_.invariant_ranks;
  std::vector<int>& invariant_work_ = s_.invariant_work;
  std::vector<int64_t>& invariant_sigs_ = s_.invariant_sigs;
  std::shared_ptr<const Leaf> best_;
  std::vector<int> best_ranks_;
  size_t work_ = 0;
  // Images are searched in the order of order_by_bound (first search); that
  // order differed from the search's own somewhere; the second search's target
  // and whether it was met.
  bool best_first_ = false;
  bool out_of_order_ = false;
  bool over_budget_ = false;
  // Whether, since the best leaf was last replaced, the first search met below
  // an image a leaf equal to it, or passed over a subtree below an image that
  // may hold one: there, its own order may put another such leaf first.
  bool rival_ = false;
  // Whether the best leaf lies below an image, and the positions individualised
  // down to the outermost one (its root) and on (see target_way_down).
  bool best_in_image_ = false;
  std::vector<int> best_image_root_;
  std::shared_ptr<const Leaf> target_;
  bool found_ = false;
  std::vector<int64_t> part_values_;
  // Values of each candidate's original part that order_by_bound compares.
  static constexpr size_t kOrderValues = 96;
  std::vector<size_t> part_at_;
  // The descents taken in place: the partition of their steps, the name of their
  // runs for replay_step, and per run the start ranks and the positions singled
  // out.
  struct InPlace {
    PartitionDescent part;
    std::vector<int> ranks;
    uint64_t owner = next_replay_owner();
  };
  struct DescentRun {
    std::vector<int> start;
    std::vector<int32_t> positions;
  };
  std::unique_ptr<InPlace> in_place_;
  std::vector<DescentRun> runs_;
  // The fixed stretch of the frame being pushed, from its parent (-1: not known).
  int32_t pending_fixed_ = -1;
  WalkPoint pending_stop_{-1, 0, 0};
  // WalkPoint::part of a walk that met no span: the cells fix the whole part.
  static constexpr int kWholePart = -2;
  // The check of the frame being pushed (see child_part_bound).
  BoundStop pending_bound_;
  size_t budget_ = 0;
};

}  // namespace quorvane::canonical
