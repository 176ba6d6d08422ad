// Canonical atom ranking.
//
// The refinement, signature and greedy tie-breaking steps follow the classic
// scheme. Greedy tie-breaking alone does not make ranks canonical: which of two
// symmetric atoms it singles out depends on atom ids, and stored stereo can make
// that choice matter (meso forms, cis/trans pairs). rank_prepared_graph therefore
// completes the refined classes with an individualisation search that compares
// whole labelled structures, stereo included, and keeps the smallest.
#include "chem/canonical_ranking.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <array>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "chem/counting_sort.h"
#include "chem/partition_refinement.h"
#include "chem/ring_inputs.h"
#include "chem/stereo_perception.h"
#include "core/adjacency_table.h"
#include "core/hydrogen_folding.h"

namespace quorvane {

namespace {

int64_t bond_class(const BondRecord& b) {
  return is_aromatic_bond(b) ? 4 : int64_t(b.order);
}

// Storage a RankContext can borrow (see RankContext's `reuse`).
struct RankLists {
  std::vector<std::pair<int64_t, int32_t>> arcs;
  std::vector<int32_t> arcs_at;
  RefineGraph refine;
  std::vector<int32_t> pos;
};

struct RankContext {
  const MoleculeGraph& g;
  const std::vector<int32_t>& atoms;
  int n = 0;
  // Per position: (bond class, far position) for every bond to a listed atom, in
  // compressed rows.
  std::vector<std::pair<int64_t, int32_t>> arcs;
  std::vector<int32_t> arcs_at;
  size_t width = 2;
  // The same neighbours for the partition refinement.
  RefineGraph refine;
  // Position per atom slot, -1 for atoms not listed.
  std::vector<int32_t> pos;

  struct Row {
    const std::pair<int64_t, int32_t>* b;
    const std::pair<int64_t, int32_t>* e;
    const std::pair<int64_t, int32_t>* begin() const { return b; }
    const std::pair<int64_t, int32_t>* end() const { return e; }
    size_t size() const { return size_t(e - b); }
    const std::pair<int64_t, int32_t>& operator[](size_t i) const { return b[i]; }
  };
  Row neigh(int p) const {
    return {arcs.data() + arcs_at[size_t(p)], arcs.data() + arcs_at[size_t(p) + 1]};
  }
  int32_t position(int32_t atom) const {
    return atom >= 0 && size_t(atom) < pos.size() ? pos[size_t(atom)] : -1;
  }

  // Positions from an index (atom id -> position in atom_list).
  RankContext(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
              const RankIndex& index)
      : g(graph), atoms(atom_list), n(int(atom_list.size())) {
    int32_t highest = -1;
    for (const auto& [a, p] : index) highest = std::max(highest, a);
    pos.assign(size_t(highest + 1), -1);
    for (const auto& [a, p] : index)
      if (a >= 0) pos[size_t(a)] = p;
    build();
  }
  // Positions from the list itself. With `reuse`, the context's lists take over
  // its storage and hand it back when the context ends.
  RankContext(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
              RankLists* reuse = nullptr)
      : g(graph), atoms(atom_list), n(int(atom_list.size())), reuse_(reuse) {
    if (reuse_) swap_lists(*reuse_);
    arcs.clear();
    arcs_at.clear();
    refine.offsets.assign(1, 0);
    refine.arcs.clear();
    int32_t highest = -1;
    for (int32_t a : atom_list) highest = std::max(highest, a);
    pos.assign(size_t(highest + 1), -1);
    for (int p = 0; p < n; ++p)
      if (atom_list[size_t(p)] >= 0) pos[size_t(atom_list[size_t(p)])] = p;
    build();
  }
  ~RankContext() {
    if (reuse_) swap_lists(*reuse_);
  }
  RankContext(const RankContext&) = delete;
  RankContext& operator=(const RankContext&) = delete;

 private:
  RankLists* reuse_ = nullptr;
  void swap_lists(RankLists& o) {
    arcs.swap(o.arcs);
    arcs_at.swap(o.arcs_at);
    refine.offsets.swap(o.refine.offsets);
    refine.arcs.swap(o.refine.arcs);
    pos.swap(o.pos);
  }
  void build() {
    size_t listed = 0;
    for (int p = 0; p < n; ++p)
      if (auto it = g.adjacency.find(atoms[size_t(p)]); it != g.adjacency.end()) listed += it->second.size();
    arcs.reserve(listed);
    refine.arcs.reserve(listed);
    arcs_at.reserve(size_t(n) + 1);
    arcs_at.push_back(0);
    refine.offsets.reserve(size_t(n) + 1);
    size_t most = 0;
    for (int p = 0; p < n; ++p) {
      const int32_t a = atoms[size_t(p)];
      if (!g.is_atom_live(a)) throw std::out_of_range("no live atom with id");
      auto it = g.adjacency.find(a);
      if (it != g.adjacency.end()) {
        for (const auto& [b, other] : it->second) {
          if (!g.is_bond_live(b) || g.bonds[size_t(b)].bond_type == BT_HYDROGEN) continue;
          const int32_t f = position(other);
          if (f < 0) continue;
          const int64_t cls = bond_class(g.bonds[size_t(b)]);
          arcs.emplace_back(cls, f);
          refine.arcs.push_back({f, int32_t(cls)});
        }
      }
      arcs_at.push_back(int32_t(arcs.size()));
      refine.offsets.push_back(int32_t(refine.arcs.size()));
      most = std::max(most, size_t(arcs_at[size_t(p) + 1] - arcs_at[size_t(p)]));
    }
    width = most + 2;
  }
};

// Live bonds at the atom other than hydrogen bonds (incident_bonds(atom).size()).
int64_t connection_degree(const MoleculeGraph& g, int32_t atom);

std::vector<int> refine_with_stereo(const RankContext& c, std::vector<int>& ranks,
                                    RankInvariants& invariants, bool tie_breaking);

// Live bonds at the atom other than hydrogen bonds (incident_bonds(atom).size()).
int64_t connection_degree(const MoleculeGraph& g, int32_t atom) {
  auto it = g.adjacency.find(atom);
  if (it == g.adjacency.end()) return 0;
  int64_t k = 0;
  for (const auto& [b, other] : it->second) {
    (void)other;
    if (g.is_bond_live(b) && g.bonds[size_t(b)].bond_type != BT_HYDROGEN) ++k;
  }
  return k;
}

int count_distinct(const std::vector<int>& ranks) {
  const int n = int(ranks.size());
  bool small = true;
  for (int r : ranks)
    if (r < 0 || r >= n) small = false;
  if (small) {
    // Ranks are dense positions almost always: count them without sorting.
    std::vector<char> seen(size_t(n), 0);
    int k = 0;
    for (int r : ranks)
      if (!seen[size_t(r)]) {
        seen[size_t(r)] = 1;
        ++k;
      }
    return k;
  }
  std::vector<int> s = ranks;
  std::sort(s.begin(), s.end());
  return int(std::unique(s.begin(), s.end()) - s.begin());
}

// Dense ranks of positions ordered by `less`, with `same` telling equal keys.
template <class Less, class Same>
std::vector<int> dense_ranks(int n, Less less, Same same) {
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Equal keys share a rank, so their relative order does not matter.
  std::sort(order.begin(), order.end(), less);
  std::vector<int> ranks(size_t(n), 0);
  int counter = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || !same(order[i - 1], order[i])) ++counter;
    ranks[size_t(order[i])] = counter;
  }
  return ranks;
}

// Colour refinement by (bond class, neighbour rank) keys until no class splits;
// the input comes back unchanged when nothing splits.
std::vector<int> refine_from(const RankContext& c, std::vector<int> ranks) {
  refine_ordered_partition(c.refine, RefineKey::CodeThenClass, ranks);
  return ranks;
}

// Positions ordered by (rank, invariants), equal keys in position order.
void signature_order(const RankContext& c, const std::vector<int>& ranks, const RankInvariants& inv,
                     std::vector<int>& order) {
  const int n = c.n;
  order.resize(size_t(n));
  bool dense = true;
  for (int r : ranks)
    if (r < 0 || r >= n) dense = false;
  if (!dense) {
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      if (ranks[size_t(a)] != ranks[size_t(b)]) return ranks[size_t(a)] < ranks[size_t(b)];
      return inv[size_t(a)] < inv[size_t(b)];
    });
    return;
  }
  // Counting sort by rank keeps position order; ties of rank are then ordered
  // by invariants, stably.
  thread_local std::vector<int> start, fill;
  start.assign(size_t(n) + 1, 0);
  for (int r : ranks) ++start[size_t(r) + 1];
  for (int r = 0; r < n; ++r) start[size_t(r) + 1] += start[size_t(r)];
  fill.assign(start.begin(), start.end() - 1);
  for (int p = 0; p < n; ++p) order[size_t(fill[size_t(ranks[size_t(p)])]++)] = p;
  for (int r = 0; r < n; ++r) {
    const int b = start[size_t(r)], e = start[size_t(r) + 1];
    if (e - b < 2) continue;
    if (e - b > 16) {
      std::stable_sort(order.begin() + b, order.begin() + e,
                       [&](int x, int y) { return inv[size_t(x)] < inv[size_t(y)]; });
      continue;
    }
    for (int i = b + 1; i < e; ++i)
      for (int j = i; j > b && inv[size_t(order[size_t(j)])] < inv[size_t(order[size_t(j) - 1])]; --j)
        std::swap(order[size_t(j)], order[size_t(j) - 1]);
  }
}

// Writes the signature value by value to `out` (a vector or a hash).
template <class Sink>
void signature_into(const RankContext& c, const std::vector<int>& ranks, const RankInvariants& inv,
                    Sink& out) {
  // Scratch kept per thread: signatures are taken many times per ranking.
  thread_local std::vector<int> order;
  thread_local std::vector<std::pair<int64_t, int64_t>> pairs;
  signature_order(c, ranks, inv, order);
  for (int p : order) {
    out.push_back(-2);
    for (int64_t v : inv[size_t(p)]) out.push_back(v);
    const auto nb = c.neigh(p);
    out.push_back(int64_t(nb.size()));
    pairs.clear();
    for (const auto& [cls, far] : nb) pairs.emplace_back(cls, ranks[size_t(far)]);
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [cls, r] : pairs) {
      out.push_back(cls);
      out.push_back(r);
    }
  }
}

// Writes values into storage sized beforehand.
struct ValueWriter {
  int64_t* at;
  void push_back(int64_t v) { *at++ = v; }
};

std::vector<int64_t> signature_of(const RankContext& c, const std::vector<int>& ranks,
                                  const RankInvariants& inv) {
  // -2, the invariants, the bond count and two values per bond, for every atom.
  size_t total = 0;
  for (int p = 0; p < c.n; ++p) total += inv[size_t(p)].size() + 2 + 2 * c.neigh(p).size();
  std::vector<int64_t> sig(total);
  ValueWriter w{sig.data()};
  signature_into(c, ranks, inv, w);
  return sig;
}

// FNV-style hash of a value sequence, fed one value at a time.
struct ValueHash {
  uint64_t h = 0xcbf29ce484222325ULL;
  void push_back(int64_t x) {
    h ^= uint64_t(x) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0x100000001b3ULL;
  }
};


std::vector<int> break_ties_from(const RankContext& c, const RankInvariants& base) {
  const int n = c.n;
  std::vector<int> ranks = refine_from(c, initial_ranks(base));
  for (int pass = 0; pass < n; ++pass) {
    std::map<int, std::vector<int>> groups;
    for (int p = 0; p < n; ++p) groups[ranks[size_t(p)]].push_back(p);
    const std::vector<int>* tied = nullptr;
    for (const auto& [r, members] : groups) {
      (void)r;
      if (members.size() >= 2) {
        tied = &members;
        break;
      }
    }
    if (!tied) return ranks;
    std::vector<int> best_ranks;
    std::vector<int64_t> best_sig;
    bool have = false;
    for (int m : *tied) {
      RankInvariants ext = base;
      for (int p = 0; p < n; ++p) ext[size_t(p)].push_back(p == m ? 1 : 0);
      std::vector<int> r = refine_from(c, initial_ranks(ext));
      std::vector<int64_t> s = signature_of(c, r, base);
      if (!have || s < best_sig) {
        best_sig = std::move(s);
        best_ranks = std::move(r);
        have = true;
      }
    }
    ranks = std::move(best_ranks);
  }
  return ranks;
}

uint8_t flip12(uint8_t v) { return v == 1 ? 2 : 1; }

// Parity of the permutation that sorts `v` (all values distinct).
bool odd_permutation(std::vector<int64_t> v) {
  bool odd = false;
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (v[i] > v[j]) odd = !odd;
  return odd;
}

bool all_distinct(std::vector<int64_t> v) {
  std::sort(v.begin(), v.end());
  return std::adjacent_find(v.begin(), v.end()) == v.end();
}

// ---------------------------------------------------------------------------
// The canonical completion.

