// Stereo element candidates: which single bonds can be stereo axes, which atoms
// centre a cumulene, the reference atoms of each end, an equivalence classification
// that tells stereogenic ends from symmetric ones, and the signed measure whose sign
// is a configuration.
#include "core/stereo_candidates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/graph.h"
#include "core/wedge_parity.h"

namespace quorvane {

namespace {

bool is_axis_bond_order(const BondRecord& b) { return b.order == 1; }

void append_axis_candidate(std::vector<StereoCandidate>& list, int32_t a, int32_t b) {
  StereoCandidate c;
  c.kind = SE_AXIS;
  c.centre = -1;
  c.end0 = std::min(a, b);
  c.end1 = std::max(a, b);
  c.inner0 = c.end1;
  c.inner1 = c.end0;
  list.push_back(c);
}

}  // namespace

PositionIndex::PositionIndex(const std::vector<int32_t>& ids, const std::vector<Vec3>& positions)
    : positions_(&positions) {
  index_.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) index_.emplace(ids[i], i);
}

const Vec3* PositionIndex::find(int32_t id) const {
  auto it = index_.find(id);
  if (it == index_.end() || it->second >= positions_->size()) return nullptr;
  return &(*positions_)[it->second];
}

bool MoleculeGraph::atom_has_pi_bond(int32_t atom) const {
  if (!is_atom_live(atom)) return false;
  if (atoms[size_t(atom)].aromatic) return true;
  for (int32_t b : incident_bonds(atom, false)) {
    const BondRecord& br = bonds[size_t(b)];
    if (br.aromatic || br.order == 2) return true;
  }
  return false;
}

bool MoleculeGraph::is_conjugable_atom(int32_t atom) const {
  if (!is_atom_live(atom)) return false;
  const std::vector<int32_t> nb = neighbors(atom, false);
  const int connections = int(nb.size()) + implicit_hydrogens(atom);
  if (connections != 2 && connections != 3) return false;
  if (atom_has_pi_bond(atom)) return true;
  const int z = atoms[size_t(atom)].elem;
  if (z == 7 || z == 8 || z == 15 || z == 16) {
    // A lone pair conjugates through a neighbour that has a pi bond.
    for (int32_t n : nb)
      if (atom_has_pi_bond(n)) return true;
  }
  return false;
}

bool MoleculeGraph::is_conjugated_single_bond(int32_t a, int32_t b) const {
  if (!is_atom_live(a) || !is_atom_live(b)) return false;
  const int32_t bond = bond_between(a, b);
  if (bond < 0) return false;
  const BondRecord& br = bonds[size_t(bond)];
  if (!is_axis_bond_order(br)) return false;
  if (br.aromatic && bond_in_ring(a, b)) return false;
  if (bond_in_small_ring(a, b, 7)) return false;
  if (neighbors(a, false).size() < 2 || neighbors(b, false).size() < 2) return false;
  return is_conjugable_atom(a) && is_conjugable_atom(b);
}

std::vector<StereoCandidate> MoleculeGraph::cumulene_candidates() const {
  std::vector<StereoCandidate> out;
  for (int32_t atom : atom_slots()) {
    if (neighbors(atom, false).size() != 2) continue;
    int32_t ends[2], inner[2];
    if (!find_cumulene_ends(atom, -1, ends, inner)) continue;
    StereoCandidate c;
    c.kind = SE_CUMULENE;
    c.centre = atom;
    c.end0 = ends[0];
    c.end1 = ends[1];
    c.inner0 = inner[0];
    c.inner1 = inner[1];
    out.push_back(c);
  }
  return out;
}

void MoleculeGraph::axis_candidates_at(int32_t atom, int32_t skip_bond,
                                       std::vector<StereoCandidate>& list) const {
  if (!is_atom_live(atom)) return;
  for (int32_t b : incident_bonds(atom, false)) {
    if (b == skip_bond) continue;
    const int32_t c = other_atom(b, atom);
    if (!is_conjugated_single_bond(atom, c)) continue;
    const int32_t lo = std::min(atom, c), hi = std::max(atom, c);
    const bool known = std::any_of(list.begin(), list.end(), [&](const StereoCandidate& s) {
      return s.kind == SE_AXIS && s.end0 == lo && s.end1 == hi;
    });
    if (!known) append_axis_candidate(list, lo, hi);
  }
}

