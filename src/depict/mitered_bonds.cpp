#include "depict/mitered_bonds.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <climits>
#include <memory>
#include <unordered_map>

#include "chem/ring_cache.h"
#include "core/adjacency_table.h"

namespace quorvane {

namespace {

using Pt = bondgeom::Pt;

Pt lerp(Pt a, Pt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A pseudo-angle of the direction (d, c) = (cos, sin) times a length: 0 up to 4
// for angles 0 up to a full turn, rising with the angle, and about the angle
// itself near 0.
float turn_from(float c, float d) {
  if (c >= 0) return d >= 0 ? (c + d > 0 ? c / (c + d) : 0.0f) : 1 + -d / (c - d);
  return d < 0 ? 2 + -c / (-c - d) : 3 + d / (d - c);
}

struct StrokeSegment {
  int bond = -1;
  int atom1 = -1, atom2 = -1;
  Pt start, end;
  float half_width = 0;
  float offset = 0;
  bool join_start = false, join_end = false;
  bool dashed = false;
};

struct Interval {
  float a, b;
};

// Boxes are (x0, y0, x1, y1); one with a coordinate that is not a number holds nothing.
bool finite_box(const std::array<float, 4>& b) {
  return std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]);
}

// A box around none (inverted), to grow.
constexpr std::array<float, 4> kNoBox{INFINITY, INFINITY, -INFINITY, -INFINITY};

// u grown to hold b when b is finite.
void grow_around(std::array<float, 4>& u, const std::array<float, 4>& b) {
  if (finite_box(b)) u = {std::min(u[0], b[0]), std::min(u[1], b[1]), std::max(u[2], b[2]), std::max(u[3], b[3])};
}

thread_local uint64_t boxes_looked_at = 0;

// A uniform grid over output space that files items by their boxes, so that
// crossing and label tests only look at things near a segment. Results are
// the same as testing every item: items whose box misses the segment's box
// can produce no interruption. A few items are tested one by one: filing
// them costs more than the tests it saves. Cells are one dense array over the
// items' extent, each cell's ids in one shared list; over an extent too large
// for that (a long chain drawn on a slant) the filed cells are a sorted list,
// each cell's run of it found through a hash table.
class BoxGrid {
 public:
  // linear: test every item (a few queries cost less than filing them all).
  void build(const std::vector<std::array<float, 4>>& boxes, float cell, bool linear = false) {
    cell_ = cell > 1e-6f ? cell : 1.0f;
    live_.clear();
    ids_.clear();
    big_.clear();
    cell_start_.clear();
    cell_items_.clear();
    sparse_.clear();
    sparse_cells_.clear();
    stamp_ = 0;
    live_.reserve(boxes.size());
    ids_.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
      if (valid(boxes[i])) {
        live_.push_back(boxes[i]);
        ids_.push_back(int(i));
      }
    linear_ = linear || boxes.size() <= kLinearItems;
    hits_.resize(live_.size());
    if (linear_ || live_.empty()) return;
    boxes_ = &boxes;
    // Extent in cells of the filed boxes.
    long long c_lo = LLONG_MAX, c_hi = LLONG_MIN, r_lo = LLONG_MAX, r_hi = LLONG_MIN;
    std::vector<std::array<long long, 4>>& span = span_;
    std::vector<int>& filed = filed_;
    span.resize(live_.size());
    filed.clear();
    for (size_t k = 0; k < live_.size(); ++k) {
      const auto& b = live_[k];
      span[k] = {coord(b[0]), coord(b[1]), coord(b[2]), coord(b[3])};
      if (spans_too_many_cells(b)) {
        big_.push_back(ids_[k]);
        continue;
      }
      filed.push_back(int(k));
      c_lo = std::min(c_lo, span[k][0]);
      c_hi = std::max(c_hi, span[k][2]);
      r_lo = std::min(r_lo, span[k][1]);
      r_hi = std::max(r_hi, span[k][3]);
    }
    if (filed.empty()) {
      linear_ = true;
      big_.clear();
      return;
    }
    c0_ = c_lo;
    r0_ = r_lo;
    cols_ = c_hi - c_lo + 1;
    rows_ = r_hi - r_lo + 1;
    seen_.assign(boxes.size(), 0);
    if (double(cols_) * double(rows_) > std::max(double(1 << 20), 64.0 * double(filed.size()))) {
      // Too spread out for a dense grid (more cells than 64 to an item): the
      // cells that hold items, by row.
      for (int k : filed)
        for (long long c = span[size_t(k)][0]; c <= span[size_t(k)][2]; ++c)
          for (long long r = span[size_t(k)][1]; r <= span[size_t(k)][3]; ++r)
            sparse_.push_back({r, c, ids_[size_t(k)]});
      std::sort(sparse_.begin(), sparse_.end(), filed_before);
      // Each filed cell's run of the list, found by its row and column.
      sparse_cells_.reserve(sparse_.size());
      for (size_t j = 0; j < sparse_.size();) {
        size_t end = j + 1;
        while (end < sparse_.size() && sparse_[end].r == sparse_[j].r && sparse_[end].c == sparse_[j].c) ++end;
        sparse_cells_.emplace(CellKey{sparse_[j].r, sparse_[j].c}, std::pair<int, int>(int(j), int(end)));
        j = end;
      }
      return;
    }
    cell_start_.assign(size_t(cols_ * rows_) + 1, 0);
    for (int k : filed)
      for (long long c = span[size_t(k)][0]; c <= span[size_t(k)][2]; ++c)
        for (long long r = span[size_t(k)][1]; r <= span[size_t(k)][3]; ++r) ++cell_start_[cell_of(c, r) + 1];
    for (size_t i = 1; i < cell_start_.size(); ++i) cell_start_[i] += cell_start_[i - 1];
    cell_items_.resize(size_t(cell_start_.back()));
    std::vector<int>& fill = fill_;
    fill.assign(cell_start_.begin(), cell_start_.end() - 1);
    for (int k : filed)
      for (long long c = span[size_t(k)][0]; c <= span[size_t(k)][2]; ++c)
        for (long long r = span[size_t(k)][1]; r <= span[size_t(k)][3]; ++r)
          cell_items_[size_t(fill[cell_of(c, r)]++)] = ids_[size_t(k)];
  }
  // Ids whose boxes overlap the query box, each once, ascending; valid until
  // the next query.
  struct Hits {
    const int* first;
    const int* last;
    const int* begin() const { return first; }
    const int* end() const { return last; }
    bool empty() const { return first == last; }
  };
  Hits query(float x0, float y0, float x1, float y1) {
    if (live_.empty()) return {nullptr, nullptr};
    if (linear_) {
      // hits_ holds room for every item: each id is written, and kept when it overlaps.
      int* out = hits_.data();
      size_t n = 0;
      boxes_looked_at += live_.size();
      for (size_t k = 0; k < live_.size(); ++k) {
        const auto& b = live_[k];
        out[n] = ids_[k];
        n += size_t(int(b[0] <= x1) & int(b[2] >= x0) & int(b[1] <= y1) & int(b[3] >= y0));
      }
      return {out, out + n};
    }
    hits_.clear();
    ++stamp_;
    uint64_t looked = 0;
    auto take = [&](int i) {
      ++looked;
      if (seen_[size_t(i)] == stamp_) return;
      seen_[size_t(i)] = stamp_;
      const auto& b = (*boxes_)[size_t(i)];
      if (b[0] <= x1 && b[2] >= x0 && b[1] <= y1 && b[3] >= y0) hits_.push_back(i);
    };
    for (int i : big_) take(i);
    const long long c0 = std::max(coord(x0), c0_), c1 = std::min(coord(x1), c0_ + cols_ - 1);
    const long long r0 = std::max(coord(y0), r0_), r1 = std::min(coord(y1), r0_ + rows_ - 1);
    if (c0 <= c1 && r0 <= r1 && double(c1 - c0 + 1) * double(r1 - r0 + 1) > double(live_.size())) {
      for (int i : ids_) take(i);
    } else if (!sparse_.empty()) {
      for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c) {
          const auto [from, to] = sparse_cell(r, c);
          for (int j = from; j < to; ++j) take(sparse_[size_t(j)].id);
        }
    } else {
      for (long long c = c0; c <= c1; ++c)
        for (long long r = r0; r <= r1; ++r) {
          const size_t cell = cell_of(c, r);
          for (int j = cell_start_[cell]; j < cell_start_[cell + 1]; ++j) take(cell_items_[size_t(j)]);
        }
    }
    boxes_looked_at += looked;
    std::sort(hits_.begin(), hits_.end());
    return {hits_.data(), hits_.data() + hits_.size()};
  }

