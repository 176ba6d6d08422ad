// Names answered without the grammar: cuprates, small molecules, a few named
// compounds, and special names (boron trifluoride complexes) tried only when a
// name builds nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::naming {

struct FixedNameRow {
  std::string name;
  std::string smiles;
};

// Each table is built once, on first call, and never changes afterwards.
const std::vector<FixedNameRow>& cuprate_table();
const std::vector<FixedNameRow>& small_molecule_table();
const std::vector<FixedNameRow>& named_compound_table();
// Rows keyed by special_name_key.
const std::vector<FixedNameRow>& special_name_table();

// The SMILES of the first row of the three tables tried before parsing that
// matches the normalised name (cuprates and small molecules exactly, named
// compounds with A-Z lowered); empty when none does.
std::string lookup_fixed_name(std::string_view normalised);

// ASCII letters and digits of the name, lowered; everything else dropped.
std::string special_name_key(std::string_view name);
bool lookup_special_name(std::string_view name, std::string& smiles);

}  // namespace quorvane::naming
