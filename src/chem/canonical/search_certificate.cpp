// Signatures and certificates of the canonical search: the constitution in rank
// order, stored stereo against ranks, and the original graph's drawn bonds and
// hydrogen counts.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "chem/canonical/canonical_search.h"
#include "chem/canonical/stereo_refinement.h"
#include "chem/stereo_perception.h"
#include "core/hydrogen_folding.h"

namespace quorvane::canonical {

// Lays the per-atom rows of base_ end to end in inv_flat_, atom p owning the values from
// inv_at_[p] up to inv_at_[p + 1]. It has to run before signature or structure_certificate, which
// read these tables and rely on sig_len_.
void CanonicalSearch::prepare_signature() {
  const int n = c_.n;
  inv_at_.assign(size_t(n) + 1, 0);
  inv_flat_.clear();
  for (int p = 0; p < n; ++p) {
    inv_flat_.insert(inv_flat_.end(), base_[size_t(p)].begin(), base_[size_t(p)].end());
    inv_at_[size_t(p) + 1] = int32_t(inv_flat_.size());
  }
  eight_wide_ = inv_flat_.size() == 8 * size_t(n);
  signature_ready_ = true;
  // Each atom adds its row, a -2 marker and a neighbour count, and each arc adds a bond class and
  // a rank. Three atoms with rows of eight and four arcs give 24 + 6 + 8 = 38.
  // structure_certificate sizes its buffer by this, so a value added to signature must be counted
  // here too.
  sig_len_ = inv_flat_.size() + 2 * size_t(n) + 2 * c_.arcs.size();
  inv_class_ = given_classes_;
}

// Fills order_ with atom positions by ascending rank, and within a tied rank by inv_class_. Ranks
// index start_ directly, so they must lie in 0..n-1.
void CanonicalSearch::order_by_signature(const std::vector<int>& ranks) {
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
  // Placing advances each cell's start to its end, which leaves start_[r] and start_[r + 1] as the
  // bounds of rank r. Ranks {1, 0, 1} give order_ {1, 0, 2} and start_ {0, 1, 3, ...}: rank 0
  // holds slot 0, rank 1 holds slots 1 and 2.
  for (int p = 0; p < n; ++p) order_[size_t(start_[size_t(ranks[size_t(p)]) + 1]++)] = p;
  for (int r = 0; r < n; ++r) {
    const int b = start_[size_t(r)], e = start_[size_t(r) + 1];
    // Insertion sort inside one cell. The strict comparison keeps atoms of equal class in position
    // order.
    for (int i = b + 1; i < e; ++i)
      for (int j = i; j > b && inv_class_[size_t(order_[size_t(j)])] <
                                   inv_class_[size_t(order_[size_t(j) - 1])];
           --j)
        std::swap(order_[size_t(j)], order_[size_t(j) - 1]);
  }
}

// Feeds the sink one record per atom in order_: -2, the atom's row, its neighbour count, then its
// (bond class, neighbour rank) pairs sorted. The sort removes the influence of the order in which
// neighbours are stored.
template <class Sink>
void CanonicalSearch::signature(const std::vector<int>& ranks, Sink& out) {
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
      // Insertion sort while packing: larger keys move up one slot until v fits. Class 2 with rank
      // 5 packs to 2 * 2^32 + 5, after any rank of class 1 and before class 2 with rank 7.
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
    // Above 16 neighbours the fixed array is too small, so the same insertion sort runs on pairs_,
    // whose storage is reused between atoms. The values come out in the same order as from packed
    // keys.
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

// The sinks the search feeds signatures to.
template void CanonicalSearch::signature(const std::vector<int>&, ValueWriter&);
// The template's body is in this source file, so a further sink type used from another one needs
// its own instantiation here.
template void CanonicalSearch::signature(const std::vector<int>&, ValueHash&);

// Needs prepare_signature and prepare_certificate to have run. The structure goes first because
// original_part_bound finds the original graph's values by skipping structure_length_ values from
// the start.
std::vector<int64_t> CanonicalSearch::certificate(const std::vector<int>& ranks) {
  std::vector<int64_t> cert;
  cert.reserve(inv_flat_.size() + size_t(c_.n) * 2 + 4 * c_.arcs.size() + 16);
  structure_certificate(ranks, cert);
  append_original(ranks, cert);
  return cert;
}

// Lists the bonds with both ends among the search's atoms. For a whole graph it scans the bond
// slots; otherwise it walks only the adjacency of its own atoms, so the cost follows the part and
// not the graph.
void CanonicalSearch::collect_listed_bonds() {
  const MoleculeGraph& g = c_.g;
  listed_bonds_.clear();
  if (c_.whole_graph()) {
    for (int32_t b : g.bond_slots()) {
      const BondRecord& br = g.bonds[size_t(b)];
      if (c_.position(br.atom1) >= 0 && c_.position(br.atom2) >= 0) listed_bonds_.push_back(b);
    }
    return;
  }
  for (int32_t a : c_.atoms) {
    const auto it = g.adjacency.find(a);
    if (it == g.adjacency.end()) continue;
    // A bond is taken only from its atom1 end, so meeting it again from atom2 adds nothing.
    // Liveness is tested before the record is read.
    for (const auto& [b, other] : it->second)
      if (g.is_bond_live(b) && g.bonds[size_t(b)].atom1 == a && c_.position(g.bonds[size_t(b)].atom2) >= 0)
        listed_bonds_.push_back(b);
  }
  // Ascending ids make the list independent of adjacency order, and sorting puts equal ids side by
  // side, as unique needs.
  std::sort(listed_bonds_.begin(), listed_bonds_.end());
  listed_bonds_.erase(std::unique(listed_bonds_.begin(), listed_bonds_.end()), listed_bonds_.end());
}

// Gathers once what does not depend on ranks: atoms with a parity, bonds with a mark to record,
// and the bonds and atoms whose fields differ between the original and the searched graph. Each
// certificate then visits these short lists only.
void CanonicalSearch::prepare_certificate() {
  const MoleculeGraph& g = c_.g;
  chiral_pos_.clear();
  for (int p = 0; p < c_.n; ++p)
    if (g.atoms[size_t(c_.atoms[size_t(p)])].chirality != 0) chiral_pos_.push_back(p);
  mark_bonds_.clear();
  diff_bonds_.clear();
  collect_listed_bonds();
  all_bonds_listed_ = listed_bonds_.size() == size_t(g.live_bond_count);
  for (int32_t b : listed_bonds_) {
    const BondRecord& br = g.bonds[size_t(b)];
    if (br.bond_type == BT_HYDROGEN || br.stereo != BS_NONE || br.bond_type == BT_DATIVE)
      mark_bonds_.push_back(b);
    // The original is read by the same bond ids as the searched graph. A bond with equal order,
    // type and aromatic flag adds nothing to the original's part.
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
  // Comes last because it builds its rows from diff_bonds_ and diff_atom_pos_.
  prepare_original_rows();
}

// Indexes the differing bonds by atom position: the rows of position p run from drawn_at_[p] to
// drawn_at_[p + 1]. Without an original the ranges stay empty and atom_row_ stays at -1.
// append_original and walk_original_part both read these tables.
void CanonicalSearch::prepare_original_rows() {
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
    // A bond from an atom to itself gets one row, not two, or it would be written twice. The size
    // of drawn_rows_ is therefore an upper limit.
    if (v != u) ++drawn_at_[size_t(v) + 1];
  }
  for (int p = 0; p < n; ++p) drawn_at_[size_t(p) + 1] += drawn_at_[size_t(p)];
  // Filling moves these copied cursors, so drawn_at_ keeps the true starts.
  fill_.assign(drawn_at_.begin(), drawn_at_.end() - 1);
  for (int32_t b : diff_bonds_) {
    const BondRecord& o = original_->bonds[size_t(b)];
    // Eight bits per field, order highest, so comparing the packed numbers compares order, then
    // type, then aromatic. Order 2, type 0, aromatic 1 packs to 0x020001.
    const uint32_t fields =
        uint32_t(o.order) << 16 | uint32_t(o.bond_type) << 8 | uint32_t(o.aromatic);
    const auto [u, v] = ends(b);
    drawn_rows_[size_t(fill_[size_t(u)]++)] = {v, fields};
    if (v != u) drawn_rows_[size_t(fill_[size_t(v)]++)] = {u, fields};
  }
  for (size_t k = 0; k < diff_atom_pos_.size(); ++k)
    atom_row_[size_t(diff_atom_pos_[k])] = int32_t(k);
}

void CanonicalSearch::structure_certificate(const std::vector<int>& ranks,
                                            std::vector<int64_t>& cert, const int64_t* sig) {
  const MoleculeGraph& g = c_.g;
  // A signature passed in must hold sig_len_ values made from these same ranks; it is copied
  // instead of being computed again.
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
      // The stored parity refers to the graph's reference order, so it is restated against
      // ascending ranks: neighbours ranked {4, 1, 7} need one swap, and mark 1 becomes 2. Without
      // three or four distinct ranks there is no such parity, and 11 or 12 records the raw mark,
      // apart from the restated 1 and 2.
      int64_t value = 10 + rec.chirality;
      if ((rr.size() == 3 || rr.size() == 4) && all_distinct(rr))
        value = odd_permutation(rr) ? flip12(rec.chirality) : rec.chirality;
      // Sorted only after the parity is read, since sorting destroys the order it depends on.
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
      // The -1 in the third field sets hydrogen bonds apart from other marks, which hold 0 or 1
      // there.
      marks.push_back({lo, hi, -1, 0, 0});
      continue;
    }
    if (br.stereo == BS_NONE && br.bond_type != BT_DATIVE) continue;
    const bool atom1_low = r1 < r2;
    int64_t value = br.stereo;
    if (br.stereo == BS_DB_CONF1 || br.stereo == BS_DB_CONF2) {
      value = double_bond_mark_against_ranks(br.atom1, br.atom2, br.stereo, ranks);
    } else if (br.stereo == BS_UP || br.stereo == BS_DOWN) {
      const int32_t old_frame = bond_reference_end(g, b);
      const int32_t lo_atom = atom1_low ? br.atom1 : br.atom2;
      const int32_t hi_atom = atom1_low ? br.atom2 : br.atom1;
      // The reference end is chosen by rank. If the higher atom has a neighbour ranked below lo,
      // the bond counts as a closure and is read from the higher atom. With neighbours ranked 2
      // and 4 on an atom ranked 6, bond 4-6 is a closure and bond 2-6 is not.
      bool closure = false;
      for (int32_t nb : g.neighbors(hi_atom, false)) {
        const int32_t rn = rank_of(ranks, nb);
        if (rn >= 0 && rn < lo) closure = true;
      }
      const int32_t new_frame = closure ? hi_atom : lo_atom;
      // Up and down swap meaning when the bond is read from its other end, so the mark flips only
      // if the reference end changed.
      if (new_frame != old_frame) value = br.stereo == BS_UP ? BS_DOWN : BS_UP;
    } else if (br.stereo == BS_WEDGE || br.stereo == BS_HASH || br.stereo >= 11) {
      // These marks depend on which end is atom1, so that is folded into the low bit: a mark of 11
      // gives 23 when atom1 has the lower rank, otherwise 22.
      value = br.stereo * 2 + (atom1_low ? 1 : 0);
    }
    // 0 means not dative; 2 or 1 tells whether atom1 is the lower-ranked end, which keeps the
    // bond's direction.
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
    // As with atoms, the parity of the references is taken before they are sorted. References with
    // equal ranks leave config as stored.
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
    // The length goes in front because the member list varies from element to element.
    cert.push_back(int64_t(v.size()));
    cert.insert(cert.end(), v.begin(), v.end());
  }