  // Whether the cells under the box hold more than kCrowdedCell entries each on
  // average (a box filed in k of them counts k times): a pile of atoms drawn on
  // top of one another, such as a large tree laid out on a lattice, where a
  // query would cost the size of the pile. Counted without reading the entries
  // of a filed grid, and the same for a grid of fewer boxes that holds every box
  // touching those cells, whether it tests items one by one or not.
  bool crowded(float x0, float y0, float x1, float y1) const {
    if (live_.empty()) return false;
    const long long qc0 = coord(x0), qc1 = coord(x1), qr0 = coord(y0), qr1 = coord(y1);
    const double limit = double(qc1 - qc0 + 1) * double(qr1 - qr0 + 1) * kCrowdedCell;
    double entries = 0;
    if (linear_) {
      for (const auto& b : live_) {
        const long long c0 = std::max(coord(b[0]), qc0), c1 = std::min(coord(b[2]), qc1);
        const long long r0 = std::max(coord(b[1]), qr0), r1 = std::min(coord(b[3]), qr1);
        if (c0 <= c1 && r0 <= r1 && !spans_too_many_cells(b)) entries += double(c1 - c0 + 1) * double(r1 - r0 + 1);
      }
      return entries > limit;
    }
    // A box over more cells than the grid holds entries is never crowded: a
    // long line looks at no more cells than that.
    if (limit >= double(sparse_.empty() ? cell_start_.back() : int(sparse_.size()))) return false;
    const long long c0 = std::max(qc0, c0_), c1 = std::min(qc1, c0_ + cols_ - 1);
    const long long r0 = std::max(qr0, r0_), r1 = std::min(qr1, r0_ + rows_ - 1);
    if (c0 > c1 || r0 > r1) return false;
    if (!sparse_.empty()) {
      for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c) {
          const auto [from, to] = sparse_cell(r, c);
          entries += double(to - from);
        }
    } else {
      for (long long r = r0; r <= r1; ++r)
        entries += double(cell_start_[cell_of(c1, r) + 1] - cell_start_[cell_of(c0, r)]);
    }
    return entries > limit;
  }

 private:
  static bool valid(const std::array<float, 4>& b) { return finite_box(b); }
  long long coord(float v) const {
    const double c = std::floor(double(v) / double(cell_));
    return (long long)std::clamp(c, -1e15, 1e15);
  }
  // A box over more cells than filing it is worth: tested by every query.
  bool spans_too_many_cells(const std::array<float, 4>& b) const {
    return double(coord(b[2]) - coord(b[0]) + 1) * double(coord(b[3]) - coord(b[1]) + 1) > 4096;
  }
  size_t cell_of(long long c, long long r) const { return size_t((r - r0_) * cols_ + (c - c0_)); }
  static constexpr size_t kLinearItems = 48;
  static constexpr double kCrowdedCell = 64;
  const std::vector<std::array<float, 4>>* boxes_ = nullptr;
  bool linear_ = false;
  float cell_ = 1;
  std::vector<std::array<float, 4>> live_;  // the valid boxes, by ascending id
  std::vector<int> ids_;                    // id of each entry of live_
  long long c0_ = 0, r0_ = 0, cols_ = 0, rows_ = 0;
  std::vector<int> cell_start_;  // cell -> its first entry in cell_items_
  std::vector<int> cell_items_;
  // Over a large extent: (row, column, id) of every filed cell's items, by row and column.
  struct Filed {
    long long r, c;
    int id;
  };
  static bool filed_before(const Filed& a, const Filed& b) { return a.r != b.r ? a.r < b.r : a.c < b.c; }
  std::vector<Filed> sparse_;
  struct CellKey {
    long long r, c;
    bool operator==(const CellKey& o) const { return r == o.r && c == o.c; }
  };
  struct CellHash {
    size_t operator()(const CellKey& k) const {
      return size_t(uint64_t(k.r) * 0x9E3779B97F4A7C15ull ^ (uint64_t(k.c) + 0x632BE59BD9B4E019ull));
    }
  };
  std::unordered_map<CellKey, std::pair<int, int>, CellHash> sparse_cells_;
  // The run of sparse_ that cell (r, c) holds; empty when none.
  std::pair<int, int> sparse_cell(long long r, long long c) const {
    const auto it = sparse_cells_.find(CellKey{r, c});
    return it == sparse_cells_.end() ? std::pair<int, int>(0, 0) : it->second;
  }
  std::vector<int> big_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
  std::vector<int> hits_;
  // Working lists of build.
  std::vector<std::array<long long, 4>> span_;
  std::vector<int> filed_, fill_;
};

