// Atom parity from wedges: reads the wedge and hash bonds at an atom (or, for a
// structure with z coordinates, its 3D neighbourhood lifted by the marks) and turns
// them into the atom's stored parity, keeps stored parities in step with the
// drawing, and answers which mark shows a stored parity.
#include "core/wedge_parity.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "core/graph.h"
#include "platform/environment.h"

namespace quorvane {

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

bool finite(float v) { return std::isfinite(v); }

// The stored parity of an atom re-expressed in another neighbour order; 0 when the
// stored parity is unusable or the orders do not compare.
int stored_parity_in_order(uint8_t chirality, const std::vector<int32_t>& stored_order,
                           const std::vector<int32_t>& order) {
  if (chirality != 1 && chirality != 2) return 0;
  // An odd reordering swaps 1 and 2: parity 1 for the order a, b, c, d is parity 2 for b, a, c, d.
  const int r = permutation_parity(stored_order, order);
  if (r < 0) return 0;
  return r == 0 ? chirality : 3 - chirality;
}

}  // namespace

double triple_product(const Vec3& a, const Vec3& b, const Vec3& c) {
  return a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// Six times the volume of the tetrahedron. It is zero for coplanar points and changes sign when
// two points are swapped, which is what makes it usable as a parity; the origin followed by the
// unit points on x, y and z gives 1.
double signed_volume(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  return triple_product(sub(p1, p0), sub(p2, p0), sub(p3, p0));
}

// Returns 0 for an even and 1 for an odd reordering, and -1 when the lists differ in length or
// content or do not have three or four entries. For 5, 7, 9 against 7, 5, 9 one swap is needed, so
// the result is 1.
int permutation_parity(const std::vector<int32_t>& a_in, const std::vector<int32_t>& b_in) {
  if (a_in.size() != b_in.size()) return -1;
  if (a_in.size() != 3 && a_in.size() != 4) return -1;
  std::vector<int32_t> a = a_in;
  std::vector<int32_t> b = b_in;
  if (a.size() == 3) {
    // The implicit neighbour sits at index 1 of both orders; INT_MIN is never an id.
    a.insert(a.begin() + 1, INT_MIN);
    b.insert(b.begin() + 1, INT_MIN);
  }
  int swaps = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    // Places before i already match, so the search for the wanted id starts after it.
    size_t j = i + 1;
    while (j < a.size() && a[j] != b[i]) ++j;
    if (j == a.size()) return -1;
    std::swap(a[i], a[j]);
    ++swaps;
  }
  return swaps % 2;
}

