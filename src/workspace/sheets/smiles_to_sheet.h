// The one way a SMILES becomes a structure on the sheet (Load SMILES, the quick
// entry, .smi files, a paste, the assistant's add_structure and replace, start-up):
// read, its aromatic rings perceived and a ring written aromatic without a Kekule
// structure reported, laid out (off the frame when large) and placed as a new
// structure, one undo step recorded just before it lands.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/graph.h"
#include "core/vec_pt.h"
#include "workspace/state/command_guard.h"

struct AppState;

// The largest structure a SMILES may bring onto the sheet. Its layout takes a few
// seconds off the frame (a chain of 10,000 carbons 1.5 s, a peptide of 10,000
// atoms 2 s), but reading and writing a peptide of that size already hold the
// frame for about a second, and both grow with the square of the atoms.
inline constexpr int kMaxSheetAtoms = 10000;

// The longest SMILES text (with its CXSMILES tail) that is tokenised to count its
// atoms: a hundred bytes an atom is far more than any structure within the limit
// writes, and a longer text is refused by its length alone, before any work (the
// token list of a 100 MB text alone would take gigabytes).
inline constexpr size_t kMaxSheetSmilesBytes = size_t(100) * kMaxSheetAtoms;

// A SMILES of more atoms than kMaxSheetAtoms, refused before it is read.
struct SheetSmilesTooLarge : std::length_error {
  using std::length_error::length_error;
};
// Its message ("structure refused: 200,000 atoms (the editor takes up to 10,000)",
// or for a text longer than kMaxSheetSmilesBytes "structure refused: a SMILES of
// 100,000,000 bytes (the editor takes up to 10,000 atoms)"), or "" for a text
// within the limit or one that does not tokenise (the reader says why). Counts the
// atoms of the tokens, which takes no reading.
std::string sheet_smiles_size_refusal(std::string_view smiles);

// A SMILES read for the sheet: the graph with its aromaticity perceived, and
// kekule_failure_warning of it ("" when none).
struct SheetSmiles {
  quorvane::MoleculeGraph graph;
  std::string warning;
};
// Throws SheetSmilesTooLarge past the limit, else what parse_smiles throws.
SheetSmiles read_sheet_smiles(const std::string& smiles);

// Where a read structure lands.
struct SmilesTarget {
  enum Kind : uint8_t {
    molecule,        // place_molecule: into the editor on an empty sheet, else beside the content
    beside_content,  // right of the content (or below it near the page edge), on an empty sheet at (60, 60) mm
    centred,         // its atom box centred on `at`
  } kind = molecule;
  quorvane::VecPt at;  // sheet mm
};

// Lays the read structure out (layout_2d, bond length 1) and hands it to `then`:
// at once for a small structure, else on the frame that finds the layout done
// (lay_out_then; `what` names it on the progress line). True when `then` ran
// already. Throws what the layout throws when it runs at once.
using SmilesLaidOut = std::function<void(AppState& app, SheetSmiles&& laid)>;
bool lay_out_sheet_smiles(AppState& app, SheetSmiles read, const std::string& what, SmilesLaidOut then);

// Records the undo step (push_undo) and places a laid-out structure at the
// target; it becomes the edited structure with all of it selected.
void place_sheet_smiles(AppState& app, quorvane::MoleculeGraph& graph, const SmilesTarget& target);

// How one caller of place_smiles_on_sheet reports.
struct SmilesPlacing {
  std::string what = "the SMILES";  // names the structure on the progress line
  std::string done;                 // the status once placed, "" for none
  double done_seconds = 3;
  // The status for a text that does not read or reads as nothing (4 s), followed
  // by the reader's message or "empty structure"; "" to say nothing.
  std::string error_prefix;
  bool clear_selection = false;  // the selection and typed label texts go once placed
  SmilesTarget target;
};

// Reads, lays out and places the SMILES; the Kekule warning, when there is one,
// takes the place of `done` for 6 s. Not ok (with the error status, "" when none)
// when nothing reads or the layout fails at once; ok once the layout is under way
// or done. A structure past kMaxSheetAtoms is refused with its message on the
// status line whatever error_prefix says (not ok, with that message).
CommandResult place_smiles_on_sheet(AppState& app, const std::string& smiles, const SmilesPlacing& how);