// The working lists of one outline computation. They are kept per thread
// (a computation begun inside another takes a set of its own), so that drawing
// structure after structure reuses their memory.
struct MiterStore {
  std::vector<Pt> pos, around_dir;
  std::vector<uint8_t> labelled, decorated, around_flags;
  std::vector<int32_t> incident, far_end, seg_index;
  std::vector<int> incident_start, seg_start;
  std::vector<StrokeSegment> segs, segs_out;
  std::vector<int> box_atom, occluder_list;
  std::vector<std::array<float, 4>> label_boxes, bond_boxes, near_boxes;
  std::vector<float> lengths;
  std::vector<std::pair<int, int>> occluder_range;
  std::vector<Interval> iv, merged;
  BoxGrid bond_grid, label_grid;
};

class MiterStoreLease {
 public:
  MiterStoreLease() {
    if (in_use_ == stores_.size()) stores_.push_back(std::make_unique<MiterStore>());
    store_ = stores_[in_use_++].get();
  }
  ~MiterStoreLease() {
    --in_use_;
    // A store grown for a very large structure is not kept.
    if (store_->pos.capacity() > kKeptAtoms) *store_ = MiterStore{};
  }
  MiterStoreLease(const MiterStoreLease&) = delete;
  MiterStoreLease& operator=(const MiterStoreLease&) = delete;
  MiterStore& store() { return *store_; }

 private:
  static constexpr size_t kKeptAtoms = 20000;
  static thread_local std::vector<std::unique_ptr<MiterStore>> stores_;
  static thread_local size_t in_use_;
  MiterStore* store_ = nullptr;
};

thread_local std::vector<std::unique_ptr<MiterStore>> MiterStoreLease::stores_;
thread_local size_t MiterStoreLease::in_use_ = 0;

class MiterBuilder {
 public:
  MiterBuilder(const MoleculeGraph& g, const std::map<int, int>& kekule, const std::vector<int32_t>& rings,
               const std::vector<Pt>& centres, const ScreenMap& map, const std::function<bool(int)>& has_label,
               const BondLabels& labels, float margin, const guirender::MiterStrokeParams& p,
               const BondSubset* subset)
      : g_(g), kekule_(kekule), rings_(rings), centres_(centres), has_label_(has_label), labels_(labels),
        margin_(margin), p_(p), subset_(subset), w_(lease_.store()), pos_(w_.pos), labelled_(w_.labelled),
        decorated_(w_.decorated), incident_(w_.incident), incident_start_(w_.incident_start),
        around_dir_(w_.around_dir), around_flags_(w_.around_flags), segs_(w_.segs), seg_index_(w_.seg_index),
        seg_start_(w_.seg_start) {
    hw_ = 0.5f * p.bond_width;
    hw_in_ = 0.5f * (p.inner_bond_width > 0 ? p.inner_bond_width : p.bond_width);
    gap_ = p.inner_bond_gap;
    pos_.assign(size_t(g.atom_slot_count), Pt{NAN, NAN});
    for (int32_t a : g.atom_slots()) {
      const AtomRecord& r = g.atoms[size_t(a)];
      pos_[size_t(a)] = map ? map(r.x, r.y) : Pt{r.x, r.y};
    }
    labelled_.assign(size_t(g.atom_slot_count), 0);
    incident_start_.assign(size_t(g.atom_slot_count) + 1, 0);
    incident_.clear();
    incident_.reserve(2 * size_t(g.bond_slot_count));
    std::vector<int32_t>& far_end = w_.far_end;  // the other atom of each incident_ entry
    far_end.clear();
    far_end.reserve(2 * size_t(g.bond_slot_count));
    for (int32_t a : g.atom_slots()) {
      labelled_[size_t(a)] = has_label_ && has_label_(a) ? 1 : 0;
      incident_start_[size_t(a)] = int(incident_.size());
      for (const auto& e : BondsAt(g, a, false)) {
        incident_.push_back(e.first);
        far_end.push_back(e.second);
      }
      incident_start_[size_t(a) + 1] = int(incident_.size());
    }
    decorated_.assign(size_t(g.bond_slot_count), 0);
    for (int32_t b : g.bond_slots()) decorated_[size_t(b)] = bond_has_decoration(g.bonds[size_t(b)]) ? 1 : 0;
    for (size_t a = 1; a < incident_start_.size(); ++a)
      incident_start_[a] = std::max(incident_start_[a], incident_start_[a - 1]);
    // The direction of each bond from each of its ends, once for every corner
    // that looks for the nearest neighbour.
    around_dir_.assign(incident_.size(), Pt{0, 0});
    around_flags_.assign(incident_.size(), 0);
    for (int32_t a : g.atom_slots()) {
      const Pt P = pos_[size_t(a)];
      for (int k = incident_start_[size_t(a)]; k < incident_start_[size_t(a) + 1]; ++k) {
        const int32_t o = incident_[size_t(k)];
        if (decorated(o)) continue;
        const Pt dq = pos_[size_t(far_end[size_t(k)])] - P;
        const float l = length(dq);
        if (!(l >= 0.1f)) continue;
        around_dir_[size_t(k)] = dq * (1 / l);
        around_flags_[size_t(k)] = kUsable;
      }
    }
  }

  void run(std::vector<BondPolygon>& out) {
    segs_.clear();
    segs_.reserve(2 * size_t(g_.live_bond_count) + 8);
    for (int32_t b : g_.bond_slots())
      if (!subset_ || flagged(subset_->lines, b)) build_lines(b);
    apply_dashes();
    if (p_.crossing_gap > 0) apply_interruptions();
    index_segments();
    flag_axis_joins();
    out.reserve(out.size() + segs_.size() + segs_.size() / 4);
    for (size_t i = 0; i < segs_.size(); ++i)
      if (!subset_ || flagged(subset_->emit, segs_[i].bond)) outline(segs_[i], out);
  }

 private:
  static bool flagged(const std::vector<uint8_t>* flags, int32_t id) {
    return flags && id >= 0 && size_t(id) < flags->size() && (*flags)[size_t(id)];
  }
  bool decorated(int32_t b) const { return decorated_[size_t(b)] != 0; }

  // incident_bonds(atom), listed once for the whole call (the graph's own list is
  // a fresh vector every time).
  struct Span {
    const int32_t* first;
    const int32_t* last;
    const int32_t* begin() const { return first; }
    const int32_t* end() const { return last; }
    size_t size() const { return size_t(last - first); }
  };
  Span around(int atom) const {
    const int32_t* base = incident_.data();
    return {base + incident_start_[size_t(atom)], base + incident_start_[size_t(atom) + 1]};
  }
  // Indices into segs_ of one bond's segments, ascending.
  Span segments_of(int bond) const {
    if (bond < 0 || size_t(bond) + 1 >= seg_start_.size()) return {nullptr, nullptr};
    const int32_t* base = seg_index_.data();
    return {base + seg_start_[size_t(bond)], base + seg_start_[size_t(bond) + 1]};
  }