// Status 0 means no mark, 1 a parity that was read, 2 marks that do not decide, and 3 a wavy bond
// without any wedge or hash. The parity holds for neighbour_order. only_bond limits the reading to
// one bond, while signs replaces the drawn marks and must follow the order of neighbors(atom,
// false).
PerceivedParity MoleculeGraph::perceive_atom_parity(int32_t atom, int32_t only_bond,
                                                    const std::vector<int>* signs) const {
  PerceivedParity out;
  if (!can_be_stereocentre(atom)) return out;
  const std::vector<int32_t> nb = neighbors(atom, false);
  const size_t n = nb.size();
  if (n != 3 && n != 4) return out;

  std::vector<int> z(n, 0);
  bool marked = false, contradictory = false, wavy = false;
  // A list of the wrong length is ignored and the drawn marks are read. With a matching list wavy
  // bonds are not looked at.
  if (signs && signs->size() == n) {
    z = *signs;
    for (int s : z) marked = marked || s != 0;
  } else {
    for (int32_t b : incident_bonds(atom, false)) {
      if (only_bond >= 0 && b != only_bond) continue;
      const BondRecord& br = bonds[size_t(b)];
      if (br.atom1 != atom) continue;  // a mark belongs to its narrow end only
      if (br.stereo == BS_WAVY) {
        wavy = true;
      } else if ((br.stereo == BS_WEDGE || br.stereo == BS_HASH) && br.order == 1) {
        const int s = br.stereo == BS_WEDGE ? 1 : -1;
        for (size_t j = 0; j < n; ++j) {
          if (nb[j] != br.atom2) continue;
          if (z[j] != 0 && z[j] != s) contradictory = true;
          z[j] = s;
        }
        marked = true;
      }
    }
  }
  if (!marked) {
    out.status = wavy ? 3 : 0;
    return out;
  }
  out.neighbour_order = nb;
  // Set before the tests, so that each early return below reports marks that could not be decided.
  out.status = 2;
  if (contradictory || wavy) return out;

  const AtomRecord& c = atoms[size_t(atom)];
  if (!finite(c.x) || !finite(c.y)) return out;
  auto z_of = [](const AtomRecord& a) { return finite(a.z) ? double(a.z) : 0.0; };
  const double zc = z_of(c);
  // One z value beyond the tolerance, at the centre or a neighbour, selects the 3D reading; a z
  // that is not finite counts as 0.
  bool three_d = std::fabs(zc) > 1e-4;
  for (int32_t id : nb) {
    const AtomRecord& a = atoms[size_t(id)];
    if (!finite(a.x) || !finite(a.y)) return out;
    if (std::fabs(z_of(a)) > 1e-4) three_d = true;
  }

  double h = 0.0;
  if (three_d) {
    std::vector<Vec3> w(n);
    for (size_t j = 0; j < n; ++j) {
      const AtomRecord& a = atoms[size_t(nb[j])];
      const double dx = double(a.x) - c.x;
      const double dy = -(double(a.y) - c.y);
      double dz;
      if (z[j] != 0) {
        // A marked bond leans 45 degrees toward or away from the viewer.
        const double p = std::sqrt(dx * dx + dy * dy);
        if (p < 1e-9) return out;
        // The mark replaces the neighbour's own z: a wedge whose drawn length is 1.5 gets dz =
        // 1.5.
        dz = z[j] * p;
      } else {
        dz = z_of(a) - zc;
      }
      const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (len < 1e-9) return out;
      // Unit vectors keep bond lengths out of the volume, so the fixed limit below measures only
      // how flat the centre is.
      w[j] = {dx / len, dy / len, dz / len};
    }
    if (n == 4) {
      h = signed_volume(w[0], w[1], w[2], w[3]);
    } else {
      // This is signed_volume with the centre as its second point. The centre stands in for the
      // implicit neighbour, at the same index 1 that permutation_parity uses.
      const Vec3 neg0 = {-w[0][0], -w[0][1], -w[0][2]};
      h = triple_product(neg0, sub(w[1], w[0]), sub(w[2], w[0]));
    }
    if (!std::isfinite(h) || std::fabs(h) < 0.05) return out;
  } else {
    double longest = 0.0;
    for (int32_t id : nb) {
      const AtomRecord& a = atoms[size_t(id)];
      longest = std::max(longest, std::hypot(double(a.x) - c.x, double(a.y) - c.y));
    }
    const double too_close = 0.05 * longest;
    std::vector<Vec3> u(n);
    for (size_t j = 0; j < n; ++j) {
      const AtomRecord& a = atoms[size_t(nb[j])];
      const double dx = double(a.x) - c.x;
      const double dy = -(double(a.y) - c.y);
      const double d = std::sqrt(dx * dx + dy * dy);
      // A bond under a twentieth of the longest one, such as 0.07 beside 1.5, has no reliable
      // direction.
      if (d < 1e-9 || d < too_close) return out;
      u[j] = {dx / d, dy / d, double(z[j])};
    }
    auto sign_of = [](int v) { return (v > 0) - (v < 0); };
    for (size_t i = 0; i < n; ++i) {
      for (size_t l = i + 1; l < n; ++l) {
        const double dot = u[i][0] * u[l][0] + u[i][1] * u[l][1];
        const double cross = u[i][0] * u[l][1] - u[i][1] * u[l][0];
        // The cross product of unit directions is the sine of their angle, so 0.087 is about 5
        // degrees. Two bonds drawn that close with the same mark, or both unmarked, cannot be told
        // apart; with different marks they can.
        if (dot > 0 && std::fabs(cross) < 0.087 && sign_of(z[i]) == sign_of(z[l])) return out;
      }
    }
    if (n == 4) {
      h = signed_volume(u[0], u[1], u[2], u[3]);
    } else {
      int up = 0, down = 0;
      double mx = 0.0, my = 0.0;
      for (size_t j = 0; j < n; ++j) {
        if (z[j] > 0) ++up;
        if (z[j] < 0) ++down;
        if (z[j] != 0) {
          mx += u[j][0];
          my += u[j][1];
        }
      }
      const double m = std::hypot(mx, my);
      // Marks on both sides, or marked bonds that pull in opposite directions and nearly cancel,
      // give no single side to lean toward.
      if ((up == 0 || down == 0) && m > 0.5) {
        // Two unmarked bonds drawn exactly opposite each other leave the implicit
        // neighbour in the plane; a slight lean toward the marked side decides.
        for (size_t j = 0; j < n; ++j) {
          if (z[j] != 0) continue;
          // With a wedge along (0, 1) and plain bonds along (1, 0) and (-1, 0), the volume would
          // be exactly 0. The lean makes the plain bonds about (1, 0.02) and (-1, 0.02) and brings
          // the volume to about 0.11 in size, above the limit of 0.02.
          const double nx = u[j][0] + 0.02 * mx / m;
          const double ny = u[j][1] + 0.02 * my / m;
          const double l = std::hypot(nx, ny);
          if (l > 0) {
            u[j][0] = nx / l;
            u[j][1] = ny / l;
          }
        }
      }
      Vec3 s = {0, 0, 0};
      for (size_t j = 0; j < n; ++j) {
        const double l = norm(u[j]);
        // Marked vectors have length 1.41 until here and would otherwise outweigh the plain ones
        // in the sum.
        for (int k = 0; k < 3; ++k) u[j][size_t(k)] /= l;
        for (int k = 0; k < 3; ++k) s[size_t(k)] += u[j][size_t(k)];
      }
      const double sl = norm(s);
      // Directions that cancel leave no opposite side in which to place the implicit neighbour.
      if (sl < 0.1) return out;
      const Vec3 u3 = {-s[0] / sl, -s[1] / sl, -s[2] / sl};
      // The implicit neighbour comes last here but at index 1 in permutation_parity. Moving it
      // past two neighbours is an even change, so the sign means the same in both orders.
      h = signed_volume(u[0], u[1], u[2], u3);
    }
    if (!std::isfinite(h) || std::fabs(h) < 0.02) return out;
  }
  out.status = 1;
  // The sign belongs to the order in nb; y was flipped above, so the frame is right-handed with z
  // toward the viewer.
  out.parity = h > 0 ? 1 : 2;
  return out;
}

