// The ring parent handed to the naming stages: its kind ("monocycle",
// "polycycle", "spiro", "bicyclo", "dispiro"), atoms, descriptor, and the
// numberings it may take (audited ones for a von Baeyer system of three or more
// rings).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/ring_systems/ring_descriptors.h"

namespace quorvane::naming::oc {

struct RingParent {
  std::string kind;
  std::set<int> atoms;
  std::string descriptor;
  bool von_baeyer = false;
  std::vector<int> descriptor_numbers;
  std::vector<std::vector<int>> numbering_paths;
  std::vector<NumberingCandidate> numbering_candidates;
  bool has_selected = false;
  NumberingCandidate selected;
};

// Throws std::invalid_argument for a von Baeyer descriptor of three or more rings,
// which needs audited numberings.
RingParent make_ring_parent(const std::string& kind, const std::set<int>& atoms,
                            const std::string& descriptor, bool von_baeyer,
                            const std::vector<std::vector<int>>& numbering_paths,
                            const std::vector<int>& descriptor_numbers);
// The preferred path selects its candidate; else the first candidate.
RingParent make_audited_ring_parent(const std::string& kind, const std::set<int>& atoms,
                                    const std::string& descriptor, bool von_baeyer,
                                    const std::vector<int>& descriptor_numbers,
                                    const std::vector<NumberingCandidate>& candidates,
                                    const std::optional<std::vector<int>>& preferred);
// The first candidate of each distinct numbering, in order.
std::vector<NumberingCandidate> unique_numbering_candidates(
    const std::vector<NumberingCandidate>& candidates);

}  // namespace quorvane::naming::oc
