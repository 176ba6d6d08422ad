// The retained ring rows of the rules (retained_ring_elements, retained monocycle
// and fused polycycle specs) and the tests that match a ring against them; the
// hydrogen analysis of a partly saturated retained ring; and whether a ring name
// takes indicated hydrogen.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/oc_json.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/retained/ring_signature.h"

namespace quorvane::naming::oc {

// The first monocycle row that fits (partial: a heterocycle with some but not all
// of its mancude double bonds).
bool match_retained_monocycle_spec(const Molecule& molecule, const std::vector<int>& ring, int atom_count,
                                   int bond_count, int double_bond_count, const std::vector<std::string>& symbols,
                                   std::string& name, bool partial);
bool ring_symbols_match(const std::vector<std::string>& symbols, const oc_json::Value* spec_symbols);
bool match_retained_polycycle_spec(const std::string& name, const RingSignature& signature,
                                   const std::vector<std::string>& symbols, const std::vector<int>& degree3_atoms,
                                   const Molecule& molecule, std::optional<int> degree3_edges = std::nullopt);
bool match_any_retained_polycycle_spec(const std::vector<std::string>& names, const RingSignature& signature,
                                       const std::vector<std::string>& symbols, const std::vector<int>& degree3_atoms,
                                       const Molecule& molecule, std::optional<int> degree3_edges = std::nullopt);
// A row with the name and a non-zero double-bond count (of that size when size >= 0).
const oc_json::Value* find_retained_monocycle_spec(const std::string& name, int size);
const oc_json::Value* find_retained_polycycle_spec(const std::string& name);
// std::runtime_error "oc_retained_rings: no retained fused spec named '...' -
// upstream may have respelled it" for a name without a row.
std::vector<std::string> retained_polycycle_locants(const std::string& name);

// Splits the saturated positions of a ring short of its mancude double bonds into
// indicated hydrogen, added hydrogen and hydro pairs.
bool match_retained_ring_spec(const Molecule& molecule, const std::vector<int>& ring, int mancude_double_bonds,
                              int& indicated, int& added, std::vector<int>& positions);
bool match_retained_ring_by_name(const Molecule& molecule, const std::vector<int>& ring, const std::string& name,
                                 int& indicated, int& added, std::vector<int>& positions);
bool has_only_single_ring_bonds(const Molecule& molecule, int atom, const std::set<int>& set);
bool parent_takes_indicated_hydrogen(const std::string& name);
// "2H-pyran", "4aH-carbazole": digits, at most one lower-case letter, "H-".
bool is_indicated_hydrogen_token(const std::string& text);
const std::set<std::string>& indicated_hydrogen_parent_names();
bool is_retained_monocycle_name(const std::string& text);

}  // namespace quorvane::naming::oc