// The first i < n where a[i] != b[i], or n. Leaves that compare are mostly
// images of each other with equal certificates: long equal blocks are passed
// over with one memcmp each (a call per short block costs more than its work).
size_t first_difference(const int64_t* a, const int64_t* b, size_t n) {
  constexpr size_t kBlock = 256;
  size_t i = 0;
  while (i + kBlock <= n && std::memcmp(a + i, b + i, kBlock * sizeof(int64_t)) == 0) i += kBlock;
  for (; i + 4 <= n; i += 4)
    if (((a[i] ^ b[i]) | (a[i + 1] ^ b[i + 1]) | (a[i + 2] ^ b[i + 2]) | (a[i + 3] ^ b[i + 3])) != 0) break;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// a < b in lexicographic order.
bool values_less(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  const size_t i = first_difference(a.data(), b.data(), n);
  if (i < n) return a[i] < b[i];
  return a.size() < b.size();
}

// Tells leaves apart for the comparison cache of Leaf: a leaf taken up again
// for other contents, or copied, gets a new serial.
uint64_t next_leaf_serial() {
  thread_local uint64_t last = 0;
  return ++last;
}

struct Leaf {
  std::vector<uint64_t> path;
  std::vector<int64_t> cert;
  std::vector<int> ranks;  // the leaf's ranks (not compared)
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
// At namespace scope so that it can be a default argument inside the class.
struct WalkPoint {
  int part = 0;
  int start = 0;
  size_t before = 0;
};

class CanonicalSearch {
 public:
  // `original`, when given, is the graph the ranked copy was prepared from (same
  // ids): its own bond orders and hydrogen counts decide between leaves that the
  // copy cannot tell apart (the two Kekule forms of benzene).
  // inv_classes, when given, is initial_ranks(base) or any numbering that orders
  // the invariant rows the same way. keep_current: see keep_current_order.
  CanonicalSearch(const RankContext& c, const RankInvariants& base,
                  const MoleculeGraph* original = nullptr,
                  const std::vector<int>* inv_classes = nullptr, bool keep_current = false)
      : c_(c),
        base_(base),
        original_(original),
        given_classes_(inv_classes),
        keep_current_(keep_current) {
    budget_ = 20000000 + 2000 * size_t(c.n);
    for (SpanCache& e : span_cache_) e.built = false;
    stack_.clear();
    invariants_.clear();
    invariant_ranks_.clear();
    invariant_sigs_.clear();
  }
  // Frames and memo left by a search keep no leaves alive in the thread's scratch.
  ~CanonicalSearch() {
    stack_.clear();
    memo_nodes_.clear();
    memo_frames_.clear();
    memo_ints_.clear();
    memo_bytes_.clear();
    memo_leaves_.clear();
    memo_least_.clear();
  }
  CanonicalSearch(const CanonicalSearch&) = delete;
  CanonicalSearch& operator=(const CanonicalSearch&) = delete;

  // With want_form false the caller needs the ranks only, not best(): a start
  // without ties is then its own answer and no certificate is written for it.
  std::vector<int> run(std::vector<int> start, bool want_form = true) {
    if (count_distinct(start) == c_.n) {
      if (want_form) {
        prepare_signature();
        prepare_certificate();
        leaf(start);
      }
      return start;
    }
    prepare_signature();
    prepare_certificate();
    no_stereo_ = chiral_pos_.empty() && mark_bonds_.empty() && c_.g.stereo_elements.empty();
    want_form_ = want_form;
    std::vector<int>& current = s_.current;
    current.clear();
    if (keep_current_) current_order(start, current);
    if (plain_tree(start)) return keep_current_order(descend(std::move(start), want_form), current);
    prepare_twins();
    // The lists of prepare_certificate hold every difference when every bond has
    // both ends listed.
    memo_on_ = original_ != nullptr &&
               (!diff_bonds_.empty() || !diff_atom_pos_.empty() ||
                (!all_bonds_listed_ && has_original_differences()));
    best_first_ = memo_on_;
    search(start);
    if (out_of_order_ && rival_ && exact() && best_ && best_in_image_) {
      // Images were searched best leaf first, so the smallest leaf is known; the
      // answer is the first leaf in the search's own order that equals it, which
      // a second search in that order finds, passing over every subtree that
      // cannot hold it. (Without a rival met below an image, the leaf found is
      // the only one.) It lies below the image the best leaf was found in: the
      // frames above that image were searched in their own order, so every leaf
      // before it there came before the best one, and none of them equals it
      // (the first leaf of a value stays the best until a smaller one comes),
      // while every leaf after it comes later in that order too. For the same
      // reason a best leaf outside every image is the answer itself.
      target_ = best_;
      std::vector<int> found_first = std::move(best_ranks_);
      restart();
      search(start);
      // Beyond its own budget the second search may miss the target or meet a
      // later copy of it.
      if (!found_ || work_ > budget_) over_budget_ = true;
      if (!found_) {
        best_ = target_;
        best_ranks_ = std::move(found_first);
      }
    }
    best_ranks_ = keep_current_order(std::move(best_ranks_), current);
    return best_ranks_;
  }

  // The search from the start classes, frame by frame.
  void search(const std::vector<int>& start) {
    pending_fixed_ = -1;
    pending_bound_ = {};
    pending_stop_ = {-1, 0, 0};
    push_frame(start, -1, {}, -1);
    std::vector<int>& child = s_.child;
    std::vector<int>& child_seq = s_.child_seq;
    while (!stack_.empty() && !found_) {
      Frame& f = stack_.back();
      const bool greedy = work_ > budget_;
      const size_t count = f.visit.empty() ? f.candidates.size() : f.visit.size();
      if (f.next >= count || (greedy && f.next >= 1)) {
        drop_frame(f.next >= count && !greedy);
        continue;
      }
      const size_t step = f.next++;
      const size_t i = f.visit.empty() ? step : size_t(f.visit[step]);
      const int m = f.candidates[i];
      // The second search goes down to the image that holds the target (the second
      // search notes no best leaf, so the way down stays the first search's).
      if (target_ && f.seq.size() < best_image_root_.size() && m != best_image_root_[f.seq.size()]) continue;
      const int64_t tk = twin_key_[size_t(m)];
      if (tk >= 0) {
        if (std::find(f.explored_twins.begin(), f.explored_twins.end(), tk) !=
            f.explored_twins.end())
          continue;
        f.explored_twins.push_back(tk);
      }
      const int* slice = f.children.data() + size_t(f.child_at[i]) * size_t(c_.n);
      child.assign(slice, slice + c_.n);
      child_seq = f.seq;
      child_seq.push_back(m);
      const int transport = f.transport;
      const int parent = int(stack_.size()) - 1;
      pending_fixed_ = f.fixed_counts.empty() ? -1 : f.fixed_counts[i];
      pending_bound_ = {};
      pending_stop_ = f.stops.empty() ? WalkPoint{-1, 0, 0} : f.stops[i];
      if (target_ && !may_hold_target(child)) continue;
      if (f.discrete[i]) {
        const int32_t sl = f.sig_slice.empty() ? -1 : f.sig_slice[i];
        leaf(child, child_seq, transport, sl >= 0 ? f.sigs.data() + size_t(sl) * sig_len_ : nullptr);
        continue;
      }
      // Below an image of a searched subtree a node that cannot hold a leaf
      // before the best one is passed over.
      if (!target_ && transport >= 0 && image_node_cannot_win(child, child_seq, transport)) continue;
      if (i > 0 && f.first_leaf && transport < 0 && image_misses_ < kImageTries) {
        const int32_t map = f.map_at.empty() ? -1 : f.map_at[i];
        const Image image = find_image(child, *f.first_leaf,
                                       f.children.data() + size_t(f.child_at[0]) * size_t(c_.n),
                                       f.candidates[0], m,
                                       map >= 0 ? f.maps.data() + size_t(map) * size_t(c_.n) : nullptr);
        if (image.kind == Image::Whole) continue;
        if (image.kind == Image::Mapped) {
          if (image_node_cannot_win(child, child_seq, image.transport)) continue;
          push_frame(child, parent, child_seq, image.transport);
          continue;
        }
      }
      push_frame(child, step > 0 ? parent : -1, child_seq, transport);
    }
    while (!stack_.empty()) drop_frame(false);
  }

  // The state of a search dropped for another one from the start (the scratch
  // keeps its storage).
  void restart() {
    while (!stack_.empty()) drop_frame(false);
    // The memo's frames stay for push_frame (the second search adds none); its
    // leaves and maps go.
    for (MemoNode& node : memo_nodes_) node.leaf = node.least = -1;
    memo_leaves_.clear();
    memo_least_.clear();
    maps_.clear();
    inverses_.clear();
    best_.reset();
    best_ranks_.clear();
    // The second search takes no images: a subtree passed over may be the one an
    // image would be taken from.
    image_misses_ = kImageTries;
    memo_on_ = false;
    best_first_ = false;
    work_ = 0;
  }

  // Whether a node with ranks `ranks` may have the target below it: its leaves'
  // original parts may equal the target's.
  bool may_hold_target(const std::vector<int>& ranks) {
    const Bound d = child_part_bound(ranks, *target_);
    return d == Bound::Undecided || d == Bound::Equal;
  }

  // Whether the search stayed within its budget (beyond it, it went greedy).
  bool exact() const { return !over_budget_ && work_ <= budget_; }

  // The leaf that keeps the positions in their current order within the cells
  // of `start` (the cells keep their order in every leaf).
  void current_order(const std::vector<int>& start, std::vector<int>& ranks) {
    // Ranks lie in [0, n) here: counted into place, ties in position order.
    const int n = int(start.size());
    ranks.resize(size_t(n));
    if (place_by_dense_keys(start, n, s_.current_at, [&](int p, int slot) { ranks[size_t(p)] = slot; })) return;
    ranks = current_order(start);
  }
  static std::vector<int> current_order(const std::vector<int>& start) {
    std::vector<int> order(start.size()), ranks(start.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return start[size_t(x)] < start[size_t(y)]; });
    for (size_t i = 0; i < order.size(); ++i) ranks[size_t(order[i])] = int(i);
    return ranks;
  }

  // Leaves with the best certificate differ by a symmetry of the structure. Of
  // them the current order wins, so that a graph already in canonical order maps
  // onto itself instead of trading equivalent atoms on every pass.
  // best_, when set, is the leaf of `ranks`.
  std::vector<int> keep_current_order(std::vector<int> ranks, const std::vector<int>& current) {
    if (!keep_current_ || ranks == current || ranks.size() != current.size()) return ranks;
    // Both certificates open with the signature. The two are equal exactly when
    // matching the atoms rank by rank keeps the coloured graph, which is checked
    // without writing the signature out: a difference there settles it.
    const int same = same_coloured_graph(ranks, current);
    if (same == 0) return ranks;
    std::vector<int64_t>& mine = s_.mine;
    mine.clear();
    if (no_stereo_ && same > 0) {
      // The structure parts are the signatures, so the original's parts decide
      // (the best leaf's is the tail of its certificate).
      append_original(current, mine);
      std::vector<int64_t>& theirs = image_cert_;
      if (best_ && best_->cert.size() >= sig_len_) {
        theirs.assign(best_->cert.begin() + long(sig_len_), best_->cert.end());
      } else {
        theirs.clear();
        append_original(ranks, theirs);
      }
      if (mine != theirs) return ranks;
    } else {
      // The best leaf's certificate is certificate(ranks) when it was written for it.
      std::vector<int64_t> written;
      if (!best_ || !best_->direct) written = certificate(ranks);
      const std::vector<int64_t>& theirs = best_ && best_->direct ? best_->cert : written;
      if (theirs.size() < sig_len_) return ranks;
      if (same < 0) {
        image_cert_.resize(sig_len_);
        ValueWriter w{image_cert_.data()};
        signature(current, w);
        if (!std::equal(image_cert_.begin(), image_cert_.end(), theirs.begin())) return ranks;
      }
      mine.reserve(theirs.size());
      structure_certificate(current, mine, theirs.data());
      append_original(current, mine);
      if (mine != theirs) return ranks;
    }
    keep_best_as(current);
    return current;
  }

  // The best leaf, for best(), as the leaf of `ranks` (which has its certificate).
  void keep_best_as(const std::vector<int>& ranks) {
    if (!best_ || !want_form_) return;
    auto kept = std::make_shared<Leaf>(*best_);
    kept->serial = next_leaf_serial();
    kept->compared_serial = 0;
    if (!kept->ranks.empty()) kept->ranks = ranks;
    best_ = std::move(kept);
  }

  // Whether the atom of each rank in `a` and the atom of that rank in `b` map
  // the coloured graph onto itself (invariant classes, bonds and their classes),
  // which is when a and b have the same signature: 1 or 0, or -1 when a or b is
  // not a leaf or an atom has too many bonds to tell here.
  int same_coloured_graph(const std::vector<int>& a, const std::vector<int>& b) {
    const int n = c_.n;
    if (int(a.size()) != n || int(b.size()) != n || !all_distinct_ranks(a) || !all_distinct_ranks(b))
      return -1;
    std::vector<int>& at_rank = sigma_inv_;
    at_rank.resize(size_t(n));
    for (int p = 0; p < n; ++p) at_rank[size_t(b[size_t(p)])] = p;
    // image[p]: the atom of b with p's rank in a.
    std::vector<int>& image = sigma_;
    image.resize(size_t(n));
    for (int p = 0; p < n; ++p) image[size_t(p)] = at_rank[size_t(a[size_t(p)])];
    for (int p = 0; p < n; ++p) {
      const int q = image[size_t(p)];
      if (inv_class_[size_t(p)] != inv_class_[size_t(q)]) return 0;
      const auto np = c_.neigh(p), nq = c_.neigh(q);
      if (np.size() != nq.size()) return 0;
      if (np.size() > 32) return -1;
      uint32_t used = 0;
      for (const auto& [cls, u] : np) {
        const int v = image[size_t(u)];
        size_t j = 0;
        while (j < nq.size() && (used >> j & 1 || nq[j].first != cls || nq[j].second != v)) ++j;
        if (j == nq.size()) return 0;
        used |= uint32_t(1) << j;
      }
    }
    return 1;
  }

  // The smallest leaf found, the structure in canonical form, for comparing with
  // other searches' forms, whose paths compare by value. Most of a path's values
  // are hashes of whole signatures that a comparison between forms seldom
  // reaches (forms of different structures mostly part at their first entry),
  // so on a large structure those after the first are left to the caller:
  // lazy[i] >= 0 marks an entry whose value is child_hash of the child ranks at
  // lazy_ranks[lazy[i]] (-1: out.path[i] is the value).
  void best_form(Leaf& out, std::vector<int64_t>& lazy, std::vector<int>& lazy_ranks) {
    // Only the path and the certificate are compared (the lists keep their storage).
    out.path.clear();
    out.cert.clear();
    if (best_) {
      out.path.assign(best_->path.begin(), best_->path.end());
      out.cert.assign(best_->cert.begin(), best_->cert.end());
    }
    lazy.assign(out.path.size(), -1);
    lazy_ranks.clear();
    const bool small = sig_len_ * out.path.size() <= kEagerPathValues;
    for (size_t i = 0; i < out.path.size(); ++i) {
      const Invariant& v = invariants_[size_t(out.path[i])];
      if (v.known || i == 0 || small) {
        out.path[i] = invariant_value(out.path[i]);
        continue;
      }
      lazy[i] = int64_t(lazy_ranks.size());
      const int* child = invariant_ranks_.data() + size_t(v.ranks_at);
      lazy_ranks.insert(lazy_ranks.end(), child, child + c_.n);
    }
  }
  // The value of a path entry of this structure's search whose child has ranks `child`.
  uint64_t child_hash(const int* child) {
    if (!signature_ready_) prepare_signature();
    invariant_work_.assign(child, child + c_.n);
    ValueHash h;
    signature(invariant_work_, h);
    return h.h;
  }

 private:
  struct Frame {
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

  // A tree whose leaves' certificates are alike wherever their signatures are: no
  // parities, stereo elements, marked, dative or hydrogen bonds, and no part of
  // the original that differs, or only one that every automorphism keeps.
  // Colour refinement gives the orbits of a coloured tree, and it still does
  // once an atom is singled out, so every cell the search would split holds
  // atoms that map onto each other: all its leaves are images of the first, and
  // the first is the answer.
  bool plain_tree(const std::vector<int>& start) {
    return c_.n >= 2 && c_.arcs.size() == 2 * size_t(c_.n - 1) && chiral_pos_.empty() &&
           mark_bonds_.empty() && c_.g.stereo_elements.empty() &&
           ((diff_bonds_.empty() && diff_atom_pos_.empty()) || original_part_uniform(start));
  }

  // Whether every automorphism of the coloured graph keeps the original's part
  // (so that images have equal leaves, as without one): the differing atoms make
  // up whole start cells with one record per cell, and the drawn bonds are all
  // the bonds of their kind (the cells of their ends and their class) with one
  // set of fields per kind. Automorphisms keep the start cells and bond classes.
  // (Bracket atoms whose stated hydrogen count the copy drops: "[O+]", "[Al+3]".)
  bool original_part_uniform(const std::vector<int>& start) {
    const int n = c_.n;
    if (!original_ || int(start.size()) != n) return false;
    for (int r : start)
      if (r < 0 || r >= n) return false;
    std::vector<int64_t>& state = uniform_state_;
    state.assign(size_t(n), -1);
    for (int p = 0; p < n; ++p) {
      int64_t mine = 0;
      if (atom_row_[size_t(p)] >= 0) {
        const AtomRecord& o = original_->atoms[size_t(c_.atoms[size_t(p)])];
        mine = 1 + (int64_t(o.explicit_h) + 256) * 256 + int64_t(o.aromatic);
      }
      int64_t& cell = state[size_t(start[size_t(p)])];
      if (cell < 0) cell = mine;
      if (cell != mine) return false;
    }
    // (lower cell, higher cell, bond class, 0 or 1 + the original's fields) per bond.
    std::vector<std::array<int64_t, 4>>& kinds = uniform_kinds_;
    kinds.clear();
    const MoleculeGraph& g = c_.g;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& br = g.bonds[size_t(b)];
      const int32_t u = c_.position(br.atom1), v = c_.position(br.atom2);
      if (u < 0 || v < 0 || br.bond_type == BT_HYDROGEN) continue;
      int64_t fields = 0;
      if (original_->is_bond_live(b)) {
        const BondRecord& o = original_->bonds[size_t(b)];
        if (o.order != br.order || o.bond_type != br.bond_type || o.aromatic != br.aromatic)
          fields = 1 + (int64_t(o.order) << 16 | int64_t(o.bond_type) << 8 | int64_t(o.aromatic));
      }
      const int64_t cu = start[size_t(u)], cv = start[size_t(v)];
      kinds.push_back({std::min(cu, cv), std::max(cu, cv), bond_class(br), fields});
    }
    std::sort(kinds.begin(), kinds.end());
    for (size_t k = 1; k < kinds.size(); ++k)
      if (kinds[k][0] == kinds[k - 1][0] && kinds[k][1] == kinds[k - 1][1] && kinds[k][2] == kinds[k - 1][2] &&
          kinds[k][3] != kinds[k - 1][3])
        return false;
    return true;
  }

  // The search's first leaf: the lowest position of the lowest tied cell singled
  // out until no ties are left, each child's signature hash the path.
  std::vector<int> descend(std::vector<int> ranks, bool want_form) {
    const int n = c_.n;
    std::vector<uint64_t> path;
    while (!all_distinct_ranks(ranks)) {
      cell_size_.assign(size_t(n), 0);
      for (int r : ranks) ++cell_size_[size_t(r)];
      int cell = -1;
      for (int r = 0; r < n && cell < 0; ++r)
        if (cell_size_[size_t(r)] >= 2) cell = r;
      int p = 0;
      while (ranks[size_t(p)] != cell) ++p;
      for (int q = 0; q < n; ++q)
        ranks[size_t(q)] += (ranks[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
      refine_individualized(c_.refine, RefineKey::CodeThenClass, ranks, p);
      // Each child's signature hash, hashed only when a comparison of forms needs it.
      if (want_form) path.push_back(lazy_invariant(ranks.data()));
    }
    if (want_form) {
      auto made = std::make_shared<Leaf>();
      made->path = std::move(path);
      structure_certificate(ranks, made->cert);
      append_original(ranks, made->cert);
      made->direct = true;
      best_ = std::move(made);
    }
    best_ranks_ = ranks;
    return ranks;
  }

  // Whether the original graph differs anywhere the certificate's last part
  // looks (bonds -8, atoms -9): without that, equal structures are equal leaves.
  bool has_original_differences() const {
    const MoleculeGraph& g = c_.g;
    for (int32_t b : g.bond_slots()) {
      if (!original_->is_bond_live(b)) continue;
      const BondRecord& o = original_->bonds[size_t(b)];
      const BondRecord& p = g.bonds[size_t(b)];
      if (o.order != p.order || o.bond_type != p.bond_type || o.aromatic != p.aromatic) return true;
    }
    for (int32_t a : c_.atoms) {
      if (!original_->is_atom_live(a)) continue;
      const AtomRecord& o = original_->atoms[size_t(a)];
      const AtomRecord& p = g.atoms[size_t(a)];
      if (o.explicit_h != p.explicit_h || o.aromatic != p.aromatic) return true;
    }
    return false;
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

  // The base invariants as one array, and their order as dense classes: ordering
  // atoms of one rank by class is ordering them by invariants.
  void prepare_signature() {
    const int n = c_.n;
    inv_at_.assign(size_t(n) + 1, 0);
    inv_flat_.clear();
    for (int p = 0; p < n; ++p) {
      inv_flat_.insert(inv_flat_.end(), base_[size_t(p)].begin(), base_[size_t(p)].end());
      inv_at_[size_t(p) + 1] = int32_t(inv_flat_.size());
    }
    eight_wide_ = inv_flat_.size() == 8 * size_t(n);
    signature_ready_ = true;
    sig_len_ = inv_flat_.size() + 2 * size_t(n) + 2 * c_.arcs.size();
    if (given_classes_)
      inv_class_ = *given_classes_;
    else
      inv_class_ = initial_ranks(base_);
  }

  // signature_order with the invariant classes: positions by (rank, invariants),
  // equal keys in position order. Ranks are dense here.
  void order_by_signature(const std::vector<int>& ranks) {
    const int n = c_.n;
    order_.resize(size_t(n));
    // Counted two places up, as in walk_original_part.
    start_.assign(size_t(n) + 2, 0);
    bool tied = false;
    for (int r : ranks) tied |= ++start_[size_t(r) + 2] > 1;
    if (!tied) {
      // A leaf: the ranks are a permutation.
      for (int p = 0; p < n; ++p) order_[size_t(ranks[size_t(p)])] = p;
      return;
    }
    for (int r = 0; r < n; ++r) start_[size_t(r) + 2] += start_[size_t(r) + 1];
    for (int p = 0; p < n; ++p) order_[size_t(start_[size_t(ranks[size_t(p)]) + 1]++)] = p;
    for (int r = 0; r < n; ++r) {
      const int b = start_[size_t(r)], e = start_[size_t(r) + 1];
      for (int i = b + 1; i < e; ++i)
        for (int j = i; j > b && inv_class_[size_t(order_[size_t(j)])] <
                                     inv_class_[size_t(order_[size_t(j) - 1])];
             --j)
          std::swap(order_[size_t(j)], order_[size_t(j) - 1]);
    }
  }

  // The values of signature_of, fed to `out` one by one.
  template <class Sink>
  void signature(const std::vector<int>& ranks, Sink& out) {
    order_by_signature(ranks);
    for (int p : order_) {
      out.push_back(-2);
      if (eight_wide_) {
        // The ranking's own rows: eight values each, fed without a loop bound.
        const int64_t* v = inv_flat_.data() + 8 * size_t(p);
        out.push_back(v[0]);
        out.push_back(v[1]);
        out.push_back(v[2]);
        out.push_back(v[3]);
        out.push_back(v[4]);
        out.push_back(v[5]);
        out.push_back(v[6]);
        out.push_back(v[7]);
      } else {
        for (int32_t k = inv_at_[size_t(p)]; k < inv_at_[size_t(p) + 1]; ++k)
          out.push_back(inv_flat_[size_t(k)]);
      }
      const auto nb = c_.neigh(p);
      const size_t d = nb.size();
      out.push_back(int64_t(d));
      if (d <= 16) {
        // (bond class, rank) packed into one key that sorts as the pair does:
        // classes are bond orders and ranks are dense.
        uint64_t keys[16];
        for (size_t i = 0; i < d; ++i) {
          const uint64_t v = uint64_t(nb[i].first) << 32 | uint32_t(ranks[size_t(nb[i].second)]);
          size_t j = i;
          for (; j > 0 && v < keys[j - 1]; --j) keys[j] = keys[j - 1];
          keys[j] = v;
        }
        for (size_t i = 0; i < d; ++i) {
          out.push_back(int64_t(keys[i] >> 32));
          out.push_back(int64_t(keys[i] & 0xffffffffu));
        }
        continue;
      }
      pairs_.resize(d);
      for (size_t i = 0; i < d; ++i) {
        const std::pair<int64_t, int64_t> v(nb[i].first, ranks[size_t(nb[i].second)]);
        size_t j = i;
        for (; j > 0 && v < pairs_[j - 1]; --j) pairs_[j] = pairs_[j - 1];
        pairs_[j] = v;
      }
      for (const auto& [cls, r] : pairs_) {
        out.push_back(cls);
        out.push_back(r);
      }
    }
  }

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
                   int first_pos, int pos, const int* known) {
    const int n = c_.n;
    // An automorphism of the coloured graph that takes the first child to this
    // one takes the first leaf to a leaf here: that leaf is the descent, with no
    // refining (when the first leaf's ranks are kept). Without stored stereo and
    // without an original part, the certificates then agree whole.
    const bool automorphic = known || forced_map(first_child, start.data(), first_pos, pos);
    const int* sigma = known ? known : sigma_.data();
    if (automorphic && first.ranks.size() != size_t(n) && no_stereo_ && diff_bonds_.empty() &&
        diff_atom_pos_.empty())
      return {Image::Whole, -1};
    const bool moved = automorphic && first.ranks.size() == size_t(n);
    if (moved) {
      descent_.resize(size_t(n));
      for (int q = 0; q < n; ++q) descent_[size_t(sigma[q])] = first.ranks[size_t(q)];
    } else {
      descent_ = start;
      while (!all_distinct_ranks(descent_)) {
        cell_size_.assign(size_t(n), 0);
        for (int r : descent_) ++cell_size_[size_t(r)];
        int cell = -1;
        for (int r = 0; r < n && cell < 0; ++r)
          if (cell_size_[size_t(r)] >= 2) cell = r;
        int p = 0;
        while (descent_[size_t(p)] != cell) ++p;
        for (int q = 0; q < n; ++q)
          descent_[size_t(q)] += (descent_[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
        refine_individualized(c_.refine, RefineKey::CodeThenClass, descent_, p);
      }
    }
    // Without stored stereo the structure part is the signature, which the two
    // leaves share exactly when matching their atoms rank by rank keeps the
    // coloured graph; then only the original's parts are compared.
    const int same = no_stereo_ && first.ranks.size() == size_t(n) && first.cert.size() >= sig_len_
                         ? (moved ? 1 : same_coloured_graph(first.ranks, descent_))
                         : -1;
    if (same >= 0) {
      if (same == 0) {
        ++image_misses_;
        return {};
      }
      image_cert_.clear();
      append_original(descent_, image_cert_);
      if (first.cert.size() == sig_len_ + image_cert_.size() &&
          std::equal(image_cert_.begin(), image_cert_.end(), first.cert.begin() + long(sig_len_)))
        return {Image::Whole, -1};
    } else {
      image_cert_.clear();
      structure_certificate(descent_, image_cert_);
      const size_t length = image_cert_.size();
      if (first.cert.size() < length ||
          !std::equal(image_cert_.begin(), image_cert_.end(), first.cert.begin())) {
        ++image_misses_;
        return {};
      }
      append_original(descent_, image_cert_);
      if (image_cert_ == first.cert) return {Image::Whole, -1};
    }
    if (!memo_on_ || first.ranks.size() != size_t(n) || maps_.size() >= kMemoLimit) {
      ++image_misses_;
      return {};
    }
    // The map: the atom of each rank in the first leaf to the atom of that rank here.
    pos_of_rank_.resize(size_t(n));
    for (int p = 0; p < n; ++p) pos_of_rank_[size_t(descent_[size_t(p)])] = p;
    std::vector<int> to(static_cast<size_t>(n)), from(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
      to[size_t(p)] = pos_of_rank_[size_t(first.ranks[size_t(p)])];
      from[size_t(to[size_t(p)])] = p;
    }
    maps_.push_back(std::move(to));
    inverses_.push_back(std::move(from));
    return {Image::Mapped, int(maps_.size()) - 1};
  }

  // Frame invariants as the search keeps them: an index into invariants_, whose
  // entry holds the value or, until a comparison needs it, the ranks of the child
  // whose signature hash it is. Leaves' paths hold these indices; equal indices
  // are equal values.
  struct Invariant {
    uint64_t value;
    int64_t ranks_at;  // into invariant_ranks_, -1 for none
    bool known;
    int64_t sig_at = -1;  // the child's signature in invariant_sigs_, once written
  };
  uint64_t known_invariant(uint64_t value) {
    invariants_.push_back({value, -1, true});
    return invariants_.size() - 1;
  }
  uint64_t lazy_invariant(const int* child) {
    invariants_.push_back({0, int64_t(invariant_ranks_.size()), false});
    invariant_ranks_.insert(invariant_ranks_.end(), child, child + c_.n);
    return invariants_.size() - 1;
  }
  uint64_t invariant_value(uint64_t index) {
    Invariant& v = invariants_[size_t(index)];
    if (!v.known) {
      const int* child = invariant_ranks_.data() + size_t(v.ranks_at);
      invariant_work_.assign(child, child + c_.n);
      ValueHash h;
      signature(invariant_work_, h);
      v.value = h.h;
      v.known = true;
    }
    return v.value;
  }
  // Whether two invariants that keep their child's ranks hash one signature:
  // then their values are equal without hashing either (images of one node
  // mostly are).
  bool same_signature(uint64_t a, uint64_t b) {
    if (invariants_[size_t(a)].ranks_at < 0 || invariants_[size_t(b)].ranks_at < 0) return false;
    for (uint64_t k : {a, b}) {
      Invariant& v = invariants_[size_t(k)];
      if (v.sig_at >= 0) continue;
      v.sig_at = int64_t(invariant_sigs_.size());
      invariant_sigs_.resize(invariant_sigs_.size() + sig_len_);
      const int* child = invariant_ranks_.data() + size_t(v.ranks_at);
      invariant_work_.assign(child, child + c_.n);
      ValueWriter w{invariant_sigs_.data() + v.sig_at};
      signature(invariant_work_, w);
    }
    const int64_t* x = invariant_sigs_.data() + invariants_[size_t(a)].sig_at;
    const int64_t* y = invariant_sigs_.data() + invariants_[size_t(b)].sig_at;
    return std::memcmp(x, y, sig_len_ * sizeof(int64_t)) == 0;
  }
  bool same_invariant(uint64_t a, uint64_t b) {
    return a == b || same_signature(a, b) || invariant_value(a) == invariant_value(b);
  }
  // Paths compared by value, lexicographically.
  int path_compare(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      if (a[i] == b[i] || same_signature(a[i], b[i])) continue;
      const uint64_t x = invariant_value(a[i]), y = invariant_value(b[i]);
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
  }
  bool leaf_equal(const Leaf& a, const Leaf& b) { return path_compare(a.path, b.path) == 0 && a.cert == b.cert; }
  bool leaf_less(const Leaf& a, const Leaf& b) {
    if (const int d = path_compare(a.path, b.path); d != 0) return d < 0;
    return values_less(a.cert, b.cert);
  }

  bool all_distinct_ranks(const std::vector<int>& ranks) {
    seen_.assign(size_t(c_.n), 0);
    for (int r : ranks) {
      if (r < 0 || r >= c_.n || seen_[size_t(r)]) return false;
      seen_[size_t(r)] = 1;
    }
    return true;
  }

  void push_frame(const std::vector<int>& ranks, int abort_parent, const std::vector<int>& seq,
                  int transport) {
    const int n = c_.n;
    if (target_ && transport < 0 && !seq.empty()) {
      // The second search meets the nodes of the first one again: a frame the
      // first one computed is taken as it was. One it mapped from another node
      // is the same frame where no orbits were left out (without stored stereo
      // push_frame keeps the first of each orbit in position order, and the
      // image of the other node's may come later).
      const int32_t node = memo_node(seq, false);
      if (node >= 0 && memo_nodes_[size_t(node)].frame >= 0 &&
          (memo_frames_[size_t(memo_nodes_[size_t(node)].frame)].direct || !no_stereo_)) {
        push_known_frame(ranks, abort_parent, seq, memo_frames_[size_t(memo_nodes_[size_t(node)].frame)]);
        return;
      }
    }
    if (transport >= 0) {
      unmap(seq, transport, unmapped_);
      const int32_t node = memo_node(unmapped_, false);
      if (node >= 0 && memo_nodes_[size_t(node)].frame >= 0) {
        const MemoRecord& r = memo_frames_[size_t(memo_nodes_[size_t(node)].frame)];
        const MemoFrame m{r.invariant, r.count, memo_ints_.data() + r.cand_at,
                          memo_ints_.data() + r.children_at, memo_ints_.data() + r.cand_at + r.count,
                          memo_bytes_.data() + r.discrete_at};
        push_mapped_frame(ranks, abort_parent, seq, transport, m);
        return;
      }
    }
    // Target cell: the lowest rank held by two or more positions.
    cell_size_.assign(size_t(n), 0);
    for (int r : ranks) ++cell_size_[size_t(r)];
    int cell = -1;
    for (int r = 0; r < n; ++r)
      if (cell_size_[size_t(r)] >= 2) {
        cell = r;
        break;
      }
    Frame f = fresh_frame();
    f.abort_parent = abort_parent;
    f.seq = seq;
    f.transport = transport;
    // (hash, position, slice in all_children_ or -1)
    scored_.clear();
    all_children_.clear();
    all_discrete_.clear();
    // Twins (see prepare_twins) are images of each other under a swap that keeps
    // the whole labelled graph: their children hash alike, and the search only
    // ever descends into the first of them, so only that one is refined.
    twin_done_.clear();
    twin_of_.clear();
    // The children's signatures are written out and hashed up to four at a time
    // afterwards (the hash is one long dependency chain; several run side by side),
    // and a discrete child's signature opens its leaf's certificate. Cells too
    // large for that are hashed as they come.
    const bool buffered = sig_len_ * size_t(cell_size_[size_t(cell)]) <= kMaxBufferedValues;
    // Values in use at the front of all_sigs_ and of the frame's own list: the
    // lists keep their sizes from one frame to the next, so that they are not
    // zeroed before every signature. Only a discrete child's signature outlives
    // this frame's making (it opens the child's leaf's certificate), so only
    // those go to the frame: a deep search does not hold a signature per child
    // on every frame of its stack.
    size_t sigs_used = 0, frame_sigs_used = 0;
    // Candidates refined here (indices into scored_): a later candidate that an
    // automorphism keeping the frame's ranks takes one of them to has the image
    // of that one's child (refinement commutes with automorphisms), and so its
    // signature and hash.
    refined_here_.clear();
    all_maps_.clear();
    // The children's signatures are written and hashed after the candidates are
    // known, only where they are needed (see below).
    // Without stored stereo, an automorphism of the coloured graph that also
    // keeps the original's part keeps whole leaves: a candidate in the orbit of
    // one kept here (under such automorphisms found for this frame, all keeping
    // its ranks) has a subtree whose leaves all repeat leaves of that one's, and
    // is left out. The orbits are kept in a union-find over positions.
    // The union-find is set up at the first such automorphism.
    const bool orbits = no_stereo_;
    bool orbits_found = false;
    for (int p = 0; p < n; ++p) {
      if (ranks[size_t(p)] != cell) continue;
      work_ += size_t(n) * c_.width * 4;
      if (orbits_found && orbit_kept_[size_t(orbit_root(p))]) continue;
      const int64_t tk = twin_key_[size_t(p)];
      if (tk >= 0) {
        auto it = std::find_if(twin_done_.begin(), twin_done_.end(),
                               [&](const auto& t) { return t.first == tk; });
        if (it != twin_done_.end()) {
          twin_of_.push_back(int32_t(it->second));
          scored_.push_back({0, p, -1, -1, -1});
          continue;
        }
      }
      int32_t image_of = -1;
      for (int32_t k : refined_here_)
        if (forced_map(ranks, scored_[size_t(k)].position, p)) {
          image_of = k;
          break;
        }
      if (image_of >= 0 && orbits && keeps_original_part(sigma_)) {
        if (!orbits_found) {
          orbit_up_.resize(size_t(n));
          std::iota(orbit_up_.begin(), orbit_up_.end(), 0);
          orbit_kept_.assign(size_t(n), 0);
          for (int32_t k : refined_here_) orbit_kept_[size_t(scored_[size_t(k)].position)] = 1;
          orbits_found = true;
        }
        for (int q = 0; q < n; ++q) orbit_join(q, sigma_[size_t(q)]);
        continue;
      }
      // The first of its twins here.
      if (tk >= 0) twin_done_.emplace_back(tk, scored_.size());
      if (image_of >= 0) {
        const Scored& base = scored_[size_t(image_of)];
        const int32_t slice = int32_t(all_discrete_.size());
        all_children_.resize(all_children_.size() + size_t(n));
        const int* from = all_children_.data() + size_t(base.slice) * size_t(n);
        int* to = all_children_.data() + size_t(slice) * size_t(n);
        for (int q = 0; q < n; ++q) to[sigma_[size_t(q)]] = from[q];
        all_discrete_.push_back(all_discrete_[size_t(base.slice)]);
        twin_of_.push_back(image_of);
        const int32_t map = int32_t(all_maps_.size() / size_t(n));
        all_maps_.insert(all_maps_.end(), sigma_.begin(), sigma_.end());
        scored_.push_back({0, p, slice, base.sig, map});
        continue;
      }
      std::vector<int>& r = refined_;
      r.resize(size_t(n));
      for (int q = 0; q < n; ++q)
        r[size_t(q)] = ranks[size_t(q)] + (ranks[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
      // The frame's ranks are a refinement result (the start classes or a child),
      // so only p's neighbours need looking at first.
      refine_individualized(c_.refine, RefineKey::CodeThenClass, r, p);
      uint64_t hash = 0;
      int32_t sig = -1;
      const bool discrete = all_distinct_ranks(r);
      if (buffered) {
        std::vector<int64_t>& list = discrete ? f.sigs : all_sigs_;
        size_t& used = discrete ? frame_sigs_used : sigs_used;
        sig = int32_t(used / sig_len_);
        used += sig_len_;
        if (list.size() < used) list.resize(used);
      }
      const int32_t slice = int32_t(all_discrete_.size());
      all_children_.insert(all_children_.end(), r.begin(), r.end());
      all_discrete_.push_back(discrete ? 1 : 0);
      twin_of_.push_back(-1);
      if (orbits_found) orbit_kept_[size_t(orbit_root(p))] = 1;
      refined_here_.push_back(int32_t(scored_.size()));
      scored_.push_back({hash, p, slice, sig, -1});
    }
    // When the candidates all share one child (up to automorphism) its hash
    // chooses nothing here: the frame's invariant is then hashed only when a path
    // comparison needs its value (see invariant_value). The root's invariant opens
    // every leaf's path, so within the search it tells nothing apart: there, when
    // no caller compares the form, it is left at 0 unhashed.
    const bool single = refined_here_.size() == 1;
    const bool unhashed_root = buffered && stack_.empty() && !want_form_ && single;
    if (buffered)
      for (int32_t k : refined_here_) {
        // Signatures open the leaves of discrete children and give the hashes.
        const Scored& c = scored_[size_t(k)];
        if (single && !all_discrete_[size_t(c.slice)]) continue;
        const int* child = all_children_.data() + size_t(c.slice) * size_t(n);
        refined_.assign(child, child + n);
        ValueWriter w{signature_slot(f, c.slice, c.sig)};
        signature(refined_, w);
      }
    if (!buffered && !single)
      for (int32_t k : refined_here_) {
        const int* child = all_children_.data() + size_t(scored_[size_t(k)].slice) * size_t(n);
        refined_.assign(child, child + n);
        ValueHash h;
        signature(refined_, h);
        scored_[size_t(k)].hash = h.h;
      }
    if (buffered && !single) {
      // Only the children refined here have signatures of their own; up to four
      // are hashed side by side.
      const size_t count = refined_here_.size();
      for (size_t i = 0; i < count;) {
        const size_t lanes = std::min<size_t>(count - i, 4);
        const int64_t* v[4];
        uint64_t h[4];
        for (size_t k = 0; k < lanes; ++k) {
          const Scored& c = scored_[size_t(refined_here_[i + k])];
          v[k] = signature_slot(f, c.slice, c.sig);
        }
        switch (lanes) {
          case 4: hash_lanes<4>(v, h); break;
          case 3: hash_lanes<3>(v, h); break;
          case 2: hash_lanes<2>(v, h); break;
          default: hash_lanes<1>(v, h); break;
        }
        for (size_t k = 0; k < lanes; ++k) scored_[size_t(refined_here_[i + k])].hash = h[k];
        i += lanes;
      }
    }
    // A later twin hashes as its first twin, an image as the child it is the image of.
    for (size_t k = 0; k < scored_.size(); ++k)
      if (twin_of_[k] >= 0) scored_[k].hash = scored_[size_t(twin_of_[k])].hash;
    uint64_t best = scored_[0].hash;
    for (const Scored& s : scored_) best = std::min(best, s.hash);
    // The single child is the first candidate's (slice 0).
    f.invariant = single && !unhashed_root ? lazy_invariant(all_children_.data()) : known_invariant(best);
    int32_t first = -1;
    for (size_t k = 0; k < scored_.size(); ++k) {
      const Scored& s = scored_[k];
      if (s.hash != best) continue;
      if (first < 0) first = int32_t(k);
      f.candidates.push_back(s.position);
      if (s.slice < 0) {
        // A twin's child is never entered: the first twin stands for it.
        f.child_at.push_back(0);
        f.discrete.push_back(0);
        f.sig_slice.push_back(-1);
        f.map_at.push_back(-1);
        continue;
      }
      if (s.map >= 0 && twin_of_[k] == first) {
        f.map_at.push_back(int32_t(f.maps.size() / size_t(n)));
        const int* map = all_maps_.data() + size_t(s.map) * size_t(n);
        f.maps.insert(f.maps.end(), map, map + n);
      } else {
        f.map_at.push_back(-1);
      }
      f.child_at.push_back(int32_t(f.children.size() / size_t(n)));
      const bool discrete = all_discrete_[size_t(s.slice)] != 0;
      f.discrete.push_back(discrete ? 1 : 0);
      f.sig_slice.push_back(buffered && discrete ? s.sig : -1);
      const int* from = all_children_.data() + size_t(s.slice) * size_t(n);
      f.children.insert(f.children.end(), from, from + n);
    }
    if (target_ && (stack_.size() >= target_->path.size() ||
                    !same_invariant(f.invariant, target_->path[stack_.size()]))) {
      // Every leaf below has another path than the target.
      s_.spare_frames.push_back(std::move(f));
      return;
    }
    order_by_bound(f, ranks);
    remember(f, true);
    take_bound(f);
    stack_.push_back(std::move(f));
  }

  // The frame push_frame computed for the same node before, from the memo (its
  // children's signatures are written again where leaves need them).
  void push_known_frame(const std::vector<int>& ranks, int abort_parent, const std::vector<int>& seq,
                        const MemoRecord& r) {
    const int n = c_.n;
    // The work push_frame counts: every position of the target cell.
    cell_size_.assign(size_t(n), 0);
    for (int v : ranks) ++cell_size_[size_t(v)];
    for (int v = 0; v < n; ++v)
      if (cell_size_[size_t(v)] >= 2) {
        work_ += size_t(cell_size_[size_t(v)]) * size_t(n) * c_.width * 4;
        break;
      }
    Frame f = fresh_frame();
    f.abort_parent = abort_parent;
    f.seq = seq;
    f.transport = -1;
    f.invariant = r.invariant;
    const int* cand = memo_ints_.data() + r.cand_at;
    f.candidates.assign(cand, cand + r.count);
    f.child_at.assign(cand + r.count, cand + 2 * size_t(r.count));
    f.discrete.assign(memo_bytes_.data() + r.discrete_at, memo_bytes_.data() + r.discrete_at + r.count);
    f.sig_slice.assign(r.count, -1);
    f.map_at.assign(r.count, -1);
    size_t slices = 0;
    for (int32_t at : f.child_at) slices = std::max(slices, size_t(at) + 1);
    const int* children = memo_ints_.data() + r.children_at;
    f.children.assign(children, children + slices * size_t(n));
    if (stack_.size() >= target_->path.size() || !same_invariant(f.invariant, target_->path[stack_.size()])) {
      s_.spare_frames.push_back(std::move(f));
      return;
    }
    // The memo already holds this frame (and takes nothing in the second search).
    order_by_bound(f, ranks);
    take_bound(f);
    stack_.push_back(std::move(f));
  }

  // An automorphism of the coloured graph that keeps every rank of `ranks` and
  // takes position `from` to `to`, grown outward from that pair: each arc of a
  // matched atom goes to an unused arc of its image with the same bond class
  // and, for a far end not matched yet, the same rank (the first such when
  // there are more). Every arc is checked on the way, so a map that completes
  // is an automorphism; one that fails (a choice went wrong) gives false.
  // sigma_[q] is then the image of q.
  bool forced_map(const std::vector<int>& ranks, int from, int to) {
    return forced_map(ranks.data(), ranks.data(), from, to);
  }
  // The same from ranks `a` to ranks `b`: b[sigma_[q]] == a[q] for every q.
  bool forced_map(const int* a, const int* b, int from, int to) {
    const int n = c_.n;
    if (a[from] != b[to]) return false;
    sigma_.assign(size_t(n), -1);
    sigma_inv_.assign(size_t(n), -1);
    queue_.resize(size_t(n));
    sigma_[size_t(from)] = to;
    sigma_inv_[size_t(to)] = from;
    int* image_of = sigma_.data();
    int* source_of = sigma_inv_.data();
    int* queue = queue_.data();
    size_t tail = 0;
    queue[tail++] = from;
    // The refinement's rows: the same arcs in the same order, packed tighter.
    const int32_t* offsets = c_.refine.offsets.data();
    const RefineArc* arcs = c_.refine.arcs.data();
    for (size_t head = 0; head < tail; ++head) {
      const int x = queue[head], y = image_of[x];
      const RefineArc* nx = arcs + offsets[x];
      const RefineArc* ny = arcs + offsets[y];
      const size_t d = size_t(offsets[x + 1] - offsets[x]);
      if (size_t(offsets[y + 1] - offsets[y]) != d || d > 32) return false;
      // An arc to a matched atom takes the arc to its image; one to an atom not
      // matched yet takes an arc to an atom that is no image yet, so the two
      // kinds never compete for an arc and one pass does.
      uint32_t used = 0;
      for (size_t i = 0; i < d; ++i) {
        const int32_t cls = nx[i].code;
        const int u = nx[i].far;
        const int image = image_of[u];
        size_t j = 0;
        if (image >= 0) {
          while (j < d && (used >> j & 1 || ny[j].far != image || ny[j].code != cls)) ++j;
        } else {
          const int r = a[u];
          while (j < d && (used >> j & 1 || ny[j].code != cls || b[ny[j].far] != r || source_of[ny[j].far] >= 0))
            ++j;
        }
        if (j == d) return false;
        used |= uint32_t(1) << j;
        if (image >= 0) continue;
        const int v = ny[j].far;
        image_of[u] = v;
        source_of[v] = u;
        queue[tail++] = u;
      }
    }
    return tail == size_t(n);
  }

  // Whether the map (position -> image) takes the original's part of every leaf
  // to that of its image: the drawn bonds at each position go to those at its
  // image with the same fields, and differing atoms to differing atoms alike.
  bool keeps_original_part(const std::vector<int>& map) const {
    if (diff_bonds_.empty() && diff_atom_pos_.empty()) return true;
    // Each drawn bond goes to a drawn bond with the same fields (the map is one
    // to one, so these are all of them), each differing atom to one alike.
    for (int32_t b : diff_bonds_) {
      const BondRecord& br = c_.g.bonds[size_t(b)];
      const int32_t u = c_.position(br.atom1), v = c_.position(br.atom2);
      const BondRecord& o = original_->bonds[size_t(b)];
      const uint32_t fields = uint32_t(o.order) << 16 | uint32_t(o.bond_type) << 8 | uint32_t(o.aromatic);
      const int fu = map[size_t(u)], fv = map[size_t(v)];
      bool found = false;
      for (int32_t j = drawn_at_[size_t(fu)]; j < drawn_at_[size_t(fu) + 1] && !found; ++j)
        found = drawn_rows_[size_t(j)].far == fv && drawn_rows_[size_t(j)].fields == fields;
      if (!found) return false;
    }
    for (int p : diff_atom_pos_) {
      const int q = map[size_t(p)];
      if (atom_row_[size_t(q)] < 0) return false;
      const AtomRecord& x = original_->atoms[size_t(c_.atoms[size_t(p)])];
      const AtomRecord& y = original_->atoms[size_t(c_.atoms[size_t(q)])];
      if (x.explicit_h != y.explicit_h || x.aromatic != y.aromatic) return false;
    }
    return true;
  }

  // The union-find of push_frame's orbits.
  int orbit_root(int p) {
    while (orbit_up_[size_t(p)] != p) {
      orbit_up_[size_t(p)] = orbit_up_[size_t(orbit_up_[size_t(p)])];
      p = orbit_up_[size_t(p)];
    }
    return p;
  }
  void orbit_join(int p, int q) {
    p = orbit_root(p);
    q = orbit_root(q);
    if (p == q) return;
    orbit_up_[size_t(q)] = p;
    orbit_kept_[size_t(p)] |= orbit_kept_[size_t(q)];
  }

  // Where push_frame writes the signature of a child it refined: the frame's
  // list for a discrete child, all_sigs_ for the others.
  int64_t* signature_slot(Frame& f, int32_t slice, int32_t sig) {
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

  // A frame with empty lists, taken from the ones dropped before (their lists keep
  // their storage).
  Frame fresh_frame() {
    std::vector<Frame>& spare = s_.spare_frames;
    if (spare.empty()) return Frame();
    Frame f = std::move(spare.back());
    spare.pop_back();
    f.candidates.clear();
    f.children.clear();
    f.child_at.clear();
    f.discrete.clear();
    f.invariant = 0;
    f.next = 0;
    f.abort_parent = -1;
    f.first_leaf.reset();
    f.explored_twins.clear();
    f.sig_slice.clear();
    f.maps.clear();
    f.map_at.clear();
    f.seq.clear();
    f.transport = -1;
    f.memo = -1;
    f.least.reset();
    f.visit.clear();
    f.fixed_counts.clear();
    f.stops.clear();
    f.bound_serial = 0;
    f.bound_stop = {-1, 0, 0};
    f.bound_below = false;
    return f;
  }
  // A frame searched to its end (complete) that no image of an earlier subtree
  // holds leaves its smallest leaf by path and structure part in the memo: every
  // leaf of its subtree that was passed over is an image of one that was seen
  // there (a twin, an image, a subtree whose first leaf repeated one). The
  // parent's smallest leaf takes it over in any case.
  void drop_frame(bool complete = true) {
    Frame& f = stack_.back();
    if (f.least) {
      if (complete && f.transport < 0 && f.memo >= 0 && memo_least_.size() < kMemoLimit) {
        memo_nodes_[size_t(f.memo)].least = int32_t(memo_least_.size());
        memo_least_.push_back(f.least);
      }
      if (stack_.size() >= 2) {
        Frame& parent = stack_[stack_.size() - 2];
        if (!parent.least || structure_compare(*f.least, *parent.least) < 0) parent.least = f.least;
      }
    }
    f.first_leaf.reset();
    f.least.reset();
    s_.spare_frames.push_back(std::move(f));
    stack_.pop_back();
  }

  // Leaves by path, then structure part (the certificate before the original's part).
  int structure_compare(const Leaf& a, const Leaf& b) {
    if (&a == &b) return 0;
    if (a.compared_serial == b.serial) return a.compared;
    a.compared_serial = b.serial;
    a.compared = structure_order(a, b);
    return a.compared;
  }
  int structure_order(const Leaf& a, const Leaf& b) {
    if (const int d = path_compare(a.path, b.path); d != 0) return d;
    const size_t n = std::min({structure_length_, a.cert.size(), b.cert.size()});
    const size_t i = first_difference(a.cert.data(), b.cert.data(), n);
    if (i < n) return a.cert[i] < b.cert[i] ? -1 : 1;
    return 0;
  }

  // Whether no leaf below a node of an image of a searched subtree (seq, through
  // map t) can come before the best leaf: its leaves have the paths and
  // structure parts of the searched node's, so a node whose smallest one lies
  // above the best leaf's cannot win, nor can one whose original part cannot
  // come below the best one's.
  bool image_node_cannot_win(const std::vector<int>& ranks, const std::vector<int>& seq, int t) {
    if (!best_) return false;
    unmap(seq, t, unmapped_);
    const int32_t node = memo_node(unmapped_, false);
    if (node >= 0) {
      const MemoNode m = memo_nodes_[size_t(node)];
      const std::shared_ptr<const Leaf> least = m.least >= 0  ? memo_least_[size_t(m.least)]
                                                : m.leaf >= 0 ? memo_leaves_[size_t(m.leaf)]
                                                              : nullptr;
      if (least) {
        // The image's own node holds it too, for images of this image.
        const int32_t own = memo_node(seq, true);
        if (own >= 0 && memo_nodes_[size_t(own)].least < 0 && memo_least_.size() < kMemoLimit) {
          memo_nodes_[size_t(own)].least = int32_t(memo_least_.size());
          memo_least_.push_back(least);
        }
        if (structure_compare(*least, *best_) > 0) return true;
      }
    }
    const Bound d = child_part_bound(ranks, *best_);
    // Leaves below whose original part equals the best one's may equal it.
    if (d == Bound::Equal) rival_ = true;
    return d == Bound::Above || d == Bound::Equal;
  }

  // The root is never looked up (an image's frames lie below a candidate).
  // The memo is a tree in the thread's scratch: frames and leaves by the
  // positions individualised on the way to them, their lists in flat arrays
  // (candidates and child slices side by side, then the children's ranks).
  void remember(Frame& f, bool direct) {
    if (!memo_on_ || f.seq.empty() || memo_frames_.size() >= kMemoLimit) return;
    const int32_t node = memo_node(f.seq, true);
    if (node < 0) return;
    f.memo = node;
    const uint32_t count = uint32_t(f.candidates.size());
    const uint32_t cand_at = uint32_t(memo_ints_.size());
    memo_ints_.insert(memo_ints_.end(), f.candidates.begin(), f.candidates.end());
    memo_ints_.insert(memo_ints_.end(), f.child_at.begin(), f.child_at.end());
    const uint32_t children_at = uint32_t(memo_ints_.size());
    memo_ints_.insert(memo_ints_.end(), f.children.begin(), f.children.end());
    const uint32_t discrete_at = uint32_t(memo_bytes_.size());
    memo_bytes_.insert(memo_bytes_.end(), f.discrete.begin(), f.discrete.end());
    memo_nodes_[size_t(node)].frame = int32_t(memo_frames_.size());
    memo_frames_.push_back({f.invariant, count, cand_at, children_at, discrete_at, direct});
  }

  // The memo's node of seq, -1 for none; with `make` a missing last step is
  // added (when the rest of the way is there).
  int32_t memo_node(const std::vector<int>& seq, bool make) {
    int32_t parent = -1, node = -1;
    for (size_t k = 0; k < seq.size(); ++k) {
      node = parent < 0 ? memo_first_ : memo_nodes_[size_t(parent)].first_child;
      while (node >= 0 && memo_nodes_[size_t(node)].position != seq[k])
        node = memo_nodes_[size_t(node)].next_sibling;
      if (node < 0) {
        if (!make || k + 1 < seq.size()) return -1;
        node = int32_t(memo_nodes_.size());
        const int32_t next = parent < 0 ? memo_first_ : memo_nodes_[size_t(parent)].first_child;
        memo_nodes_.push_back({seq[k], -1, next, -1, -1, -1});
        (parent < 0 ? memo_first_ : memo_nodes_[size_t(parent)].first_child) = node;
        return node;
      }
      parent = node;
    }
    return node;
  }

  // The frame at the image of a remembered node: the same invariant, the images
  // of its candidates in position order with their children's ranks mapped.
  // An automorphism keeps hashes and commutes with refinement, so this is the
  // frame push_frame would compute. A child the node never refined (a twin
  // whose twin came first there) is refined here when it comes first now.
  void push_mapped_frame(const std::vector<int>& ranks, int abort_parent,
                         const std::vector<int>& seq, int transport, const MemoFrame& m) {
    const int n = c_.n;
    const std::vector<int>& to = maps_[size_t(transport)];
    Frame f = fresh_frame();
    f.abort_parent = abort_parent;
    f.seq = seq;
    f.transport = transport;
    f.invariant = m.invariant;
    order_idx_.resize(m.count);
    std::iota(order_idx_.begin(), order_idx_.end(), 0);
    std::sort(order_idx_.begin(), order_idx_.end(), [&](int x, int y) {
      return to[size_t(m.candidates[size_t(x)])] < to[size_t(m.candidates[size_t(y)])];
    });
    twin_done_.clear();
    for (int i : order_idx_) {
      const int p = to[size_t(m.candidates[size_t(i)])];
      work_ += size_t(n) * c_.width * 4;
      f.candidates.push_back(p);
      const int64_t tk = twin_key_[size_t(p)];
      const bool later_twin =
          tk >= 0 && std::find_if(twin_done_.begin(), twin_done_.end(),
                                  [&](const auto& t) { return t.first == tk; }) != twin_done_.end();
      if (tk >= 0 && !later_twin) twin_done_.emplace_back(tk, 0);
      if (later_twin) {
        f.child_at.push_back(0);
        f.discrete.push_back(0);
        continue;
      }
      f.child_at.push_back(int32_t(f.children.size() / size_t(n)));
      const bool known = m.discrete[size_t(i)] || !twin_before(m.candidates, size_t(i));
      if (known) {
        map_ranks(m.children + size_t(m.child_at[size_t(i)]) * size_t(n), transport,
                  refined_);
      } else {
        std::vector<int>& r = refined_;
        r.resize(size_t(n));
        const int cell = ranks[size_t(p)];
        for (int q = 0; q < n; ++q)
          r[size_t(q)] = ranks[size_t(q)] + (ranks[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
        refine_individualized(c_.refine, RefineKey::CodeThenClass, r, p);
      }
      f.discrete.push_back(all_distinct_ranks(refined_) ? 1 : 0);
      f.children.insert(f.children.end(), refined_.begin(), refined_.end());
    }
    order_by_bound(f, ranks);
    remember(f, false);
    take_bound(f);
    stack_.push_back(std::move(f));
  }

  // For a frame below an image: its candidates in the order they are searched,
  // those whose original part may come lowest first (a later twin is never
  // searched). Seeing the best leaf early lets the bound pass over the rest.
  void order_by_bound(Frame& f, const std::vector<int>& ranks) {
    f.visit.clear();
    f.fixed_counts.clear();
    f.stops.clear();
    // The stretch this frame's cells fix, when its parent counted it.
    const int32_t known_fixed = pending_fixed_;
    const WalkPoint known_stop = pending_stop_;
    pending_fixed_ = -1;
    if (!best_first_ || f.transport < 0 || f.candidates.size() < 2) return;
    const int n = c_.n;
    // Each candidate's original part as far as its child's cells fix it, in one
    // flat list: a span's lowest value stands for the span and ends the part.
    // The frame's own cells already fix a first stretch, the same for every
    // candidate: only the values after it are kept, and only the first of them,
    // where the candidates part.
    struct Collect {
      std::vector<int64_t>& out;
      size_t skip = 0, kept = 0;
      Bound exact(int64_t v) {
        if (skip > 0) {
          --skip;
          return Bound::Equal;
        }
        if (kept++ == kOrderValues) return Bound::Undecided;
        out.push_back(v);
        return Bound::Equal;
      }
      Bound within(int64_t lo, int64_t, const int64_t* = nullptr) {
        if (skip == 0 && kept < kOrderValues) out.push_back(lo);
        return Bound::Undecided;
      }
      Bound finish() const { return Bound::Equal; }
    } sink{part_values_};
    // The stretch the frame fixes.
    struct Count {
      size_t n = 0;
      Bound exact(int64_t) {
        ++n;
        return Bound::Equal;
      }
      Bound within(int64_t, int64_t, const int64_t* = nullptr) { return Bound::Undecided; }
      Bound finish() const { return Bound::Equal; }
    } fixed;
    // Where that stretch ends: the children's walks start at that cell.
    WalkPoint from = known_stop;
    if (known_fixed >= 0) {
      fixed.n = size_t(known_fixed);
    } else if (pending_bound_.serial != 0 && pending_bound_.stop.part >= 0) {
      // The frame's own check met its first span there: only that cell is walked.
      fixed.n = pending_bound_.stop.before;
      walk_original_part(ranks, fixed, pending_bound_.stop, &from);
    } else {
      walk_original_part(ranks, fixed, {}, &from);
    }
    // A frame whose cells fix its whole original part passes it on to every
    // child unchanged: their lists are empty, and there is nothing to walk.
    const bool whole = from.part == kWholePart;
    if (from.part < 0 || from.before > fixed.n) from = {};
    f.fixed_counts.assign(f.candidates.size(), -1);
    f.stops.assign(f.candidates.size(), WalkPoint{-1, 0, 0});
    part_values_.clear();
    part_at_.clear();
    twin_done_.clear();
    for (size_t i = 0; i < f.candidates.size(); ++i) {
      const int64_t tk = twin_key_[size_t(f.candidates[i])];
      if (tk >= 0) {
        if (std::find_if(twin_done_.begin(), twin_done_.end(),
                         [&](const auto& t) { return t.first == tk; }) != twin_done_.end())
          continue;
        twin_done_.emplace_back(tk, 0);
      }
      const int* slice = f.children.data() + size_t(f.child_at[i]) * size_t(n);
      refined_.assign(slice, slice + n);
      f.visit.push_back(int32_t(i));
      part_at_.push_back(part_values_.size());
      if (whole) {
        f.fixed_counts[i] = int32_t(fixed.n);
        f.stops[i] = {kWholePart, 0, 0};
        continue;
      }
      sink.skip = fixed.n - from.before;
      sink.kept = 0;
      WalkPoint stop;
      walk_original_part(refined_, sink, from, &stop);
      // The walk met as many fixed values as Count would on the child, unless it
      // stopped at its limit.
      if (sink.kept <= kOrderValues) {
        f.fixed_counts[i] = int32_t(fixed.n - sink.skip + sink.kept);
        f.stops[i] = stop;
      }
    }
    part_at_.push_back(part_values_.size());
    std::vector<size_t> slot(f.candidates.size());
    for (size_t k = 0; k < f.visit.size(); ++k) slot[size_t(f.visit[k])] = k;
    auto part_less = [&](int32_t x, int32_t y) {
      const size_t a = slot[size_t(x)], b = slot[size_t(y)];
      return std::lexicographical_compare(part_values_.begin() + long(part_at_[a]),
                                          part_values_.begin() + long(part_at_[a + 1]),
                                          part_values_.begin() + long(part_at_[b]),
                                          part_values_.begin() + long(part_at_[b + 1]));
    };
    std::stable_sort(f.visit.begin(), f.visit.end(), part_less);
    for (size_t k = 1; k < f.visit.size(); ++k)
      if (f.visit[k] < f.visit[k - 1]) out_of_order_ = true;
  }

  // Whether candidate i of a frame's list has a twin before it there: the search
  // passes it over (and a remembered frame holds no child for it).
  bool twin_before(const int* candidates, size_t i) const {
    const int64_t tk = twin_key_[size_t(candidates[i])];
    if (tk < 0) return false;
    for (size_t j = 0; j < i; ++j)
      if (twin_key_[size_t(candidates[j])] == tk) return true;
    return false;
  }

  // seq and transport as for a frame: a leaf that is the image of a remembered one
  // takes its structure part from there and computes only the original's part.
  // sig, when given, is the signature of ranks.
  void leaf(const std::vector<int>& ranks, const std::vector<int>& seq = {}, int transport = -1,
            const int64_t* sig = nullptr) {
    if (transport >= 0 && best_ && !target_) {
      // A leaf below an image has its path and structure part from the searched
      // subtree's leaf there, none smaller than the best one's. One that equals
      // the best leaf is noted as the best leaf itself; one that cannot come
      // before it is written out only to stand for a frame that has no leaf yet.
      unmap(seq, transport, unmapped_);
      const int32_t node = memo_node(unmapped_, false);
      const Leaf* known =
          node >= 0 && memo_nodes_[size_t(node)].leaf >= 0 ? memo_leaves_[size_t(memo_nodes_[size_t(node)].leaf)].get()
                                                          : nullptr;
      const int same = known ? structure_compare(*known, *best_) : 1;
      const Bound part = same == 0 || !known ? child_part_bound(ranks, *best_) : Bound::Above;
      if (same == 0 && part == Bound::Equal) {
        rival_ = true;
        note_leaf(best_, ranks, seq, true);
        return;
      }
      if (!known && part == Bound::Equal) rival_ = true;
      if ((same > 0 || part == Bound::Above || part == Bound::Equal) &&
          (stack_.empty() || stack_.back().first_leaf))
        return;
    }
    // One copy of each leaf, shared by the frames that refer to it.
    std::shared_ptr<Leaf> made = spare_leaf();
    Leaf& l = *made;
    l.path.reserve(stack_.size());
    for (const Frame& f : stack_) l.path.push_back(f.invariant);
    bool made_cert = false;
    if (transport >= 0) {
      unmap(seq, transport, unmapped_);
      const int32_t node = memo_node(unmapped_, false);
      if (node >= 0 && memo_nodes_[size_t(node)].leaf >= 0) {
        const std::vector<int64_t>& known = memo_leaves_[size_t(memo_nodes_[size_t(node)].leaf)]->cert;
        l.cert.reserve(known.size());
        l.cert.assign(known.begin(), known.begin() + long(structure_length_));
        append_original(ranks, l.cert);
        made_cert = true;
      }
    }
    if (!made_cert) {
      l.cert.reserve(inv_flat_.size() + size_t(c_.n) * 2 + 4 * c_.arcs.size() + 16);
      structure_certificate(ranks, l.cert, sig);
      append_original(ranks, l.cert);
      l.direct = true;
    }
    // The ranks serve the image checks (and the memo's maps).
    if (memo_on_ || !no_stereo_ || !diff_bonds_.empty() || !diff_atom_pos_.empty()) l.ranks = ranks;
    std::shared_ptr<const Leaf> shared = std::move(made);
    // Leaves looked up lie below an image's frame, two or more steps down.
    if (memo_on_ && seq.size() >= 2 && memo_leaves_.size() < kMemoLimit) {
      const int32_t node = memo_node(seq, true);
      if (node >= 0 && memo_nodes_[size_t(node)].leaf < 0) {
        memo_nodes_[size_t(node)].leaf = int32_t(memo_leaves_.size());
        memo_leaves_.push_back(shared);
      }
    }
    if (target_) {
      // The second search keeps only the target, the first time it is met.
      if (!leaf_equal(*shared, *target_)) return;
      best_ = shared;
      best_ranks_ = ranks;
      found_ = true;
      return;
    }
    note_leaf(shared, ranks, seq, transport >= 0);
  }

  // best_image_root_ for a new best leaf below an image (seq its positions): the
  // way down to the outermost image, and on through each frame of the image
  // that the second search meets as it is (its memo frame: with stored stereo
  // it takes those as they are) where every candidate before the leaf's own
  // branch in that frame's order was searched before it. The leaves there came
  // before the best one, so none equals it, as above the image.
  void target_way_down(const std::vector<int>& seq) {
    size_t k = 0;
    while (k < stack_.size() && stack_[k].transport < 0) ++k;
    if (k == stack_.size() || stack_[k].seq.size() > seq.size()) return;
    best_image_root_.assign(seq.begin(), seq.begin() + long(stack_[k].seq.size()));
    if (no_stereo_) return;
    for (; k < stack_.size(); ++k) {
      const Frame& f = stack_[k];
      if (f.memo < 0 || memo_nodes_[size_t(f.memo)].frame < 0 || f.next == 0 || f.seq.size() >= seq.size())
        return;
      const size_t step = f.next - 1;
      const size_t branch = f.visit.empty() ? step : size_t(f.visit[step]);
      if (branch >= f.candidates.size() || f.candidates[branch] != seq[f.seq.size()] ||
          twin_before(f.candidates.data(), branch))
        return;
      if (!f.visit.empty())
        for (size_t j = 0; j < branch; ++j)
          if (!twin_before(f.candidates.data(), j) &&
              std::find(f.visit.begin(), f.visit.begin() + long(step), int32_t(j)) == f.visit.begin() + long(step))
            return;
      best_image_root_.push_back(seq[f.seq.size()]);
    }
  }

  // A leaf met by the search: the best one so far, the smallest of its frame's
  // subtree, the first of the frames above that have none.
  // below_image: the leaf lies below an image (see rival_).
  void note_leaf(const std::shared_ptr<const Leaf>& shared, const std::vector<int>& ranks,
                 const std::vector<int>& seq, bool below_image) {
    if (best_ranks_.empty() || leaf_less(*shared, *best_)) {
      best_ = shared;
      best_ranks_ = ranks;
      // The positions down to the outermost image above the leaf (none known:
      // the second search starts at the top).
      best_in_image_ = below_image;
      best_image_root_.clear();
      if (below_image) target_way_down(seq);
      rival_ = false;
      rebase_bounds();
    } else if (below_image && shared != best_ && leaf_equal(*shared, *best_)) {
      rival_ = true;
    }
    if (!stack_.empty()) {
      Frame& top = stack_.back();
      if (!top.least || structure_compare(*shared, *top.least) < 0) top.least = shared;
    }
    // The first leaf below a frame stands for its subtree: a later sibling whose
    // first leaf is the same is an automorphic image and is not searched further.
    for (int k = int(stack_.size()) - 1; k >= 0; --k) {
      Frame& f = stack_[size_t(k)];
      if (f.first_leaf) break;
      f.first_leaf = shared;
      if (f.abort_parent >= 0) {
        const auto& other = stack_[size_t(f.abort_parent)].first_leaf;
        if (other && leaf_equal(*other, *shared)) {
          // The subtree passed over holds images of leaves seen: the best one's
          // among them, perhaps.
          if (f.transport >= 0) rival_ = true;
          while (stack_.size() > size_t(k)) drop_frame(false);
          break;
        }
      }
    }
  }

  // An empty leaf, reusing one of the thread's earlier leaves that nothing refers
  // to any more (its lists keep their storage).
  std::shared_ptr<Leaf> spare_leaf() {
    std::vector<std::shared_ptr<Leaf>>& pool = s_.leaf_pool;
    for (std::shared_ptr<Leaf>& kept : pool)
      if (kept.use_count() == 1) {
        kept->path.clear();
        kept->cert.clear();
        kept->ranks.clear();
        kept->direct = false;
        kept->serial = next_leaf_serial();
        kept->compared_serial = 0;
        return kept;
      }
    auto made = std::make_shared<Leaf>();
    if (pool.size() < kLeafPool) pool.push_back(made);
    return made;
  }

  // A degree-one atom whose swap with a like atom on the same neighbour leaves
  // every stored stereo record unchanged: of such twins only one needs to be tried.
  void prepare_twins() {
    const MoleculeGraph& g = c_.g;
    twin_key_.assign(size_t(c_.n), -1);
    // Atoms named by a stored parity or stereo element.
    std::vector<char>& stereo_ref = stereo_ref_;
    stereo_ref.assign(size_t(g.atom_slot_count), 0);
    auto note = [&](int32_t v) {
      if (v >= 0 && v < g.atom_slot_count) stereo_ref[size_t(v)] = 1;
    };
    for (int32_t a : g.atom_slots()) {
      if (g.atoms[size_t(a)].chirality == 0) continue;
      for (int32_t r : g.reference_order(a)) note(r);
    }
    for (const StereoElement& e : g.stereo_elements) {
      for (int32_t v : {e.focus, e.end0, e.end1, e.ref0, e.ref1, e.ref2, e.ref3}) note(v);
      for (int32_t v : e.atoms) note(v);
    }
    // One key per (invariants, neighbour, bond class); the invariant class
    // stands for the invariants.
    std::vector<std::tuple<int, int32_t, int64_t>>& keys = twin_keys_;
    keys.clear();
    for (int p = 0; p < c_.n; ++p) {
      const int32_t a = c_.atoms[size_t(p)];
      if (c_.neigh(p).size() != 1 || g.atoms[size_t(a)].chirality != 0) continue;
      if (stereo_ref[size_t(a)]) continue;
      int32_t only = -1, count = 0;
      for (const auto [bond, other] : bonds_at(g, a, true)) {
        (void)other;
        only = bond;
        ++count;
      }
      if (count != 1) continue;
      const BondRecord& b = g.bonds[size_t(only)];
      if (b.stereo != BS_NONE || b.bond_type == BT_DATIVE) continue;
      const int32_t q = g.other_atom(only, a);
      bool q_marked = false;
      for (const auto [qb, other] : bonds_at(g, q, false)) {
        (void)other;
        const uint8_t s = g.bonds[size_t(qb)].stereo;
        if (s == BS_DB_CONF1 || s == BS_DB_CONF2 || s == BS_CUMULENE_CONF1 || s == BS_CUMULENE_CONF2)
          q_marked = true;
      }
      if (q_marked) continue;
      const auto key = std::make_tuple(inv_class_[size_t(p)], c_.neigh(p)[0].second,
                                       c_.neigh(p)[0].first);
      auto it = std::find(keys.begin(), keys.end(), key);
      if (it == keys.end()) it = keys.insert(keys.end(), key);
      twin_key_[size_t(p)] = int64_t(it - keys.begin());
    }
  }

  int32_t rank_of(const std::vector<int>& ranks, int32_t atom) const {
    const int32_t p = c_.position(atom);
    return p < 0 ? -1 : ranks[size_t(p)];
  }

  // The structure written out in rank order: constitution (the signature), then
  // stored stereo expressed against ranks, so that equal certificates mean
  // equal labelled structures.
  std::vector<int64_t> certificate(const std::vector<int>& ranks) {
    std::vector<int64_t> cert;
    cert.reserve(inv_flat_.size() + size_t(c_.n) * 2 + 4 * c_.arcs.size() + 16);
    structure_certificate(ranks, cert);
    append_original(ranks, cert);
    return cert;
  }

  // The certificate up to the original graph's part: the same length for every
  // leaf of one search.
  // The atoms and bonds the certificate's stereo and original parts look at:
  // fixed for a search, so listed once.
  void prepare_certificate() {
    const MoleculeGraph& g = c_.g;
    chiral_pos_.clear();
    for (int p = 0; p < c_.n; ++p)
      if (g.atoms[size_t(c_.atoms[size_t(p)])].chirality != 0) chiral_pos_.push_back(p);
    mark_bonds_.clear();
    diff_bonds_.clear();
    all_bonds_listed_ = true;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& br = g.bonds[size_t(b)];
      if (c_.position(br.atom1) < 0 || c_.position(br.atom2) < 0) {
        all_bonds_listed_ = false;
        continue;
      }
      if (br.bond_type == BT_HYDROGEN || br.stereo != BS_NONE || br.bond_type == BT_DATIVE)
        mark_bonds_.push_back(b);
      if (!original_ || !original_->is_bond_live(b)) continue;
      const BondRecord& o = original_->bonds[size_t(b)];
      if (o.order != br.order || o.bond_type != br.bond_type || o.aromatic != br.aromatic)
        diff_bonds_.push_back(b);
    }
    diff_atom_pos_.clear();
    if (original_)
      for (int p = 0; p < c_.n; ++p) {
        const int32_t a = c_.atoms[size_t(p)];
        if (!original_->is_atom_live(a)) continue;
        const AtomRecord& o = original_->atoms[size_t(a)];
        const AtomRecord& q = g.atoms[size_t(a)];
        if (o.explicit_h != q.explicit_h || o.aromatic != q.aromatic) diff_atom_pos_.push_back(p);
      }
    prepare_original_rows();
  }

  // The original's part by position, for append_original: the drawn bonds at each
  // position (far position and the bond's fields packed so that they compare as
  // the three values do; a bond from an atom to itself is listed once) and the
  // -9 record of every atom that differs.
  void prepare_original_rows() {
    const int n = c_.n;
    drawn_at_.assign(size_t(n) + 1, 0);
    drawn_rows_.resize(2 * diff_bonds_.size());
    atom_row_.assign(size_t(n), -1);
    if (!original_) return;
    auto ends = [&](int32_t b) {
      const BondRecord& br = c_.g.bonds[size_t(b)];
      return std::pair{c_.position(br.atom1), c_.position(br.atom2)};
    };
    for (int32_t b : diff_bonds_) {
      const auto [u, v] = ends(b);
      ++drawn_at_[size_t(u) + 1];
      if (v != u) ++drawn_at_[size_t(v) + 1];
    }
    for (int p = 0; p < n; ++p) drawn_at_[size_t(p) + 1] += drawn_at_[size_t(p)];
    fill_.assign(drawn_at_.begin(), drawn_at_.end() - 1);
    for (int32_t b : diff_bonds_) {
      const BondRecord& o = original_->bonds[size_t(b)];
      const uint32_t fields = uint32_t(o.order) << 16 | uint32_t(o.bond_type) << 8 | uint32_t(o.aromatic);
      const auto [u, v] = ends(b);
      drawn_rows_[size_t(fill_[size_t(u)]++)] = {v, fields};
      if (v != u) drawn_rows_[size_t(fill_[size_t(v)]++)] = {u, fields};
    }
    for (size_t k = 0; k < diff_atom_pos_.size(); ++k) atom_row_[size_t(diff_atom_pos_[k])] = int32_t(k);
  }

  void structure_certificate(const std::vector<int>& ranks, std::vector<int64_t>& cert,
                             const int64_t* sig = nullptr) {
    const MoleculeGraph& g = c_.g;
    if (sig) {
      cert.insert(cert.end(), sig, sig + sig_len_);
    } else {
      // The signature's length is fixed for the search: written in place.
      const size_t at = cert.size();
      cert.resize(at + sig_len_);
      ValueWriter w{cert.data() + at};
      signature(ranks, w);
    }
    // Atoms with a parity, in rank order.
    by_rank_.clear();
    for (int p : chiral_pos_) by_rank_.emplace_back(ranks[size_t(p)], p);
    std::sort(by_rank_.begin(), by_rank_.end());
    for (const auto& [r, p] : by_rank_) {
      const int32_t a = c_.atoms[size_t(p)];
      const AtomRecord& rec = g.atoms[size_t(a)];
      if (rec.chirality == 1 || rec.chirality == 2) {
        const std::vector<int32_t> ref = g.reference_order(a);
        std::vector<int64_t> rr;
        for (int32_t e : ref) rr.push_back(rank_of(ranks, e));
        int64_t value = 10 + rec.chirality;
        if ((rr.size() == 3 || rr.size() == 4) && all_distinct(rr))
          value = odd_permutation(rr) ? flip12(rec.chirality) : rec.chirality;
        std::sort(rr.begin(), rr.end());
        cert.insert(cert.end(), {-3, r, value, int64_t(rr.size())});
        cert.insert(cert.end(), rr.begin(), rr.end());
      }
      if (rec.chirality == 0) continue;
      const uint32_t grp = g.stereo_group(a);
      if (stereo_group_type(grp) != 0)
        cert.insert(cert.end(), {-4, r, stereo_group_type(grp), stereo_group_number(grp)});
    }

    std::vector<std::array<int64_t, 5>>& marks = marks_;
    marks.clear();
    for (int32_t b : mark_bonds_) {
      const BondRecord& br = g.bonds[size_t(b)];
      const int32_t r1 = rank_of(ranks, br.atom1);
      const int32_t r2 = rank_of(ranks, br.atom2);
      if (r1 < 0 || r2 < 0) continue;
      const int64_t lo = std::min(r1, r2), hi = std::max(r1, r2);
      if (br.bond_type == BT_HYDROGEN) {
        marks.push_back({lo, hi, -1, 0, 0});
        continue;
      }
      if (br.stereo == BS_NONE && br.bond_type != BT_DATIVE) continue;
      const bool atom1_low = r1 < r2;
      int64_t value = br.stereo;
      if (br.stereo == BS_DB_CONF1 || br.stereo == BS_DB_CONF2) {
        value = double_bond_mark_against_ranks(br.atom1, br.atom2, br.stereo, ranks) ;
      } else if (br.stereo == BS_UP || br.stereo == BS_DOWN) {
        const int32_t old_frame = bond_reference_end(g, b);
        const int32_t lo_atom = atom1_low ? br.atom1 : br.atom2;
        const int32_t hi_atom = atom1_low ? br.atom2 : br.atom1;
        bool closure = false;
        for (int32_t nb : g.neighbors(hi_atom, false)) {
          const int32_t rn = rank_of(ranks, nb);
          if (rn >= 0 && rn < lo) closure = true;
        }
        const int32_t new_frame = closure ? hi_atom : lo_atom;
        if (new_frame != old_frame) value = br.stereo == BS_UP ? BS_DOWN : BS_UP;
      } else if (br.stereo == BS_WEDGE || br.stereo == BS_HASH || br.stereo >= 11) {
        value = br.stereo * 2 + (atom1_low ? 1 : 0);
      }
      const int64_t dative = br.bond_type == BT_DATIVE ? 1 + (atom1_low ? 1 : 0) : 0;
      marks.push_back({lo, hi, br.stereo == BS_NONE ? 0 : 1, value, dative});
    }
    std::sort(marks.begin(), marks.end());
    for (const auto& m : marks) {
      cert.push_back(-5);
      cert.insert(cert.end(), m.begin(), m.end());
    }

    std::vector<std::vector<int64_t>> elements;
    for (const StereoElement& e : g.stereo_elements) {
      std::vector<int64_t> v{e.kind, rank_of(ranks, e.focus)};
      int64_t ends[2] = {rank_of(ranks, e.end0), rank_of(ranks, e.end1)};
      if (ends[0] > ends[1]) std::swap(ends[0], ends[1]);
      v.insert(v.end(), {ends[0], ends[1]});
      std::vector<int64_t> refs{rank_of(ranks, e.ref0), rank_of(ranks, e.ref1),
                                rank_of(ranks, e.ref2), rank_of(ranks, e.ref3)};
      int64_t config = e.config;
      if (all_distinct(refs) && (e.config == 1 || e.config == 2) && odd_permutation(refs))
        config = flip12(e.config);
      std::sort(refs.begin(), refs.end());
      v.insert(v.end(), refs.begin(), refs.end());
      v.insert(v.end(), {config, e.gtype, e.gnum});
      std::vector<int64_t> members;
      for (int32_t a : e.atoms) members.push_back(rank_of(ranks, a));
      std::sort(members.begin(), members.end());
      v.insert(v.end(), members.begin(), members.end());
      elements.push_back(std::move(v));
    }
    std::sort(elements.begin(), elements.end());
    for (const auto& v : elements) {
      cert.push_back(-7);
      cert.push_back(int64_t(v.size()));
      cert.insert(cert.end(), v.begin(), v.end());
    }

    structure_length_ = cert.size();
  }

  // The original graph's part: its drawn bonds by (lower rank, higher rank, order,
  // type, aromatic flag), then its atoms that differ by rank. `ranks` is a leaf
  // (every rank once), so both lists come out of one walk in rank order.
  void append_original(const std::vector<int>& ranks, std::vector<int64_t>& cert) {
    if (!original_) return;
    const int n = c_.n;
    const size_t at = cert.size();
    pos_of_rank_.assign(size_t(n), -1);
    for (int p = 0; p < n; ++p) {
      const int r = ranks[size_t(p)];
      if (r < 0 || r >= n || pos_of_rank_[size_t(r)] >= 0) {
        append_original_sorted(ranks, cert, at);
        return;
      }
      pos_of_rank_[size_t(r)] = p;
    }
    cert.resize(at + 6 * diff_bonds_.size() + 4 * diff_atom_pos_.size());
    int64_t* bond_out = cert.data() + at;
    int64_t* atom_out = bond_out + 6 * diff_bonds_.size();
    // (higher rank, fields) of the bonds at one atom, sorted.
    uint64_t up[16];
    for (int r = 0; r < n; ++r) {
      const int p = pos_of_rank_[size_t(r)];
      const int32_t b = drawn_at_[size_t(p)], e = drawn_at_[size_t(p) + 1];
      if (e - b > 16) {
        append_original_sorted(ranks, cert, at);
        return;
      }
      int k = 0;
      for (int32_t i = b; i < e; ++i) {
        const DrawnRow& d = drawn_rows_[size_t(i)];
        const int far = ranks[size_t(d.far)];
        if (far < r) continue;
        const uint64_t key = uint64_t(uint32_t(far)) << 24 | d.fields;
        int j = k++;
        for (; j > 0 && key < up[j - 1]; --j) up[j] = up[j - 1];
        up[j] = key;
      }
      for (int j = 0; j < k; ++j) {
        *bond_out++ = -8;
        *bond_out++ = r;
        *bond_out++ = int64_t(up[j] >> 24);
        *bond_out++ = int64_t(up[j] >> 16 & 0xff);
        *bond_out++ = int64_t(up[j] >> 8 & 0xff);
        *bond_out++ = int64_t(up[j] & 0xff);
      }
      if (atom_row_[size_t(p)] < 0) continue;
      const AtomRecord& o = original_->atoms[size_t(c_.atoms[size_t(p)])];
      *atom_out++ = -9;
      *atom_out++ = r;
      *atom_out++ = o.explicit_h;
      *atom_out++ = o.aromatic;
    }
  }

  // The same by sorting, for an atom with more drawn bonds than the walk holds;
  // the part starts at cert[at].
  void append_original_sorted(const std::vector<int>& ranks, std::vector<int64_t>& cert, size_t at) {
    const MoleculeGraph& g = c_.g;
    cert.resize(at);
    // The drawn bonds by (lower rank, higher rank), then by their fields; the
    // pair packed into one key sorts them as the five values would.
    std::vector<std::pair<uint64_t, int32_t>>& drawn = drawn_;
    drawn.clear();
    for (int32_t b : diff_bonds_) {
      const BondRecord& p = g.bonds[size_t(b)];
      const int32_t r1 = rank_of(ranks, p.atom1), r2 = rank_of(ranks, p.atom2);
      if (r1 < 0 || r2 < 0) continue;
      const uint64_t lo = uint32_t(std::min(r1, r2)), hi = uint32_t(std::max(r1, r2));
      drawn.emplace_back(lo << 32 | hi, b);
    }
    auto fields = [&](int32_t b) {
      const BondRecord& o = original_->bonds[size_t(b)];
      return std::make_tuple(int64_t(o.order), int64_t(o.bond_type), int64_t(o.aromatic));
    };
    std::stable_sort(drawn.begin(), drawn.end(), [&](const auto& x, const auto& y) {
      return x.first != y.first ? x.first < y.first : fields(x.second) < fields(y.second);
    });
    by_rank_.clear();
    for (int p : diff_atom_pos_) by_rank_.emplace_back(ranks[size_t(p)], p);
    std::sort(by_rank_.begin(), by_rank_.end());
    cert.resize(at + 6 * drawn.size() + 4 * by_rank_.size());
    int64_t* out = cert.data() + at;
    for (const auto& [key, b] : drawn) {
      const auto [order, type, aromatic] = fields(b);
      *out++ = -8;
      *out++ = int64_t(key >> 32);
      *out++ = int64_t(key & 0xffffffffu);
      *out++ = order;
      *out++ = type;
      *out++ = aromatic;
    }
    for (const auto& [r, p] : by_rank_) {
      const AtomRecord& o = original_->atoms[size_t(c_.atoms[size_t(p)])];
      *out++ = -9;
      *out++ = r;
      *out++ = o.explicit_h;
      *out++ = o.aromatic;
    }
  }

  // How the original parts of the leaves below a node with ranks `ranks` compare
  // with ref's: Above or Below when every one lies above or below it, Equal when
  // every one equals it. *at receives where it was decided or left open.
  enum class Bound { Above, Below, Undecided, Equal };
  // With `from` (where a walk on a node above met its first span, and every value
  // before it equalled ref's) the walk starts there; `stop` as for
  // walk_original_part.
  Bound original_part_bound(const std::vector<int>& ranks, const Leaf& ref, size_t* at = nullptr,
                            const WalkPoint& from = {}, WalkPoint* stop = nullptr) {
    if (stop) stop->part = -1;
    if (!original_ || ref.cert.size() < structure_length_) return Bound::Undecided;
    if (from.before > ref.cert.size() - structure_length_) return Bound::Undecided;
    struct Against {
      const int64_t* from;
      const int64_t* b;
      const int64_t* end;
      // A fixed value: Above, Below, or Equal to go on.
      Bound exact(int64_t v) {
        if (b == end) return Bound::Undecided;
        if (v != *b) return v > *b ? Bound::Above : Bound::Below;
        ++b;
        return Bound::Equal;
      }
      // A value known to lie in [lo, hi]; when `then` holds a bond's fields,
      // those (or larger ones) follow it where the value is lo.
      Bound within(int64_t lo, int64_t hi, const int64_t* then = nullptr) const {
        if (b == end) return Bound::Undecided;
        if (*b < lo) return Bound::Above;
        if (*b > hi) return Bound::Below;
        if (then && *b == lo && end - b >= 4) {
          // Only the value lo can match ref's; after it come fields no smaller.
          for (int k = 0; k < 3; ++k)
            if (then[k] != b[1 + k]) return then[k] > b[1 + k] ? Bound::Above : Bound::Undecided;
        }
        return Bound::Undecided;
      }
      Bound finish() const { return b == end ? Bound::Equal : Bound::Undecided; }
    } sink{ref.cert.data() + structure_length_, ref.cert.data() + structure_length_ + from.before,
           ref.cert.data() + ref.cert.size()};
    const Bound d = walk_original_part(ranks, sink, from, stop);
    if (at) *at = size_t(sink.b - sink.from);
    return d;
  }

  // original_part_bound of a child of the top frame: the walk starts where the
  // top frame's own walk against the same leaf met its first span (the child's
  // cells refine the frame's, so the values before agree, and they equalled
  // ref's). Where that walk found a fixed value below ref's, the child has it
  // too, at the same place. The child's frame, when pushed next, keeps how its
  // own walk ended in turn.
  Bound child_part_bound(const std::vector<int>& ranks, const Leaf& ref) {
    WalkPoint from;
    if (!stack_.empty() && stack_.back().bound_serial == ref.serial) {
      const Frame& top = stack_.back();
      if (top.bound_stop.part >= 0) {
        from = top.bound_stop;
      } else if (top.bound_below) {
        pending_bound_ = {ref.serial, top.bound_stop, true};
        return Bound::Below;
      }
    }
    WalkPoint stop;
    const Bound d = original_part_bound(ranks, ref, nullptr, from, &stop);
    pending_bound_ = {ref.serial, stop, d == Bound::Below && stop.part == -1};
    return d;
  }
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
  void rebase_bounds() {
    for (Frame& f : stack_) {
      if (f.bound_serial == 0) continue;
      f.bound_serial = f.bound_stop.part >= 0 ? best_->serial : 0;
      f.bound_below = false;
    }
  }
  // Takes the walk of the check that let frame f be pushed.
  void take_bound(Frame& f) {
    f.bound_serial = pending_bound_.serial;
    f.bound_stop = pending_bound_.stop;
    f.bound_below = pending_bound_.below;
    pending_bound_ = {};
  }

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
                           WalkPoint* stop = nullptr) {
    const int n = c_.n;
    size_t fed = from.before;
    if (stop) stop->part = -1;
    // Cell spans: the cell of rank value v starts at span_at[v]; members listed
    // by cell in span_pos. Counted two places up, so that placing the members
    // moves each cell's start into the slot of the next cell. A node is walked
    // more than once (as a candidate, as the child met, as a frame): the spans
    // of the last few ranks walked are kept.
    SpanCache* cache = nullptr;
    for (SpanCache& c : span_cache_)
      if (c.built && c.ranks.size() == ranks.size() && std::equal(ranks.begin(), ranks.end(), c.ranks.begin())) {
        cache = &c;
        break;
      }
    if (!cache) {
      cache = &span_cache_[span_next_];
      span_next_ = (span_next_ + 1) % span_cache_.size();
      cache->built = false;
      std::vector<int>& at = cache->at;
      at.assign(size_t(n) + 2, 0);
      for (int r : ranks) {
        if (r < 0 || r >= n) return Bound::Undecided;
        ++at[size_t(r) + 2];
      }
      for (int v = 0; v < n; ++v) at[size_t(v) + 2] += at[size_t(v) + 1];
      cache->pos.resize(size_t(n));
      for (int p = 0; p < n; ++p) cache->pos[size_t(at[size_t(ranks[size_t(p)]) + 1]++)] = p;
      cache->ranks.assign(ranks.begin(), ranks.end());
      cache->built = true;
    }
    const int* const span_at = cache->at.data();
    const int* const span_pos = cache->pos.data();
#define QV_BOUND_STEP(value)                                        \
  do {                                                              \
    ++fed;                                                          \
    if (const Bound d = sink.exact(value); d != Bound::Equal) return d; \
  } while (0)
    // The span a walk feeds ends it: where, for the caller.
    auto met_span = [&](int part, int start, size_t before) {
      if (stop) *stop = {part, start, before};
    };
    uint64_t keys[16];
    bool fixed[16];
    // The first cell to walk: the one starting at from.start (a cell starts there).
    const int first_bond_value =
        from.part == 0 && from.start > 0 ? ranks[size_t(span_pos[size_t(from.start)])] : 0;
    for (int v = from.part == 0 ? first_bond_value : n; v < n; ++v) {
      const int s = span_at[size_t(v)], e = span_at[size_t(v) + 1];
      if (s == e) continue;
      const size_t cell_before = fed;
      if (e - s > 1) {
        // A cell of several atoms: its first record, if it has one, has its lower
        // rank somewhere in the cell.
        bool any = false;
        for (int k = s; k < e && !any; ++k) {
          const int p = span_pos[size_t(k)];
          for (int32_t i = drawn_at_[size_t(p)]; i < drawn_at_[size_t(p) + 1]; ++i)
            if (ranks[size_t(drawn_rows_[size_t(i)].far)] >= v) any = true;
        }
        if (!any) continue;
        QV_BOUND_STEP(-8);
        met_span(0, s, cell_before);
        return sink.within(s, e - 1);
      }
      const int p = span_pos[size_t(s)];
      const int32_t rb = drawn_at_[size_t(p)], re = drawn_at_[size_t(p) + 1];
      if (re - rb > 16) return Bound::Undecided;
      // (far cell start, fields) of the bonds to this rank and above, sorted; a
      // far end alone in its cell has its rank fixed.
      int k = 0;
      for (int32_t i = rb; i < re; ++i) {
        const DrawnRow& d = drawn_rows_[size_t(i)];
        const int fv = ranks[size_t(d.far)];
        if (fv < v) continue;
        const int fs = span_at[size_t(fv)];
        const bool alone = span_at[size_t(fv) + 1] - fs == 1;
        const uint64_t key = uint64_t(uint32_t(fs)) << 24 | d.fields;
        int j = k++;
        for (; j > 0 && key < keys[j - 1]; --j) {
          keys[j] = keys[j - 1];
          fixed[j] = fixed[j - 1];
        }
        keys[j] = key;
        fixed[j] = alone;
      }
      for (int j = 0; j < k; ++j) {
        const int64_t fs = int64_t(keys[j] >> 24);
        QV_BOUND_STEP(-8);
        QV_BOUND_STEP(s);
        if (!fixed[j]) {
          // The bonds into that cell are sorted by their fields: these are the least.
          const int64_t then[3] = {int64_t(keys[j] >> 16 & 0xff), int64_t(keys[j] >> 8 & 0xff),
                                   int64_t(keys[j] & 0xff)};
          met_span(0, s, cell_before);
          return sink.within(fs, span_at[size_t(ranks[size_t(span_pos[size_t(fs)])]) + 1] - 1, then);
        }
        QV_BOUND_STEP(fs);
        QV_BOUND_STEP(int64_t(keys[j] >> 16 & 0xff));
        QV_BOUND_STEP(int64_t(keys[j] >> 8 & 0xff));
        QV_BOUND_STEP(int64_t(keys[j] & 0xff));
      }
    }
    const int first_atom_value =
        from.part == 1 && from.start > 0 ? ranks[size_t(span_pos[size_t(from.start)])] : 0;
    for (int v = first_atom_value; v < n; ++v) {
      const int s = span_at[size_t(v)], e = span_at[size_t(v) + 1];
      if (s == e) continue;
      if (e - s > 1) {
        bool any = false;
        for (int k = s; k < e && !any; ++k) any = atom_row_[size_t(span_pos[size_t(k)])] >= 0;
        if (!any) continue;
        const size_t cell_before = fed;
        QV_BOUND_STEP(-9);
        met_span(1, s, cell_before);
        return sink.within(s, e - 1);
      }
      const int p = span_pos[size_t(s)];
      if (atom_row_[size_t(p)] < 0) continue;
      const AtomRecord& o = original_->atoms[size_t(c_.atoms[size_t(p)])];
      QV_BOUND_STEP(-9);
      QV_BOUND_STEP(s);
      QV_BOUND_STEP(o.explicit_h);
      QV_BOUND_STEP(o.aromatic);
    }
#undef QV_BOUND_STEP
    if (stop) *stop = {kWholePart, 0, 0};
    return sink.finish();
  }

  // Whether no leaf below a node with ranks `ranks` can have an original part
  // smaller than the best leaf's.
  bool original_part_not_below_best(const std::vector<int>& ranks) {
    if (!best_) return false;
    const Bound d = original_part_bound(ranks, *best_);
    return d == Bound::Above || d == Bound::Equal;
  }

  // A 6/7 mark restated against the lowest-ranked neighbour at each end.
  int64_t double_bond_mark_against_ranks(int32_t u, int32_t v, uint8_t mark,
                                         const std::vector<int>& ranks) const {
    bool flip = false;
    for (auto [end, other] : {std::pair{u, v}, std::pair{v, u}}) {
      const std::vector<int32_t> refs = smiles_neighbor_order(c_.g, end, other);
      if (refs.empty()) continue;
      int32_t lowest = refs[0];
      for (int32_t r : refs)
        if (rank_of(ranks, r) < rank_of(ranks, lowest)) lowest = r;
      if (lowest != refs[0]) flip = !flip;
    }
    return flip ? int64_t(mark == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1) : int64_t(mark);
  }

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

  const RankContext& c_;
  const RankInvariants& base_;
  const MoleculeGraph* original_ = nullptr;
  const std::vector<int>* given_classes_ = nullptr;
  bool keep_current_ = false;
  // Scratch of the signature, push_frame and the certificates, filled afresh
  // where used. It is kept per thread from one search to the next (a ranking
  // runs one search per component, and every canonical write ranks); a search
  // started while another one runs on the thread gets arrays of its own.
  // Cell spans of the ranks walk_original_part walked last, a few at a time,
  // taken in turn (their arrays stay in the scratch; a new search trusts none).
  struct SpanCache {
    std::vector<int> ranks, at, pos;
    bool built = false;
  };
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
    std::vector<Frame> spare_frames;
    std::vector<int64_t> all_sigs;
    std::vector<int32_t> twin_of, refined_here;
    std::vector<int> all_maps;
    std::vector<int> sigma, sigma_inv, queue, orbit_up;
    std::vector<uint8_t> orbit_kept;
    std::vector<std::shared_ptr<Leaf>> leaf_pool;
    std::vector<int> current, current_at, child, child_seq;
    std::vector<int64_t> twin_key, mine;
    std::vector<char> stereo_ref;
    std::vector<std::tuple<int, int32_t, int64_t>> twin_keys;
    std::vector<Invariant> invariants;
    std::vector<int> invariant_ranks, invariant_work;
    std::vector<int64_t> invariant_sigs;
    // The search's frames and memo (empty between searches).
    std::vector<Frame> stack;
    std::vector<MemoNode> memo_nodes;
    std::vector<MemoRecord> memo_frames;
    std::vector<int> memo_ints;
    std::vector<uint8_t> memo_bytes;
    std::vector<std::shared_ptr<const Leaf>> memo_leaves, memo_least;
  };
  static constexpr size_t kLeafPool = 16;
  // Scratch stays allocated between searches (growing it again costs page faults
  // on every search of a large structure) unless it holds more than this.
  static constexpr size_t kKeptScratchBytes = size_t(8) << 20;
  template <class T>
  static size_t bytes_of(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
  }
  // The arrays of the scratch that grow with the structure and its search.
  static size_t retained_bytes(const Scratch& s) {
    size_t total = bytes_of(s.inv_flat) + bytes_of(s.all_children) + bytes_of(s.all_sigs) +
                   bytes_of(s.all_maps) + bytes_of(s.memo_ints) + bytes_of(s.memo_bytes) +
                   bytes_of(s.memo_nodes) + bytes_of(s.memo_frames) + bytes_of(s.image_cert) +
                   bytes_of(s.mine) + bytes_of(s.spare_frames) + bytes_of(s.invariant_ranks) +
                   bytes_of(s.invariant_sigs);
    for (const Frame& f : s.spare_frames)
      total += bytes_of(f.candidates) + bytes_of(f.children) + bytes_of(f.sigs) + bytes_of(f.maps) +
               bytes_of(f.seq) + bytes_of(f.child_at) + bytes_of(f.discrete) + bytes_of(f.sig_slice) +
               bytes_of(f.map_at) + bytes_of(f.visit) + bytes_of(f.explored_twins);
    for (const std::shared_ptr<Leaf>& l : s.leaf_pool)
      total += bytes_of(l->path) + bytes_of(l->cert) + bytes_of(l->ranks);
    return total;
  }
  class ScratchLease {
   public:
    ScratchLease() {
      thread_local Scratch shared;
      if (shared.busy) {
        own_ = std::make_unique<Scratch>();
        scratch_ = own_.get();
      } else {
        scratch_ = &shared;
      }
      scratch_->busy = true;
    }
    ~ScratchLease() {
      // Arrays grown by a large structure or search are given back rather than kept.
      if (retained_bytes(*scratch_) > kKeptScratchBytes) *scratch_ = Scratch{};
      scratch_->busy = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    Scratch& operator*() const { return *scratch_; }

   private:
    std::unique_ptr<Scratch> own_;
    Scratch* scratch_ = nullptr;
  };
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
  std::vector<std::tuple<int, int32_t, int64_t>>& twin_keys_ = s_.twin_keys;
  std::vector<Frame>& stack_ = s_.stack;
  std::vector<Invariant>& invariants_ = s_.invariants;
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
  // The fixed stretch of the frame being pushed, from its parent (-1: not known).
  int32_t pending_fixed_ = -1;
  WalkPoint pending_stop_{-1, 0, 0};
  // WalkPoint::part of a walk that met no span: the cells fix the whole part.
  static constexpr int kWholePart = -2;
  // The check of the frame being pushed (see child_part_bound).
  BoundStop pending_bound_;
  size_t budget_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------

void collect_rank_invariants(const MoleculeGraph& graph, std::vector<int32_t>& atom_list,
                             RankIndex& index, RankInvariants& invariants) {
  atom_list.clear();
  index.clear();
  invariants.clear();
  for (int32_t a : graph.atom_slots()) {
    index[a] = int32_t(atom_list.size());
    atom_list.push_back(a);
    const AtomRecord& r = graph.atoms[size_t(a)];
    const int64_t h = r.explicit_h >= 0 ? r.explicit_h : graph.implicit_hydrogens(a);
    invariants.push_back({r.elem, connection_degree(graph, a), h, r.charge,
                          r.aromatic ? 1 : 0, r.iso, r.radical, r.atom_map});
  }
}

std::vector<int> initial_ranks(const RankInvariants& invariants) {
  return dense_ranks(
      int(invariants.size()),
      [&](int a, int b) { return invariants[size_t(a)] < invariants[size_t(b)]; },
      [&](int a, int b) { return invariants[size_t(a)] == invariants[size_t(b)]; });
}

std::vector<int> refine_ranks(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
                              const RankIndex& index, const RankInvariants& invariants) {
  RankContext c(graph, atom_list, index);
  return refine_from(c, initial_ranks(invariants));
}

std::vector<int64_t> ranking_signature(const MoleculeGraph& graph,
                                       const std::vector<int32_t>& atom_list,
                                       const RankIndex& index, const std::vector<int>& ranks,
                                       const RankInvariants& invariants) {
  RankContext c(graph, atom_list, index);
  return signature_of(c, ranks, invariants);
}

std::vector<int> break_rank_ties(const MoleculeGraph& graph, const std::vector<int32_t>& atom_list,
                                 const RankIndex& index, const RankInvariants& invariants) {
  RankContext c(graph, atom_list, index);
  return break_ties_from(c, invariants);
}

int count_tied_ranks(const std::vector<int>& ranks) {
  const int n = int(ranks.size());
  bool small = true;
  for (int r : ranks)
    if (r < 0 || r >= n) small = false;
  if (small) {
    std::vector<int> counts(size_t(n), 0);
    for (int r : ranks) ++counts[size_t(r)];
    int tied = 0;
    for (int k : counts)
      if (k >= 2) tied += k;
    return tied;
  }
  std::map<int, int> counts;
  for (int r : ranks) ++counts[r];
  int tied = 0;
  for (const auto& [r, k] : counts) {
    (void)r;
    if (k >= 2) tied += k;
  }
  return tied;
}

std::vector<int> refine_ranks_with_stereo(const MoleculeGraph& graph,
                                          const std::vector<int32_t>& atom_list,
                                          const RankIndex& index, std::vector<int>& ranks,
                                          RankInvariants& invariants, bool tie_breaking) {
  RankContext c(graph, atom_list, index);
  return refine_with_stereo(c, ranks, invariants, tie_breaking);
}

namespace {

std::vector<int> refine_with_stereo(const RankContext& c, std::vector<int>& ranks,
                                    RankInvariants& invariants, bool tie_breaking) {
  const MoleculeGraph& graph = c.g;
  const std::vector<int32_t>& atom_list = c.atoms;
  auto rank_of = [&](int32_t atom) -> int64_t {
    const int32_t p = c.position(atom);
    return p < 0 ? -1 : ranks[size_t(p)];
  };
  auto listed = [&](int32_t atom) { return c.position(atom) >= 0; };
  // Whether a pass can add anything at all does not depend on the ranks.
  bool any_stereo = false;
  for (const int32_t a : atom_list)
    if (graph.atoms[size_t(a)].chirality != 0) any_stereo = true;
  for (const StereoElement& e : graph.stereo_elements)
    if (e.kind == SE_CUMULENE && listed(e.focus)) any_stereo = true;
  int passes = 0;
  for (;;) {
    if (!any_stereo || count_tied_ranks(ranks) == 0) break;
    RankInvariants ext = invariants;
    bool added = false;
    for (size_t p = 0; p < atom_list.size(); ++p) {
      const int32_t a = atom_list[p];
      const AtomRecord& rec = graph.atoms[size_t(a)];
      if (rec.chirality == 0) continue;
      const std::vector<int32_t> ref = graph.reference_order(a);
      if (ref.size() < 3) continue;
      std::vector<int64_t> rr;
      for (int32_t e : ref) rr.push_back(rank_of(e));
      // The sense of the parity against ranks, not against the stored list order:
      // the same centre written with its neighbours in another order must give the
      // same value. Tied neighbours leave the sense unreadable for now.
      int64_t value = 1000;
      if ((rr.size() == 3 || rr.size() == 4) && all_distinct(rr) &&
          (rec.chirality == 1 || rec.chirality == 2))
        value = 1000 + (odd_permutation(rr) ? flip12(rec.chirality) : rec.chirality);
      std::sort(rr.begin(), rr.end());
      auto& row = ext[p];
      row.push_back(value);
      row.push_back(int64_t(rr.size()));
      row.insert(row.end(), rr.begin(), rr.end());
      added = true;
    }
    for (const StereoElement& e : graph.stereo_elements) {
      if (e.kind != SE_CUMULENE || !listed(e.focus)) continue;
      auto ref_rank = [&](int32_t ref, int32_t end) -> int64_t {
        if (ref == end) return -1;
        if (!listed(ref)) return -2;
        return rank_of(ref);
      };
      const int64_t d = ref_rank(e.ref0, e.end0), f = ref_rank(e.ref1, e.end0);
      const int64_t l = ref_rank(e.ref2, e.end1), o = ref_rank(e.ref3, e.end1);
      if (d == f || l == o) continue;
      std::array<int, 4> ord{0, 1, 2, 3};
      if (d < f) std::swap(ord[0], ord[1]);
      if (l < o) std::swap(ord[2], ord[3]);
      const int64_t k = rank_of(e.end0), lr = rank_of(e.end1);
      if (lr < k) ord = {ord[2], ord[3], ord[0], ord[1]};
      int inversions = 0;
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
          if (ord[size_t(i)] > ord[size_t(j)]) ++inversions;
      const int64_t value = inversions % 2 == 0 ? e.config : (e.config == 1 ? 2 : 1);
      ext[size_t(c.position(e.focus))].push_back(2000 + value);
      added = true;
    }
    if (!added) break;
    std::vector<int> next =
        tie_breaking ? break_ties_from(c, ext) : refine_from(c, initial_ranks(ext));
    if (count_tied_ranks(next) < count_tied_ranks(ranks)) {
      ranks = std::move(next);
      invariants = std::move(ext);
      if (++passes >= 3) break;
    } else {
      break;
    }
  }
  return ranks;
}

// keep_current: of leaves that differ only by a symmetry, the current atom order.
// exact (when given) is cleared when a search went beyond its budget. apart (when
// given) tells whether the refinement alone gave every atom a class of its own:
// the ranks are then those classes, which follow from the structure whatever
// its atom ids.
std::vector<int> rank_graph(const MoleculeGraph& graph, const MoleculeGraph* original,
                            bool keep_current = false, bool* exact = nullptr,
                            bool* apart = nullptr);

}  // namespace

void fold_hydrogens_keeping_double_bond_marks(MoleculeGraph& graph) {
  // A mark refers to the first reference neighbour of each end; when that is a
  // hydrogen the fold removes, the other substituent takes its place and the
  // mark changes sides.
  std::vector<std::pair<int32_t, int32_t>> noted;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.order != 2 || br.aromatic || (br.stereo != BS_DB_CONF1 && br.stereo != BS_DB_CONF2)) continue;
    for (auto [e, o] : {std::pair{br.atom1, br.atom2}, std::pair{br.atom2, br.atom1}}) {
      const std::vector<int32_t> s = smiles_neighbor_order(graph, e, o);
      if (s.size() == 2 && graph.atoms[size_t(s[0])].elem == 1) noted.emplace_back(b, s[0]);
    }
  }
  graph.fold_explicit_hydrogens();
  for (const auto& [b, h] : noted) {
    if (graph.is_atom_live(h) || !graph.is_bond_live(b)) continue;
    BondRecord& br = graph.bonds[size_t(b)];
    br.stereo = br.stereo == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1;
  }
}

void normalise_hydrogen_counts(MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots()) {
    AtomRecord& r = graph.atoms[size_t(a)];
    if (r.aromatic || r.radical != 0 || r.explicit_h < 0) continue;
    const int8_t old = r.explicit_h;
    r.explicit_h = -1;
    if (graph.implicit_hydrogens(a) != old) r.explicit_h = old;
  }
}

RankMap canonical_atom_ranks(const MoleculeGraph& graph) { return canonical_atom_ranks(graph, {}); }

namespace {

RankMap rank_map(const std::vector<int>& slots) {
  RankMap out;
  for (size_t a = 0; a < slots.size(); ++a)
    if (slots[a] >= 0) out.emplace_hint(out.end(), int32_t(a), slots[a]);
  return out;
}

}  // namespace

RankMap canonical_atom_ranks(const MoleculeGraph& graph, const std::vector<std::vector<int32_t>>& sssr) {
  return rank_map(canonical_atom_rank_slots(graph, sssr));
}

std::vector<int> canonical_atom_rank_slots(const MoleculeGraph& graph,
                                           const std::vector<std::vector<int32_t>>& sssr) {
  return rank_slots_from_aromatic_copy(graph, aromatic_rank_copy(graph, sssr));
}

MoleculeGraph aromatic_rank_copy(const MoleculeGraph& graph,
                                 const std::vector<std::vector<int32_t>>& sssr) {
  MoleculeGraph copy = graph.copy_structure();
  // The copy has the graph's rings: its SSSR is the caller's.
  perceive_aromaticity_quietly(copy, sssr);
  return copy;
}

std::vector<int> rank_slots_from_aromatic_copy(const MoleculeGraph& graph, MoleculeGraph copy) {
  return rank_slots_from_aromatic_copy(graph, std::move(copy), nullptr);
}

namespace {

// Whether the ranking's copy follows from the graph whatever its atom order: the
// graph agrees with the copy in every field the ranking reads from the original
// (bond orders, types and aromatic flags; hydrogen counts and aromatic flags of
// the copy's atoms), or differs only by steps that look at one atom and its
// bonds alone: aromaticity perceived on a graph that carried no aromatic flag
// (plain Kekule rings, whose bond orders then decide between leaves the copy
// cannot tell apart, in any atom order alike; the hydrogen a pyrrole-type atom
// keeps there), and a stated hydrogen count the copy drops because the valence
// model gives it anyway ("[N+](=O)[O-]", "C[NH3+]").
bool copy_follows_from_graph(const MoleculeGraph& graph, const MoleculeGraph& copy) {
  bool kekule = true;
  for (int32_t b : graph.bond_slots()) kekule = kekule && !graph.bonds[size_t(b)].aromatic;
  for (int32_t a : graph.atom_slots()) kekule = kekule && !graph.atoms[size_t(a)].aromatic;
  for (int32_t b : copy.bond_slots()) {
    if (!graph.is_bond_live(b)) return false;
    const BondRecord& o = graph.bonds[size_t(b)];
    const BondRecord& p = copy.bonds[size_t(b)];
    if (o.order != p.order || o.bond_type != p.bond_type || o.aromatic != p.aromatic)
      if (!kekule || !p.aromatic) return false;
  }
  for (int32_t a : copy.atom_slots()) {
    if (!graph.is_atom_live(a)) return false;
    const AtomRecord& o = graph.atoms[size_t(a)];
    const AtomRecord& p = copy.atoms[size_t(a)];
    if (o.explicit_h != p.explicit_h) {
      const bool normalised = p.explicit_h < 0 && copy.implicit_hydrogens(a) == o.explicit_h;
      const bool pyrrole_type = kekule && p.aromatic && o.explicit_h < 0;
      if (!normalised && !pyrrole_type) return false;
    }
    if (o.aromatic != p.aromatic && (!kekule || !p.aromatic)) return false;
  }
  return true;
}

}  // namespace

std::vector<int> rank_slots_from_aromatic_copy(const MoleculeGraph& graph, MoleculeGraph copy,
                                               bool* structure_alone) {
  return rank_slots_from_aromatic_copy_in_place(graph, copy, structure_alone);
}

std::vector<int> rank_slots_from_aromatic_copy_in_place(const MoleculeGraph& graph,
                                                        MoleculeGraph& copy, bool* structure_alone) {
  return rank_slots_from_aromatic_copy_in_place(graph, copy, structure_alone, nullptr);
}

std::vector<int> rank_slots_from_aromatic_copy_in_place(const MoleculeGraph& graph,
                                                        MoleculeGraph& copy, bool* structure_alone,
                                                        bool* refined_apart) {
  fold_hydrogens_keeping_double_bond_marks(copy);
  normalise_hydrogen_counts(copy);
  for (int32_t a : non_stereogenic_centres(copy)) {
    copy.atoms[size_t(a)].chirality = 0;
    copy.set_reference_order(a, {});
  }
  if (!structure_alone) return rank_graph(copy, &graph, true, nullptr, refined_apart);
  bool exact = true;
  std::vector<int> ranks = rank_graph(copy, &graph, true, &exact, refined_apart);
  *structure_alone = exact && copy_follows_from_graph(graph, copy);
  return ranks;
}

RankMap rank_prepared_graph(const MoleculeGraph& graph) { return rank_map(rank_graph(graph, nullptr)); }

std::vector<int> prepared_rank_slots(const MoleculeGraph& graph) {
  return rank_graph(graph, nullptr, true);
}

namespace {

// collect_invariants into arrays kept per thread: the rows keep their storage from
// one ranking to the next. Each caller owns its own pair of arrays.
struct InvariantPool {
  std::vector<int32_t> atoms;
  RankInvariants inv;
  // The same rows as fixed arrays, for the first ordering.
  std::vector<std::array<int64_t, 8>> rows;
  std::vector<int> order;

  // The live atoms first, then their rows once the context of those atoms is
  // built: every live atom is listed there, so an atom's arcs are its
  // connection_degree bonds.
  void collect_atoms(const MoleculeGraph& g) {
    // Written in place: the list keeps its size from one ranking to the next.
    atoms.resize(size_t(std::max(g.live_atom_count, 0)));
    size_t k = 0;
    for (int32_t a : g.atom_slots()) {
      if (k < atoms.size())
        atoms[k] = a;
      else
        atoms.push_back(a);
      ++k;
    }
    atoms.resize(k);
  }
  void collect_rows(const MoleculeGraph& g, const RankContext& c) {
    rows.clear();
    const size_t n = atoms.size();
    if (inv.size() < n) inv.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const int32_t a = atoms[k];
      const AtomRecord& r = g.atoms[size_t(a)];
      const int64_t h = r.explicit_h >= 0 ? r.explicit_h : g.implicit_hydrogens(a);
      rows.push_back({r.elem, int64_t(c.neigh(int(k)).size()), h, r.charge, r.aromatic ? 1 : 0,
                      r.iso, r.radical, r.atom_map});
      inv[k].assign(rows.back().begin(), rows.back().end());
    }
    inv.resize(n);
  }

  struct Key {
    uint64_t hi, lo;
    int index;
  };
  std::vector<Key> keys;
  // A row as keys that order and compare as the row does: element, degree,
  // hydrogens, charge, aromatic flag, isotope and radical in hi, the atom map
  // in lo; false for values outside those fields.
  static bool pack(const std::array<int64_t, 8>& v, Key& k) {
    auto in = [](int64_t x, int64_t lo, int64_t hi) { return x >= lo && x <= hi; };
    if (!in(v[0], 0, 255) || !in(v[1], 0, 255) || !in(v[2], 0, 255) || !in(v[3], -128, 127) ||
        !in(v[4], 0, 255) || !in(v[5], 0, 65535) || !in(v[6], 0, 255) || v[7] < 0)
      return false;
    k.hi = uint64_t(v[0]) << 56 | uint64_t(v[1]) << 48 | uint64_t(v[2]) << 40 |
           uint64_t(v[3] + 128) << 32 | uint64_t(v[4]) << 24 | uint64_t(v[5]) << 8 | uint64_t(v[6]);
    k.lo = uint64_t(v[7]);
    return true;
  }

  // initial_ranks(inv), on the fixed rows.
  std::vector<int> initial() {
    const int n = int(rows.size());
    order.resize(size_t(n));
    std::vector<int> ranks(size_t(n), 0);
    // Rows whose values lie in the usual ranges sort as two packed keys.
    keys.resize(size_t(n));
    bool packed = true;
    for (int p = 0; p < n && packed; ++p) packed = pack(rows[size_t(p)], keys[size_t(p)]);
    if (packed) {
      for (int p = 0; p < n; ++p) keys[size_t(p)].index = p;
      std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        return x.hi != y.hi ? x.hi < y.hi : x.lo < y.lo;
      });
      int counter = -1;
      for (int i = 0; i < n; ++i) {
        const Key& k = keys[size_t(i)];
        if (i == 0 || keys[size_t(i) - 1].hi != k.hi || keys[size_t(i) - 1].lo != k.lo) ++counter;
        ranks[size_t(k.index)] = counter;
      }
      return ranks;
    }
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return rows[size_t(a)] < rows[size_t(b)]; });
    int counter = -1;
    for (int i = 0; i < n; ++i) {
      if (i == 0 || rows[size_t(order[size_t(i) - 1])] != rows[size_t(order[size_t(i)])]) ++counter;
      ranks[size_t(order[size_t(i)])] = counter;
    }
    return ranks;
  }
};

// Ranks per atom slot, -1 for atoms without one.
std::vector<int> rank_graph(const MoleculeGraph& graph, const MoleculeGraph* original,
                            bool keep_current, bool* exact, bool* apart) {
  thread_local InvariantPool pool;
  pool.collect_atoms(graph);
  const std::vector<int32_t>& atoms = pool.atoms;
  const RankInvariants& inv = pool.inv;
  std::vector<int> out(size_t(graph.atom_slot_count), -1);
  if (apart) *apart = false;
  if (atoms.empty()) return out;
  // The lists of the context are kept per thread between rankings.
  thread_local RankLists kept;
  RankContext c(graph, atoms, &kept);
  pool.collect_rows(graph, c);
  const int n = int(atoms.size());
  const std::vector<int> initial = pool.initial();
  std::vector<int> classes = refine_from(c, initial);
  if (apart) *apart = count_distinct(classes) == n;

  // Connected components are put in canonical form one by one and then ordered
  // by that form, so that many like parts cost one search each. The walk's
  // arrays are kept per thread, as the pool is.
  thread_local std::vector<int> comp_of, stack;
  comp_of.assign(size_t(n), -1);
  {
    // One component (the usual case) needs no member lists.
    stack.assign(1, 0);
    comp_of[0] = 0;
    int reached = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++reached;
      for (const auto& [cls, q] : c.neigh(p)) {
        (void)cls;
        if (comp_of[size_t(q)] < 0) {
          comp_of[size_t(q)] = 0;
          stack.push_back(q);
        }
      }
    }
    if (reached == n) {
      CanonicalSearch search(c, inv, original, &initial, keep_current);
      const std::vector<int> ranks = search.run(std::move(classes), false);
      if (exact && !search.exact()) *exact = false;
      for (int p = 0; p < n; ++p) out[size_t(atoms[size_t(p)])] = ranks[size_t(p)];
      return out;
    }
    std::fill(comp_of.begin(), comp_of.end(), -1);
  }
  std::vector<std::vector<int>> comps;
  for (int start = 0; start < n; ++start) {
    if (comp_of[size_t(start)] >= 0) continue;
    std::vector<int> members;
    stack.assign(1, start);
    comp_of[size_t(start)] = int(comps.size());
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      members.push_back(p);
      for (const auto& [cls, q] : c.neigh(p)) {
        (void)cls;
        if (comp_of[size_t(q)] < 0) {
          comp_of[size_t(q)] = int(comps.size());
          stack.push_back(q);
        }
      }
    }
    std::sort(members.begin(), members.end());
    comps.push_back(std::move(members));
  }
  if (comps.size() == 1) {
    CanonicalSearch search(c, inv, original, &initial, keep_current);
    const std::vector<int> ranks = search.run(std::move(classes), false);
    if (exact && !search.exact()) *exact = false;
    for (int p = 0; p < n; ++p) out[size_t(atoms[size_t(p)])] = ranks[size_t(p)];
    return out;
  }

  // Parts that share no refined class are told apart by their classes alone:
  // the order of their forms then decides nothing, and no form is made.
  bool forms_needed = false;
  {
    thread_local std::vector<int> part_of_class;
    part_of_class.assign(size_t(n), -1);
    for (int p = 0; p < n && !forms_needed; ++p) {
      const int cls = classes[size_t(p)];
      if (cls < 0 || cls >= n) {
        forms_needed = true;
      } else if (part_of_class[size_t(cls)] < 0) {
        part_of_class[size_t(cls)] = comp_of[size_t(p)];
      } else if (part_of_class[size_t(cls)] != comp_of[size_t(p)]) {
        forms_needed = true;
      }
    }
  }

  std::vector<int> local_rank(size_t(n), 0);
  // Each part keeps what its search hashed its path with, for the values that
  // comparing the forms needs. The parts are kept per thread, as the pool is:
  // their lists keep their storage from one ranking to the next (salts are
  // common, and small).
  struct Part {
    std::vector<int32_t> atoms;
    RankInvariants inv;
    std::vector<int> initial;
    RankLists lists;
    std::optional<RankContext> context;
    Leaf form;
    std::vector<int64_t> lazy;
    std::vector<int> lazy_ranks;
  };
  static constexpr size_t kKeptParts = 16;
  // Kept storage of all parts together; a part past it starts afresh next time (a
  // large structure of several parts would otherwise hold its lists for good).
  static constexpr size_t kKeptPartBytes = size_t(8) << 20;
  thread_local std::vector<std::unique_ptr<Part>> kept_parts;
  thread_local std::vector<int> start, sorted;
  while (kept_parts.size() < comps.size()) kept_parts.push_back(std::make_unique<Part>());
  // The contexts refer to the graph: they end (handing their lists back) with
  // this call. Parts beyond the first few are not kept (a graph of many parts
  // would leave them all behind).
  struct EndContexts {
    size_t count;
    static size_t bytes(const Part& p) {
      const auto of = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
      size_t total = of(p.atoms) + of(p.inv) + of(p.initial) + of(p.lists.arcs) + of(p.lists.arcs_at) +
                     of(p.lists.pos) + of(p.lists.refine.offsets) + of(p.lists.refine.arcs) + of(p.form.path) +
                     of(p.form.cert) + of(p.form.ranks) + of(p.lazy) + of(p.lazy_ranks);
      for (const std::vector<int64_t>& row : p.inv) total += of(row);
      return total;
    }
    ~EndContexts() {
      for (size_t k = 0; k < count; ++k) kept_parts[k]->context.reset();
      if (kept_parts.size() > kKeptParts) kept_parts.resize(kKeptParts);
      size_t kept = 0;
      for (std::unique_ptr<Part>& part : kept_parts) {
        kept += bytes(*part);
        if (kept > kKeptPartBytes) part = std::make_unique<Part>();
      }
    }
  } end_contexts{comps.size()};
  const std::vector<std::unique_ptr<Part>>& parts = kept_parts;
  for (size_t k = 0; k < comps.size(); ++k) {
    const std::vector<int>& members = comps[k];
    Part& part = *parts[k];
    std::vector<int32_t>& sub_atoms = part.atoms;
    RankInvariants& sub_inv = part.inv;
    sub_atoms.clear();
    sub_inv.resize(members.size());
    start.clear();
    for (size_t i = 0; i < members.size(); ++i) {
      const int p = members[i];
      sub_atoms.push_back(atoms[size_t(p)]);
      sub_inv[i].assign(inv[size_t(p)].begin(), inv[size_t(p)].end());
      start.push_back(classes[size_t(p)]);
    }
    // Dense again within the component; the order of the classes is kept.
    sorted.assign(start.begin(), start.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int& r : start) r = int(std::lower_bound(sorted.begin(), sorted.end(), r) - sorted.begin());
    part.context.emplace(graph, sub_atoms, &part.lists);
    std::vector<int>& sub_initial = part.initial;
    sub_initial.clear();
    for (int p : members) sub_initial.push_back(initial[size_t(p)]);
    CanonicalSearch search(*part.context, sub_inv, original, &sub_initial, keep_current);
    const std::vector<int> r = search.run(start, forms_needed);
    if (exact && !search.exact()) *exact = false;
    for (size_t i = 0; i < members.size(); ++i) local_rank[size_t(members[i])] = r[i];
    if (forms_needed) search.best_form(part.form, part.lazy, part.lazy_ranks);
  }
  // Lazy path entries are hashed once, when a comparison reaches them: the
  // entries after that one too, since a comparison that gets so far mostly
  // meets like parts, which agree all the way.
  auto path_value = [&](Part& part, size_t i) {
    if (part.lazy[i] >= 0) {
      CanonicalSearch search(*part.context, part.inv, original, &part.initial, keep_current);
      for (size_t j = i; j < part.lazy.size(); ++j) {
        if (part.lazy[j] < 0) continue;
        part.form.path[j] = search.child_hash(part.lazy_ranks.data() + part.lazy[j]);
        part.lazy[j] = -1;
      }
    }
    return part.form.path[i];
  };
  // Forms by path values, lexicographically, then by certificate.
  auto form_less = [&](int x, int y) {
    Part& a = *parts[size_t(x)];
    Part& b = *parts[size_t(y)];
    const size_t common = std::min(a.form.path.size(), b.form.path.size());
    for (size_t i = 0; i < common; ++i) {
      const uint64_t u = path_value(a, i), v = path_value(b, i);
      if (u != v) return u < v;
    }
    if (a.form.path.size() != b.form.path.size()) return a.form.path.size() < b.form.path.size();
    return values_less(a.form.cert, b.form.cert);
  };
  std::vector<int> comp_order(comps.size());
  std::iota(comp_order.begin(), comp_order.end(), 0);
  if (forms_needed) std::stable_sort(comp_order.begin(), comp_order.end(), form_less);
  std::vector<int> place(comps.size());
  for (size_t i = 0; i < comp_order.size(); ++i) place[size_t(comp_order[i])] = int(i);
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  auto key = [&](int p) {
    return std::make_tuple(classes[size_t(p)], place[size_t(comp_of[size_t(p)])], local_rank[size_t(p)]);
  };
  std::sort(order.begin(), order.end(), [&](int x, int y) { return key(x) < key(y); });
  for (int i = 0; i < n; ++i) out[size_t(atoms[size_t(order[size_t(i)])])] = i;
  return out;
}

}  // namespace

