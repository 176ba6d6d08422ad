#include "chem/canonical/atom_invariants.h"

#include <algorithm>
#include <numeric>

namespace quorvane::canonical {

AtomInvariants atom_invariants(const MoleculeGraph& g, int32_t atom, int64_t degree) {
  const AtomRecord& r = g.atoms[size_t(atom)];
  const int64_t h = r.explicit_h >= 0 ? r.explicit_h : g.implicit_hydrogens(atom);
  return {r.elem, degree, h, r.charge, r.aromatic ? 1 : 0, r.iso, r.radical, r.atom_map};
}

void InvariantPool::collect_atoms(const MoleculeGraph& g) {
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

void InvariantPool::collect_rows(const MoleculeGraph& g, const RankContext& c) {
  rows.clear();
  const size_t n = atoms.size();
  if (inv.size() < n) inv.resize(n);
  for (size_t k = 0; k < n; ++k) {
    rows.push_back(atom_invariants(g, atoms[k], int64_t(c.neigh(int(k)).size())));
    inv[k].assign(rows.back().begin(), rows.back().end());
  }
  inv.resize(n);
}

// A row as keys that order and compare as the row does: element, degree,
// hydrogens, charge, aromatic flag, isotope and radical in hi, the atom map
// in lo; false for values outside those fields.
bool InvariantPool::pack(const AtomInvariants& v, Key& k) {
  auto in = [](int64_t x, int64_t lo, int64_t hi) { return x >= lo && x <= hi; };
  if (!in(v[0], 0, 255) || !in(v[1], 0, 255) || !in(v[2], 0, 255) || !in(v[3], -128, 127) ||
      !in(v[4], 0, 255) || !in(v[5], 0, 65535) || !in(v[6], 0, 255) || v[7] < 0)
    return false;
  k.hi = uint64_t(v[0]) << 56 | uint64_t(v[1]) << 48 | uint64_t(v[2]) << 40 |
         uint64_t(v[3] + 128) << 32 | uint64_t(v[4]) << 24 | uint64_t(v[5]) << 8 | uint64_t(v[6]);
  k.lo = uint64_t(v[7]);
  return true;
}

std::vector<int> InvariantPool::initial() {
  const int n = int(rows.size());
  order.resize(size_t(n));
  std::vector<int> ranks(size_t(n), 0);
  // Rows whose values lie in the usual ranges sort as two packed keys.
  keys.resize(size_t(n));
  bool packed = true;
  for (int p = 0; p < n && packed; ++p) packed = pack(rows[size_t(p)], keys[size_t(p)]);
  if (packed) {
    for (int p = 0; p < n; ++p) keys[size_t(p)].index = p;
    std::sort(keys.begin(), keys.end(),
              [](const Key& x, const Key& y) { return x.hi != y.hi ? x.hi < y.hi : x.lo < y.lo; });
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

}  // namespace quorvane::canonical
