// C-H acidity estimates (pKa in DMSO) for the activated C-H sites of a structure,
// from the reference table: exact when the site's molecule and environment agree
// with a row, otherwise a similarity-weighted mean of the rows that share the best
// row's level of environment agreement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chem/atom_env_hash.h"
#include "chem/ch_sites.h"
#include "chem/pka_table.h"
#include "core/graph.h"

namespace quorvane {

struct PkaEstimate {
  int32_t atom = -1;
  int32_t hydrogens = 0;
  std::vector<std::string> groups;
  std::string label;
  bool found = false;
  float pka = 0.0f;
  bool exact = false;
  int level = 0;  // radius (1 to 6) up to which every shell agrees with the best row
  int reference = -1;
  std::string reference_label;
  std::string reference_source;
};

struct PkaMatch {
  bool found = false;
  float pka = 0.0f;
  bool exact = false;
  int level = 0;
  int reference = -1;
};

struct PkaQueryContext {
  MoleculeGraph graph;  // the structure with every atom map cleared
  AtomHashLayers layers;
  std::vector<int32_t> component;  // per atom slot; -1 for dead atoms
  std::vector<std::string> component_smiles;
  std::vector<uint8_t> computed;
};

// Estimates for every activated C-H site: found ones first in ascending pKa, then
// the others, ties in atom order. Without a table the process-wide one is used
// (loaded on first use; a load failure reaches the caller).
std::vector<PkaEstimate> estimate_ch_acidity(const MoleculeGraph& graph,
                                             const PkaTable* table = nullptr);

PkaQueryContext prepare_pka_query(const MoleculeGraph& graph);
// SMILES of the connected part holding the atom; computed once per part, empty
// when it cannot be written (or for a dead atom).
const std::string& component_smiles(PkaQueryContext& context, int32_t atom);
PkaMatch match_pka_site(PkaQueryContext& context, const ChSite& site, const PkaTable& table);

}  // namespace quorvane