  void push(int bond, Pt s, Pt e, float h, float off, bool j1, bool j2, bool dashed) {
    const BondRecord& r = g_.bonds[size_t(bond)];
    segs_.push_back({bond, r.atom1, r.atom2, s, e, h, off, j1, j2, dashed});
  }

  float inner_trim(int atom, int bond, Pt p, Pt v, Pt n, float side, float length) const {
    const float t0 = (1 - p_.inner_bond_length_ratio) * length / 2;
    float best = -2;
    bool any = false;
    for (int32_t o : around(atom)) {
      if (o == bond) continue;
      if (!g_.contractions.empty() && g_.bond_hidden_by_contraction(o)) continue;
      const Pt q = pos_[size_t(g_.other_atom(o, atom))];
      const Pt d = q - p;
      const float l = quorvane::length(d);
      if (!(l >= 0.001f)) continue;
      const Pt w = d * (1 / l);
      if (side * dot(w, n) > 0.05f) {
        any = true;
        best = std::max(best, dot(w, v));
      }
    }
    if (!any) return t0;
    const float th = std::acos(std::clamp(best, -1.0f, 1.0f));
    const float t = std::tan(th / 2);
    if (t < 0.001f) return t0;
    return std::min(0.4f * length, gap_ / t);
  }

  void inner_line(int bond, Pt p1, Pt p2, Pt start, Pt end, Pt u, Pt n, float length, float side) {
    const BondRecord& r = g_.bonds[size_t(bond)];
    const Pt a = labelled_[size_t(r.atom1)] ? start : (p1 + u * inner_trim(r.atom1, bond, p1, u, n, side, length));
    const Pt b = labelled_[size_t(r.atom2)]
                     ? end
                     : (p2 - u * inner_trim(r.atom2, bond, p2, u * -1, n, side, length));
    const Pt o = n * (side * gap_);
    push(bond, a + o, b + o, hw_in_, side * gap_, false, false, is_mixed_bond_code(r.stereo));
  }

  float side_by_neighbours(int bond, Pt n) const {
    const BondRecord& r = g_.bonds[size_t(bond)];
    int plus = 0, minus = 0;
    for (int32_t e : {r.atom1, r.atom2}) {
      const Pt pe = pos_[size_t(e)];
      for (const auto& [o, other] : BondsAt(g_, e, true)) {
        if (o == bond) continue;
        const float d = dot(pos_[size_t(other)] - pe, n);
        if (d > 1e-6f) ++plus;
        else if (d < -1e-6f) ++minus;
      }
    }
    return plus > minus ? -1.0f : 1.0f;
  }

  void centred(int bond, Pt start, Pt end, Pt n, int stereo) {
    const Pt o = n * (0.5f * gap_);
    push(bond, start + o, end + o, hw_, 0.5f * gap_, true, true, stereo == BS_MIXED2);
    push(bond, start - o, end - o, hw_, -0.5f * gap_, true, true, stereo == BS_MIXED1 || stereo == BS_MIXED2);
  }

  void build_lines(int32_t bond) {
    const BondRecord& r = g_.bonds[size_t(bond)];
    const int order = drawn_bond_order(g_, kekule_, bond);
    const bool dec_multiple = (r.stereo == BS_WEDGE || r.stereo == BS_HASH || r.stereo == BS_BOLD) && order >= 2;
    if (decorated(bond) && !dec_multiple) return;
    if (g_.bond_hidden_by_contraction(bond) || g_.bond_in_skip_set(bond)) return;
    const Pt p1 = pos_[size_t(r.atom1)], p2 = pos_[size_t(r.atom2)];
    const float length = quorvane::length(p2 - p1);
    if (!(length >= 0.1f)) return;
    const Pt u = (p2 - p1) * (1 / length);
    const Pt n{-u.y, u.x};
    Pt start = p1, end = p2;

    const uint8_t f1 = labels_.flags(r.atom1), f2 = labels_.flags(r.atom2);
    const std::vector<labelink::InkBox>* ink1 = f1 & BondLabels::kInk ? labels_.ink[size_t(r.atom1)] : nullptr;
    const std::vector<labelink::InkBox>* ink2 = f2 & BondLabels::kInk ? labels_.ink[size_t(r.atom2)] : nullptr;
    if (ink1 || ink2) {
      const float c1 = ink1 ? max_ray_clearance(p1.x, p1.y, u.x, u.y, *ink1, margin_, hw_, 0.5f * length) : 0;
      const float c2 = ink2 ? max_ray_clearance(p2.x, p2.y, -u.x, -u.y, *ink2, margin_, hw_, 0.5f * length) : 0;
      if (c1 + c2 < length - 1) {
        start = p1 + u * c1;
        end = p2 - u * c2;
      }
    } else if (labels_.boxes) {
      auto offset_of = [&](int a, uint8_t f) { return f & BondLabels::kOffset ? labels_.offset[size_t(a)] : Pt{0, 0}; };
      float c1 = 0, c2 = 0;
      if (f1 & BondLabels::kBox) {
        const Pt hs = labels_.half_size[size_t(r.atom1)];
        c1 = margin_ + std::fabs(u.x) * hs.x + std::fabs(u.y) * hs.y + dot(u, offset_of(r.atom1, f1));
      }
      if (f2 & BondLabels::kBox) {
        const Pt hs = labels_.half_size[size_t(r.atom2)];
        c2 = margin_ + std::fabs(u.x) * hs.x + std::fabs(u.y) * hs.y - dot(u, offset_of(r.atom2, f2));
      }
      c1 = std::max(c1, 0.0f);
      c2 = std::max(c2, 0.0f);
      if (c1 + c2 < length - 2) {
        start = p1 + u * c1;
        end = p2 - u * c2;
      }
    }

    const int D = is_mixed_bond_code(r.stereo) ? 2 : order;
    auto axis = [&](bool dashed) { push(bond, start, end, hw_, 0, true, true, dashed); };
    if (D == 3) {
      if (!dec_multiple) axis(false);
      push(bond, start + n * gap_, end + n * gap_, hw_, gap_, true, true, false);
      push(bond, start - n * gap_, end - n * gap_, hw_, -gap_, true, true, false);
    } else if (D == 2 && (r.dblpos == 1 || r.dblpos == 2) && !dec_multiple) {
      axis(r.stereo == BS_MIXED2);
      inner_line(bond, p1, p2, start, end, u, n, length, r.dblpos == 1 ? 1.0f : -1.0f);
    } else if (D == 2 && r.dblpos == 3 && !dec_multiple) {
      centred(bond, start, end, n, r.stereo);
    } else if (D == 2) {
      if (const int32_t ring = bond_ring_index(rings_, bond); ring >= 0 && size_t(ring) < centres_.size()) {
        const Pt m = (p1 + p2) * 0.5f;
        const float side = dot(centres_[size_t(ring)] - m, n) > 0 ? 1.0f : -1.0f;
        if (!dec_multiple) axis(r.stereo == BS_MIXED2);
        inner_line(bond, p1, p2, start, end, u, n, length, side);
      } else if (dec_multiple) {
        inner_line(bond, p1, p2, start, end, u, n, length, side_by_neighbours(bond, n));
      } else if (g_.implicit_hydrogens(r.atom1) == 0 && g_.implicit_hydrogens(r.atom2) == 0) {
        centred(bond, start, end, n, r.stereo);
      } else {
        axis(r.stereo == BS_MIXED2);
        inner_line(bond, p1, p2, start, end, u, n, length, side_by_neighbours(bond, n));
      }
    } else {
      axis(false);
    }
  }

