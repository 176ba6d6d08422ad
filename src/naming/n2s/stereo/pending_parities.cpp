// Parities stored before unification wait for neighbours that were not placed
// yet; once the fragments are one, each takes its reference order from the
// neighbours now there (the unplaced pair ordered by CIP rank), and parities left
// on atoms that are no stereocentre candidates are dropped.
#include <algorithm>
#include <array>
#include <vector>

#include "chem/stereo_descriptors.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {

void resolve_pending_parities(Frag& f) {
  for (const PendingParity& p : f.pending_parities) {
    if (!f.graph.is_atom_live(p.centre)) continue;
    std::array<int32_t, 4> r = p.refs;
    std::vector<int32_t> nb;
    for (int32_t n : f.graph.neighbors(p.centre))
      if (f.graph.is_atom_live(n)) nb.push_back(n);
    bool stray = false;
    for (int32_t x : r)
      if (x >= 0 && std::find(nb.begin(), nb.end(), x) == nb.end()) stray = true;
    if (stray) continue;
    const int h = f.graph.implicit_hydrogens(p.centre);
    if (h > 1) continue;
    std::vector<int32_t> m;
    for (int32_t n : nb)
      if (std::find(r.begin(), r.end(), n) == r.end()) m.push_back(n);
    int o = -1, x = -1;
    for (int k = 0; k < 4; ++k) {
      if (r[size_t(k)] == -1) o = k;
      if (r[size_t(k)] == -2) x = k;
    }
    if (x < 0) continue;
    if (m.size() == 2) {
      if (o < 0) continue;
      if (cip_compare_ligands(f.graph, p.centre, m[0], m[1]) > 0) {
        r[size_t(x)] = m[1];
        r[size_t(o)] = m[0];
      } else {
        r[size_t(x)] = m[0];
        r[size_t(o)] = m[1];
      }
    } else if (m.size() == 1 && h == 1) {
      r[size_t(x)] = m[0];
    } else {
      continue;
    }
    int negatives = 0, d = -1;
    for (int k = 0; k < 4; ++k)
      if (r[size_t(k)] < 0) {
        ++negatives;
        d = k;
      }
    if (negatives >= 2) continue;
    std::vector<int32_t> order;
    for (int k = 0; k < 4; ++k)
      if (k != d) order.push_back(r[size_t(k)]);
    uint8_t q = p.parity;
    if (d == 0 || d == 2) q = q == 1 ? 2 : 1;
    f.atom_rec(p.centre).chirality = q;
    f.graph.set_reference_order(p.centre, order);
  }
  f.pending_parities.clear();
  std::vector<int> screen;
  for (int32_t a : f.graph.atom_slots()) {
    if (f.atom_rec(a).chirality == 0) continue;
    if (screen.empty()) screen = stereocentre_class_screen(f.graph);
    if (f.graph.implicit_hydrogens(a) > 1 || !is_stereocentre_candidate(f.graph, a, &screen)) {
      f.atom_rec(a).chirality = 0;
      f.graph.set_reference_order(a, {});
    }
  }
}

}  // namespace quorvane::naming