bool reachable_avoiding(const MoleculeGraph& graph, int32_t start, int32_t target,
                        int32_t blocked) {
  if (start == target) return true;
  if (!graph.is_atom_live(start)) return false;
  std::vector<char> visited(size_t(graph.atom_slot_count), 0);
  auto visit = [&](int32_t a) {
    if (a < 0 || a >= graph.atom_slot_count || visited[size_t(a)]) return false;
    visited[size_t(a)] = 1;
    return true;
  };
  visit(blocked);
  visit(start);
  std::vector<int32_t> stack{start};
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    if (a == target) return true;
    auto it = graph.adjacency.find(a);
    if (it == graph.adjacency.end()) continue;
    for (const auto& [b, n] : it->second) {
      if (!graph.is_bond_live(b) || graph.bonds[size_t(b)].bond_type == BT_HYDROGEN) continue;
      if (visit(n)) stack.push_back(n);
    }
  }
  return false;
}

namespace {

// Symmetry classes per atom slot (-1 for none): refinement and stereo
// refinement, no tie-breaking. `enough`, when given, sees the classes of the
// plain refinement first; when it returns true they come back as they are
// (the stereo passes only split classes further).
template <class Enough>
std::vector<int> symmetry_classes(const MoleculeGraph& graph, Enough enough) {
  // The rows and lists keep their storage from one call to the next.
  thread_local InvariantPool pool;
  thread_local RankLists kept;
  pool.collect_atoms(graph);
  std::vector<int> out(size_t(std::max(graph.atom_slot_count, 0)), -1);
  if (pool.atoms.empty()) return out;
  const RankContext c(graph, pool.atoms, &kept);
  pool.collect_rows(graph, c);
  std::vector<int> ranks = refine_from(c, pool.initial());
  for (size_t p = 0; p < pool.atoms.size(); ++p) out[size_t(pool.atoms[p])] = ranks[p];
  if (enough(out)) return out;
  refine_with_stereo(c, ranks, pool.inv, false);
  for (size_t p = 0; p < pool.atoms.size(); ++p) out[size_t(pool.atoms[p])] = ranks[p];
  return out;
}
std::vector<int> symmetry_classes(const MoleculeGraph& graph) {
  return symmetry_classes(graph, [](const std::vector<int>&) { return false; });
}

}  // namespace

