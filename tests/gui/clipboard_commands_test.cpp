// Copy and paste on an editor state set up directly (no canvas): what a copy
// collects and publishes, how the program's own copy comes back, and the text,
// CDXML and SMARTS paths of paste.
#include <gtest/gtest.h>

#include "formats/office/clipboard.h"
#include "app/ole_registration.h"
#include "chem/cxsmiles_writer.h"
#include "core/utf8_cut.h"
#include "depict/object_bounds.h"
#include "gui/clipboard/clipboard_commands.h"
#include "platform/registry.h"
#include "platform/ui/desktop_clipboard.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"
#include "workspace/commands/structure_helpers.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/undo_history.h"

using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;
using quorvane::SheetObject;
using quorvane::VecPt;

namespace {

// Every test gets its own app and its own settings folder. The clipboard is reached through free
// functions rather than through the app, so text set by one test would still be there for the
// next; SetUp empties it, and TearDown drops the variable that points at the folder.
class ClipboardCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    quorvane::set_clipboard_plain_text("");
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  // The ASSERT leaves only this helper when the SMILES fails to load, so the calling test would
  // run on. The frame step at the end puts the test's first command in a later frame than the
  // load.
  void load(const std::string& smiles) {
    ASSERT_TRUE(load_smiles_into_editor(app, smiles));
    next_frame();
  }
  // Moves the frame number and the clock together, by a sixtieth of a second. Tests call it
  // between commands so that each runs in a frame of its own, as the one-undo-step-per-paste count
  // expects.
  void next_frame() {
    ++app.frame_count;
    app.frame_time += 1.0 / 60;
  }
  quorvane::Sheet& sheet() { return *app.document.current_sheet(); }
  // Searches from the back because new objects are appended, which makes the newest structure the
  // first hit; texts, arrows and graphics are passed over. The pointer leads into the sheet's
  // object list, so fetch it again after each paste. An absence of structures gives nullptr.
  const PlacedFragment* last_fragment() {
    for (auto it = sheet().objects.rbegin(); it != sheet().objects.rend(); ++it)
      if (const PlacedFragment* f = it->as_fragment()) return f;
    return nullptr;
  }
  // Takes the id from the document's own counter, so it cannot clash with ids that a later paste
  // hands out. The visit writes it into whichever kind of object the variant holds, and the id is
  // returned because the object itself has moved into the sheet.
  int32_t add_object(SheetObject o) {
    const int32_t id = app.document.next_object_id++;
    std::visit([id](auto& x) { x.id = id; }, o.value);
    sheet().objects.push_back(std::move(o));
    return id;
  }
  // A canvas at (100, 50), 800 x 600 pixels, 2 pixels per mm, not scrolled.
  void lay_out_canvas() {
    app.view.canvas_visible = true;
    app.view.canvas_origin = {100, 50};
    app.view.canvas_size = {800, 600};
    app.view.view_zoom = 2;
    app.view.view_pan = {0, 0};
  }

  // Members are destroyed in reverse order, so the folder declared first outlives the app that may
  // still use it.
  quorvane::test::ScratchFolder config;
  qvtest::TestApp app;
};