  structure_length_ = cert.size();
}

// Appends the differing bonds, then the differing atoms, in rank order. walk_original_part
// compares against these values one by one, so markers, field order and sorting must stay the same
// in both.
void CanonicalSearch::append_original(const std::vector<int>& ranks, std::vector<int64_t>& cert) {
  if (!original_) return;
  const int n = c_.n;
  const size_t at = cert.size();
  pos_of_rank_.assign(size_t(n), -1);
  for (int p = 0; p < n; ++p) {
    const int r = ranks[size_t(p)];
    // Inverting the ranks works only for a permutation. A repeated or out-of-range rank goes to
    // the sorting version.
    if (r < 0 || r >= n || pos_of_rank_[size_t(r)] >= 0) {
      append_original_sorted(ranks, cert, at);
      return;
    }
    pos_of_rank_[size_t(r)] = p;
  }
  cert.resize(at + 6 * diff_bonds_.size() + 4 * diff_atom_pos_.size());
  int64_t* bond_out = cert.data() + at;
  // One walk over the ranks fills both blocks, the atom block starting right after the last bond
  // record. The pointers hold because cert is not resized again while they are in use.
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
      // Each bond has a row at both ends and is written from the lower-ranked one. Equality passes
      // for a bond from an atom to itself.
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

// Builds the same records by sorting, for ranks with ties or atoms with over 16 rows. It first
// cuts cert back to `at`, dropping whatever append_original had begun to write.
void CanonicalSearch::append_original_sorted(const std::vector<int>& ranks,
                                             std::vector<int64_t>& cert, size_t at) {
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
  // Sized by the bonds kept, since those with an unranked end were passed over.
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

// Restates a double bond mark against the lowest-ranked neighbour at each end instead of the first
// listed one. Each end whose reference changes flips the mark, so two changes cancel; an end
// without neighbours changes nothing. The mark must be BS_DB_CONF1 or BS_DB_CONF2.
int64_t CanonicalSearch::double_bond_mark_against_ranks(int32_t u, int32_t v, uint8_t mark,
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

}  // namespace quorvane::canonical
