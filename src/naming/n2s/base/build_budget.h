// What one name may cost to build. Multipliers make a short name expand: each
// nested "tris(" triples the structure, so about a hundred bytes can ask for
// millions of atoms. While a name is read, every fragment atom that is made or
// copied counts towards the structure of the reading being built, and every atom
// made, copied or merged counts towards the work of the name; past either bound the
// name is refused.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::naming {

// The largest structure a name may build: above the largest real names measured
// (a 2,020-atom dendrimer our namer names in 1,310 bytes, a 151-residue peptide of
// 2,115 atoms in 1,962 bytes), below the size where canonical SMILES of a very
// symmetric structure (a 3,000-atom annulene) alone takes over a second.
constexpr int64_t kMaxNameStructureAtoms = 2500;
// Fragment atoms made, copied or merged over every reading of one name, its
// fallback spellings and its second build included: a reading costs about twice
// its atoms and is built twice, so this leaves room for two of the largest.
constexpr int64_t kMaxNameAtomWork = 20000;

// The budget of the name being read on this thread. The outermost scope opens it;
// scopes inside it (a fallback spelling, the second build) share it.
class NameBuildBudgetScope {
 public:
  NameBuildBudgetScope();
  ~NameBuildBudgetScope();
  NameBuildBudgetScope(const NameBuildBudgetScope&) = delete;
  NameBuildBudgetScope& operator=(const NameBuildBudgetScope&) = delete;

 private:
  bool outermost_;
};

// A reading's build starts: its structure count starts again from 0.
void begin_structure_budget();
// Charges atoms that a fragment was given: `made` (new or copied, part of the
// reading's structure) or merged from another fragment. Throws std::runtime_error
// past a bound; does nothing outside a scope.
void charge_made_atoms(int64_t atoms);
void charge_merged_atoms(int64_t atoms);
// The atoms a SMILES text writes: its bracket atoms and its letters of the organic
// subset outside brackets (the second letter of Cl and Br is none of them).
int64_t smiles_atom_count(std::string_view text);
// The work charged in the open scope (0 without one); for tests, which assert on it.
int64_t name_atom_work();

}  // namespace quorvane::naming