TEST_F(ClipboardCommands, CopyThenPasteGivesTheSameStructureSteppingAway) {
  load("Oc1ccccc1");
  // The expected text comes from the writer and not from the literal above, since a writer may
  // start at another atom than the input did.
  const std::string smiles = quorvane::write_cxsmiles(app.editor.graph);
  // Held by value: the pastes below add to the list that the active fragment may live in, and the
  // original position is needed after them.
  const PlacedFragment origin = *active_fragment(app);
  cmd_copy(app);
  EXPECT_EQ(app.status_text, "copied 7 atoms - no Quorvane object (OLE server not registered)");
  EXPECT_EQ(app.internal_clipboard.text, smiles);
  EXPECT_EQ(quorvane::clipboard_plain_text(), smiles);
  // Compared as a list, so the order in which the formats are published is checked as well as
  // their presence.
  EXPECT_EQ(quorvane::clipboard_store_formats(),
            (std::vector<std::string>{"CF_ENHMETAFILE", "CF_TEXT", "CF_DIB", "PNG", "Quorvane CDXML",
                                      "CDX Interchange Format"}));

  const size_t undo_before = app.undo_stack.size();
  for (int step = 1; step <= 2; ++step) {
    next_frame();
    cmd_paste(app, std::nullopt);
    const PlacedFragment* f = last_fragment();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(quorvane::write_cxsmiles(f->graph), smiles);
    // The offset grows with the paste count: the first paste lies 8 from the original in x and y,
    // the second 16. The scale stays that of the source.
    EXPECT_FLOAT_EQ(f->x, origin.x + 8.0f * step);
    EXPECT_FLOAT_EQ(f->y, origin.y + 8.0f * step);
    EXPECT_FLOAT_EQ(f->scale, origin.scale);
    EXPECT_EQ(app.selection.current_object, f->id);
    // 8 mm from what it was copied from, and from the last paste: over it, and said so.
    EXPECT_EQ(app.status_text, "pasted 1 object  (1 molecule lies over other structures)");
  }
  EXPECT_EQ(app.undo_stack.size(), undo_before + 2);  // one step per paste
  EXPECT_EQ(app.internal_clipboard.paste_count, 2);
}

TEST_F(ClipboardCommands, PasteAtAPointCentresTheCopyWithoutStepping) {
  load("CCCC");
  cmd_copy(app);
  lay_out_canvas();
  // Canvas pixels become sheet units by taking off the origin and dividing by the zoom: (300 -
  // 100) / 2 = 100 and (250 - 50) / 2 = 100.
  cmd_paste(app, VecPt{300, 250});  // sheet point (100, 100)
  const PlacedFragment* f = last_fragment();
  ASSERT_NE(f, nullptr);
  // The box is in the graph's own units, so its centre has to be multiplied by the fragment's
  // scale and shifted by its position before it can be compared with a sheet point.
  float x0, y0, x1, y1;
  f->graph.bounding_box(x0, y0, x1, y1);
  EXPECT_NEAR(f->x + f->scale * (x0 + x1) / 2, 100, 1e-3);
  EXPECT_NEAR(f->y + f->scale * (y0 + y1) / 2, 100, 1e-3);
  EXPECT_EQ(app.internal_clipboard.paste_count, 0);
  // A point outside the canvas counts as none: the copy steps instead.
  next_frame();
  // (10, 10) is left of and above the canvas origin (100, 50). The count goes from 0 to 1 here,
  // which shows that the placed paste before it used up no step.
  cmd_paste(app, VecPt{10, 10});
  EXPECT_EQ(app.internal_clipboard.paste_count, 1);
}

TEST_F(ClipboardCommands, ContextMenuPasteAtTheSheetPoint) {
  load("CCCC");
  cmd_copy(app);
  EXPECT_TRUE(app.internal_clipboard.has_content);
  cmd_paste_at(app, VecPt{120, 90});  // a sheet point: no canvas needed
  const PlacedFragment* f = last_fragment();
  float x0, y0, x1, y1;
  f->graph.bounding_box(x0, y0, x1, y1);
  EXPECT_NEAR(f->x + f->scale * (x0 + x1) / 2, 120, 1e-3);
  EXPECT_NEAR(f->y + f->scale * (y0 + y1) / 2, 90, 1e-3);
  EXPECT_EQ(app.internal_clipboard.paste_count, 0);
  quorvane::set_clipboard_plain_text("CO");
  next_frame();
  // The text route takes a sheet point too. The clipboard now holds other text than the copy, and
  // this call reads that text.
  paste_clipboard_text_at(app, VecPt{50, 50});
  EXPECT_EQ(app.status_text, "pasted: CO");
}