  void apply_dashes() {
    std::vector<StrokeSegment>& out = w_.segs_out;
    out.clear();
    out.reserve(segs_.size());
    const float dash = std::max(1.25f * gap_, 2 * p_.bond_width);
    const float space = std::max(0.75f * gap_, 1.2f * p_.bond_width);
    for (const StrokeSegment& s : segs_) {
      if (!s.dashed) {
        out.push_back(s);
        continue;
      }
      const float L = length(s.end - s.start);
      if (L < 0.001f) continue;
      const int k = bounded_piece_count((double(L) + space) / (double(dash) + space), 2, true);
      const float scale = L / (float(k) * dash + float(k - 1) * space);
      for (int i = 0; i < k; ++i) {
        const float f0 = float(i) * (dash + space) * scale / L;
        const float f1 = f0 + dash * scale / L;
        StrokeSegment d = s;
        d.start = lerp(s.start, s.end, f0);
        d.end = lerp(s.start, s.end, f1);
        d.join_start = d.join_end = d.dashed = false;
        out.push_back(d);
      }
    }
    segs_.swap(out);
  }

  float occluder_radius(int32_t b) const {
    const BondRecord& r = g_.bonds[size_t(b)];
    float e;
    if (decorated(b)) {
      e = 0.5f * p_.wedge_width;
    } else {
      const int order = drawn_bond_order(g_, kekule_, b);
      if (is_mixed_bond_code(r.stereo) || order == 2) e = gap_ + hw_in_;
      else if (order == 3) e = hw_ + gap_;
      else e = hw_;
    }
    return e + p_.crossing_gap;
  }

