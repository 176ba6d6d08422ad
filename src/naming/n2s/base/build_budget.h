// What one name may cost to build. Multipliers make a short name expand: each
// nested "tris(" triples the structure, so about a hundred bytes can ask for
// millions of atoms. While a name is read, every fragment atom that is made or
// copied counts towards the structure of the reading being built, and every atom
// made, copied or merged counts towards the work of the name; past either bound the
// name is refused.
#pragma once

#include <cstdint>

namespace quorvane::naming {

// The largest structure a name may build: more than twice the largest our own
// namer writes (a 2,020-atom dendrimer named in 1,310 bytes).
constexpr int64_t kMaxNameStructureAtoms = 5000;
// Fragment atoms made, copied or merged over every reading of one name, its
// fallback spellings and its second build included: a reading costs about twice
// its atoms, and a name of the largest structure is built twice.
constexpr int64_t kMaxNameAtomWork = 40000;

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
// The work charged in the open scope (0 without one).
int64_t name_atom_work();

}  // namespace quorvane::naming
