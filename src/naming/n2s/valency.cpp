// The builder's valency model: element ceilings, default and allowed valencies, the
// per-atom valency rules and the four-pass search for atoms with room for a bond.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "core/valence_limits.h"
#include "naming/n2s/build_state.h"

namespace quorvane::naming {
namespace {

enum : int {
  kH = 1, kHe = 2, kLi = 3, kBe = 4, kB = 5, kC = 6, kN = 7, kO = 8, kF = 9, kNe = 10, kNa = 11, kMg = 12,
  kAl = 13, kSi = 14, kP = 15, kS = 16, kCl = 17, kAr = 18, kK = 19, kCa = 20, kGa = 31, kGe = 32, kAs = 33,
  kSe = 34, kBr = 35, kKr = 36, kRb = 37, kSr = 38, kIn = 49, kSn = 50, kSb = 51, kTe = 52, kI = 53,
  kXe = 54, kCs = 55, kBa = 56, kTl = 81, kPb = 82, kBi = 83, kPo = 84, kAt = 85, kRn = 86, kFr = 87,
  kRa = 88,
};

// Nitrogen is left out here, as are oxygen and fluorine from the next two: they do not take the
// expanded valencies that allowed_valencies lists for these groups.
bool is_pnictogen(int z) { return z == kP || z == kAs || z == kSb || z == kBi; }
bool is_chalcogen_s(int z) { return z == kS || z == kSe || z == kTe; }
bool is_halogen_cl(int z) { return z == kCl || z == kBr || z == kI || z == kAt; }

// Table 4, columns for the charges -3 to +4; -1 where the table is blank.
using FallbackRow = std::array<int, 8>;
constexpr int X = -1;
// Index 3 is the neutral column, so a charge q is read at q + 3: nitrogen with +1 is read at index
// 4, which holds 4. X says that the table has no value, unlike 0, which says that no bonds are
// possible.
FallbackRow fallback_row(int z) {
  switch (z) {
    case kH: return {X, X, X, 1, 0, X, X, X};
    case kHe: case kNe: case kAr: return {X, X, X, 0, X, X, X, X};
    case kNa: case kK: case kRb: case kCs: return {X, X, 0, 1, 0, X, X, X};
    case kLi: case kFr: return {X, X, X, 1, 0, X, X, X};
    case kBe: case kCa: case kSr: case kBa: case kRa: return {X, X, X, 2, 1, 0, X, X};
    case kMg: return {X, X, X, 2, X, 0, X, X};
    case kB: return {X, 3, 4, 3, 2, 1, X, X};
    case kC: return {X, 2, 3, 4, 3, 2, X, X};
    case kN: return {X, 1, 2, 3, 4, 3, X, X};
    case kO: return {X, 0, 1, 2, 5, 4, X, X};
    case kF: return {X, X, 0, 1, 2, 5, X, X};
    case kAl: return {X, 5, 4, 3, 2, 1, 0, X};
    case kGa: case kIn: return {X, 5, 4, 3, 0, 1, 0, X};
    case kSi: return {X, 2, 5, 4, 3, 2, X, X};
    case kGe: return {X, 6, 5, 4, 3, X, X, 0};
    case kSn: return {X, 6, 5, 4, 3, 0, X, 0};
    case kPb: return {X, 6, 5, 4, 3, 0, X, X};
    case kP: return {X, 7, 6, 5, 4, 3, X, X};
    case kAs: return {0, 7, 6, 5, 4, 3, X, X};
    case kSb: case kBi: return {X, 7, 6, 5, 4, 3, 0, X};
    case kS: case kSe: case kTe: return {X, 0, 7, 6, 5, 4, X, X};
    case kPo: return {X, X, X, 6, X, X, X, X};
    case kCl: case kBr: case kI: case kAt: return {X, X, 2, 7, 6, 5, X, X};
    case kKr: return {X, X, X, 2, X, X, X, X};
    case kXe: case kRn: return {X, X, X, 8, X, X, X, X};
    case kTl: return {X, X, X, 3, X, X, X, X};
    default: return {X, X, X, X, X, X, X, X};
  }
}

}  // namespace

// 99 stands for no ceiling, and substitutable_hydrogen_count has to skip it or it would fill the
// atom with hydrogens up to 99. Carbon is among these.
int max_valency(int z) {
  switch (z) {
    case kH: case kF: return 1;
    case kB: case kN: case kSi: return 4;
    case kO: case kTl: return 3;
    case kC: return 99;
    case kP: case kS: case kGe: case kAs: case kSe: case kSn: case kSb: case kTe: case kPb: case kBi: case kPo:
      return 6;
    case kCl: case kBr: case kI: case kAt: return 7;
    case kLi: case kNa: case kK: case kRb: case kCs: case kFr: return 1;
    case kBe: case kMg: case kCa: case kSr: case kBa: case kRa: return 2;
    case kAl: case kGa: case kIn: return 3;
    default: return 99;  // metals, noble gases, 113 to 118 and unknown numbers
  }
}

int default_valency(int z) {
  switch (z) {
    case kF: case kCl: case kBr: case kI: case kAt: return 1;
    case kO: case kS: case kSe: case kTe: case kPo: return 2;
    case kB: case kN: case kAl: case kP: case kGa: case kAs: case kIn: case kSb: case kTl: case kBi: return 3;
    case kC: case kSi: case kGe: case kSn: case kPb: return 4;
    default: return -1;
  }
}

// Lists run upwards because atom_valency takes the first value that is large enough: neutral
// sulfur that needs 3 gets 4. An empty list, as for carbon and oxygen, means no rule here, not
// valency 0, which is written {0}.
std::vector<int> allowed_valencies(int z, int q) {
  if (z == kB) {
    switch (q) {
      case -2: return {3};
      case -1: return {4};
      case 0: return {3};
      case 1: return {2};
      case 2: return {1};
      default: return {};
    }
  }
  if (z == kN) {
    switch (q) {
      case -2: return {1};
      case -1: return {2};
      case 0: return {3};
      case 1: return {4};
      case 2: return {3};
      default: return {};
    }
  }
  if (is_pnictogen(z)) {
    switch (q) {
      case -3: return {0};
      case -2: return {1, 3, 5, 7};
      case -1: return {2, 4, 6};
      case 0: return {3, 5};
      case 1: return {4};
      case 2: return {3};
      default: return {};
    }
  }
  if (is_chalcogen_s(z)) {
    switch (q) {
      case -2: return {0};
      case -1: return {1, 3, 5, 7};
      case 0: return {2, 4, 6};
      case 1: return {3, 5};
      case 2: return {4};
      default: return {};
    }
  }
  if (is_halogen_cl(z)) {
    switch (q) {
      case -1: return {0, 2};
      case 0: return {1, 3, 5, 7};
      case 1: return {2, 4, 6};
      case 2: return {3, 5};
      default: return {};
    }
  }
  return {};
}

bool has_no_allowed_valencies(int z, int q) { return allowed_valencies(z, q).empty(); }

int fallback_max_valency(int z, int q) {
  // Guards the index into the eight columns and gives the same -1 as a blank entry.
  if (q < -3 || q > 4) return -1;
  return fallback_row(z)[size_t(q + 3)];
}

// Covers carbon, silicon, germanium and oxygen, for which allowed_valencies has no entry, but not
// the halogens.
std::vector<int> neutral_valencies(int z) {
  switch (z) {
    case kB: case kN: return {3};
    case kC: case kSi: case kGe: return {4};
    case kO: return {2};
    case kP: case kAs: case kSb: case kBi: return {3, 5};
    case kS: case kSe: case kTe: return {2, 4, 6};
    default: return {};
  }
}

// Returns how many hydrogens the atom has above a usual valency, or below it if negative, when
// that difference equals the size of the charge. NH4 with +1 gives 4 - 3 = 1, and NH2 with -1
// gives 2 - 3 = -1.
int heteroatom_valency_adjustment(const AtomRecord& h) {
  const int d = default_valency(h.elem);
  if (d == -1) return 0;
  const int k = h.explicit_h > 0 ? h.explicit_h : 0;
  const int c = std::abs(int(h.charge));
  if (k == d && h.charge == 0) return 0;
  if (std::abs(k - d) == c) return k - d;
  std::vector<int> options;
  if (h.elem == kB || h.elem == kN) options = {3};
  else if (is_pnictogen(h.elem)) options = {3, 5};
  else if (is_chalcogen_s(h.elem)) options = {2, 4, 6};
  else if (is_halogen_cl(h.elem)) options = {1, 3, 5, 7};
  // The default did not fit, so the listed valencies are tried upwards: phosphorus with 6
  // hydrogens and charge -1 misses 3 but fits 5 and gives 1. The sign follows the hydrogens, not
  // the charge.
  for (int v : options)
    if (std::abs(k - v) == c) return k - v;
  return 0;
}

int expected_aromatic_valency(int z) {
  switch (z) {
    case kB: case kAl: case kGa: case kIn: case kTl: case kN: case kP: case kAs: case kSb: case kBi: return 3;
    case kC: case kSi: case kGe: case kSn: case kPb: return 4;
    case kO: case kS: case kSe: case kTe: case 80: return 2;
    case kF: case kCl: case kBr: case kI: return 1;
    default: return -1;
  }
}

// ---- per-atom rules ------------------------------------------------------------------

void Frag::resize_atom_arrays() {
  // Arrays grow and do not shrink, so values already set stay. A new atom starts with hydrogen
  // allowed, outside rings, with no spare valency and no proton adjustment.
  const size_t n = size_t(graph.atom_slot_count);
  if (locants.size() < n) locants.resize(n);
  if (in_ring.size() < n) in_ring.resize(n, 0);
  if (may_carry_hydrogen.size() < n) may_carry_hydrogen.resize(n, 1);
  if (spare_valency.size() < n) spare_valency.resize(n, 0);
  if (proton_adjustment.size() < n) proton_adjustment.resize(n, 0);
}

int Frag::incoming_valency(int32_t atom) const {
  // Counts bonds of this graph by their stored order. Bonds still queued between fragments are not
  // in it and have to be added by the caller.
  int sum = 0;
  for (int32_t b : graph.incident_bonds(atom)) sum += graph.bonds[size_t(b)].order;
  return sum;
}

int Frag::explicit_valency(int32_t atom) const {
  auto it = explicit_valencies.find(atom);
  return it == explicit_valencies.end() ? -1 : it->second + proton(atom);
}

// A valency set explicitly wins even if it is below required. Otherwise the result is at least
// required: neutral sulfur gives 2 for up to 2, then 4. When nothing fits, required itself comes
// back, which leaves the caller no free room.
int Frag::atom_valency(int32_t atom, int required) const {
  const int ev = explicit_valency(atom);
  if (ev >= 0) return ev;
  const int adjust = proton(atom);
  const int dv = default_valency(element(atom));
  // A charged atom may use its default only with a proton adjustment: nitrogen with +1 and an
  // adjustment of 1 has 3 + 1 = 4. Without one, the list for its charge decides.
  if ((charge(atom) == 0 || adjust != 0) && dv >= 0 && dv + adjust >= required) return dv + adjust;
  for (int v : allowed_valencies(element(atom), charge(atom)))
    if (v >= required) return v;
  return required;
}

// Looks at element and charge, not at the bonds present, so the result can lie below what the atom
// already carries; equivalence_valency raises it where no valency is set.
int Frag::expected_valency(int32_t atom) const {
  const int ev = explicit_valency(atom);
  if (ev >= 0) return ev;
  const int v = valence_for_charge(element(atom), charge(atom));
  return v > 0 ? v : max_valency(element(atom));
}

int Frag::substitutable_hydrogen_count(int32_t atom, int extra) const {
  if (!carries_hydrogen(atom)) return 0;
  const int used = placed_out_valency(atom) + incoming_valency(atom) + extra;
  int v = atom_valency(atom, used);
  const int z = element(atom), q = charge(atom);
  // Without an allowed list, atom_valency may just have handed back used, which would read as no
  // hydrogens. The valence for the charge is asked instead, and the element's ceiling if that is
  // not positive or already exceeded.
  if (v <= used && has_no_allowed_valencies(z, q)) {
    const int c = valence_for_charge(z, q);
    if (c > 0 && used <= c) {
      v = c;
    } else {
      const int m = max_valency(z);
      if (m > 0 && m != 99) v = std::max(m, used);
    }
  }
  return std::max(v - used, 0);
}

int BuildState::substitutable_hydrogen_count(const Frag* f, int32_t atom) const {
  int extra = 0;
  // Queued bonds are not in the graph yet but do use up hydrogens. The two ends are tested
  // separately, so a bond with both ends on this atom counts twice.
  for (const InterFragmentBond& b : pending_bonds) {
    if (b.order <= 0) continue;
    if (b.frag_a == f && b.atom_a == atom) extra += b.order;
    if (b.frag_b == f && b.atom_b == atom) extra += b.order;
  }
  return f->substitutable_hydrogen_count(atom, extra);
}

bool Frag::is_reserved_atom(int32_t atom) const {
  return reserved_atoms.count(atom) != 0 ||
         std::find(functional_atoms.begin(), functional_atoms.end(), atom) != functional_atoms.end();
}

std::string Frag::sub_type() const { return token ? token->attribute_or("subType", "") : std::string(); }

bool Frag::is_unpreferred_atom(int32_t atom, int promised) const {
  if (suffix_atom_set.count(atom)) return true;
  const int z = element(atom);
  // This catches the oxygen of OH or the sulfur of SH, where bond orders and promised valency add
  // up to 1. A doubly bonded oxygen adds up to 2 and is not caught.
  if ((z == kO || z == kS || z == kSe || z == kTe) && sub_type() != "heteroStem" &&
      incoming_valency(atom) + promised == 1 && placed_out_valency(atom) == 0 && charge(atom) == 0)
    return true;
  return is_reserved_atom(atom);
}

int Frag::equivalence_valency(int32_t atom) const {
  const int ev = explicit_valency(atom);
  if (ev >= 0) return ev;
  return std::max(expected_valency(atom), incoming_valency(atom) + placed_out_valency(atom));
}

// ---- the atom search -----------------------------------------------------------------

std::vector<int32_t> Frag::suitable_atoms_among(const std::vector<int32_t>& list, int32_t preferred, int count,
                                                int valency, bool count_out_atoms, bool no_fallback,
                                                const PromisedValency* promised) const {
  std::vector<int32_t> live;
  for (int32_t a : list)
    if (graph.is_atom_live(a)) live.push_back(a);
  if (live.empty()) return {};
  size_t start = 0;
  if (preferred >= 0) {
    auto it = std::find(live.begin(), live.end(), preferred);
    if (it == live.end())
      throw std::runtime_error("ZODEV Bug: preferredAtom should be part of the list of atoms to search through");
    start = size_t(it - live.begin());
  }
  const size_t n = live.size();
  auto promised_of = [&](int32_t a) {
    if (!promised) return 0;
    auto it = promised->find(a);
    return it == promised->end() ? 0 : it->second;
  };
  auto out_of = [&](int32_t a) { return count_out_atoms ? placed_out_valency(a) : 0; };
  auto append = [](std::vector<int32_t>& v, int32_t a, int times) {
    for (int i = 0; i < times; ++i) v.push_back(a);
  };
  auto strict_pass = [&](bool first) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < n; ++i) {
      // The search wraps round: with 4 atoms and start 2 the order is 2, 3, 0, 1, so entries of
      // the preferred atom come first.
      const int32_t a = live[(start + i) % n];
      const int p = promised_of(a);
      // A request for one place may use the preferred atom even when it is reserved or
      // unpreferred.
      const bool exempt = count == 1 && a == preferred;
      if (!exempt && (first ? is_unpreferred_atom(a, p) : is_reserved_atom(a))) continue;
      const int spare_v = spare(a) ? 1 : 0;
      const int bonds = incoming_valency(a);
      const int out_v = out_of(a);
      int v = atom_valency(a, bonds + p + out_v);
      const int h = atom_rec(a).explicit_h;
      if (h > 0) v = std::max(v, h + bonds);
      // One entry per bond of the asked valency: carbon with valency 4 and one single bond has
      // room for 3, which gives three entries for valency 1 but one for valency 2. Zero or
      // negative room adds nothing; valency must not be 0.
      append(out, a, (v - spare_v - bonds - p - out_v) / valency);
    }
    return out;
  };
  // Ignores the reserved and unpreferred marks and measures room against the set valency or the
  // maximum for the charge.
  auto fallback_pass = [&](bool with_spare) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < n; ++i) {
      const int32_t a = live[(start + i) % n];
      int v = explicit_valency(a);
      if (v < 0) v = fallback_max_valency(element(a), charge(a));
      // No table value is read as no limit, so the atom gets as many entries as were asked for.
      if (v < 0) {
        if (count > 0) append(out, a, count);
        continue;
      }
      const int spare_v = with_spare && spare(a) ? 1 : 0;
      append(out, a, (v - spare_v - out_of(a) - incoming_valency(a) - promised_of(a)) / valency);
    }
    return out;
  };
  // Passes go from strict to lax: the first holds back suffix atoms, terminal chalcogens and
  // reserved atoms, the second reserved ones only, the third uses the table maximum, and the last
  // also ignores spare valency. The first pass with enough entries returns them all, perhaps more
  // than count, so a caller can see whether there was a choice; a short result is dropped.
  std::vector<int32_t> r = strict_pass(true);
  if (int(r.size()) >= count) return r;
  r = strict_pass(false);
  if (int(r.size()) >= count) return r;
  if (no_fallback) return {};
  r = fallback_pass(true);
  if (int(r.size()) >= count) return r;
  r = fallback_pass(false);
  if (int(r.size()) >= count) return r;
  return {};
}

std::vector<int32_t> Frag::next_suitable_atom(int32_t preferred, int count, int valency, bool count_out_atoms,
                                              bool no_fallback, const PromisedValency* promised) const {
  return suitable_atoms_among(atoms, preferred, count, valency, count_out_atoms, no_fallback, promised);
}

bool Frag::has_atom_for_valency(int valency) const {
  // The default atom is tried first and, as one place is asked for, is exempt from the reserved
  // marks; the fallback passes are allowed.
  return !next_suitable_atom(default_in_atom, 1, valency, true, false, nullptr).empty();
}

}  // namespace quorvane::naming
