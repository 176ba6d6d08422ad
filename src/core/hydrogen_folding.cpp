// Explicit-hydrogen folding. Plain hydrogen atoms on common main-group atoms
// become hydrogen counts; parities, stereo elements and direction marks are
// re-expressed on the atoms that remain.
#include "core/hydrogen_folding.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/adjacency_table.h"

namespace quorvane {

namespace {

bool folds_onto(int elem) {
  switch (elem) {
    case 5: case 6: case 7: case 8: case 9: case 14: case 15: case 16: case 17:
    case 33: case 34: case 35: case 53:
      return true;
    default:
      return false;
  }
}

bool is_direction_mark(uint8_t stereo) { return stereo == BS_UP || stereo == BS_DOWN; }

uint8_t flip_config(uint8_t c) { return c == 1 ? 2 : 1; }

struct FoldedHydrogen {
  int32_t h;
  int32_t bond;
  int32_t heavy;
};

struct MarkTransfer {
  int32_t bond;
  int32_t heavy;
  bool value;
};

}  // namespace

int32_t bond_reference_end(const MoleculeGraph& graph, int32_t bond) {
  const BondRecord& b = graph.bonds[size_t(bond)];
  const int32_t hi = std::max(b.atom1, b.atom2);
  const int32_t lo = std::min(b.atom1, b.atom2);
  int32_t lowest = -1;
  for (const auto [x, other] : bonds_at(graph, hi)) {
    (void)other;
    if (lowest < 0 || x < lowest) lowest = x;
  }
  return lowest == bond ? lo : hi;
}

void MoleculeGraph::fold_explicit_hydrogens(const std::vector<int32_t>* restrict_to) {
  std::vector<FoldedHydrogen> listed;
  std::vector<MarkTransfer> transfers;
  std::unordered_map<int32_t, int> listed_count;

  // Pass 1: collect the foldable hydrogens.
  for (int32_t h : atom_slots()) {
    const AtomRecord& a = atoms[size_t(h)];
    if (a.elem != 1 || a.iso != 0 || a.charge != 0 || a.radical != 0 || a.atom_map != 0 ||
        a.aromatic)
      continue;
    const std::vector<int32_t> inc = incident_bonds(h, false);
    if (inc.size() != 1) continue;
    const BondRecord& hb = bonds[size_t(inc[0])];
    if (hb.order != 1 || hb.aromatic) continue;
    const int32_t heavy = other_atom(inc[0], h);
    if (!folds_onto(atoms[size_t(heavy)].elem)) continue;
    if (restrict_to && std::find(restrict_to->begin(), restrict_to->end(), heavy) ==
                           restrict_to->end())
      continue;
    if (is_direction_mark(hb.stereo)) {
      // The mark may only go when it can be restated on the one other substituent.
      const std::vector<int32_t> heavy_bonds = incident_bonds(heavy, false);
      int doubles = 0;
      int32_t partner = -1;
      for (int32_t b : heavy_bonds) {
        const BondRecord& br = bonds[size_t(b)];
        if (br.order == 2 && !br.aromatic) {
          ++doubles;
          partner = other_atom(b, heavy);
        }
      }
      if (doubles != 1) continue;
      int other_h = implicit_hydrogens(heavy);
      for (int32_t n : neighbors(heavy, false))
        if (n != h && atoms[size_t(n)].elem == 1) ++other_h;
      if (other_h != 0) continue;
      int32_t substituent = -1;
      for (int32_t b : heavy_bonds) {
        const int32_t o = other_atom(b, heavy);
        const BondRecord& br = bonds[size_t(b)];
        if (o == h || o == partner || br.order != 1 || br.aromatic || atoms[size_t(o)].elem == 1)
          continue;
        substituent = b;
        break;
      }
      if (substituent < 0) continue;
      if (!is_direction_mark(bonds[size_t(substituent)].stereo)) {
        const bool a_up = hb.stereo == BS_UP;
        const bool b_heavy = bond_reference_end(*this, inc[0]) == heavy;
        transfers.push_back({substituent, heavy, a_up != b_heavy});
      }
    }
    listed.push_back({h, inc[0], heavy});
    ++listed_count[heavy];
  }
  if (listed.empty()) return;

  // Pass 2: aromatic atoms keep their exact count, which the aromatic valence
  // rule would not reproduce after the fold.
  std::vector<std::pair<int32_t, int>> aromatic_targets;
  {
    std::vector<int32_t> heavies;
    for (const auto& [heavy, n] : listed_count) {
      (void)n;
      heavies.push_back(heavy);
    }
    std::sort(heavies.begin(), heavies.end());
    for (int32_t heavy : heavies) {
      const AtomRecord& a = atoms[size_t(heavy)];
      if (a.aromatic && a.explicit_h < 0)
        aromatic_targets.emplace_back(heavy, implicit_hydrogens(heavy) + listed_count[heavy]);
    }
  }

  // Marks on bonds that stay read from their frame atom; removing a hydrogen can
  // change which bond is lowest at an atom and so move that frame.
  std::vector<std::pair<int32_t, int32_t>> kept_marks;
  {
    std::vector<uint8_t> removed(size_t(atom_slot_count), 0);
    for (const FoldedHydrogen& f : listed) removed[size_t(f.h)] = 1;
    for (int32_t b : bond_slots()) {
      const BondRecord& br = bonds[size_t(b)];
      if (!is_direction_mark(br.stereo) || br.bond_type == BT_HYDROGEN) continue;
      if (removed[size_t(br.atom1)] || removed[size_t(br.atom2)]) continue;
      kept_marks.emplace_back(b, bond_reference_end(*this, b));
    }
  }

  // Pass 3: fold.
  for (const FoldedHydrogen& f : listed) {
    AtomRecord& heavy = atoms[size_t(f.heavy)];
    if (heavy.chirality != 0) {
      std::vector<int32_t> order = reference_order(f.heavy);
      auto it = std::find(order.begin(), order.end(), f.h);
      if (it != order.end()) {
        const auto pos = it - order.begin();
        order.erase(it);
        // A three-entry order reads the implicit hydrogen at position 1, so taking
        // the hydrogen out of position 0 or 2 is one transposition.
        if (pos == 0 || pos == 2) heavy.chirality = flip_config(heavy.chirality);
        set_reference_order(f.heavy, order);
      }
    }
    if (heavy.explicit_h >= 0) ++heavy.explicit_h;
    for (StereoElement& e : stereo_elements) {
      int32_t* refs[4] = {&e.ref0, &e.ref1, &e.ref2, &e.ref3};
      for (int k = 0; k < 4; ++k) {
        if (*refs[k] != f.h) continue;
        if (e.kind == SE_CUMULENE) {
          if (e.end0 == f.heavy || e.end1 == f.heavy) *refs[k] = f.heavy;
        } else if (e.kind == SE_AXIS && (k == 0 || k == 3)) {
          const int32_t skip = k == 0 ? e.end1 : e.end0;
          std::vector<int32_t> rest;
          for (int32_t n : neighbors(f.heavy, false))
            if (n != f.h && n != skip) rest.push_back(n);
          if (rest.size() == 1) {
            *refs[k] = rest[0];
            e.config = flip_config(e.config);
          }
        }
      }
    }
    remove_atom(f.h);
  }

  // Pass 4: aromatic totals.
  for (const auto& [heavy, target] : aromatic_targets)
    if (implicit_hydrogens(heavy) != target) atoms[size_t(heavy)].explicit_h = int8_t(target);

  for (const auto& [b, frame] : kept_marks) {
    if (!is_bond_live(b)) continue;
    BondRecord& br = bonds[size_t(b)];
    if (bond_reference_end(*this, b) != frame) br.stereo = br.stereo == BS_UP ? BS_DOWN : BS_UP;
  }

  // Pass 5: the hydrogen's mark, restated on the remaining substituent.
  for (const MarkTransfer& t : transfers) {
    if (!is_bond_live(t.bond)) continue;
    const bool c = bond_reference_end(*this, t.bond) != t.heavy;
    bonds[size_t(t.bond)].stereo = (t.value != c) ? BS_UP : BS_DOWN;
  }
}

}  // namespace quorvane
