#include "edit/structure_check.h"

#include <cmath>

#include "core/elements.h"
#include "core/valence_limits.h"

namespace quorvane {

std::vector<StructureIssue> check_structure(const MoleculeGraph& g) {
  std::vector<StructureIssue> out;
  auto add = [&out](uint8_t kind, int32_t atom, std::string message) {
    out.push_back({kind, atom, -1, std::move(message)});
  };
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    const std::string id = std::to_string(a);
    const std::string symbol = element_symbol(r.elem);
    bool texas = false;
    if (r.elem == 6 && !r.aromatic && g.exceeds_valence(a)) {
      add(1, a, "carbon " + id + " carries more bonds than it can (Texas carbon)");
      texas = true;
    }
    if (!texas && r.elem != 0) {
      const bool over = r.aromatic
                            ? g.covalent_degree(a) > ring_degree_limit(r.elem)
                            : g.bond_order_sum(a) > double(valence_for_charge(r.elem, r.charge)) + 0.0001;
      if (over)
        add(0, a,
            symbol + " " + id + " carries more bonds than " + symbol + " allows at charge " +
                std::to_string(int(r.charge)) + " (set a charge, or take a bond off)");
    }
    if (g.incident_bonds(a).empty() && g.live_atom_count > 1)
      add(3, a, symbol + " " + id + " is not bonded to anything");
    if (r.stereocentre == 1 && r.chirality == 0)
      add(2, a, symbol + " " + id + " is a stereocentre with no wedge");
  }
  std::vector<int32_t> placed;
  for (int32_t a : g.atom_slots())
    if (!std::isnan(g.atoms[size_t(a)].x) && !std::isnan(g.atoms[size_t(a)].y)) placed.push_back(a);
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const AtomRecord& p = g.atoms[size_t(placed[i])];
      const AtomRecord& q = g.atoms[size_t(placed[j])];
      if (std::hypot(p.x - q.x, p.y - q.y) < 0.15f)
        add(4, placed[j],
            "atoms " + std::to_string(placed[i]) + " and " + std::to_string(placed[j]) +
                " are drawn on top of each other");
    }
  return out;
}

}  // namespace quorvane
