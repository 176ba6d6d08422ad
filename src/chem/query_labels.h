// MOL-style labels of query atoms and bonds ("R1,R2", "[NOT N,O]", "S/D Rng"):
// display texts, reading a typed label back into an AtomQuery, and the legend of
// an R-group row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Display label of a query record: "R1,R2", "X", "[Cl,Br,I]", "[NOT N,O]", "[#6;R2]".
std::string format_atom_query(const AtomQuery& query);
// Label of a query or element-0 atom; empty for other atoms, dead ids and the
// open end of a bond crossing a polymer bracket.
std::string query_atom_label(const MoleculeGraph& graph, int32_t atom);
// Label beside a query bond: "S/D", "S/A", "D/A", "Any" or its SMARTS, with " Rng"/" Chn".
std::string bond_query_label(const BondQuery& query);

// Element symbols joined by "," without spaces.
std::string element_list_text(const std::vector<int32_t>& elements);
// Reads "Cl, Br ,I"; false for an empty piece, an unknown symbol or an empty list.
bool parse_element_list(std::string_view text, std::vector<int32_t>& elements);

// True when the text is a query label; only then is the record written.
bool parse_atom_query_text(std::string_view text, AtomQuery& query);
// Turns a live atom into a query atom carrying the record (a dead id does nothing).
void store_atom_query(MoleculeGraph& graph, int32_t atom, const AtomQuery& query);

// "R1 = R2 = Me, R3 = Et": equal texts grouped, empty texts skipped.
std::string rgroup_row_legend(const RGroupRow& row);

// The text without leading and trailing white space (the C library's test).
std::string trim_spaces(std::string_view text);

}  // namespace quorvane