TEST_F(ClipboardCommands, WhatACopyCollects) {
  load("CCO");
  // Only a bond: its two atoms.
  app.selection.bonds.insert(0);
  cmd_copy(app);
  // Only the start is compared, because a note about the OLE server can follow the count.
  EXPECT_EQ(app.status_text.substr(0, 14), "copied 2 atoms");
  EXPECT_EQ(app.internal_clipboard.graph.live_atom_count, 2);
  EXPECT_EQ(app.internal_clipboard.graph.live_bond_count, 1);

  // Only an arrow: the marker text and no singular form.
  quorvane::PlacedArrow arrow;
  arrow.x1 = 10, arrow.y1 = 10, arrow.x2 = 30, arrow.y2 = 10;
  app.selection.clear();
  app.selection.arrows.insert(add_object(arrow));
  cmd_copy(app);
  // With no atoms in the copy there is no SMILES to publish, so this fixed marker takes its place.
  EXPECT_EQ(app.internal_clipboard.text, "[Quorvane objects]");
  EXPECT_EQ(app.status_text.substr(0, 15), "copied 1 arrows");
  EXPECT_EQ(app.internal_clipboard.graph.live_atom_count, 0);

  // Catalytic-cycle tags stay on the sheet, not in the copy.
  app.selection.clear();
  // The atom and the text carry the same tag, so the checks below cover both kinds of member: the
  // copies hold 0 while the atom on the sheet keeps 3.
  app.editor.graph.atoms[0].cycle_tag = 3;
  quorvane::PlacedText text;
  text.text = "cat.";
  text.tcycle = 3;
  app.selection.objects.insert(add_object(text));
  cmd_copy(app);
  const InternalClipboard& clip = app.internal_clipboard;
  ASSERT_EQ(clip.objects.size(), 1u);
  EXPECT_EQ(clip.objects[0].get_if<quorvane::PlacedText>()->tcycle, 0);
  EXPECT_EQ(clip.graph.live_atom_count, 0);  // an object selected: no atoms
  EXPECT_EQ(app.editor.graph.atoms[0].cycle_tag, 3);
  app.selection.clear();
  cmd_copy(app);  // nothing selected: the whole structure
  EXPECT_EQ(app.internal_clipboard.graph.live_atom_count, 3);
  EXPECT_EQ(app.internal_clipboard.graph.atoms[0].cycle_tag, 0);

  // An empty structure and no selection: nothing happens.
  qvtest::TestApp empty;
  // A recognisable value from before the call shows that a copy with nothing to collect leaves the
  // earlier internal copy alone.
  empty.internal_clipboard.text = "kept";
  cmd_copy(empty);
  EXPECT_EQ(empty.status_text, "nothing to copy");
  EXPECT_EQ(empty.internal_clipboard.text, "kept");
}

TEST_F(ClipboardCommands, ImageModesAndTheEmbeddedRoute) {
  load("CCO");
  // Mode 0 drops the metafile and both bitmap formats but keeps the text and the two chemistry
  // formats.
  app.settings.copy_image_mode = 0;  // text and chemistry only
  cmd_copy(app);
  EXPECT_EQ(quorvane::clipboard_store_formats(),
            (std::vector<std::string>{"CF_TEXT", "Quorvane CDXML", "CDX Interchange Format"}));
  EXPECT_EQ(app.status_text, "copied 3 atoms");

  // A value under the server key is what makes the program count as registered. The two embedding
  // formats then come first in the list and the status names the object route.
  ASSERT_TRUE(quorvane::registry_write_value(quorvane::ole_server_key(), "@", "/x/quorvane_ole"));
  app.settings.copy_image_mode = 1;  // pictures, no text
  cmd_copy(app);
  EXPECT_EQ(quorvane::clipboard_store_formats(),
            (std::vector<std::string>{"Embed Source", "Object Descriptor", "CF_ENHMETAFILE", "CF_DIB",
                                      "Quorvane CDXML", "CDX Interchange Format"}));
  EXPECT_EQ(app.status_text, "copied 3 atoms - as Quorvane object");
  // No text on the clipboard, yet the copy is still the program's own.
  EXPECT_EQ(quorvane::clipboard_plain_text(), "");
  cmd_paste(app, std::nullopt);
  EXPECT_EQ(app.status_text, "pasted 1 object");
}