// Returns true only when the stored parity changed. An unusable stored parity, or a reference
// order that does not compare with the perceived one, is replaced together with its order.
bool MoleculeGraph::store_perceived_parity(int32_t atom, const PerceivedParity& perceived) {
  if (perceived.status != 1 || !is_atom_live(atom)) return false;
  AtomRecord& a = atoms[size_t(atom)];
  const int stored =
      stored_parity_in_order(a.chirality, reference_order(atom), perceived.neighbour_order);
  if (stored != 0) {
    if (stored == perceived.parity) return false;
    // The stored order stays; only the parity read against it flips.
    a.chirality = uint8_t(3 - a.chirality);
    return true;
  }
  set_reference_order(atom, perceived.neighbour_order);
  a.chirality = perceived.parity;
  return true;
}

// Brings each live atom in step with its marks and returns the number of changes. A readable atom
// without a parity gains one, a wavy bond alone clears a stored one, and missing or undecided
// marks leave the atom untouched.
int MoleculeGraph::reperceive_stored_parities() {
  static const bool debug = platform::switch_on(platform::Switch::wedge_trace);
  int changes = 0;
  for (int32_t atom : atom_slots()) {
    const PerceivedParity p = perceive_atom_parity(atom);
    if (p.status == 1) {
      const int old = atoms[size_t(atom)].chirality;
      const bool changed = store_perceived_parity(atom, p);
      if (changed) ++changes;
      if (debug)
        std::fprintf(stderr, "stereo-reperceive atom %d stored %d -> %d%s\n", atom, old,
                     int(atoms[size_t(atom)].chirality), changed ? " CHANGED" : "");
    } else if (p.status == 3 && atoms[size_t(atom)].chirality != 0) {
      clear_atom_stereo(atom);
      ++changes;
    }
  }
  return changes;
}

void MoleculeGraph::reperceive_wedge_centre(int32_t bond) {
  if (!is_bond_live(bond)) return;
  const BondRecord& b = bonds[size_t(bond)];
  if (b.stereo != BS_WEDGE && b.stereo != BS_HASH) return;
  const int32_t p = b.atom1;
  // Only a centre that already has a parity is updated; a mark at any other atom does not create
  // one here.
  if (!is_atom_live(p) || atoms[size_t(p)].chirality == 0) return;
  PerceivedParity all = perceive_atom_parity(p);
  if (all.status == 1) {
    store_perceived_parity(p, all);
    return;
  }
  // Other marks at the centre may contradict the new one; the new mark alone decides.
  PerceivedParity one = perceive_atom_parity(p, bond);
  // If the mark does not decide even by itself, the stored parity stays.
  if (one.status == 1) store_perceived_parity(p, one);
}

// Tries a wedge on this bond, with its narrow end at the atom and all drawn marks ignored, and
// compares the result with the stored parity. Returns 1 when the wedge shows it, 2 when a hash is
// needed, and 0 when there is no answer.
int MoleculeGraph::wedge_code_for_parity(int32_t atom, int32_t bond) const {
  if (!is_atom_live(atom) || !is_bond_live(bond)) return 0;
  const uint8_t chirality = atoms[size_t(atom)].chirality;
  if (chirality != 1 && chirality != 2) return 0;
  const BondRecord& b = bonds[size_t(bond)];
  if (b.order != 1 || (b.atom1 != atom && b.atom2 != atom)) return 0;
  const int32_t o = b.atom1 == atom ? b.atom2 : b.atom1;
  const std::vector<int32_t> nb = neighbors(atom, false);
  std::vector<int> signs(nb.size(), 0);
  for (size_t j = 0; j < nb.size(); ++j)
    if (nb[j] == o) signs[j] = 1;
  const PerceivedParity p = perceive_atom_parity(atom, -1, &signs);
  if (p.status != 1) return 0;
  std::vector<int32_t> r = reference_order(atom);
  if (r.empty()) r = nb;
  // The trial parity refers to nb, so the stored one is converted to that order first. A stored 1
  // whose order differs from nb by one swap becomes 2, and a trial parity of 2 then returns 1.
  const int stored = stored_parity_in_order(chirality, r, nb);
  if (stored == 0) return 0;
  return stored == p.parity ? 1 : 2;
}

}  // namespace quorvane