  void apply_interruptions() {
    // Label boxes, once per call.
    std::vector<int>& box_atom = w_.box_atom;
    std::vector<std::array<float, 4>>& label_boxes = w_.label_boxes;
    box_atom.clear();
    label_boxes.clear();
    if (labels_.boxes) {
      for (size_t a = 0; a < labels_.has.size(); ++a) {
        const uint8_t f = labels_.has[a];
        if (!(f & BondLabels::kBox) || !g_.is_atom_live(int32_t(a))) continue;
        Pt c = pos_[a];
        if (f & BondLabels::kOffset) c = c + labels_.offset[a];
        const Pt hs = labels_.half_size[a];
        const float hx = hs.x + hw_, hy = 0.68f * hs.y + hw_;
        box_atom.push_back(int(a));
        label_boxes.push_back({c.x - hx, c.y - hy, c.x + hx, c.y + hy});
      }
    }
    // Bond centre lines, for finding crossing candidates.
    std::vector<std::array<float, 4>>& bond_boxes = w_.bond_boxes;
    bond_boxes.assign(size_t(g_.bond_slot_count), {NAN, NAN, NAN, NAN});
    std::vector<float>& lengths = w_.lengths;
    lengths.clear();
    lengths.reserve(size_t(g_.live_bond_count));
    for (int32_t b : g_.bond_slots()) {
      const BondRecord& r = g_.bonds[size_t(b)];
      const Pt a = pos_[size_t(r.atom1)], c = pos_[size_t(r.atom2)];
      bond_boxes[size_t(b)] = {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
      const float l = length(c - a);
      if (std::isfinite(l) && l > 1e-6f) lengths.push_back(l);
    }
    float cell = 1;
    if (!lengths.empty()) {
      std::nth_element(lengths.begin(), lengths.begin() + long(lengths.size() / 2), lengths.end());
      cell = lengths[lengths.size() / 2];
    }
    // The box around every valid label box: a segment clear of it meets none.
    std::array<float, 4> labels_around = kNoBox;
    for (const auto& b : label_boxes) grow_around(labels_around, b);
    BoxGrid& bond_grid = w_.bond_grid;
    BoxGrid& label_grid = w_.label_grid;
    // Every segment asks once of each: a few of them test every box, more file
    // the boxes first.
    const bool few = subset_ != nullptr && segs_.size() <= kFewSegments;
    // Offset lines lie up to a gap beside the axis.
    const float pad = std::fabs(gap_) + hw_ + hw_in_;
    if (subset_) {
      // Only some bonds' lines are asked about: the boxes clear of all their
      // queries (each its bond's box, padded) and of the cells under them are
      // left out of the grid, which finds the same bonds and the same piles.
      std::array<float, 4> u = kNoBox;
      for (const StrokeSegment& s : segs_) grow_around(u, bond_boxes[size_t(s.bond)]);
      const float margin = pad + cell;
      const float x0 = u[0] - margin, y0 = u[1] - margin, x1 = u[2] + margin, y1 = u[3] + margin;
      std::vector<std::array<float, 4>>& near = w_.near_boxes;
      near.assign(bond_boxes.size(), {NAN, NAN, NAN, NAN});
      for (size_t b = 0; b < bond_boxes.size(); ++b) {
        const auto& x = bond_boxes[b];
        if (x[0] <= x1 && x[2] >= x0 && x[1] <= y1 && x[3] >= y0) near[b] = x;
      }
      bond_grid.build(near, cell, few);
    } else {
      bond_grid.build(bond_boxes, cell, few);
    }
    label_grid.build(label_boxes, cell, few);

    // bond -> bonds in front of it, found when first asked for: a range of one list.
    std::vector<int>& occluder_list = w_.occluder_list;
    occluder_list.clear();
    std::vector<std::pair<int, int>>& occluder_range = w_.occluder_range;
    occluder_range.assign(size_t(g_.bond_slot_count), {-1, 0});
    auto occluders_of = [&](int bond) -> std::pair<int, int> {
      std::pair<int, int>& range = occluder_range[size_t(bond)];
      if (range.first >= 0) return range;
      range.first = int(occluder_list.size());
      const BondRecord& r = g_.bonds[size_t(bond)];
      const auto& bb = bond_boxes[size_t(bond)];
      // In a pile of bonds a gap would be hidden by the others anyway.
      if (bond_grid.crowded(bb[0] - pad, bb[1] - pad, bb[2] + pad, bb[3] + pad)) {
        range.second = range.first;
        return range;
      }
      for (int o : bond_grid.query(bb[0] - pad, bb[1] - pad, bb[2] + pad, bb[3] + pad)) {
        if (o == bond) continue;
        const BondRecord& q = g_.bonds[size_t(o)];
        if (q.atom1 == r.atom1 || q.atom1 == r.atom2 || q.atom2 == r.atom1 || q.atom2 == r.atom2) continue;
        if (!g_.bond_drawn_over(o, bond)) continue;
        // A bond that is not drawn leaves no gap in the bonds behind it.
        if (g_.bond_hidden_by_contraction(o) || g_.bond_in_skip_set(o)) continue;
        if (decorated(o) && p_.wedge_width <= 0) continue;
        occluder_list.push_back(o);
      }
      range.second = int(occluder_list.size());
      return range;
    };

    std::vector<StrokeSegment>& out = w_.segs_out;
    out.clear();
    out.reserve(segs_.size());
    std::vector<Interval>& iv = w_.iv;
    std::vector<Interval>& merged = w_.merged;
    for (const StrokeSegment& s : segs_) {
      const Pt d = s.end - s.start;
      const float L = length(d);
      if (L < 0.001f) {
        out.push_back(s);
        continue;
      }
      const Pt us = d * (1 / L);
      iv.clear();
      const std::pair<int, int> occluders = occluders_of(s.bond);
      for (int j = occluders.first; j < occluders.second; ++j) {
        const int o = occluder_list[size_t(j)];
        const BondRecord& q = g_.bonds[size_t(o)];
        const Pt a = pos_[size_t(q.atom1)], b = pos_[size_t(q.atom2)];
        const Pt od = b - a;
        const float l = length(od);
        if (!(l >= 0.001f)) continue;
        const Pt w = od * (1 / l);
        const float sn = cross(us, w);
        if (std::fabs(sn) < 0.087f) continue;
        // s.start + t us = a + k w
        const Pt ap = a - s.start;
        const float t = cross(ap, w) / sn;
        const float k = cross(ap, us) / sn;
        if (!(t > 0 && t < L && k > 0 && k < l)) continue;
        const float h = occluder_radius(o) / std::fabs(sn);
        const float f0 = std::max(0.0f, (t - h) / L), f1 = std::min(1.0f, (t + h) / L);
        if (f1 - f0 > 1e-4f) iv.push_back({f0, f1});
      }
      const float sx0 = std::min(s.start.x, s.end.x), sy0 = std::min(s.start.y, s.end.y);
      const float sx1 = std::max(s.start.x, s.end.x), sy1 = std::max(s.start.y, s.end.y);
      if (labels_around[0] <= sx1 && labels_around[2] >= sx0 && labels_around[1] <= sy1 &&
          labels_around[3] >= sy0 && !label_grid.crowded(sx0, sy0, sx1, sy1)) {
        for (int bi : label_grid.query(sx0, sy0, sx1, sy1)) {
          const int atom = box_atom[size_t(bi)];
          if (atom == s.atom1 || atom == s.atom2) continue;
          const auto& bx = label_boxes[size_t(bi)];
          float t0 = 0, t1 = 1;
          bool ok = true;
          const float o[2] = {s.start.x, s.start.y}, dd[2] = {d.x, d.y};
          for (int axis = 0; axis < 2 && ok; ++axis) {
            const float lo = bx[size_t(axis)], hi = bx[size_t(axis) + 2];
            if (std::fabs(dd[axis]) < 1e-9f) {
              ok = o[axis] >= lo && o[axis] <= hi;
              continue;
            }
            float a = (lo - o[axis]) / dd[axis], b = (hi - o[axis]) / dd[axis];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            ok = t0 <= t1;
          }
          if (!ok) continue;
          if (t0 <= 1e-4f && t1 >= 0.9999f) continue;  // the box swallows the segment
          if (t1 - t0 > 1e-4f) iv.push_back({t0, t1});
        }
      }
      if (iv.empty()) {
        out.push_back(s);
        continue;
      }
      std::sort(iv.begin(), iv.end(), [](const Interval& x, const Interval& y) { return x.a < y.a; });
      merged.clear();
      for (const Interval& x : iv) {
        if (!merged.empty() && x.a <= merged.back().b) merged.back().b = std::max(merged.back().b, x.b);
        else merged.push_back(x);
      }
      if (merged.size() == 1 && merged[0].a <= 0.001f && merged[0].b >= 0.999f) {
        out.push_back(s);
        continue;
      }
      float from = 0;
      auto piece = [&](float f0, float f1) {
        if (f1 - f0 <= 0.001f) return;
        StrokeSegment c = s;
        c.start = lerp(s.start, s.end, f0);
        c.end = lerp(s.start, s.end, f1);
        c.join_start = s.join_start && f0 <= 1e-6f;
        c.join_end = s.join_end && f1 >= 0.999999f;
        out.push_back(c);
      };
      for (const Interval& x : merged) {
        piece(from, x.a);
        from = x.b;
      }
      piece(from, 1);
    }
    segs_.swap(out);
  }

  void index_segments() {
    seg_start_.assign(size_t(g_.bond_slot_count) + 2, 0);
    for (const StrokeSegment& t : segs_) ++seg_start_[size_t(t.bond) + 2];
    for (size_t b = 2; b < seg_start_.size(); ++b) seg_start_[b] += seg_start_[b - 1];
    seg_index_.assign(segs_.size(), 0);
    for (size_t i = 0; i < segs_.size(); ++i) seg_index_[size_t(seg_start_[size_t(segs_[i].bond) + 1]++)] = int(i);
  }

  bool joined_end(const StrokeSegment& s, bool at_start) const {
    const int atom = at_start ? s.atom1 : s.atom2;
    const bool flag = at_start ? s.join_start : s.join_end;
    return flag && !labelled_[size_t(atom)] && around(atom).size() >= 2;
  }

  // Marks the incident bonds whose axis line is joined at the atom.
  void flag_axis_joins() {
    for (int32_t atom : g_.atom_slots())
      for (int k = incident_start_[size_t(atom)]; k < incident_start_[size_t(atom) + 1]; ++k) {
        if (!(around_flags_[size_t(k)] & kUsable)) continue;
        for (int si : segments_of(incident_[size_t(k)])) {
          const StrokeSegment& t = segs_[size_t(si)];
          if (std::fabs(t.offset) > 1e-6f) continue;
          if ((t.atom1 == atom && t.join_start) || (t.atom2 == atom && t.join_end)) {
            around_flags_[size_t(k)] |= kAxisJoin;
            break;
          }
        }
      }
  }

  // The nearest neighbour bond around an atom on one side of direction v.
  struct Neighbour {
    float turn = 1e9f;
    Pt w{};
    int bond = -1;
    bool found = false;
  };
  // The nearest neighbours counter-clockwise (side +1) and clockwise (side -1)
  // from v, among the incident entries other than bond whose flags hold need.
  void nearest_neighbours(int atom, int bond, Pt v, uint8_t need, Neighbour& ccw, Neighbour& cw) const {
    for (int k = incident_start_[size_t(atom)]; k < incident_start_[size_t(atom) + 1]; ++k) {
      const int32_t o = incident_[size_t(k)];
      if (o == bond || (around_flags_[size_t(k)] & need) != need) continue;
      const Pt w = around_dir_[size_t(k)];
      // The turn from v to w, counter-clockwise, as a pseudo-angle in (0, 4]
      // (a full turn is 4, a straight continuation 0 counted as a full turn):
      // it orders directions as the angle does, without an arctangent.
      float phi = turn_from(cross(v, w), dot(v, w));
      if (phi <= 0) phi += 4;
      if (phi >= 1e-9f && phi < ccw.turn) ccw = {phi, w, o, true};
      const float back = 4 - phi;
      if (back >= 1e-9f && back < cw.turn) cw = {back, w, o, true};
    }
  }

  // Nearest neighbour bond around atom on side sigma from direction v.
  bool nearest_neighbour(int atom, int bond, Pt v, float sigma, Pt& w_out, int& nb_out) const {
    Neighbour ccw, cw;
    nearest_neighbours(atom, bond, v, kUsable, ccw, cw);
    const Neighbour& n = sigma < 1 ? cw : ccw;
    if (!n.found) return false;
    w_out = n.w;
    nb_out = n.bond;
    return true;
  }

  // The corners on both sides of one end of an axis line, side +1 and side -1:
  // one walk around the atom finds the nearest neighbour each way.
  void miter_corners(const StrokeSegment& s, bool at_start, Pt& plus, Pt& minus) const {
    const int atom = at_start ? s.atom1 : s.atom2;
    const Pt P = pos_[size_t(atom)];
    const Pt E = at_start ? s.start : s.end;
    const Pt F = at_start ? s.end : s.start;
    const Pt v = (F - E) * (1 / length(F - E));
    const Pt m{-v.y, v.x};
    const float h = s.half_width;
    const float d0 = dot(E - P, m);
    Neighbour ccw, cw;
    nearest_neighbours(atom, s.bond, v, kUsable | kAxisJoin, ccw, cw);
    auto corner = [&](float sigma, bool found, Pt w) {
      const Pt E0 = P + m * (sigma * h + d0);
      if (!found) return E0;
      const Pt b = v + w;
      const float lb = length(b);
      if (lb < 0.001f) return E0;
      const Pt bh = b * (1 / lb);
      const float vb = cross(v, bh);
      if (std::fabs(vb) < 0.001f) return E0;
      const float lim = 3 * (std::fabs(d0) + h) + 2 * p_.bond_width;
      const float lambda = std::clamp(cross(P - E0, bh) / vb, -lim, lim);
      return E0 + v * lambda;
    };
    const Pt c_ccw = corner(1, ccw.found, ccw.w), c_cw = corner(-1, cw.found, cw.w);
    // Side +1 turns counter-clockwise at the start and clockwise at the end.
    plus = at_start ? c_ccw : c_cw;
    minus = at_start ? c_cw : c_ccw;
  }

  void end_fill(const StrokeSegment& s, bool at_start, Pt ns, std::vector<BondPolygon>& out) const {
    const int atom = at_start ? s.atom1 : s.atom2;
    const Pt P = pos_[size_t(atom)];
    const Pt E = at_start ? s.start : s.end;
    const Pt F = at_start ? s.end : s.start;
    const Pt v = (F - E) * (1 / length(F - E));
    const float o = s.offset > 0 ? 1.0f : -1.0f;
    const float h = s.half_width;
    const Pt O = E + ns * (o * h), I = E - ns * (o * h);
    const float sigma = at_start ? o : -o;
    Pt w;
    int nb;
    if (!nearest_neighbour(atom, s.bond, v, sigma, w, nb)) return;
    if (dot(w, v) < -0.866f) return;
    const Pt perp{-v.y, v.x};
    bool have = false;
    Pt foot{};
    float best = -1e30f;
    {
      for (int si : segments_of(nb)) {
        const StrokeSegment& t = segs_[size_t(si)];
        const bool joined = (t.atom1 == atom) ? t.join_start : t.join_end;
        if (!joined) continue;
        const Pt td = t.end - t.start;
        const float tl = length(td);
        if (!(tl > 1e-6f)) continue;
        const Pt tu = td * (1 / tl);
        const Pt tn{-tu.y, tu.x};
        for (float e : {t.half_width, -t.half_width}) {
          const Pt base = t.start + tn * e;
          const Pt f = base + tu * dot(P - base, tu);
          const float score = sigma * dot(f - P, perp);
          if (score > best) {
            best = score;
            foot = f;
            have = true;
          }
        }
      }
    }
    if (!have) return;
    const float k = cross(O - I, w);
    const float c = cross(v, w);
    if (std::fabs(k) < 0.001f || std::fabs(c) < 0.001f) return;
    const float t = cross(foot - I, w) / k;
    const float lim = 3 * (std::fabs(s.offset) + h) + 2 * p_.bond_width;
    auto ext = [&](Pt X) { return X + v * std::clamp(cross(foot - X, w) / c, -lim, lim); };
    BondPolygon poly;
    poly.bond = s.bond;
    if (t < 0)
      poly.points = {O, I, ext(I), ext(O)};
    else
      poly.points = {O, lerp(I, O, std::min(t, 1.0f)), ext(O)};
    out.push_back(std::move(poly));
  }

  void outline(const StrokeSegment& s, std::vector<BondPolygon>& out) const {
    const Pt d = s.end - s.start;
    const float L = length(d);
    if (!(L > 1e-6f)) return;
    const Pt us = d * (1 / L);
    const Pt ns{-us.y, us.x};
    const float h = s.half_width;
    const bool j1 = joined_end(s, true), j2 = joined_end(s, false);
    BondPolygon poly;
    poly.bond = s.bond;
    if (std::fabs(s.offset) < 1e-6f) {
      Pt a_plus = s.start + ns * h, a_minus = s.start - ns * h;
      Pt b_plus = s.end + ns * h, b_minus = s.end - ns * h;
      if (j1) miter_corners(s, true, a_plus, a_minus);
      if (j2) miter_corners(s, false, b_plus, b_minus);
      poly.points.reserve(size_t(4 + j1 + j2));
      poly.points.push_back(a_plus);
      if (j1) poly.points.push_back(pos_[size_t(s.atom1)]);
      poly.points.push_back(a_minus);
      poly.points.push_back(b_minus);
      if (j2) poly.points.push_back(pos_[size_t(s.atom2)]);
      poly.points.push_back(b_plus);
      out.push_back(std::move(poly));
      return;
    }
    poly.points = {s.start + ns * h, s.start - ns * h, s.end - ns * h, s.end + ns * h};
    out.push_back(std::move(poly));
    if (j1) end_fill(s, true, ns, out);
    if (j2) end_fill(s, false, ns, out);
  }

  const MoleculeGraph& g_;
  const std::map<int, int>& kekule_;
  const std::vector<int32_t>& rings_;
  const std::vector<Pt>& centres_;
  const std::function<bool(int)>& has_label_;
  const BondLabels& labels_;
  float margin_;
  const guirender::MiterStrokeParams& p_;
  const BondSubset* subset_;
  static constexpr size_t kFewSegments = 16;
  float hw_ = 1, hw_in_ = 1, gap_ = 6;
  MiterStoreLease lease_;
  MiterStore& w_;
  std::vector<Pt>& pos_;
  std::vector<uint8_t>& labelled_;
  std::vector<uint8_t>& decorated_;  // bond_has_decoration by bond slot
  std::vector<int32_t>& incident_;
  std::vector<int>& incident_start_;  // atom -> its first entry in incident_
  static constexpr uint8_t kUsable = 1, kAxisJoin = 2;
  std::vector<Pt>& around_dir_;         // unit direction of each incident_ entry from its atom
  std::vector<uint8_t>& around_flags_;  // kUsable: not decorated, not too short; kAxisJoin
  std::vector<StrokeSegment>& segs_;
  std::vector<int32_t>& seg_index_;  // segs_ indices by bond
  std::vector<int>& seg_start_;      // bond -> its first entry in seg_index_
};

}  // namespace

