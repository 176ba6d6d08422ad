/*
 * Keeps two running totals for the name being read on this thread and throws once either passes
 * its bound. Made atoms count in both, merged atoms in work alone; the structure total restarts
 * with each reading while work runs on until the outermost scope closes.
 */
#include "naming/n2s/base/build_budget.h"

#include <stdexcept>
#include <string>

namespace quorvane::naming {
namespace {

struct Budget {
  bool open = false;
  int64_t work = 0;
  int64_t structure = 0;
};

thread_local Budget budget;

void charge_work(int64_t atoms) {
  budget.work += atoms;
  if (budget.work > kMaxNameAtomWork)
    throw std::runtime_error("ZODEV: building the name takes more than " + std::to_string(kMaxNameAtomWork) +
                             " atom steps; refusing it");
}

}  // namespace

NameBuildBudgetScope::NameBuildBudgetScope() : outermost_(!budget.open) {
  if (outermost_) budget = Budget{true, 0, 0};
}

NameBuildBudgetScope::~NameBuildBudgetScope() {
  if (outermost_) budget = Budget{};
}

void begin_structure_budget() { budget.structure = 0; }

void charge_made_atoms(int64_t atoms) {
  if (!budget.open) return;
  // Added before the comparison, so a total of exactly 2500 passes and 2501 throws.
  budget.structure += atoms;
  if (budget.structure > kMaxNameStructureAtoms)
    throw std::runtime_error("ZODEV: the name builds a structure of more than " +
                             std::to_string(kMaxNameStructureAtoms) + " atoms; refusing it");
  charge_work(atoms);
}

void charge_merged_atoms(int64_t atoms) {
  if (budget.open) charge_work(atoms);
}

int64_t smiles_atom_count(std::string_view text) {
  int64_t atoms = 0;
  bool bracket = false;
  for (char c : text) {
    if (c == '[') {
      bracket = true;
      ++atoms;
    } else if (c == ']') {
      bracket = false;
    } else if (!bracket && ((c >= 'A' && c <= 'Z') || std::string_view("bcnops").find(c) != std::string_view::npos)) {
      ++atoms;
    }
  }
  return atoms;
}

int64_t name_atom_work() { return budget.open ? budget.work : 0; }

}  // namespace quorvane::naming
