// Group texts such as "OTBS", "NMe2", "CO2Et" or "MeO" read as structures, and the
// abbreviation of a drawn substituent. A text is cut greedily into tokens of four
// fixed tables (substituents, terminal groups, linkers, centres); the tokens are
// then joined as a chain or as one centre with branches.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// One token made into a structure.
struct GroupComponent {
  MoleculeGraph graph;
  int32_t attach_atom = -1;  // bonds towards the previous component or the parent
  int32_t exit_atom = -1;    // bonds to the next component of a chain
  int32_t free_bonds = 1;
  int32_t count = 1;         // multiplicity written after the token, 1 to 6
  bool skip = false;         // a bare "H" no table knows
};

// Reads a group text as a substituent: the group alone (no coordinates) and the
// atom that bonds to the parent. Never throws.
bool parse_group_text(const std::string& text, MoleculeGraph& out, int32_t& attach_atom);
// The abbreviation of the substituent at the attachment atom; empty when unknown.
std::string abbreviation_for_group(const MoleculeGraph& graph, int32_t attach_atom);
// False for the plain alkyl and aryl names that automatic contraction leaves drawn.
bool is_not_simple_substituent(const std::string& name);

// The steps, for the reagent-label reader.
bool tokenize_group_text(const std::string& text, std::vector<GroupComponent>& out);
bool assemble_attached_group(std::vector<GroupComponent> components, MoleculeGraph& out,
                             int32_t& attach_atom);
bool assemble_molecule(std::vector<GroupComponent> components, MoleculeGraph& out);
bool assemble_anion(std::vector<GroupComponent> components, MoleculeGraph& out);
bool parse_single_group(const std::string& text, MoleculeGraph& out, int32_t& attach_atom);
// Throws std::invalid_argument "no attachment star" or "bad star valence".
void parse_star_smiles(const std::string& smiles, MoleculeGraph& out, int32_t& attach_atom,
                       int32_t* exit_atom);
int32_t append_graph(MoleculeGraph& target, const GroupComponent& component, int32_t atom,
                     std::vector<int32_t>* id_map = nullptr);
std::string drop_prefix_hyphens(const std::string& text);
// Canonical SMILES of the group with its attachment atom mapped 1; empty on failure.
std::string group_key(const MoleculeGraph& graph, int32_t attach_atom);

// The fixed tables (group_text_table.cpp).
struct StarGroupRow {
  const char* name;
  const char* smiles;
};
struct TerminalGroupRow {
  const char* name;
  const char* smiles;  // null: one atom of element
  int element;
};
struct CentreAtomRow {
  const char* name;
  int element;  // 0: the carbonyl "CO"
  int free_bonds;
};
extern const std::array<StarGroupRow, 91> substituent_groups;
extern const std::array<TerminalGroupRow, 12> terminal_groups;
extern const std::array<StarGroupRow, 4> linker_groups;
extern const std::array<CentreAtomRow, 7> centre_atoms;
extern const std::array<const char*, 169> abbreviation_names;
extern const std::array<const char*, 17> simple_substituents;

}  // namespace quorvane