TEST_F(ClipboardCommands, OwnCopyIsRecognisedByTextOrSequenceNumber) {
  load("CCO");
  cmd_copy(app);
  // Another program put the same text there: still the program's own copy.
  quorvane::set_clipboard_plain_text(app.internal_clipboard.text);
  cmd_paste(app, std::nullopt);
  EXPECT_EQ(app.status_text, "pasted 1 object");
  // Other text: pasted as that SMILES.
  next_frame();
  // Only the part before the first blank is read as SMILES, so the words after it neither spoil
  // the parse nor show up in the status.
  quorvane::set_clipboard_plain_text("C1CC1 and more words");
  cmd_paste(app, std::nullopt);
  EXPECT_EQ(app.status_text, "pasted: C1CC1");
  // It joins the working structure, selected.
  const std::vector<int> pasted(app.selection.atoms.begin(), app.selection.atoms.end());
  EXPECT_EQ(quorvane::write_cxsmiles(extract_atoms_subgraph(app, pasted)), "C1CC1");
}

TEST_F(ClipboardCommands, PastedObjectsGetNewIdsAndBracketPairs) {
  load("CC");
  quorvane::PlacedGraphic kept;
  kept.kind = 5;
  // Pair 5 is already taken on the sheet and is not part of the copy. The copied pair 3 must
  // therefore come back as 6, one above the highest in use, on both of its brackets, while 0,
  // meaning unpaired, stays 0.
  kept.pair = 5;
  add_object(kept);
  app.selection.clear();
  for (int pair : {3, 3, 0}) {
    quorvane::PlacedGraphic g;
    g.kind = 5;
    g.pair = pair;
    g.x = 20;
    app.selection.objects.insert(add_object(g));
  }
  quorvane::PlacedImage image;
  app.selection.objects.insert(add_object(image));
  cmd_copy(app);
  const size_t before = sheet().objects.size();
  // Read before the paste, so that the new ids can be predicted: three consecutive numbers in the
  // order of the copied objects, with none spent on the image.
  const int32_t next_id = app.document.next_object_id;
  cmd_paste(app, std::nullopt);
  ASSERT_EQ(sheet().objects.size(), before + 3);  // the image is not re-created
  EXPECT_EQ(app.status_text, "pasted 3 objects");
  std::vector<int32_t> pairs, ids;
  for (size_t i = before; i < sheet().objects.size(); ++i) {
    const auto* g = sheet().objects[i].as_graphic();
    ASSERT_NE(g, nullptr);
    pairs.push_back(g->pair);
    ids.push_back(g->id);
    // The originals stand at x = 20 and the first stepping paste adds 8.
    EXPECT_FLOAT_EQ(g->x, 28);
  }
  EXPECT_EQ(pairs, (std::vector<int32_t>{6, 6, 0}));
  EXPECT_EQ(ids, (std::vector<int32_t>{next_id, next_id + 1, next_id + 2}));
  EXPECT_EQ(app.selection.objects.order, ids);
}

TEST_F(ClipboardCommands, TextThatIsNotAStructure) {
  load("C");
  // Text made up of blanks and line breaks counts as empty, not as an empty text object.
  quorvane::set_clipboard_plain_text(" \r\n ");
  cmd_paste(app, std::nullopt);
  EXPECT_EQ(app.status_text, "clipboard is empty");

  // Not SMILES, over 4000 bytes of two-byte characters, CR LF lines, trailing blanks.
  std::string long_text = "not a smiles\r\n";
  while (long_text.size() < 5000) long_text += "\xC3\xA9";
  quorvane::set_clipboard_plain_text(long_text + " \r\n\t");
  const size_t before = sheet().objects.size();
  cmd_paste(app, std::nullopt);
  ASSERT_EQ(sheet().objects.size(), before + 1);
  const auto* t = sheet().objects.back().get_if<quorvane::PlacedText>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(app.status_text, "pasted as text");
  // The first line takes 13 bytes after its CR LF becomes LF, and every later character takes two.
  // An even limit such as 4000 would fall inside a character, so the cut drops back to 3999; hence
  // the lower bound of one byte less.
  EXPECT_LE(t->text.size(), kMaxPastedTextBytes);
  EXPECT_GE(t->text.size(), kMaxPastedTextBytes - 1);
  EXPECT_EQ(t->text.substr(0, 13), "not a smiles\n");
  // Cutting the text again at its own length must remove nothing, which fails if the last
  // character was split.
  EXPECT_EQ(quorvane::utf8_prefix_bytes(t->text, t->text.size()).size(), t->text.size());
  EXPECT_EQ(t->text.back(), '\xA9');  // ends on a whole character
  EXPECT_EQ(t->talign, 1);
  EXPECT_EQ(app.selection.current_object, t->id);

  // A long SMILES token is named by its first 48 characters.
  const std::string chain(49, 'C');
  // 49 is one more than the limit, the shortest chain that gets the dots.
  quorvane::set_clipboard_plain_text(chain);
  next_frame();
  cmd_paste(app, std::nullopt);
  EXPECT_EQ(app.status_text, "pasted: " + chain.substr(0, 48) + "...");
}