void compute_mitered_bond_geometry(const MoleculeGraph& graph, const std::map<int, int>& kekule_orders,
                                   const std::vector<int32_t>& ring_of_bond,
                                   const std::vector<bondgeom::Pt>& ring_centres, const ScreenMap& to_screen,
                                   const std::function<bool(int)>& atom_has_label, const BondLabels& labels,
                                   float label_margin, const guirender::MiterStrokeParams& params,
                                   std::vector<BondPolygon>& out, const BondSubset* subset) {
  MiterBuilder b(graph, kekule_orders, ring_of_bond, ring_centres, to_screen, atom_has_label, labels, label_margin,
                 params, subset);
  b.run(out);
}

uint64_t mitered_boxes_looked_at() { return boxes_looked_at; }

void compute_wide_join_geometry(const MoleculeGraph& g, const ScreenMap& to_screen,
                                const std::function<bool(int)>& atom_has_label, float r,
                                std::vector<BondPolygon>& out, const std::vector<uint8_t>* only_atoms) {
  auto map = [&](int a) {
    const AtomRecord& rec = g.atoms[size_t(a)];
    return to_screen ? to_screen(rec.x, rec.y) : Pt{rec.x, rec.y};
  };
  struct Dir {
    Pt w;
    float angle;
    int bond;
  };
  std::vector<Dir> dirs;
  auto wide_here = [&](int32_t a, const BondRecord& rec) {
    return rec.stereo == BS_BOLD || (rec.stereo == BS_WEDGE && rec.atom2 == a);
  };
  for (int32_t a : g.atom_slots()) {
    if (only_atoms && (size_t(a) >= only_atoms->size() || !(*only_atoms)[size_t(a)])) continue;
    // Most atoms have fewer than two wide strokes: those are passed over first.
    int wide = 0;
    for (const auto& e : BondsAt(g, a, false)) wide += wide_here(a, g.bonds[size_t(e.first)]) ? 1 : 0;
    if (wide < 2) continue;
    if (atom_has_label && atom_has_label(a)) continue;
    if (g.atom_hidden_by_contraction(a)) continue;
    const Pt P = map(a);
    dirs.clear();
    for (const auto& [b, other] : BondsAt(g, a, false)) {
      const BondRecord& rec = g.bonds[size_t(b)];
      if (!wide_here(a, rec)) continue;
      if (g.bond_hidden_by_contraction(b) || g.bond_in_skip_set(b)) continue;
      const Pt d = map(other) - P;
      const float l = length(d);
      if (!(l >= 0.1f)) continue;
      const Pt w = d * (1 / l);
      dirs.push_back({w, std::atan2(w.y, w.x), b});
    }
    if (dirs.size() < 2) continue;
    std::sort(dirs.begin(), dirs.end(), [](const Dir& x, const Dir& y) { return x.angle < y.angle; });
    for (size_t i = 0; i < dirs.size(); ++i) {
      const Dir& di = dirs[i];
      const Dir& dj = dirs[(i + 1) % dirs.size()];
      float phi = dj.angle - di.angle;
      while (phi <= 0) phi += 2 * float(M_PI);
      if (phi > 3.1425927f) continue;
      const Pt wi = di.w, wj = dj.w;
      const float c = cross(wi, wj);
      if (std::fabs(c) < 0.001f) continue;
      const Pt C = c > 0 ? (P + Pt{wi.y, -wi.x} * r) : (P + Pt{-wi.y, wi.x} * r);
      const Pt D = c >= 0 ? (P + Pt{-wj.y, wj.x} * r) : (P + Pt{wj.y, -wj.x} * r);
      const Pt X = C + wi * (cross(D - C, wj) / c);
      BondPolygon poly;
      poly.bond = di.bond;
      poly.atom = a;
      if (length(X - P) > 4 * r)
        poly.points = {P, C, D};
      else
        poly.points = {P, C, X, D};
      float area = 0;
      for (size_t k = 0; k < poly.points.size(); ++k) {
        const Pt p0 = poly.points[k], p1 = poly.points[(k + 1) % poly.points.size()];
        area += p0.x * p1.y - p1.x * p0.y;
      }
      if (area < 0) std::reverse(poly.points.begin(), poly.points.end());
      out.push_back(std::move(poly));
    }
  }
}

}  // namespace quorvane
