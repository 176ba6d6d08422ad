// Canonical atom ranking: the prepared copy and its ranks.
#include "chem/canonical_ranking.h"

#include "chem/canonical/rank_graph.h"
#include "chem/ring_inputs.h"
#include "chem/stereo_perception.h"

namespace quorvane {

void fold_hydrogens_keeping_double_bond_marks(MoleculeGraph& graph) {
  // A mark refers to the first reference neighbour of each end; when that is a
  // hydrogen the fold removes, the other substituent takes its place and the
  // mark changes sides.
  std::vector<std::pair<int32_t, int32_t>> noted;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.order != 2 || br.aromatic || (br.stereo != BS_DB_CONF1 && br.stereo != BS_DB_CONF2))
      continue;
    for (auto [e, o] : {std::pair{br.atom1, br.atom2}, std::pair{br.atom2, br.atom1}}) {
      const std::vector<int32_t> s = smiles_neighbor_order(graph, e, o);
      if (s.size() == 2 && graph.atoms[size_t(s[0])].elem == 1) noted.emplace_back(b, s[0]);
    }
  }
  graph.fold_explicit_hydrogens();
  for (const auto& [b, h] : noted) {
    if (graph.is_atom_live(h) || !graph.is_bond_live(b)) continue;
    BondRecord& br = graph.bonds[size_t(b)];
    br.stereo = br.stereo == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1;
  }
}

void normalise_hydrogen_counts(MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots()) {
    AtomRecord& r = graph.atoms[size_t(a)];
    if (r.aromatic || r.radical != 0 || r.explicit_h < 0) continue;
    const int8_t old = r.explicit_h;
    r.explicit_h = -1;
    if (graph.implicit_hydrogens(a) != old) r.explicit_h = old;
  }
}

MoleculeGraph aromatic_rank_copy(const MoleculeGraph& graph,
                                 const std::vector<std::vector<int32_t>>& sssr) {
  MoleculeGraph copy = graph.copy_structure();
  // The copy has the graph's rings: its SSSR is the caller's.
  perceive_aromaticity_quietly(copy, sssr);
  return copy;
}

namespace {

// Whether the ranking's copy follows from the graph whatever its atom order: the
// graph agrees with the copy in every field the ranking reads from the original
// (bond orders, types and aromatic flags; hydrogen counts and aromatic flags of
// the copy's atoms), or differs only by steps that look at one atom and its
// bonds alone: aromaticity perceived on a graph that carried no aromatic flag
// (plain Kekule rings, whose bond orders then decide between leaves the copy
// cannot tell apart, in any atom order alike; the hydrogen a pyrrole-type atom
// keeps there), and a stated hydrogen count the copy drops because the valence
// model gives it anyway ("[N+](=O)[O-]", "C[NH3+]").
bool copy_follows_from_graph(const MoleculeGraph& graph, const MoleculeGraph& copy) {
  bool kekule = true;
  for (int32_t b : graph.bond_slots()) kekule = kekule && !graph.bonds[size_t(b)].aromatic;
  for (int32_t a : graph.atom_slots()) kekule = kekule && !graph.atoms[size_t(a)].aromatic;
  for (int32_t b : copy.bond_slots()) {
    if (!graph.is_bond_live(b)) return false;
    const BondRecord& o = graph.bonds[size_t(b)];
    const BondRecord& p = copy.bonds[size_t(b)];
    if (o.order != p.order || o.bond_type != p.bond_type || o.aromatic != p.aromatic)
      if (!kekule || !p.aromatic) return false;
  }
  for (int32_t a : copy.atom_slots()) {
    if (!graph.is_atom_live(a)) return false;
    const AtomRecord& o = graph.atoms[size_t(a)];
    const AtomRecord& p = copy.atoms[size_t(a)];
    if (o.explicit_h != p.explicit_h) {
      const bool normalised = p.explicit_h < 0 && copy.implicit_hydrogens(a) == o.explicit_h;
      const bool pyrrole_type = kekule && p.aromatic && o.explicit_h < 0;
      if (!normalised && !pyrrole_type) return false;
    }
    if (o.aromatic != p.aromatic && (!kekule || !p.aromatic)) return false;
  }
  return true;
}

}  // namespace

std::vector<int> rank_slots_from_aromatic_copy(const MoleculeGraph& graph, MoleculeGraph& copy,
                                               bool* structure_alone, bool* refined_apart) {
  fold_hydrogens_keeping_double_bond_marks(copy);
  normalise_hydrogen_counts(copy);
  for (int32_t a : non_stereogenic_centres(copy)) {
    copy.atoms[size_t(a)].chirality = 0;
    copy.set_reference_order(a, {});
  }
  if (!structure_alone) return canonical::rank_graph(copy, &graph, nullptr, refined_apart);
  bool exact = true;
  std::vector<int> ranks = canonical::rank_graph(copy, &graph, &exact, refined_apart);
  *structure_alone = exact && copy_follows_from_graph(graph, copy);
  return ranks;
}

RankMap canonical_atom_ranks(const MoleculeGraph& graph,
                             const std::vector<std::vector<int32_t>>& sssr) {
  MoleculeGraph copy = aromatic_rank_copy(graph, sssr);
  const std::vector<int> slots = rank_slots_from_aromatic_copy(graph, copy);
  RankMap out;
  for (size_t a = 0; a < slots.size(); ++a)
    if (slots[a] >= 0) out.emplace_hint(out.end(), int32_t(a), slots[a]);
  return out;
}

std::vector<int> prepared_rank_slots(const MoleculeGraph& graph) {
  return canonical::rank_graph(graph, nullptr);
}

}  // namespace quorvane