bool has_space_marks(const MoleculeGraph& graph) {
  for (int32_t b : graph.bond_slots()) {
    const uint8_t s = graph.bonds[size_t(b)].stereo;
    if (s == BS_WEDGE || s == BS_HASH || s == BS_BOLD) return true;
  }
  return false;
}

std::vector<StereoCandidate> MoleculeGraph::stereo_element_candidates() const {
  std::vector<StereoCandidate> out = cumulene_candidates();
  const bool drawn = has_space_marks(*this);
  // Axes are only offered once the drawing marks something in space.
  if (!drawn) return out;
  for (int32_t b : bond_slots()) {
    const BondRecord& br = bonds[size_t(b)];
    if (br.bond_type == BT_HYDROGEN) continue;
    if (!is_conjugated_single_bond(br.atom1, br.atom2)) continue;
    if (atoms[size_t(br.atom1)].chirality != 0 || atoms[size_t(br.atom2)].chirality != 0) continue;
    append_axis_candidate(out, br.atom1, br.atom2);
  }
  return out;
}

bool MoleculeGraph::element_from_candidate(const StereoCandidate& candidate,
                                           StereoElement& element) const {
  element = StereoElement{};
  element.kind = candidate.kind;
  element.focus = candidate.centre;
  element.end0 = candidate.end0;
  element.end1 = candidate.end1;
  const int32_t ends[2] = {candidate.end0, candidate.end1};
  const int32_t inner[2] = {candidate.inner0, candidate.inner1};
  for (int i = 0; i < 2; ++i) {
    const int32_t end = ends[i];
    if (!is_atom_live(end)) return false;
    std::vector<int32_t> subs;
    for (int32_t n : neighbors(end, false))
      if (n != inner[i]) subs.push_back(n);
    std::sort(subs.begin(), subs.end());
    if (candidate.kind == SE_CUMULENE) {
      // The end atom stands for its single implicit hydrogen.
      if (subs.size() == 1 && implicit_hydrogens(end) == 1) subs.push_back(end);
      if (subs.size() != 2) return false;
      if (i == 0) {
        element.ref0 = subs[0];
        element.ref1 = subs[1];
      } else {
        element.ref2 = subs[0];
        element.ref3 = subs[1];
      }
    } else {
      if (subs.size() != 1 && subs.size() != 2) return false;
      (i == 0 ? element.ref0 : element.ref3) = subs[0];
    }
  }
  if (candidate.kind == SE_AXIS) {
    element.ref1 = element.end0;
    element.ref2 = element.end1;
  }
  element.config = 1;
  return is_stereo_element_valid(element);
}

bool MoleculeGraph::bond_marks_element_end(int32_t atom, int32_t bond) const {
  if (!is_bond_live(bond)) return false;
  const int32_t o = other_atom(bond, atom);
  for (const StereoCandidate& c : cumulene_candidates()) {
    if (c.end0 == atom && o != c.inner0) return true;
    if (c.end1 == atom && o != c.inner1) return true;
  }
  std::vector<StereoCandidate> axes;
  axis_candidates_at(atom, bond, axes);
  return !axes.empty();
}

