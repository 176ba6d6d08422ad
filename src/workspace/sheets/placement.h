// Putting new structures and arrows on the active sheet, and the small boxes and
// selections the canvas and commands ask for. Only frame_selected_texts records
// an undo step; the callers of the others record their own.
#pragma once

#include <string>
#include <vector>

#include "chem/ring_cache.h"
#include "depict/object_bounds.h"

struct AppState;

// A new 2D layout of the whole graph when a live atom has a non-finite x or y.
void relayout_if_coordinates_invalid(quorvane::MoleculeGraph& graph);
// The union box in sheet mm of the active sheet's structures that have live atoms
// (the edited one measured from the working structure); false when none has.
bool placed_structures_bounds(AppState& app, float& min_x, float& min_y, float& max_x,
                              float& max_y);
// What a placement says of where the structure landed, for the status line and
// the assistant's reply: how many of its molecules lie (partly) past the page or
// over a structure the sheet already holds, and how many of the other objects of
// a paste lie past the page.
struct PlacementNote {
  int off_page = 0;
  int over = 0;
  int objects_off_page = 0;
  PlacementNote& operator+=(const PlacementNote& other);
  // "" when there is nothing to say, else its parts joined by "; ":
  // "1 molecule lies past the page", "2 molecules lie over other structures",
  // "1 object lies past the page".
  std::string text() const;
};
// A command's message with the note after it: "pasted 1 object  (1 molecule
// lies past the page)"; the note alone for an empty message, the message alone
// when there is nothing to say.
std::string with_placement_note(const std::string& message, const PlacementNote& note);
// That on the status line for `seconds`, or for 6 s when the note says something.
void say_placed(AppState& app, const std::string& message, const PlacementNote& note, double seconds);
// The sheet as a placement finds it: its page and the boxes of its structures'
// molecules (their atoms, a third of a bond around; the working structure's
// from the editor).
class PlacementCheck {
 public:
  PlacementCheck(AppState& app, const quorvane::Sheet& sheet);
  // The molecules of graph landing with graph point (gx, gy) at sheet point
  // (x, y) at `scale`: their atom boxes against the page and those boxes.
  PlacementNote molecules(const quorvane::MoleculeGraph& graph, float x, float y, float gx, float gy,
                          float scale) const;
  // Another object landing with this drawn box: against the page.
  PlacementNote object(const quorvane::ObjectBounds& drawn) const;

 private:
  float page_width_, page_height_;
  std::vector<quorvane::ObjectBounds> molecules_;
};

// Appends a copy of graph as a new structure whose graph point (gx, gy) lands on
// the sheet point (x, y), makes it the edited one with all of it selected and asks
// the view to bring it in; what the placement says.
PlacementNote place_structure_on_sheet(AppState& app, quorvane::Sheet& sheet,
                                       const quorvane::MoleculeGraph& graph, float x, float y, float gx,
                                       float gy, const quorvane::CompoundIdentifiers* identifiers);
// Joins the graph to the working structure as the per-frame fold joins a
// structure placed there (its look, its atoms keeping their place), graph point
// (gx, gy) at sheet point (x, y) at new_fragment_scale; the new atoms and bonds
// are selected and the view asked to bring them in. On a sheet without a free
// structure, or whose free structure the editor is not editing, it goes on as
// place_structure_on_sheet. What the placement says.
PlacementNote merge_into_working_structure(AppState& app, quorvane::Sheet& sheet, quorvane::MoleculeGraph&& graph,
                                           float x, float y, float gx, float gy);
// The working structure or another structure of the active sheet has atoms.
bool sheet_has_atoms(AppState& app);
// A molecule of several parts whose charges do not cancel (a salt, an ion pair)
// goes into one new group.
void group_charged_parts(AppState& app, quorvane::MoleculeGraph& molecule);
// An imported molecule, its aromatic rings perceived: into the editor when the
// sheet holds no atoms yet, otherwise beside the content. Charged multi-part
// molecules get one new group. What the placement says is on the status line
// (when it says something) and returned, for a caller that reports after it.
PlacementNote place_molecule(AppState& app, quorvane::MoleculeGraph& molecule,
                             const quorvane::CompoundIdentifiers* identifiers);
// The same with the molecule's ring record (perceived by the caller, or empty):
// every step takes its rings from it, and a molecule that becomes the working
// structure brings it along as the canvas's record.
PlacementNote place_molecule(AppState& app, quorvane::MoleculeGraph& molecule,
                             const quorvane::CompoundIdentifiers* identifiers, quorvane::RingCache& rings);
// Where the top-left corner of a new structure's atom box goes: right of the
// content (or below it near the page edge), 15 mm inside the page, at (60, 60) on
// an empty sheet, moved to the nearest place where what it draws (its labels
// too) keeps clear of what the sheet draws. Where the page has no such place, a
// graph of several molecules is set in rows in reading order to the page's width
// (set_molecules_in_rows); what still finds none goes below everything at the
// left margin, and the page grows downwards to hold it (molecules wider than it,
// or past the largest page, lie past it even so: the placement's note says so).
// The ring record, when given, is current for the graph (the drawing reads its rings).
quorvane::VecPt beside_content_corner(AppState& app, quorvane::Sheet& sheet, quorvane::MoleculeGraph& graph,
                                      const quorvane::RingCache* rings = nullptr);
// A graph of several molecules (connected parts) set in rows, in reading order
// (the order of their first atoms), each row at most width graph units wide (a
// molecule wider than that on a row of its own), gap units between the atom
// boxes; false, with nothing moved, for a graph of one molecule.
bool set_molecules_in_rows(quorvane::MoleculeGraph& graph, float width, float gap);
// A structure just loaded into the editor of an empty sheet: a set of molecules
// larger than the page is set in rows to the page's width, and the working
// structure's record is moved so that its box starts inside the page's margins,
// the page growing downwards to hold it. How many molecules lie past the page.
int fit_new_working_structure(AppState& app);
// Right of the content (or below it near the page edge), 15 mm inside the page.
// Both of these say what the placement says on the status line and return it.
PlacementNote add_fragment_beside_content(AppState& app, quorvane::MoleculeGraph& molecule,
                                          const quorvane::CompoundIdentifiers* identifiers);
// With the molecule's box centred on (x, y) in sheet mm.
PlacementNote add_fragment_centred_at(AppState& app, quorvane::MoleculeGraph& molecule, float x, float y);
// The new arrow's id, or -1 without a valid active sheet.
int32_t add_arrow_to_sheet(AppState& app, quorvane::PlacedArrow arrow);
quorvane::PlacedArrow* arrow_by_id(AppState& app, int32_t id);
// The arrow's path and tails, widened by 8 screen pixels.
bool arrow_bounds(AppState& app, const quorvane::PlacedArrow& arrow, quorvane::ObjectBounds& out);
// The text objects among the selected objects and the current object, each once.
std::vector<int32_t> selected_text_ids(const AppState& app);
// Selected live atoms and the ends of selected live bonds, ascending.
std::vector<int32_t> selection_atom_ids(const AppState& app);
bool atoms_sheet_bounds(AppState& app, const std::vector<int32_t>& atoms,
                        quorvane::ObjectBounds& out);
// Clean-up of the selected atoms (all without a selection), gliding into place.
void clean_up_structures(AppState& app);
// Starts a glide from the given positions; returns its start time.
double start_glide(AppState& app, const std::vector<quorvane::VecPt>& start);
// A box (0), rounded box (1) or circle (2) behind each selected text; returns how
// many were made.
int frame_selected_texts(AppState& app, int shape, float margin_mm);
