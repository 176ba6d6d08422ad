// Naming molecules for tests, from SMILES through the naming adapter.
#pragma once

#include <functional>
#include <string>

#include "chem/smiles_reader.h"
#include "naming/oc/adapter/naming_adapter.h"
#include "support/error_text.h"

namespace quorvane::naming::oc::test {

inline Molecule molecule_of(const std::string& smiles) { return to_naming_molecule(parse_smiles(smiles)).molecule; }

using ::quorvane::test::error_of;

// The atoms of the molecule in index order with the symbol, for building sets.
inline std::vector<int> atoms_with(const Molecule& m, const std::string& symbol) {
  std::vector<int> out;
  for (const auto& [i, a] : m.atoms)
    if (a.symbol == symbol) out.push_back(i);
  return out;
}

}  // namespace quorvane::naming::oc::test
