// The hash the plan cache keys drawings by: a word per field of the records the
// drawing reads (shared by the whole-graph key and the keys of single atoms and
// bonds that a rebuild for what changed compares).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/checksums.h"
#include "core/graph.h"

namespace quorvane::plan_detail {

struct KeyHash {
  Fnv1a64 h;
  void i(int64_t v) { h.word(uint64_t(v)); }
  void f(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h.word(bits);
  }
  void s(const std::string& t) {
    h.word(t.size());
    for (char c : t) h.byte(uint8_t(c));
  }
  template <typename T>
  void ints(const std::vector<T>& v) {
    h.word(v.size());
    for (const T& x : v) i(int64_t(x));
  }
};

inline void hash_atom(KeyHash& k, const AtomRecord& a) {
  k.i(a.elem);
  k.i(a.iso);
  k.i(a.charge);
  k.i(a.radical);
  k.i(a.explicit_h);
  k.i(a.chirality);
  k.i(a.stereocentre);
  k.i(a.aromatic);
  k.f(a.x);
  k.f(a.y);
  k.f(a.z);
  k.i(a.atom_map);
  k.i(a.color);
  k.i(a.label_flags);
  k.i(a.label_show);
  k.i(a.group);
  k.i(a.spin);
  k.i(a.flags);
  k.i(a.mol_slot);
  k.i(a.cycle_tag);
}

// A bond's drawn fields without its ends (a key that must survive a renumbering
// compares the ends apart).
inline void hash_bond_fields(KeyHash& k, const BondRecord& b) {
  k.i(b.order);
  k.i(b.bond_type);
  k.i(b.stereo);
  k.i(b.color);
  k.i(b.depth);
  k.i(b.dblpos);
  k.i(b.aromatic);
}

inline void hash_bond(KeyHash& k, const BondRecord& b) {
  k.i(b.atom1);
  k.i(b.atom2);
  hash_bond_fields(k, b);
}

inline void hash_charge_mark(KeyHash& k, const ChargeMark& m) {
  k.f(m.dx);
  k.f(m.dy);
  k.f(m.scale);
}

inline void hash_atom_query(KeyHash& k, const AtomQuery& q) {
  k.i(q.kind);
  k.ints(q.r_numbers);
  k.s(q.group_label);
  k.ints(q.elements);
  k.i(q.negated);
  k.s(q.smarts);
}

inline void hash_bond_query(KeyHash& k, const BondQuery& q) {
  k.i(q.kind);
  k.i(q.topology);
  k.s(q.smarts);
}

}  // namespace quorvane::plan_detail
