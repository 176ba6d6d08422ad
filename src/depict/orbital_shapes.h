// Orbital records turned into drawable shapes: lobe outlines, hatch lines on
// the shaded (positive) lobe and electron dots, sized in the graph's mean bond
// length and rebuilt from the coordinates every time they are drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/graph.h"
#include "core/style.h"
#include "depict/orbital_frames.h"

namespace quorvane {

struct OrbitalShape {
  std::vector<VecPt> outline;                    // closed, unless open_outline
  std::vector<std::pair<VecPt, VecPt>> hatch;    // shading of a shaded lobe
  std::vector<VecPt> dots;                       // electron dot centres
  float depth = 0;                               // ordering key: 0.6 x lobe length x axis z
  bool shaded = false;
  uint32_t color = 0;  // 0xRRGGBB; 0 = 0x1A1A1A
  uint8_t layer = 0;   // 0 automatic, 1 behind, 2 in front
  bool open_outline = false;
};

// Clearance radius around an atom's label for lobes drawn behind it.
using OrbitalClearance = std::function<float(int)>;

// Mean live bond length (3D where both ends have z); 1.5 without bonds.
float mean_bond_length(const MoleculeGraph& graph);
// Shapes of every record, sorted by depth (stable).
std::vector<OrbitalShape> orbital_shapes(const MoleculeGraph& graph, const OrbitalClearance& clearance);
// A unit of 0 or less means mean_bond_length.
std::vector<OrbitalShape> record_orbital_shapes(const MoleculeGraph& graph, const OrbitalRecord& record, float unit);
OrbitalShape lobe_outline(Dir3 atom_position, Dir3 axis, float length, float width, bool shaded, uint32_t colour,
                          float hatch_width);
void add_electron_dots(OrbitalShape& shape, Dir3 atom_position, Dir3 axis, float length, float width, int count);
// The plus and minus lobes of one atom of a two-centre MO, minus first; size
// is the record's size and stretch its clamped stretch.
void add_two_centre_lobes(std::vector<OrbitalShape>& out, const Dir3& position, Dir3 axis, double coefficient,
                          bool shaded_plus, int count, float size, float stretch, uint32_t colour);
void clip_shape_to_label(OrbitalShape& shape, VecPt centre, float radius);
// Radius 0.42 x font size (in bond lengths) for labelled atoms, 0 for bare
// carbons. Keeps references to both arguments.
OrbitalClearance orbital_label_clearance(const MoleculeGraph& graph, const Style& style);

struct TrajectoryGuide {
  std::vector<std::pair<VecPt, VecPt>> segments;  // approach dashes, then 18 arc pieces
  std::vector<VecPt> head;                        // tip, then the two base corners
  int32_t color = 0;
  uint8_t layer = 0;
};

// One Bürgi–Dunitz approach guide per flagged pi* record, in record order.
std::vector<TrajectoryGuide> burgi_dunitz_guides(const MoleculeGraph& graph);

}  // namespace quorvane