// The refinement splits classes by the sorted (neighbour class, bond part) codes of
// their atoms until no class splits, then numbers the classes in order of first
// appearance along the id list. A pass over every atom would make a long chain
// quadratic (it needs about half its length in passes), so each pass only looks at
// atoms next to an atom that changed class in the pass before: every other atom
// of a class still has the codes that put it there, and a class keeps its number
// for the group that holds such an untouched atom (else for its largest group).
// Every pass splits exactly as a full pass would, so the stable partition is the
// same.
std::vector<int> MoleculeGraph::atom_equivalence_classes(const std::vector<int32_t>& ids) const {
  const size_t n = ids.size();
  if (n == 0) return {};
  // Position of each listed atom (its first listing), by atom id.
  std::vector<int32_t> index(size_t(std::max(atom_slot_count, 0)), -1);
  for (size_t i = 0; i < n; ++i)
    if (ids[i] >= 0 && ids[i] < atom_slot_count && index[size_t(ids[i])] < 0) index[size_t(ids[i])] = int32_t(i);

  // First-pass invariants and, per atom, its listed neighbours with the bond part
  // of their codes (1 for an aromatic bond, plus 2 x order), in compressed rows.
  std::vector<std::array<int64_t, 5>> first(n, std::array<int64_t, 5>{});
  std::vector<int32_t> link_at(n + 1, 0);
  std::vector<std::pair<int32_t, int64_t>> links;
  for (size_t i = 0; i < n; ++i) {
    link_at[i] = int32_t(links.size());
    if (!is_atom_live(ids[i])) continue;
    const AtomRecord& a = atoms[size_t(ids[i])];
    int64_t degree = 0, order_sum = 0;
    if (auto it = adjacency.find(ids[i]); it != adjacency.end()) {
      for (const auto& [b, other] : it->second) {
        if (!is_bond_live(b)) continue;
        const BondRecord& br = bonds[size_t(b)];
        if (br.bond_type == BT_HYDROGEN) continue;
        ++degree;
        order_sum += br.order;
        const int32_t j = other >= 0 && other < atom_slot_count ? index[size_t(other)] : -1;
        if (j < 0) continue;
        links.emplace_back(j, (is_aromatic_bond(br) ? 1 : 0) + 2 * int64_t(br.order));
      }
    }
    first[i] = {a.elem, degree, a.charge, a.aromatic ? 1 : 0, order_sum};
  }
  link_at[n] = int32_t(links.size());

  // Classes by first-pass invariants. Each class is a range of `order`
  // [start, end); where[i] is atom i's place there.
  std::vector<int> cls(n);
  std::vector<int32_t> order(n), where(n), start, end;
  {
    for (size_t i = 0; i < n; ++i) order[i] = int32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return first[size_t(x)] < first[size_t(y)]; });
    for (size_t k = 0; k < n; ++k) {
      const int32_t i = order[k];
      if (k == 0 || first[size_t(order[k - 1])] != first[size_t(i)]) {
        if (k > 0) end.push_back(int32_t(k));
        start.push_back(int32_t(k));
      }
      cls[size_t(i)] = int(start.size()) - 1;
      where[size_t(i)] = int32_t(k);
    }
    end.push_back(int32_t(n));
  }

  // The refinement splits classes by the sorted (neighbour class, bond part)
  // codes of their atoms until no class splits. A pass over every atom would make
  // a long chain quadratic (it needs about half its length in passes), so each
  // pass only looks at atoms next to an atom that changed class in the pass
  // before: every other atom of a class still has the codes that put it there,
  // and a class keeps its number for the group that holds such an untouched atom
  // (else for its largest group). Every pass splits exactly as a full pass would,
  // so the stable partition is the same.
  std::vector<char> queued(n, 1);
  std::vector<int32_t> work(n);
  for (size_t i = 0; i < n; ++i) work[i] = int32_t(i);
  std::vector<std::pair<int, int64_t>> codes;  // the codes of a class's entries, flat
  std::vector<int32_t> code_at;
  std::vector<int32_t> entries;  // indices into code_at, sorted by codes
  std::vector<int32_t> entry_atom;
  std::vector<std::pair<int32_t, int>> moves;
  auto codes_less = [&](int32_t x, int32_t y) {
    return std::lexicographical_compare(codes.begin() + code_at[size_t(x)], codes.begin() + code_at[size_t(x) + 1],
                                        codes.begin() + code_at[size_t(y)], codes.begin() + code_at[size_t(y) + 1]);
  };
  auto codes_equal = [&](int32_t x, int32_t y) {
    return std::equal(codes.begin() + code_at[size_t(x)], codes.begin() + code_at[size_t(x) + 1],
                      codes.begin() + code_at[size_t(y)], codes.begin() + code_at[size_t(y) + 1]);
  };
  // Moves atom m to the tail of its class's range, just before *tail.
  auto to_tail = [&](int32_t m, int32_t& tail) {
    --tail;
    const int32_t other = order[size_t(tail)];
    order[size_t(where[size_t(m)])] = other;
    where[size_t(other)] = where[size_t(m)];
    order[size_t(tail)] = m;
    where[size_t(m)] = tail;
  };
  for (size_t pass = 1; pass < n && !work.empty(); ++pass) {
    // The queued atoms by class.
    std::sort(work.begin(), work.end(), [&](int32_t x, int32_t y) {
      return cls[size_t(x)] != cls[size_t(y)] ? cls[size_t(x)] < cls[size_t(y)] : x < y;
    });
    moves.clear();
    for (size_t w = 0; w < work.size();) {
      const int c = cls[size_t(work[w])];
      size_t e = w;
      while (e < work.size() && cls[size_t(work[e])] == c) ++e;
      const int32_t size = end[size_t(c)] - start[size_t(c)];
      if (size >= 2) {
        // The queued members and, when the class has one, a member left untouched.
        entry_atom.assign(work.begin() + long(w), work.begin() + long(e));
        int32_t untouched = -1;
        if (e - w < size_t(size))
          for (int32_t k = start[size_t(c)]; k < end[size_t(c)]; ++k)
            if (!queued[size_t(order[size_t(k)])]) {
              untouched = order[size_t(k)];
              entry_atom.push_back(untouched);
              break;
            }
        codes.clear();
        code_at.assign(1, 0);
        for (int32_t m : entry_atom) {
          const size_t from = codes.size();
          for (int32_t k = link_at[size_t(m)]; k < link_at[size_t(m) + 1]; ++k)
            codes.emplace_back(cls[size_t(links[size_t(k)].first)], links[size_t(k)].second);
          std::sort(codes.begin() + long(from), codes.end());
          code_at.push_back(int32_t(codes.size()));
        }
        entries.resize(entry_atom.size());
        for (size_t k = 0; k < entries.size(); ++k) entries[k] = int32_t(k);
        std::stable_sort(entries.begin(), entries.end(), codes_less);
        // Groups of equal codes: the one holding the untouched member keeps the
        // class, else the largest.
        size_t groups = 0, kept_start = 0, kept_size = 0;
        for (size_t g = 0; g < entries.size();) {
          size_t h = g + 1;
          while (h < entries.size() && codes_equal(entries[g], entries[h])) ++h;
          ++groups;
          bool has_untouched = false;
          for (size_t k = g; k < h; ++k) has_untouched = has_untouched || entry_atom[size_t(entries[k])] == untouched;
          if (has_untouched) {
            kept_start = g;
            kept_size = size_t(-1);
          } else if (kept_size != size_t(-1) && h - g > kept_size) {
            kept_start = g;
            kept_size = h - g;
          }
          g = h;
        }
        if (groups >= 2) {
          // Every other group takes a range at the tail of the class's range; the
          // new numbers are given at the end of the pass, when no code reads them.
          int32_t tail = end[size_t(c)];
          for (size_t g = 0; g < entries.size();) {
            size_t h = g + 1;
            while (h < entries.size() && codes_equal(entries[g], entries[h])) ++h;
            if (g != kept_start) {
              const int32_t group_end = tail;
              for (size_t k = g; k < h; ++k) to_tail(entry_atom[size_t(entries[k])], tail);
              const int fresh = int(start.size());
              start.push_back(tail);
              end.push_back(group_end);
              for (int32_t k = tail; k < group_end; ++k) moves.emplace_back(order[size_t(k)], fresh);
            }
            g = h;
          }
          end[size_t(c)] = tail;
        }
      }
      w = e;
    }
    for (int32_t i : work) queued[size_t(i)] = 0;
    work.clear();
    for (const auto& [m, c] : moves) cls[size_t(m)] = c;
    for (const auto& [m, c] : moves) {
      (void)c;
      for (int32_t k = link_at[size_t(m)]; k < link_at[size_t(m) + 1]; ++k) {
        const int32_t j = links[size_t(k)].first;
        if (!queued[size_t(j)]) {
          queued[size_t(j)] = 1;
          work.push_back(j);
        }
      }
    }
  }

  // Number the classes in order of first appearance along the id list.
  std::vector<int> renumber(start.size(), -1);
  int count = 0;
  std::vector<int> out(n);
  for (size_t i = 0; i < n; ++i) {
    int& r = renumber[size_t(cls[i])];
    if (r < 0) r = count++;
    out[i] = r;
  }
  return out;
}

