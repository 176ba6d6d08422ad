// SMARTS text from a drawing with query atoms and bonds, and drawable query
// graphs from SMARTS text (copy and paste of queries).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// One row of the table from a compiled bond mask to a drawable bond.
struct BondQueryRow {
  uint8_t mask = 0;
  uint8_t order = 1;
  bool aromatic = false;
  uint8_t kind = 0;      // BondQuery kind
  uint8_t topology = 0;  // 0 ring or chain, 1 ring, 2 chain
};

// The 24 rows (8 base rows, each plain, ring-only and chain-only); built once.
const std::vector<BondQueryRow>& bond_query_table();
// First row with the mask; nullptr when the table has none.
const BondQueryRow* find_bond_query_row(uint8_t mask);

// The graph as one SMARTS line (fragments joined by "."); empty for no live atoms.
// Ring closures above 9 are written "%10" and up, which the compiler does not read.
std::string write_smarts(const MoleculeGraph& graph);

// A new graph without coordinates: plain atoms where the pattern atom is a plain
// element, element-0 atoms carrying an AtomQuery otherwise. Throws the compiler's
// std::invalid_argument unchanged.
MoleculeGraph smarts_to_query_graph(std::string_view text);

// SMARTS atom expression of a query record, without brackets.
std::string atom_query_smarts(const AtomQuery& query);
// SMARTS bond expression of a query record; default_symbol stands for kind 0.
std::string bond_query_smarts(const BondQuery& query, const std::string& default_symbol);

}  // namespace quorvane
