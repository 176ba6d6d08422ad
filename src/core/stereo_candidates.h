// Where axis and cumulene stereo can exist, and how a configuration is measured.
// The candidate lists, conjugation predicates, element construction and atom
// equivalence classes are MoleculeGraph members (core/graph.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/stereo_types.h"

namespace quorvane {

class MoleculeGraph;
struct StereoElement;

// Positions looked up by atom id: a list of ids with a parallel list of points. An
// id that is missing, or whose index lies past the end of the points, has no
// position. Built once so that passes over many atoms look up in constant time.
class PositionIndex {
 public:
  PositionIndex(const std::vector<int32_t>& ids, const std::vector<Vec3>& positions);
  // nullptr when the atom has no position.
  const Vec3* find(int32_t id) const;

 private:
  const std::vector<Vec3>* positions_;
  std::unordered_map<int32_t, std::size_t> index_;
};

// True when some bond is drawn as a wedge, hash or bold bond: only then does the
// drawing say anything about space, and axes can be read from it.
bool has_space_marks(const MoleculeGraph& graph);

// Signed volume of the element's four reference positions; its sign is the
// configuration (positive: config 1). ids and positions are parallel lists. A
// cumulene reference equal to an end stands for that end's implicit hydrogen,
// placed one unit from the end opposite its two bonds. 0 for missing positions or
// degenerate geometry. magnitude, when given, receives |P1-P0| |P2-P0| |P3-P2|
// (0 when the measure fails).
double stereo_element_signed_measure(const MoleculeGraph& graph, const StereoElement& element,
                                     const std::vector<int32_t>& ids,
                                     const std::vector<Vec3>& positions,
                                     double* magnitude = nullptr);
double stereo_element_signed_measure(const MoleculeGraph& graph, const StereoElement& element,
                                     const PositionIndex& positions, double* magnitude = nullptr);

}  // namespace quorvane
