// The coordination-sphere tool: a metal with a chosen number of identical ligands
// (or one or two hapto rings) added in one click. The 2D drawing puts the donors on
// a regular polygon; the plan also reports which polyhedron the complex takes in 3D.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph_with_style.h"
#include "core/vec_pt.h"

namespace quorvane {

// One row of the ligand table.
struct LigandSpec {
  int donor_element = 0;
  int donor_h = 0;
  int donor_charge = 0;
  int second_element = 0;  // 0: none
  int second_order = 0;
  int second_charge = 0;
  const char* name = "";
};

struct CoordSpherePlan {
  bool ok = false;
  std::string error;
  int metal_element = 0;
  int metal_charge = 0;
  int coordination_number = 0;
  uint8_t ligand = 0;
  VecPt metal;
  int donor_element = 0;
  int second_element = 0;
  std::vector<VecPt> donors;  // one ring centre per ring for hapto ligands
  std::vector<VecPt> seconds;
  int hapto_ring_size = 0;
  std::vector<std::vector<VecPt>> ring_atoms;
  std::vector<std::vector<VecPt>> methyls;
  std::vector<uint8_t> wedges;  // per donor: 0 dative, else the stereo of a drawn bond
  std::string shape_symbol;
  std::string shape_name;
};

// Codes 0-8; any other code gives the "aqua" row.
const LigandSpec& ligand_spec(uint8_t code);
bool is_hapto_ligand(uint8_t code);
std::string ligand_name(uint8_t code);

CoordSpherePlan build_coordination_sphere_plan(VecPt metal, int metal_element, int metal_charge,
                                               int coordination_number, uint8_t ligand,
                                               float bond_length, bool perspective);
// The new metal's id, or -1 when nothing was added.
int32_t commit_coordination_sphere(GraphWithStyle& ed, const CoordSpherePlan& plan);

}  // namespace quorvane
