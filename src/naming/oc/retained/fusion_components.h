// The ring components of systematic fusion names: each with its own name, its
// fusion prefix and its atoms in locant order round the periphery, and the
// seniority that picks the base component.
#pragma once

#include <string>
#include <vector>

namespace quorvane::naming::oc {

struct FusionComponent {
  const char* name;     // "pyridine", "1-benzofuran"
  const char* prefix;   // "pyrido", "benzofuro"
  const char* pattern;  // one element letter (C, N, O, S) per atom, in locant order
  const char* mask;     // "1" on the atoms shared by two rings of the component
  const char* locants;  // comma-separated, in the same order
  int ring_count;
};

// The components in the order they are tried.
const std::vector<FusionComponent>& fusion_component_table();

// Smaller is more senior: nitrogenous first, then other heterocycles, then
// carbocycles; within a class more rings, more atoms, more heteroatoms.
int base_component_rank(const FusionComponent& row);
// What decides between components of equal rank, smaller first: oxygen before
// sulfur, a greater variety of heteroatoms, more oxygen, sulfur, nitrogen atoms
// in that order, then lower locants for the heteroatoms.
std::vector<int> base_component_tiebreak(const FusionComponent& row);
// Named as a benzo-fused heterocycle ("1-benzofuran", "1H-benzimidazole").
bool is_benz_named_component(const FusionComponent& row);
// Cyclopenta and cyclohepta are only ever attached.
bool may_be_base_component(const FusionComponent& row);
// The component's name as the base of a fusion name: without its indicated
// hydrogen ("benzimidazole", "indole"), a benzo name's own locant in brackets
// ("[1]benzofuran").
std::string base_name_for_fusion(const FusionComponent& row);
std::vector<std::string> split_locants(const std::string& text);

}  // namespace quorvane::naming::oc
