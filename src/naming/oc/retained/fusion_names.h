// Systematic fusion names (thieno[2,3-b]pyridine, dibenzo[b,d]furan) of a small
// ortho-fused ring system without a retained name, best first. Every name is
// read back through the name parser and given only when it builds the same
// structure.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/oc/retained/fusion_components.h"

namespace quorvane::naming::oc {

// A component laid on some rings: the rings (indices into the smallest set of
// smallest rings, ascending), their atoms, and the graph atom of each
// component atom in locant-list order.
struct ComponentMatch {
  const FusionComponent* row = nullptr;
  std::vector<int> rings;
  std::set<int32_t> atoms;
  std::vector<int32_t> mapping;
};

// One way to cite an attached group: its bond letter on the base, its own
// locants at the two fusion atoms (empty for benzo, cyclopenta, cyclohepta).
struct AttachmentOption {
  char letter = 'a';
  std::string locant_text;
  int lowest_locant = 0;
  const FusionComponent* row = nullptr;
};

struct FusionNameCandidate {
  std::string name;
  bool benz_base = false;
  int base_rank = 0;
  std::vector<int> base_tiebreak;
  int letter_index = 0;
  int lowest_locant = 0;
};

inline constexpr int kFusionReadBackBudget = 80;

// Empty, one or two verified names; the first is the preferred one. A mancude form
// the namer made of a partly saturated system (`made_form`) is the system in any of
// its Kekule structures: a reading in another one of a conjugated part that is no
// aromatic ring is the same parent. A drawn system must read back as drawn.
std::vector<std::string> fusion_namer(const MoleculeGraph& ring_graph, bool made_form = false);

// "C", "N", "O", "S", or "?" for any other element.
const char* element_letter(const MoleculeGraph& graph, int32_t atom);
// The atom cycle round the outside of the chosen rings, or empty when they do
// not form one ortho-fused block.
std::vector<int32_t> ring_set_periphery(const std::vector<std::vector<int32_t>>& rings,
                                        const std::vector<int>& chosen);
// Every placement of the component on the cycle: the graph atom of each
// component atom. Fusion atoms are those with three neighbours in `atoms`.
std::vector<std::vector<int32_t>> match_fusion_component(const MoleculeGraph& graph,
                                                         const std::vector<int32_t>& periphery,
                                                         const std::set<int32_t>& atoms, const FusionComponent& row);
// The name, or its form with indicated hydrogen, that reads back to the graph,
// each parse paid from the shared budget. A system with a ring position that
// carries hydrogen instead of a double bond must say where: the hydrogen goes
// on the locants the bare name's numbering gives that position (every locant
// from 1 when the bare name does not parse), and only a form whose indicated
// hydrogen stands there is taken; with two such positions no name is.
bool verify_fusion_name(const MoleculeGraph& graph, const std::string& name, int heavy_atoms, int& budget,
                        std::string& verified, bool made_form = false);
// The name with "perhydro" before it ("perhydro-1-benzazepine"): the ring system
// saturated, numbered as the name numbers it, where the bare name leaves its
// indicated hydrogen open and is refused.
std::string saturated_form(const std::string& name);
// A carbon or nitrogen with hydrogen and without a double bond (its hydrogens
// and neighbours fill its valence): a position that indicated hydrogen names.
bool is_indicated_hydrogen_position(const MoleculeGraph& graph, int32_t atom);

}  // namespace quorvane::naming::oc
