// Value types of stereo perception: the result of reading one atom's parity from
// the drawing, the candidate sites of axis and cumulene stereo, and the marks of
// one element end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/graph_records.h"
#include "core/vec_pt.h"

namespace quorvane {

// The outcome of perceiving one atom's tetrahedral parity from its bond marks.
struct PerceivedParity {
  // 0 not applicable, 1 parity defined, 2 marks present but no parity defined,
  // 3 only a wavy bond starts at the atom.
  uint8_t status = 0;
  // 1 or 2 when status is 1, read against neighbour_order.
  uint8_t parity = 0;
  // The atom's neighbours (hydrogen bonds left out) in neighbour order.
  std::vector<int32_t> neighbour_order;
};

// A site that can carry axis or cumulene stereo.
struct StereoCandidate {
  uint8_t kind = SE_AXIS;  // SE_CUMULENE or SE_AXIS
  int32_t centre = -1;  // cumulene: its centre atom; axis: -1
  int32_t end0 = -1;    // axis: the smaller id
  int32_t end1 = -1;
  int32_t inner0 = -1;  // the neighbour of end0 on the chain or axis side
  int32_t inner1 = -1;  // the neighbour of end1 on the chain or axis side

  bool operator==(const StereoCandidate&) const = default;
};

// One mark at an element end: the marked substituent and +1 (toward the viewer)
// or -1 (away).
struct EndMark {
  int32_t atom = -1;
  int32_t sign = 0;

  bool operator==(const EndMark&) const = default;
};

// Which face mark a ring-distance search looks for.
enum class MarkMode : uint8_t { Up, Down };

}  // namespace quorvane
