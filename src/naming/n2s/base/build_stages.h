// The stages that turn one parse tree into a structure, as the per-name pipeline
// calls them: component generation, component processing, structure building and
// the axial stereo step, with the per-tree build state they share. Each stage
// provides its functions here, so the pipeline's own code never changes when a
// stage changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// The per-tree build state of structure building; the pipeline makes a fresh one
// per tree and reads back only what the functions below give.
struct BuildState;
struct BuildStateDeleter {
  void operator()(BuildState* state) const;
};
using BuildStatePtr = std::unique_ptr<BuildState, BuildStateDeleter>;
BuildStatePtr make_build_state();

// The structure built from one tree: the fragment's graph and, for each of its
// atoms that has any, the locants the name gave it.
struct BuiltMolecule {
  MoleculeGraph graph;
  std::map<int32_t, std::vector<std::string>> atom_locants;
};

// "component_generate": rewrites the tree in place; throws to reject it.
void generate_components(PtNode& tree);
// "component_process": BuildState::process_components on the tree.
void process_components(BuildState& state, PtNode& tree);
// "build_molecule": the structure of the tree.
BuiltMolecule build_molecule(BuildState& state, PtNode& tree);
// What the pipeline reads of the build state after building.
std::vector<std::string> take_build_warnings(BuildState& state);
std::vector<std::string> pending_axial_descriptors(const BuildState& state);
bool unlocanted_rs_as_axial(const BuildState& state);
// Applies queued axial, planar and helical descriptors ("Ra", "Sp", ...); an empty
// list does nothing.
void apply_axial_descriptors(MoleculeGraph& graph, const std::vector<std::string>& descriptors);

// One valid stereo element of a graph as a comparable record.
struct StereoElementDescriptor {
  uint8_t kind = 0;
  std::string descriptor;
  std::vector<int> ranks;  // canonical ranks of the element's atoms, sorted
  auto operator<=>(const StereoElementDescriptor&) const = default;
};
// Sorted; used by the structure comparison.
std::vector<StereoElementDescriptor> stereo_element_descriptors(const MoleculeGraph& graph);

// The SMILES of a graph and its atom ids in text order; the image of one of them in
// the graph read back from that text (-1 when there is none). The pipeline's
// neighbour orders and the stereo stage's stamping find atoms through them.
std::string smiles_with_order(const MoleculeGraph& graph, std::vector<int32_t>& order);
int32_t image_in_text_order(const std::vector<int32_t>& order, const MoleculeGraph& parsed, const MoleculeGraph& source,
                            int32_t atom);

}  // namespace quorvane::naming
