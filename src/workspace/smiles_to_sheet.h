// The one way a SMILES the user types or opens reaches the sheet (Load SMILES,
// the quick entry, .smi files; a paste reads it the same way and places it where
// the paste goes): read, its aromatic rings perceived and a ring written aromatic
// without a Kekule structure reported, laid out (off the frame when large) and
// placed as a new structure.
#pragma once

#include <string>

#include "core/graph.h"
#include "workspace/command_guard.h"

struct AppState;

// A SMILES read for the sheet: the graph with its aromaticity perceived, and
// kekule_failure_warning of it ("" when none).
struct SheetSmiles {
  quorvane::MoleculeGraph graph;
  std::string warning;
};
// Throws what parse_smiles throws.
SheetSmiles read_sheet_smiles(const std::string& smiles);

// How one caller reports.
struct SmilesPlacing {
  std::string what = "the SMILES";  // names the structure on the progress line
  std::string done;                 // the status once placed (3 s), "" for none
  // The status for a text that does not read or reads as nothing (4 s), followed
  // by the reader's message or "empty structure"; "" to say nothing.
  std::string error_prefix;
  bool clear_selection = false;  // the selection and typed label texts go once placed
};

// Reads and places the SMILES; the Kekule warning, when there is one, takes the
// place of `done` for 6 s. Not ok (with the error status, "" when none) when
// nothing reads; ok once the layout is under way or done.
CommandResult place_smiles_on_sheet(AppState& app, const std::string& smiles, const SmilesPlacing& how);