std::unordered_map<int32_t, int> MoleculeGraph::atom_equivalence_class_map() const {
  std::vector<int32_t> ids;
  for (int32_t a : atom_slots()) ids.push_back(a);
  const std::vector<int> classes = atom_equivalence_classes(ids);
  std::unordered_map<int32_t, int> out;
  out.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) out.emplace(ids[i], classes[i]);
  return out;
}

std::vector<std::pair<int, int>> MoleculeGraph::stereogenic_axes() const {
  const std::unordered_map<int32_t, int> cls = atom_equivalence_class_map();
  std::vector<std::pair<int, int>> out;
  for (int32_t b : bond_slots()) {
    const BondRecord& br = bonds[size_t(b)];
    if (br.bond_type == BT_HYDROGEN) continue;
    if (!is_conjugated_single_bond(br.atom1, br.atom2)) continue;
    bool fails = false;
    for (int side = 0; side < 2 && !fails; ++side) {
      const int32_t x = side == 0 ? br.atom1 : br.atom2;
      const int32_t y = side == 0 ? br.atom2 : br.atom1;
      std::vector<int32_t> subs;
      for (int32_t n : neighbors(x, false))
        if (n != y) subs.push_back(n);
      if (subs.size() == 2 && cls.at(subs[0]) == cls.at(subs[1])) fails = true;
      if (subs.size() == 1 && implicit_hydrogens(x) != 1) fails = true;
    }
    if (!fails) out.emplace_back(std::min(br.atom1, br.atom2), std::max(br.atom1, br.atom2));
  }
  return out;
}

