#include "formats/molfile/molfile_records.h"

#include <algorithm>
#include <cctype>

#include "chem/aromaticity.h"
#include "chem/double_bond_marks.h"
#include "chem/helicene.h"
#include "chem/planar_chirality.h"
#include "chem/sssr.h"
#include "core/elements.h"
#include "geom3d/stereo_from_3d.h"

namespace quorvane {

void finish_molfile_graph(MolfileRecord& rec) {
  MoleculeGraph& g = rec.graph;
  // Unpaired electrons take the place of hydrogens (the valence model counts
  // hydrogens from the bonds alone), so a radical keeps the count it was written with.
  for (int32_t a : g.atom_slots()) {
    AtomRecord& atom = g.atoms[size_t(a)];
    if (atom.radical == 0 || atom.explicit_h >= 0) continue;
    const int unpaired = atom.radical == 1 ? 1 : 2;
    atom.explicit_h = int8_t(std::max(0, g.implicit_hydrogens(a) - unpaired));
  }
  std::vector<int> before(size_t(g.atom_slot_count), 0);
  for (int32_t a : g.atom_slots()) before[size_t(a)] = g.implicit_hydrogens(a);
  // The rings serve the aromaticity and, for a 3D record, the ring stereo.
  const RingSet rings = sssr_in_any_order(g, true);
  // A double bond in a ring of fewer than eight atoms has no cis/trans choice:
  // marked "either", it is a plain double bond, not a crossed one.
  std::vector<int32_t> ring_bond_ids;
  for (const Ring& ring : rings) {
    if (ring.size() >= 8) continue;
    ring_bonds_into(g, ring, ring_bond_ids);
    for (int32_t b : ring_bond_ids)
      if (g.bonds[size_t(b)].stereo == BS_CROSSED) g.bonds[size_t(b)].stereo = BS_NONE;
  }
  perceive_aromaticity(g, rings);
  // Perception only changes how bonds are written down, never how many hydrogens
  // an atom carries.
  for (int32_t a : g.atom_slots()) {
    AtomRecord& atom = g.atoms[size_t(a)];
    if (!atom.aromatic || atom.explicit_h >= 0) continue;
    if (g.implicit_hydrogens(a) != before[size_t(a)]) atom.explicit_h = int8_t(before[size_t(a)]);
  }
  if (rec.is_2d) {
    g.perceive_missing_stereo();
  } else {
    // The element pass of perceive_stereo_from_3d also adds the axis and cumulene
    // elements that the coordinates determine; the ring pass the cis/trans of ring
    // centres (a 1,4-disubstituted cyclohexane), which are no stereocentres alone.
    g.perceive_stereo_from_3d();
    perceive_ring_stereo_from_3d(g, rings);
    // Helicenes and bridged benzene rings take their sense from the coordinates
    // too; a helicene has five rings at least, a bridged ring makes two.
    if (rings.size() >= 5) perceive_helicenes_from_3d(g, rings);
    if (rings.size() >= 2) perceive_planar_from_3d(g);
  }
  perceive_double_bond_marks(g);
}

int element_from_symbol(std::string_view symbol) {
  if (symbol.empty()) return 0;
  int z = element_number(symbol);
  if (z > 0 || symbol.size() < 2) return z;
  std::string lowered(symbol);
  for (size_t i = 1; i < lowered.size(); ++i)
    lowered[i] = char(std::tolower(static_cast<unsigned char>(lowered[i])));
  return element_number(lowered);
}

bool query_atom_symbol(std::string_view symbol, AtomQuery& out) {
  if (symbol == "R#" || symbol == "R") {
    out = AtomQuery{};
    out.kind = 1;
    return true;
  }
  static constexpr std::string_view kGeneric[] = {"A", "AH", "Q", "QH", "X", "XH", "M", "MH"};
  for (std::string_view g : kGeneric) {
    if (symbol == g) {
      out = AtomQuery{};
      out.kind = 2;
      out.group_label = std::string(symbol);
      return true;
    }
  }
  return false;
}

bool polymer_sgroup_type(std::string_view text, uint8_t& code) {
  static constexpr std::string_view kTypes[] = {"SRU", "COP", "MON", "MER", "GEN"};
  for (size_t i = 0; i < std::size(kTypes); ++i) {
    if (text == kTypes[i]) {
      code = uint8_t(i);
      return true;
    }
  }
  return false;
}

uint8_t polymer_subtype_code(std::string_view text) {
  if (text == "RAN") return 1;
  if (text == "ALT") return 2;
  if (text == "BLK") return 3;
  return 0;
}

}  // namespace quorvane
