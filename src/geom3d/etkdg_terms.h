// The chemical-knowledge terms of ETKDG for one molecule: planarity, aromatic
// ring torsions, olefin and cumulene torsions, macrocycle torsion preferences and
// chiral volumes. Atom fields are positions in the embedded atom list, except
// ChiralTerm::atom, a graph id.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"
#include "geom3d/torsion_preferences.h"

namespace quorvane {

struct PlanarityTerm {
  int32_t centre, first, second, third;
};
struct TorsionTerm {
  int32_t a, b, c, d;
};
struct PatternTorsionTerm {
  int32_t a, b, c, d, pattern;
};
struct ChiralTerm {
  int32_t atom = -1;
  float sign = 0.0f;
  int32_t centre = -1;
  int32_t ref0 = -1, ref1 = -1, ref2 = -1, ref3 = -1;
  int32_t hydrogen = -1;
};

struct ETKDGForceTerms {
  std::vector<PlanarityTerm> planarity;
  std::vector<TorsionTerm> ring_torsions;
  std::vector<TorsionTerm> olefin;
  std::vector<TorsionTerm> cumulene;
  std::vector<PatternTorsionTerm> macrocycle_terms;
  // Standard torsion preferences of acyclic single bonds: the 1-4 windows of the
  // bounds leave a torsion free wherever the angles give, so the last stage holds
  // the preferred torsion itself.
  std::vector<PatternTorsionTerm> preference_terms;
  std::vector<ChiralTerm> chiral;
};

void build_etkdg_force_terms(ETKDGForceTerms& out, const MoleculeGraph& graph,
                             const std::vector<int>& atoms, bool macrocycles,
                             const TorsionMatches* matches, bool torsion_preferences = false);

}  // namespace quorvane
