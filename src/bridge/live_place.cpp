/*
 * Places, moves and styles what the assistant adds: structures from SMILES, and texts. A SMILES is
 * checked for size at once, read away from the frame, and then placed, styled and described back
 * in a callback that holds the app, so its reply goes out through the finish object and not as a
 * return value. Texts are added and answered in the same call. Both end by centring through one
 * shared path, which measures the targets and shifts sheet objects directly and atoms in the
 * working graph.
 */
#include "bridge/live_place.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "app/style_presets.h"
#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_structures.h"
#include "edit/display_records.h"
#include "workspace/sheets/active_sheet_merge.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/inplace_editor_state.h"
#include "workspace/sheets/placement.h"
#include "workspace/sheets/sheet_objects.h"
#include "workspace/sheets/smiles_to_sheet.h"

namespace quorvane::live {

// Starts from the highest unsigned value, which comes back as -1 when no live atom is found.
// Serials from 2147483648 up also come back negative, so callers must compare with -1 and not with
// "below zero", then cast back to unsigned.
int32_t lowest_live_serial(const AppState& app, const IdSet& atoms) {
  const MoleculeGraph& g = editor_of(app).graph;
  uint32_t low = 0xFFFFFFFFu;
  for (int32_t a : atoms)
    if (g.is_atom_live(a)) low = std::min(low, uint32_t(g.atoms[size_t(a)].serial));
  return int32_t(low);
}

// One offset is taken from the united box and given to each target, so their arrangement is kept.
// A box from 10 to 30 has its centre at 20; asked for x = 50, the targets move by 30. If nothing
// can be measured, nothing moves.
void place_centred(AppState& app, const std::vector<LiveTarget>& targets, float x, float y) {
  const SheetBox box = targets_box(app, targets);
  if (!box.valid) return;
  const float dx = x - (box.x0 + box.x1) / 2, dy = y - (box.y0 + box.y1) / 2;
  for (const LiveTarget& t : targets) move_target_by(app, t, dx, dy);
}

// Takes the shift in sheet units. It leaves storing the working graph to the caller, but raises
// the object generation itself when a sheet object moves.
void move_target_by(AppState& app, const LiveTarget& t, float dx, float dy) {
  if (t.kind == LiveTarget::kObject) {
    Sheet* sheet = document_of(app).current_sheet();
    if (SheetObject* o = sheet ? sheet->object_by_id(t.object) : nullptr) {
      translate_sheet_object(*o, dx, dy);
      ++sheet_object_generation_of(app);
    }
    return;
  }
  const PlacedFragment* e = edited_placed_structure(app);
  // Written as a negated comparison so that a NaN scale is turned away along with zero and
  // negative ones before the division below.
  if (!e || !(e->scale > 0)) return;
  MoleculeGraph& g = editor_of(app).graph;
  // A copy, because a bond adds its two end atoms to the list and the target itself must stay as
  // it was.
  std::vector<int32_t> atoms = t.atoms;
  if (t.kind == LiveTarget::kBond && g.is_bond_live(t.bond)) {
    atoms.push_back(g.bonds[size_t(t.bond)].atom1);
    atoms.push_back(g.bonds[size_t(t.bond)].atom2);
  }
  for (int32_t a : atoms)
    if (g.is_atom_live(a)) {
      // Atoms are stored in the fragment's units, so the shift is divided by the scale: 5 on the
      // sheet at scale 10 is 0.5 here.
      g.atoms[size_t(a)].x += dx / e->scale;
      g.atoms[size_t(a)].y += dy / e->scale;
    }
}

// The preset acts on the selection, so the targets become the selection and stay so afterwards. A
// name without a colon is taken as built in, "x" turning into "builtin:x"; one with a colon is
// used as the full key.
void apply_preset_to_targets(AppState& app, const std::vector<LiveTarget>& targets, const std::string& name) {
  select_targets(app, targets);
  const std::string key = name.find(':') != std::string::npos ? name : "builtin:" + name;
  if (!apply_style_preset_to_selection(app, key))
    throw LiveError("style preset '" + name + "' not found (status lists them)");
}

void invalidate_label_texts(AppState& app) {
  caches_of(app).label_text_cache.texts.clear();
  caches_of(app).label_text_cache.valid = false;
}

void prepare_smiles_off_frame(AppState& app, std::vector<std::string> smiles, size_t atoms, SmilesPrepared then) {
  struct Job {
    std::vector<std::string> smiles;
    std::vector<PreparedSmiles> prepared;
  };
  // Shared by the worker and the follow-up, since this function has returned by the time they need
  // it. The follow-up touches the results after the worker is done with them.
  auto job = std::make_shared<Job>(Job{std::move(smiles), {}});
  run_off_frame_then(
      app, "the assistant's SMILES", int(std::min(atoms, size_t(INT32_MAX))),
      [job] {
        for (const std::string& text : job->smiles) {
          PreparedSmiles p;
          // A failure is kept as that entry's refusal, so the remaining texts are still read and
          // results stay in step with their inputs.
          try {
            p = prepare_sheet_smiles(text);
          } catch (const std::exception& e) {
            p.refusal = SmilesRefusal::failed;
            p.reason = e.what();
          }
          job->prepared.push_back(std::move(p));
        }
      },
      [job, then = std::move(then)](AppState& a) {
        // A worker stopped short (out of memory) leaves the rest refused.
        while (job->prepared.size() < job->smiles.size()) {
          PreparedSmiles p;
          p.refusal = SmilesRefusal::failed;
          p.reason = "the SMILES could not be read";
          job->prepared.push_back(std::move(p));
        }
        then(a, std::move(job->prepared));
      });
}

namespace {

// The structure placed (centred on "at" or beside the content) is joined with
// what it touches, styled, coloured and described.
LiveBody describe_added_structure(AppState& app, const std::string& warning, const Json& request, bool at,
                                  float x, float y) {
  merge_active_sheet_fragments(app);
  // The new structure is found through the selection, so the placement must have left its atoms
  // selected. The merge runs first because it may join them to others.
  const int32_t first = lowest_live_serial(app, selection_of(app).atoms);
  if (first == -1) throw LiveError("the structure was not placed");
  const LiveTarget t = resolve_id(app, "m" + std::to_string(uint32_t(first)));
  // Centred on the merged structure, whose box may be larger than that of the part just added.
  if (at) place_centred(app, {t}, x, y);
  // The preset goes before the colour, so a colour given in the request has the last word.
  if (opt_member(request, "preset")) apply_preset_to_targets(app, {t}, string_arg(request, "preset", ""));
  if (opt_member(request, "color")) {
    const uint32_t colour = colour_arg(request, "color");
    const MoleculeGraph& g = editor_of(app).graph;
    std::vector<int32_t> bonds;
    // Ascending order in t.atoms is needed for this search; a bond is coloured when its first atom
    // belongs to the structure.
    for (int32_t b : g.bond_slots())
      if (std::binary_search(t.atoms.begin(), t.atoms.end(), g.bonds[size_t(b)].atom1)) bonds.push_back(b);
    set_color(editor_of(app), t.atoms, bonds, int32_t(colour));
  }
  // The working graph is stored before the change counter moves and before the reply is written,
  // so both speak of the finished structure.
  store_editor_to_sheet(app);
  ++sheet_change_counter_of(app);
  invalidate_label_texts(app);
  LiveBody body = structure_reply(app, uint32_t(first), false, "{\"structure\":",
                                  (warning.empty() ? "" : ",\"warning\":" + json_string(warning)) + "}");
  body.warning = warning;
  return body;
}

// The reply's error for a SMILES the road did not take.
void refuse_unplaced_smiles(const SmilesResult& placed) {
  switch (placed.refusal) {
    case SmilesRefusal::none: return;
    case SmilesRefusal::unread: throw LiveError("SMILES not read: " + placed.reason);
    case SmilesRefusal::empty: throw LiveError("SMILES not read");
    case SmilesRefusal::too_large:
    case SmilesRefusal::failed: throw LiveError(placed.reason);
  }
}

}  // namespace

void live_add_structure(AppState& app, const Json& request, const LiveFinish& finish) {
  const std::string smiles = string_arg(request, "smiles", "");
  if (smiles.empty()) throw LiveError("give 'smiles'");
  float x = 0, y = 0;
  const bool at = point_arg(request, "at", x, y);
  SmilesPlacing how;
  how.what = "the assistant's SMILES";
  how.quiet = true;
  if (at)
    how.target = {SmilesTarget::centred, {x, y}};
  else
    how.target.kind = SmilesTarget::beside_content;
  // Runs after this function has returned, so the request, the point and finish are captured by
  // value. Placing happens inside finish, ahead of the description, and its message is joined to
  // the landing's own: "a" and "b" give "a; b", and one alone gets no separator.
  how.land = [finish, request, at, x, y](AppState& a, const SmilesLanding& landing) {
    finish(a, [&](AppState& b) {
      // The reply warns of what the status line says of the placement too.
      const std::string placed = landing.place(b);
      const std::string warning =
          landing.warning + (landing.warning.empty() || placed.empty() ? "" : "; ") + placed;
      return describe_added_structure(b, warning, request, at, x, y);
    });
  };
  // Past the limit it is refused at once, before anything is read; the tokens
  // are counted once, for the limit and the progress line.
  const size_t atoms = sheet_smiles_atoms(smiles);
  // Errors up to here are thrown to the caller directly. Once the reading has been handed off,
  // that caller is gone, and errors go through finish.fail instead.
  if (const std::string refusal = sheet_smiles_size_refusal(smiles, atoms); !refusal.empty())
    throw LiveError(refusal);
  prepare_smiles_off_frame(app, {smiles}, atoms, [how, finish](AppState& a, std::vector<PreparedSmiles>&& prepared) {
    try {
      refuse_unplaced_smiles(place_prepared_smiles(a, std::move(prepared.front()), how));
    } catch (const std::exception& e) {
      finish.fail(e.what());
    }
  });
}

// Touches just the members present, so it serves both new texts and changes to existing ones.
// Values of the wrong type fall back to a default in several members: a "text" that is no string
// empties the text, and a "chemical" that is no boolean turns it on.
void apply_text_options(PlacedText& t, const Json& o) {
  if (const Json* v = opt_member(o, "text")) t.text = v->kind == oc_json::kString ? v->text : std::string();
  if (const Json* v = opt_member(o, "size_pt")) {
    const std::optional<double> size = finite_number(*v, "size_pt");
    // Sizes are held between 3 and 200, so 500 becomes 200; when no number comes out of the
    // member, the size is 10.
    t.font_size = size ? float(std::clamp(*size, 3.0, 200.0)) : 10.0f;
  }
  if (opt_member(o, "color")) t.color = colour_arg(o, "color");
  FlagArg::apply(o, "bold", t.tflags, 1);
  FlagArg::apply(o, "italic", t.tflags, 2);
  if (const Json* v = opt_member(o, "chemical")) t.tchem = v->kind == oc_json::kBool ? v->flag : true;
  if (const Json* v = opt_member(o, "wrap_mm")) {
    const std::optional<double> wrap = finite_number(*v, "wrap_mm");
    // A negative width becomes 0, the same value as when no number is given.
    t.twrap = wrap ? float(std::max(*wrap, 0.0)) : 0.0f;
  }
  if (const Json* v = opt_member(o, "align")) {
    const std::string word = v->kind == oc_json::kString ? v->text : "";
    // Both spellings of centre are taken, and any word other than these and "right" means left.
    t.talign = word == "center" || word == "centre" ? 1 : word == "right" ? 2 : 0;
  }
}

// Starts from the text editor's current size, style and family, then lets the options override
// them. Returns the id of the new object.
int32_t add_text_object(AppState& app, const Json& options, float x, float y, int32_t group) {
  PlacedText t;
  t.x = x, t.y = y;
  t.text.clear();
  t.font_size = inplace_of(app).text_edit_size;
  t.color = 0x1A1A1A;
  t.group = group;
  t.tflags = inplace_of(app).text_edit_flags;
  t.tfamily = inplace_of(app).text_edit_family;
  t.tchem = true;
  t.talign = 1;
  apply_text_options(t, options);
  // Tested before an id is taken or the sheet is touched, so a refused text leaves no trace in the
  // document.
  if (t.text.empty()) throw LiveError("give 'text'");
  Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) throw LiveError("no sheet");
  t.id = document_of(app).take_next_object_id();
  // Kept aside because the text is moved into the sheet on the next line.
  const int32_t id = t.id;
  sheet->objects.emplace_back(std::move(t));
  ++sheet_object_generation_of(app);
  LiveTarget target;
  target.kind = LiveTarget::kObject;
  target.object = id;
  // x and y are first the text's own position, but the caller means the centre of what is drawn.
  // That box can be measured once the object is on the sheet, so the centring comes last.
  place_centred(app, {target}, x, y);
  ++sheet_change_counter_of(app);
  return id;
}

std::string live_add_text(AppState& app, const Json& request) {
  float x = 0, y = 0;
  if (!point_arg(request, "at", x, y)) throw LiveError("give 'at': [x, y] mm (the text's centre)");
  return object_reply_json(app, "text", add_text_object(app, request, x, y, 0));
}

}  // namespace quorvane::live
