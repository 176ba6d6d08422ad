// The chosen parent of a component or branch, as parent selection hands it to the
// component namer: candidate numberings (the first is the chosen parent), the ring
// flags and descriptor numbers, and a fixed name for ring assemblies.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

namespace quorvane::naming::oc {

struct ParentChoice {
  std::vector<std::vector<int>> numberings;
  bool ring_system = false;
  bool bicyclo = false;
  bool spiro = false;
  bool polycyclo = false;
  std::array<int, 3> descriptor_numbers{0, 0, 0};
  std::string descriptor_text;
  bool has_descriptor_text = false;
  bool special = false;
  bool has_fixed_name = false;
  std::string fixed_name;
  std::vector<std::vector<int>> fixed_numberings;
  // A ring parent (a monocycle or a ring system); chains leave it false.
  bool ring = false;

  bool is_special() const { return special || bicyclo || spiro || polycyclo; }
};

// The atoms of the first numbering; std::out_of_range when there is none.
std::set<int> first_candidate_set(const ParentChoice& choice);

}  // namespace quorvane::naming::oc
