// The one way a SMILES becomes a structure on the sheet (Load SMILES, the quick
// entry, .smi files opened or dropped, a paste, the assistant's add_structure and
// replace, start-up): read with its aromatic rings perceived once (a ring written
// aromatic without a Kekule structure reported), laid out with that ring record
// (off the frame when large) and merged into the working structure, one undo
// step recorded just before it lands.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "chem/ring_cache.h"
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
// The same with the atoms already counted (sheet_smiles_atoms of the same text).
std::string sheet_smiles_size_refusal(std::string_view smiles, size_t atoms);
// The atoms of the SMILES's tokens, counted as that counts them (0 for a text
// that does not tokenise or is longer than kMaxSheetSmilesBytes).
size_t sheet_smiles_atoms(std::string_view smiles);

// A SMILES read for the sheet: the graph with its aromaticity perceived, the
// ring record of that perception, and kekule_failure_warning of it ("" when none).
struct SheetSmiles {
  quorvane::MoleculeGraph graph;
  quorvane::RingCache rings;
  std::string warning;
};
// Throws SheetSmilesTooLarge past the limit, else what parse_smiles throws.
SheetSmiles read_sheet_smiles(const std::string& smiles);

// Where a read structure lands.
struct SmilesTarget {
  enum Kind : uint8_t {
    molecule,        // into the editor on a sheet without atoms, else beside the content
    beside_content,  // right of the content (or below it near the page edge), on an empty sheet at (60, 60) mm
    centred,         // its atom box centred on `at`
    in_editor,       // in place of the working structure, as laid out (start-up's first structure)
  } kind = molecule;
  quorvane::VecPt at;  // sheet mm
};

// What the road hands a caller that lands the structure its own way
// (SmilesPlacing::land): place() records the undo step and merges the laid-out
// structure at the target, selected, and returns what the placement says ("1
// molecule lies past the page", "" for nothing); call it once.
struct SmilesLanding {
  std::string warning;  // the reader's Kekule warning, "" when none
  std::function<std::string(AppState&)> place;
};

// How one caller of place_smiles_on_sheet reports.
struct SmilesPlacing {
  std::string what = "the SMILES";  // names the structure on the progress line
  std::string done;                 // the status once placed, "" for none
  double done_seconds = 3;
  // The status for a text that does not read or reads as nothing (4 s), followed
  // by the reader's message or "empty structure"; "" to say nothing.
  std::string error_prefix;
  bool clear_selection = false;  // the selection and typed label texts go once placed
  // Nothing on the status line, the refusal of a structure past the limit
  // included: the caller reports (the assistant's reply).
  bool quiet = false;
  // Laid out on the frame whatever its size, placed before the call returns: for
  // a caller whose next steps need the structure (the assistant's edit_structure
  // runs its operations in order in one request).
  bool at_once = false;
  SmilesTarget target;
  // Given, it runs on the frame the structure is laid out instead of the
  // placing, and calls landing.place itself (the assistant places inside its
  // request's undo step and replies from there).
  std::function<void(AppState&, const SmilesLanding&)> land;
};

// Why a SMILES did not come onto the sheet.
enum class SmilesRefusal : uint8_t {
  none,
  too_large,  // past kMaxSheetAtoms, not read
  unread,     // the reader's error
  empty,      // read as nothing
  failed,     // the layout or the placing failed at once
};
struct SmilesResult : CommandResult {
  SmilesRefusal refusal = SmilesRefusal::none;
  std::string reason;  // the refusal's or the reader's message ("" when empty)
};

// The one road: reads, lays out and places the SMILES; the Kekule warning, when
// there is one, takes the place of `done` for 6 s. Not ok (with the error status,
// "" when none) when nothing reads or the layout fails at once; ok once the
// layout is under way or done. A structure past kMaxSheetAtoms is refused with its
// message (on the status line unless quiet) whatever error_prefix says.
SmilesResult place_smiles_on_sheet(AppState& app, const std::string& smiles, const SmilesPlacing& how);

// Places the SMILES through that road in place of the
// working structure, laid out at once, and stores it on the active sheet; the Kekule warning goes to the status
// line. A text that does not read changes nothing and is reported on the status
// line ("ERROR: SMILES parse error: ...").
bool load_smiles_into_editor(AppState& app, const std::string& smiles);

// A SMILES read and laid out ahead of its placing, with no editor at hand (on any
// thread): the structure, or why it does not come onto the sheet.
struct PreparedSmiles {
  SheetSmiles read;  // laid out, its ring record current
  SmilesRefusal refusal = SmilesRefusal::none;
  std::string reason;  // the refusal's or the reader's message ("" when empty)
};
// Reads as place_smiles_on_sheet reads and lays out as it lays out, whatever the
// size (a layout that fails refuses a structure a frame lays out, and leaves a
// larger one to be placed on landing, as a layout off the frame does).
PreparedSmiles prepare_sheet_smiles(const std::string& smiles);
// place_smiles_on_sheet for a prepared SMILES: its refusal, reported as that
// reports one, or the structure placed before the call returns.
SmilesResult place_prepared_smiles(AppState& app, PreparedSmiles prepared, const SmilesPlacing& how);
