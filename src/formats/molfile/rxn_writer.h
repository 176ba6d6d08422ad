// Writing reactions as an MDL RXN file (V2000 or V3000) or as an RDF of many
// reactions with their data items.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct ReactionSpeciesRef {
  const MoleculeGraph* graph = nullptr;  // not owned
  std::string name;
};

struct ReactionRecord {
  std::string name;
  std::string comment;
  std::vector<ReactionSpeciesRef> reactants;
  std::vector<ReactionSpeciesRef> products;
  std::vector<ReactionSpeciesRef> agents;
  std::vector<std::pair<std::string, std::string>> data;
};

struct RxnWriteResult {
  bool ok = false;
  int32_t version = 1;  // 1 V2000, 2 V3000
  int32_t species_written = 0;
  int32_t agents_dropped = 0;
  std::string error;
};

// The preference (0 automatic, 1 V2000, 2 V3000) when not 0; otherwise 2 for a
// reaction with agents or a reactant or product that needs V3000, else 1.
int rxn_version(const ReactionRecord& reaction, int preference);
RxnWriteResult write_rxn(const ReactionRecord& reaction, std::ostream& out, int preference);
RxnWriteResult write_rxn_v2000(const ReactionRecord& reaction, std::ostream& out);
RxnWriteResult write_rxn_v3000(const ReactionRecord& reaction, std::ostream& out);
bool write_v3000_role_block(std::ostream& out, RxnWriteResult& result,
                            const std::vector<ReactionSpeciesRef>& species, const char* block);
// The "M  V30 BEGIN CTAB" ... "M  V30 END CTAB" lines of the species' V3000 molfile.
bool write_ctab_v3000_block(const MoleculeGraph& graph, const std::string& name, std::string& block);
RxnWriteResult write_rdf(const std::vector<ReactionRecord>& reactions, std::ostream& out, int preference);
std::vector<const ReactionSpeciesRef*> collect_species_refs(const ReactionRecord& reaction,
                                                            bool include_agents);

}  // namespace quorvane