namespace {

std::vector<int32_t> meaningless_parities(const MoleculeGraph& graph,
                                          std::vector<std::pair<int32_t, int32_t>>* pairs) {
  if (pairs) pairs->clear();
  // Without a stored parity there is nothing to test (and the classes are not cheap).
  bool any_parity = false;
  for (int32_t c : graph.atom_slots())
    if (graph.atoms[size_t(c)].chirality != 0) any_parity = true;
  if (!any_parity) return {};
  // The symmetry classes only split the classes of the first invariants, and
  // those of the plain refinement: a centre whose heavy neighbours differ there
  // has them in classes of their own. When every centre is such, none can mean
  // nothing.
  std::vector<std::array<int64_t, 8>> rows;
  bool alike = false;
  for (int32_t c : graph.atom_slots()) {
    if (graph.atoms[size_t(c)].chirality == 0) continue;
    rows.clear();
    for (const auto [b, n] : bonds_at(graph, c, false)) {
      (void)b;
      const AtomRecord& r = graph.atoms[size_t(n)];
      if (r.elem < 2) continue;
      const int64_t h = r.explicit_h >= 0 ? r.explicit_h : graph.implicit_hydrogens(n);
      rows.push_back({r.elem, connection_degree(graph, n), h, r.charge, r.aromatic ? 1 : 0, r.iso,
                      r.radical, r.atom_map});
    }
    for (size_t i = 0; i < rows.size() && !alike; ++i)
      for (size_t j = i + 1; j < rows.size() && !alike; ++j) alike = rows[i] == rows[j];
    if (alike) break;
  }
  if (!alike) return {};
  bool split_plainly = false;
  const std::vector<int> cls = symmetry_classes(graph, [&](const std::vector<int>& plain) {
    for (int32_t c : graph.atom_slots()) {
      if (graph.atoms[size_t(c)].chirality == 0) continue;
      std::vector<int> seen;
      for (const auto [b, n] : bonds_at(graph, c, false)) {
        (void)b;
        if (graph.atoms[size_t(n)].elem < 2) continue;
        if (std::find(seen.begin(), seen.end(), plain[size_t(n)]) != seen.end()) return false;
        seen.push_back(plain[size_t(n)]);
      }
    }
    split_plainly = true;
    return true;
  });
  if (split_plainly) return {};
  struct RingCentre {
    int32_t c, g0, g1;
  };
  std::vector<int32_t> candidates;
  std::vector<RingCentre> ring_centres;
  for (int32_t c : graph.atom_slots()) {
    if (graph.atoms[size_t(c)].chirality == 0) continue;
    std::map<int, std::vector<int32_t>> groups;
    int heavy = 0;
    for (int32_t n : graph.neighbors(c, false)) {
      if (graph.atoms[size_t(n)].elem < 2) continue;
      groups[cls[size_t(n)]].push_back(n);
      ++heavy;
    }
    int multi = 0;
    const std::vector<int32_t>* group = nullptr;
    for (const auto& [k, members] : groups) {
      (void)k;
      if (members.size() >= 2) {
        ++multi;
        group = &members;
      }
    }
    if (multi == 0) continue;
    candidates.push_back(c);
    if (multi == 1 && group->size() == 2 && heavy > 2 &&
        reachable_avoiding(graph, (*group)[0], (*group)[1], c))
      ring_centres.push_back({c, (*group)[0], (*group)[1]});
  }
  std::set<int32_t> paired;
  std::map<int32_t, std::vector<int32_t>> partners;
  for (const RingCentre& q : ring_centres)
    for (const RingCentre& r : ring_centres) {
      if (q.c == r.c) continue;
      if (reachable_avoiding(graph, r.g0, q.c, r.c) && reachable_avoiding(graph, q.g0, r.c, q.c)) {
        paired.insert(q.c);
        paired.insert(r.c);
        partners[r.c].push_back(q.c);
      }
    }
  if (pairs) {
    for (const auto& [d, list] : partners) {
      if (list.size() != 1) continue;
      const int32_t e = list[0];
      if (d < e && partners.count(e) && partners[e].size() == 1) pairs->emplace_back(d, e);
    }
  }
  std::vector<int32_t> out;
  for (int32_t c : candidates)
    if (!paired.count(c)) out.push_back(c);
  return out;
}

}  // namespace

