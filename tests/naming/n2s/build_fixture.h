// Structure building on fixture trees: a decorated parse tree written as XML, whose
// groups get their fragments as component processing would build them, run through
// the structure-building stage; RDKit judges the structures built.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/pipeline/molecule_build.h"
#include "rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming::fixture {

inline bool in_functional_term(const PtNode* n) {
  for (const PtNode* p = n; p; p = p->parent)
    if (p->name == "word" && p->attribute_or("type", "") == "functionalTerm") return true;
  return false;
}

// Component processing's part for fixture trees: every group outside a functional
// term gets its fragment, its "outIDs" become explicit out-atoms of valency 1, and a
// group left with several out-atoms is marked "isAMultiRadical".
inline void build_group_fragments(BuildState& state, PtNode& root) {
  for (PtNode* g : root.descendants_named("group")) {
    if (in_functional_term(g)) continue;
    Frag* f = state.build_group_fragment(g);
    if (const std::string* ids = g->attribute("outIDs")) {
      for (const std::string& p : split_string(*ids, ',')) f->add_out_atom(f->atom_id_at(text_to_int(p)), 1, true);
      g->remove_attribute("outIDs");
    }
    if (f->out_atoms.size() > 1 && !g->attribute("isAMultiRadical"))
      g->set_attribute("isAMultiRadical", std::to_string(f->out_atoms.size()));
  }
}

struct Built {
  std::string smiles;  // empty when the build threw
  std::string error;
  std::vector<std::string> warnings;
  MoleculeGraph graph;
};

inline Built build_tree_xml(const std::string& xml) {
  Built out;
  std::unique_ptr<PtNode> root = parse_tree_from_xml(xml);
  BuildState state;
  try {
    build_group_fragments(state, *root);
    Frag result = build_molecule(state, root.get());
    out.graph = std::move(result.graph);
    out.smiles = write_smiles(out.graph);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  out.warnings = state.warnings;
  return out;
}

// For each pair (ours, expected): whether RDKit reads both to the same canonical
// isomeric SMILES; a text that RDKit cannot read is never equal.
inline std::vector<bool> rdkit_equal(const std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::vector<std::string> lines = rdkit_compare(pairs);
  std::vector<bool> out;
  for (const std::string& l : lines) out.push_back(l == "same");
  out.resize(pairs.size(), false);
  return out;
}

}  // namespace quorvane::naming::fixture