std::vector<StereoElement> MoleculeGraph::possible_stereo_elements() const {
  std::vector<StereoElement> out;
  for (const StereoCandidate& c : cumulene_candidates()) {
    StereoElement e;
    if (element_from_candidate(c, e)) out.push_back(e);
  }
  for (const auto& [a, b] : stereogenic_axes()) {
    StereoCandidate c;
    c.kind = SE_AXIS;
    c.end0 = a;
    c.end1 = b;
    c.inner0 = b;
    c.inner1 = a;
    StereoElement e;
    if (element_from_candidate(c, e)) out.push_back(e);
  }
  return out;
}

double stereo_element_signed_measure(const MoleculeGraph& graph, const StereoElement& element,
                                     const std::vector<int32_t>& ids,
                                     const std::vector<Vec3>& positions, double* magnitude) {
  return stereo_element_signed_measure(graph, element, PositionIndex(ids, positions), magnitude);
}

double stereo_element_signed_measure(const MoleculeGraph& graph, const StereoElement& element,
                                     const PositionIndex& positions, double* magnitude) {
  if (magnitude) *magnitude = 0.0;
  const int32_t refs[4] = {element.ref0, element.ref1, element.ref2, element.ref3};
  Vec3 p[4];
  for (int k = 0; k < 4; ++k) {
    const Vec3* at = positions.find(refs[k]);
    if (!at) return 0.0;
    p[k] = *at;
    const bool hydrogen_stand_in =
        element.kind == SE_CUMULENE && (refs[k] == element.end0 || refs[k] == element.end1);
    if (!hydrogen_stand_in) continue;
    // The implicit hydrogen of the end, one unit away opposite its two bonds.
    const int32_t e = refs[k];
    if (!graph.is_atom_live(e)) return 0.0;
    const std::vector<int32_t> nb = graph.neighbors(e, false);
    if (nb.size() != 2) return 0.0;
    Vec3 s = {0, 0, 0};
    for (int32_t n : nb) {
      const Vec3* q = positions.find(n);
      if (!q) return 0.0;
      const Vec3 v = {(*q)[0] - (*at)[0], (*q)[1] - (*at)[1], (*q)[2] - (*at)[2]};
      const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      if (l < 1e-9) return 0.0;
      for (int i = 0; i < 3; ++i) s[size_t(i)] += v[size_t(i)] / l;
    }
    const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    if (sl < 1e-9) return 0.0;
    for (int i = 0; i < 3; ++i) p[k][size_t(i)] = (*at)[size_t(i)] - s[size_t(i)] / sl;
  }
  const double v = signed_volume(p[0], p[1], p[2], p[3]);
  if (magnitude) {
    auto dist = [](const Vec3& a, const Vec3& b) {
      return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                       (a[2] - b[2]) * (a[2] - b[2]));
    };
    *magnitude = dist(p[1], p[0]) * dist(p[2], p[0]) * dist(p[3], p[2]);
  }
  return v;
}

}  // namespace quorvane