TEST_F(ClipboardCommands, CdxmlOnTheClipboardPastesItsStructures) {
  load("CCO");
  app.settings.copy_image_mode = 0;
  cmd_copy(app);
  app.internal_clipboard.has_content = false;  // as if another session had copied
  // The copy also published plain text, yet the status names a structure and not "pasted: CCO":
  // the chemistry format is preferred to the text.
  cmd_paste(app, std::nullopt);
  EXPECT_EQ(app.status_text, "pasted structure (1 molecule)");
  EXPECT_EQ(quorvane::write_cxsmiles(last_fragment()->graph), "CCO");
}

TEST_F(ClipboardCommands, SmartsCopyAndPaste) {
  load("CCO");
  cmd_copy_smarts(app);
  EXPECT_EQ(app.status_text.substr(0, 15), "copied SMARTS: ");
  const std::string smarts = quorvane::clipboard_plain_text();
  EXPECT_EQ(app.status_text, "copied SMARTS: " + smarts);
  EXPECT_FALSE(app.internal_clipboard.has_content);  // the program's own copy is not touched

  // A long SMARTS is shown by its first 60 characters.
  load(std::string(40, 'C'));
  cmd_copy_smarts(app);
  const std::string long_smarts = quorvane::clipboard_plain_text();
  // Guards the next check: a shorter SMARTS would be shown whole, without dots.
  ASSERT_GT(long_smarts.size(), 60u);
  EXPECT_EQ(app.status_text, "copied SMARTS: " + long_smarts.substr(0, 60) + "...");

  quorvane::set_clipboard_plain_text("[#6;X4]-[#8] trailing");
  const size_t before = sheet().objects.size();
  cmd_paste_smarts(app);
  EXPECT_EQ(app.status_text, "pasted SMARTS query: [#6;X4]-[#8]");
  EXPECT_EQ(sheet().objects.size(), before + 1);

  // The bracket is never closed, so parsing fails. The object count must stay where the successful
  // paste left it.
  quorvane::set_clipboard_plain_text("[#6");
  cmd_paste_smarts(app);
  EXPECT_EQ(app.status_text.substr(0, 12), "not SMARTS: ");
  EXPECT_EQ(sheet().objects.size(), before + 1);
  quorvane::set_clipboard_plain_text("");
  cmd_paste_smarts(app);
  EXPECT_EQ(app.status_text, "clipboard is empty");
}

TEST(ClipboardBitmap, SizeFollowsTheQualityAndIsCapped) {
  struct Case {
    float w, h;
    int quality, want_w, want_h;
  };
  // 2000 x 1000 at quality 8 would be 16000 x 8000; the longer side is capped at 8000 and the
  // other follows to 4000. 10.4 x 4 = 41.6 gives 42, and quality 0 acts as 1. When 20000 shrinks
  // to 8000, a width of 1 would become 0.4 but is held at 1. For 9000 x 10 the height 8.89 becomes
  // 8, so capping rounds down.
  for (const Case c : {Case{2000, 1000, 8, 8000, 4000}, Case{10.4f, 3.5f, 4, 42, 14}, Case{10, 10, 0, 10, 10},
                       Case{1, 20000, 1, 1, 8000}, Case{9000, 10, 1, 8000, 8}}) {
    int w = 0, h = 0;
    copy_bitmap_size(c.w, c.h, c.quality, w, h);
    EXPECT_EQ(w, c.want_w) << c.w << " x " << c.h;
    EXPECT_EQ(h, c.want_h) << c.w << " x " << c.h;
  }
}

}  // namespace