std::vector<int32_t> non_stereogenic_centres(const MoleculeGraph& graph,
                                             std::vector<std::pair<int32_t, int32_t>>* pairs) {
  // A meaningless parity still splits symmetry classes and can make another one
  // look meaningful; the test is repeated without the parities already found
  // until nothing more turns up.
  std::vector<int32_t> found = meaningless_parities(graph, pairs);
  if (found.empty()) return found;
  MoleculeGraph work = graph.copy_structure();
  std::vector<int32_t> more = found;
  for (int round = 0; round < graph.live_atom_count && !more.empty(); ++round) {
    for (int32_t a : more) {
      work.atoms[size_t(a)].chirality = 0;
      work.set_reference_order(a, {});
    }
    std::vector<std::pair<int32_t, int32_t>> round_pairs;
    more = meaningless_parities(work, &round_pairs);
    if (pairs) *pairs = round_pairs;
    found.insert(found.end(), more.begin(), more.end());
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::vector<int> non_stereogenic_elements(const MoleculeGraph& graph) {
  std::vector<int> out;
  bool any = false;
  for (const StereoElement& e : graph.stereo_elements)
    if (e.kind == SE_CUMULENE || e.kind == SE_AXIS) any = true;
  if (!any) return out;
  const auto cls = symmetry_classes(graph);
  auto equal_pair = [&](int32_t end, int32_t skip) {
    std::vector<int32_t> rest;
    for (int32_t n : graph.neighbors(end, false))
      if (n != skip) rest.push_back(n);
    return rest.size() == 2 && cls[size_t(rest[0])] == cls[size_t(rest[1])];
  };
  for (size_t i = 0; i < graph.stereo_elements.size(); ++i) {
    const StereoElement& e = graph.stereo_elements[i];
    if (e.kind == SE_CUMULENE) {
      int32_t ends[2], inner[2];
      if (!graph.is_stereo_element_valid(e) || !graph.find_cumulene_ends(e.focus, -1, ends, inner)) {
        out.push_back(int(i));
        continue;
      }
      if (equal_pair(ends[0], inner[0]) || equal_pair(ends[1], inner[1])) out.push_back(int(i));
    } else if (e.kind == SE_AXIS) {
      if (!graph.is_stereo_element_valid(e) || equal_pair(e.end0, e.end1) ||
          equal_pair(e.end1, e.end0))
        out.push_back(int(i));
    }
  }
  return out;
}

}  // namespace quorvane
