// Opening by extension: every readable type opens or imports, in order, and an
// unreadable or unsupported file leaves the open document as it was.
#include "workspace/files/open_by_type.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <functional>
#include <thread>
#include <optional>
#include <sstream>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "core/input_files.h"
#include "document/document_fixtures.h"
#include "document/qvd_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/reaction_import.h"
#include "formats/molfile/rxn_writer.h"
#include "gui/canvas_window.h"
#include "gui/clipboard/clipboard_commands.h"
#include "gui/menus/quick_smiles.h"
#include "menu_fixtures.h"
#include "platform/ui/desktop_clipboard.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"

namespace {

std::string corpus(const std::string& relative) {
  return std::string(QV_TEST_DATA_DIR) + "/" + relative;
}

// Drives the open command with one path at a time and reads back the status line, the working
// structure and the sheets. Tests that need the order of several paths call open_files_by_type
// themselves.
class OpenByTypeTest : public qvtest::MenuTest {
 protected:
  void open(const std::string& path) { open_files_by_type(*app, {path}); }
  std::string editor_smiles() { return quorvane::write_smiles(app->editor.graph); }
  size_t sheets() const { return app->document.sheets.size(); }
};

}  // namespace

TEST_F(OpenByTypeTest, DocumentsAndDrawingsReplaceTheDocument) {
  const quorvane::Document busy = quorvane::testing::busy_document();
  // The upper-case extension checks that the type is matched without regard to case.
  const std::string qvd = dir.file("Busy.QVD");
  ASSERT_TRUE(quorvane::save_document(busy, qvd));
  // A count other than zero, so that the equality with saved_count below cannot come from two
  // counters still at zero.
  app->edit_count = 3;
  open(qvd);
  EXPECT_EQ(status(), "opened: " + qvd);
  EXPECT_EQ(app->document_path, qvd);
  EXPECT_EQ(sheets(), busy.sheets.size());
  EXPECT_EQ(app->saved_count, app->edit_count);

  for (const char* file : {"cdxml_corpus/benzene.cdxml", "cdx_corpus/ethanal.cdx"}) {
    // Set again for each file, so the zero expected afterwards has to come from that import and
    // not from the one before.
    app->view.view_zoom = 3;
    open(corpus(file));
    // rfind with position 0 tests for a prefix: it returns 0 only when the status starts with this
    // text. The counts that follow the page count are left open.
    EXPECT_EQ(status().rfind("imported " + corpus(file) + ": 1 page(s), ", 0), 0u) << status();
    EXPECT_EQ(app->view.view_zoom, 0);
  }
  open(corpus("molfile_corpus/reactions_v2000.rdf"));
  EXPECT_EQ(status().rfind("imported " + corpus("molfile_corpus/reactions_v2000.rdf") + ": ", 0), 0u)
      << status();
  EXPECT_GE(sheets(), 1u);
}

// A drawing whose structures have no coordinates is laid out off the frame: the
// open document stays while the layout runs, and the drawing replaces it, laid
// out and fitted, on the frame that finds the layout done.
TEST_F(OpenByTypeTest, ADrawingsStructuresWithoutCoordinatesAreLaidOutOffTheFrame) {
  // An open drawing gives the import something to replace, so replacing it too early would show in
  // the comparison with this text.
  draw("CCN");
  const std::string before = quorvane::testing::document_text(app->document);
  // The nodes carry no position, which is what calls for a layout. Each node from the second on is
  // bonded to the one before, giving a chain of 200 atoms and 199 bonds.
  std::string body = "<fragment>";
  for (int i = 1; i <= 200; ++i) {
    body += "<n id='" + std::to_string(i) + "'/>";
    if (i > 1) body += "<b B='" + std::to_string(i - 1) + "' E='" + std::to_string(i) + "'/>";
  }
  // A second fragment of two bonded atoms, the other an oxygen, brings the total to the 202 atoms
  // and 2 fragments reported below. The caption has a position of its own and counts as the one
  // text.
  body += "</fragment><fragment><n id='900'/><n id='901' Element='8'/><b B='900' E='901'/></fragment>";
  const std::string path = dir.write("chain.cdxml", "<CDXML><page><t p='5 5'><s>caption</s></t>" + body + "</page></CDXML>");
  open(path);
  EXPECT_TRUE(background_layout_running(*app));
  EXPECT_EQ(status(), "laying out the structures of " + path + " (202 atoms) ... 0 s");
  // Checked before the first pump, since it is pumping that lets the finished drawing replace the
  // document.
  EXPECT_EQ(quorvane::testing::document_text(app->document), before);
  while (pump_background_layout(*app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(status(), "imported " + path + ": 1 page(s), 2 fragment(s), 0 arrow(s), 1 text(s), 0 graphic(s)");
  EXPECT_TRUE(app->view.fit_drawing_request);
  // The sheet's free structures are folded into the working structure, laid out.
  const quorvane::MoleculeGraph& g = app->editor.graph;
  EXPECT_EQ(g.live_atom_count, 202);
  // Bonds close to length 1 show that coordinates were really made: atoms left at one point would
  // give 0.
  for (int32_t b : g.bond_slots()) {
    const quorvane::AtomRecord& a1 = g.atoms[size_t(g.bonds[size_t(b)].atom1)];
    const quorvane::AtomRecord& a2 = g.atoms[size_t(g.bonds[size_t(b)].atom2)];
    ASSERT_NEAR(std::hypot(a1.x - a2.x, a1.y - a2.y), 1, 0.1) << b;
  }
}

// A reaction file with a large species without a drawing is read off the frame
// and replaces the document as the same file read on the frame would.
TEST_F(OpenByTypeTest, AReactionFilesLargeSpeciesWithoutADrawingIsLaidOutOffTheFrame) {
  const quorvane::MoleculeGraph chain = quorvane::parse_smiles(std::string(300, 'C')),
                                product = quorvane::parse_smiles("CO");
  // The record refers to both graphs by address, so they must outlive the write below.
  quorvane::ReactionRecord r;
  r.reactants = {{&chain, ""}};
  r.products = {{&product, ""}};
  std::ostringstream text;
  quorvane::write_rxn(r, text, 0);
  const std::string path = dir.write("chain.rxn", text.str());
  draw("CCN");
  const std::string before = quorvane::testing::document_text(app->document);
  // The chain's 300 atoms and the product's 2 make the 302 in the progress line.
  open(path);
  EXPECT_TRUE(background_layout_running(*app));
  EXPECT_EQ(status(), "laying out the reactions of " + path + " (302 atoms) ... 0 s");
  EXPECT_EQ(quorvane::testing::document_text(app->document), before);
  while (pump_background_layout(*app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  // The reference result: the same file is read directly, without the background layout, and its
  // report must match the status line word for word.
  quorvane::Document doc;
  quorvane::RxnImportReport report;
  std::string error;
  ASSERT_TRUE(quorvane::import_rxn_file(path, doc, &report, &error)) << error;
  EXPECT_EQ(status(), "imported " + path + ": " + quorvane::import_reactions_report(report));
  EXPECT_TRUE(app->view.fit_drawing_request);
  qvtest::TestApp expected;
  load_document(expected, std::move(doc));
  // In both apps the working structure goes back to its sheet first, because the text compared is
  // that of the document.
  store_editor_to_sheet(*app);
  store_editor_to_sheet(expected);
  EXPECT_EQ(quorvane::testing::document_text(app->document), quorvane::testing::document_text(expected.document));
}

// What a structure file's import did is said on the status line; a record laid
// out off the frame says it again once it lands, with where it landed (a chain
// wider than the page lies past it).
TEST_F(OpenByTypeTest, AStructureFilesReportIsOnTheStatusLine) {
  // The graph is written straight from the parser with no layout in between, so the record holds
  // no drawing and its import has to make one.
  std::ostringstream chain;
  quorvane::write_molfile(quorvane::parse_smiles(std::string(300, 'C')), chain, "chain", true, nullptr, 0);
  const std::string unlaid = dir.write("chain.mol", chain.str());
  // `report` is the start of the message expected at once, `placed` is what the status line gains
  // after landing, and `off_the_frame` says whether a layout must be running right after the open.
  struct Case {
    std::string path, report, placed;
    bool off_the_frame;
  };
  const Case cases[] = {
      {corpus("molfile_corpus/v2000.sdf"), "imported 2D \"alanine\"", "", false},
      {corpus("crystal_corpus/water.xyz"), "imported 3 atoms from " + corpus("crystal_corpus/water.xyz"), "", false},
      {unlaid, "imported 2D \"chain\" (300 atoms) from " + unlaid, "  (1 molecule lies past the page)", true},
  };
  for (const Case& c : cases) {
    open(c.path);
    EXPECT_EQ(app->view3d.message.rfind(c.report, 0), 0u) << app->view3d.message;
    EXPECT_EQ(status(), app->view3d.message);
    EXPECT_EQ(background_layout_running(*app), c.off_the_frame) << c.path;
    while (pump_background_layout(*app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Landing adds the placement note to the status line but not to view3d.message. For the two
    // files read on the frame the pump has nothing to do and the two texts stay equal.
    EXPECT_EQ(status(), app->view3d.message + c.placed);
  }
  // The chain is the last case, so its 300 atoms are the ones left in the editor.
  EXPECT_EQ(app->editor.graph.live_atom_count, 300);
}

TEST_F(OpenByTypeTest, MoleculesCrystalsSmilesAndPicturesGoIntoTheDocument) {
  open(corpus("molfile_corpus/v2000.sdf"));
  EXPECT_EQ(app->view3d.message.rfind("imported 2D \"alanine\"", 0), 0u) << app->view3d.message;
  EXPECT_GT(app->editor.graph.live_atom_count, 0);

  open(corpus("crystal_corpus/water.xyz"));
  EXPECT_EQ(app->view3d.message,
            "imported 3 atoms from " + corpus("crystal_corpus/water.xyz"));
  // One frame in the file gives one conformer.
  EXPECT_EQ(app->editor.graph.conformers.size(), 1u);

  // Establishes that the 3D view is off, so that finding it on below is the crystal import's
  // doing.
  EXPECT_FALSE(app->view.view_3d);
  open(corpus("crystal_corpus/nacl.cif"));
  // The crystal's result may land on a later frame, so the view and its message are read only
  // after the wait.
  finish_layouts();
  EXPECT_TRUE(app->view.view_3d);
  EXPECT_EQ(app->view3d.message.rfind("unit cell of data_NaCl: ", 0), 0u) << app->view3d.message;

  new_document(*app);
  // Covers three things at once: an upper-case extension, a CRLF line end, and a name after the
  // SMILES that must not be parsed. The benzene on the second line must not be loaded either.
  const std::string txt = dir.write("ethanol.TXT", "CCO  ethanol\r\nc1ccccc1\n");
  open(txt);
  EXPECT_EQ(status(), "loaded SMILES from " + txt);
  EXPECT_EQ(editor_smiles(), "CCO");  // only the first line, up to the blank

  // The callback fills one RGBA pixel at a time; every pixel gets the same opaque colour.
  const std::string png = qvtest::write_png(dir.file("dot.png"), 96, 96, [](int, int, uint8_t* p) {
    p[0] = 200, p[1] = 10, p[2] = 10, p[3] = 255;
  });
  open(png);
  EXPECT_EQ(status(), "placed image: " + png);
  // A newly placed picture is expected at the end of the first sheet's objects.
  const quorvane::SheetObject& last = app->document.sheets[0].objects.back();
  ASSERT_NE(last.get_if<quorvane::PlacedImage>(), nullptr);
}

TEST_F(OpenByTypeTest, FailuresLeaveTheOpenDocumentAsItWas) {
  draw("CCN");
  // Taken once before all the failing opens and compared once after them. No case restores the
  // drawing, so a change left by one of them would still show at the end.
  const std::string before = quorvane::testing::document_text(app->document);
  const std::string junk = dir.file("gone.qvd");
  // The first line is blank, and the SMILES on the second must not be used in its place.
  const std::string empty_smi = dir.write("empty.smi", "\nCCO\n");
  const std::string bad_smi = dir.write("bad.smi", "C1CC(\n");
  const std::string not_png = dir.write("fake.png", "text");
  const std::string bad_cdxml = dir.write("x.CDXML", "<nothing/>");
  const std::string bad_cdx = dir.write("x.cdx", "nothing");
  const std::string bad_rxn = dir.file("missing.rxn");
  const std::string not_rxn = dir.write("plain.rxn", "nothing\n");
  const std::string cif = dir.write("empty.cif", "data_x\n");
  std::string lattice = "2197\na carbon lattice 13 atoms an edge\n";
  // Splits i into three grid indices from 0 to 12, giving 13 * 13 * 13 = 2197 atoms spaced 1.54
  // apart. Bonds between neighbours along the axes number 3 * 13 * 13 * 12 = 6084, so the
  // independent rings are 6084 - 2197 + 1 = 3888, the figure in the message and above the limit of
  // 2000.
  for (int i = 0; i < 13 * 13 * 13; ++i)
    lattice += "C " + std::to_string(1.54 * (i / 169)) + " " + std::to_string(1.54 * (i / 13 % 13)) + " " +
               std::to_string(1.54 * (i % 13)) + "\n";
  const std::string network = dir.write("lattice.xyz", lattice);
  // The unsupported type quoted in the message is what follows the last dot of the whole path, so
  // a dot in a folder name counts: a.b/plain gives "b/plain".
  const std::pair<std::string, std::string> cases[] = {
      {network, "ERROR: " + network + ": a ring network of 3888 rings (at most 2000 are perceived in one structure)"},
      {junk, "ERROR: could not read " + junk + " (no such file)"},
      {empty_smi, "ERROR: no SMILES in " + empty_smi},
      {not_png, "ERROR: could not decode image " + not_png + " (not a PNG, JPEG, BMP or GIF picture)"},
      {bad_cdxml, "ERROR: no readable CDXML page in " + bad_cdxml},
      {bad_cdx, "ERROR: no readable CDX page in " + bad_cdx},
      {not_rxn, "ERROR: not an RXN or RDF file (no $RXN block) (" + not_rxn + ")"},
      {dir.file("noext"), "unsupported drop type:  (" + dir.file("noext") + ")"},
      {dir.file("a.b/plain"), "unsupported drop type: b/plain (" + dir.file("a.b/plain") + ")"},
  };
  for (const auto& [path, message] : cases) {
    open(path);
    EXPECT_EQ(status(), message);
  }
  // The ring and the branch are both left unclosed. Only the prefix is checked, which leaves the
  // parser free in how it words the problem.
  open(bad_smi);
  EXPECT_EQ(status().rfind("SMILES error: ", 0), 0u) << status();
  open(bad_rxn);
  EXPECT_EQ(status().rfind("ERROR: ", 0), 0u);
  EXPECT_NE(status().find(" (" + bad_rxn + ")"), std::string::npos) << status();
  open(cif);
  EXPECT_FALSE(app->view.view_3d);
  // A crystal file's failure is read from the 3D view's message, and the view must not have
  // switched to 3D.
  EXPECT_EQ(app->view3d.message.rfind("ERROR: ", 0), 0u);
  EXPECT_EQ(quorvane::testing::document_text(app->document), before);
}

// What is no file to read, or more than its type's reader takes, is refused
// before it is opened: a named pipe would hold the open for ever, a folder or a
// file of gigabytes would be read to no end. Sparse files stand for large ones.
TEST_F(OpenByTypeTest, FoldersPipesAndOutsizedFilesAreRefusedBeforeTheyAreRead) {
  draw("CCN");
  const std::string before = quorvane::testing::document_text(app->document);
  // The folder bears a molfile extension, so the choice by type alone would send it to the molfile
  // reader.
  std::filesystem::create_directories(dir.file("dir.mol"));
  // No process writes to these pipes, so an attempt to open one for reading would block the test
  // instead of failing it. The three names lead to three different readers.
  ASSERT_EQ(mkfifo(dir.file("pipe.mol").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.qvd").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.smi").c_str(), 0600), 0);
  // Growing an empty file with resize_file sets its length without writing the contents, so a file
  // of gigabytes costs little time or disk space.
  auto sparse = [&](const char* name, uint64_t bytes) {
    const std::string path = dir.write(name, "");
    std::filesystem::resize_file(path, bytes);
    return path;
  };
  // The problem text picks its unit by size: 1717986918 / 1024^3 is 1.6 GiB, while one byte over
  // 256 MiB is spelled out as 268,435,457 bytes, since a rounded figure would look equal to the
  // limit.
  const struct {
    std::string path, problem;
  } cases[] = {
      {dir.file("dir.mol"), "a folder, not a file"},
      {dir.file("pipe.mol"), "a pipe, socket or device, not a file"},
      {dir.file("pipe.qvd"), "a pipe, socket or device, not a file"},
      {dir.file("pipe.smi"), "a pipe, socket or device, not a file"},
      {sparse("big.sdf", 1717986918), "1.6 GiB, more than the 256 MiB such files may have"},
      {sparse("over.mol", quorvane::kMaxChemistryFileBytes + 1),
       "268,435,457 bytes, more than the 256 MiB such files may have"},
      {sparse("big.qvd", 600 * quorvane::kMiB), "600 MiB, more than the 512 MiB such files may have"},
      {sparse("big.png", 513 * quorvane::kMiB), "513 MiB, more than the 512 MiB such files may have"},
  };
  for (const auto& c : cases) {
    open(c.path);
    EXPECT_EQ(status(), "ERROR: could not read " + c.path + " (" + c.problem + ")");
  }
  EXPECT_EQ(quorvane::testing::document_text(app->document), before);
  // Within its limit a SMILES list is read for its first line alone, however long
  // the file; a first line longer than any SMILES the sheet takes is refused.
  const std::string list = dir.write("list.smi", "CCO\n" + std::string(3000000, 'C') + "\n");
  // The second line has the same 3000000 carbons that are refused below when they stand on the
  // first line, so only its position lets this file through.
  open(list);
  EXPECT_EQ(status(), "loaded SMILES from " + list);
  const std::string one = dir.write("one.smi", std::string(3000000, 'C'));
  open(one);
  // The limit itself is left out of the comparison; only the refusal and the file's name are
  // fixed.
  EXPECT_EQ(status().rfind("ERROR: the first line of " + one + " is longer than ", 0), 0u) << status();
}

TEST_F(OpenByTypeTest, ADocumentThenAMoleculeOpensTheOneAndImportsTheOther) {
  const std::string qvd = dir.file("one.qvd");
  ASSERT_TRUE(quorvane::save_document(quorvane::testing::busy_document(), qvd));
  const std::string mol = corpus("molfile_corpus/v2000.sdf");
  // The paths are handled in the order given: the document replaces what is open, then the
  // molecule is added to it.
  open_files_by_type(*app, {qvd, mol});
  // Importing the molecule afterwards must not take over the document's path.
  EXPECT_EQ(app->document_path, qvd);
  EXPECT_EQ(status().rfind("imported 2D ", 0), 0u);  // the later of the two reports
  EXPECT_EQ(app->view3d.message, status());
}

namespace {

// The canonical SMILES of every structure on the document's sheets, sorted.
std::vector<std::string> document_smiles(qvtest::TestApp& app) {
  // The working structure is stored first so that its latest state is among the sheet objects read
  // below.
  store_editor_to_sheet(app);
  std::vector<std::string> out;
  for (const quorvane::Sheet& s : app.document.sheets)
    for (const quorvane::SheetObject& o : s.objects)
      if (const quorvane::PlacedFragment* f = o.as_fragment(); f && f->graph.live_atom_count > 0)
        out.push_back(quorvane::write_smiles(f->graph));
  // Sorting makes the result independent of the order in which a format brings the structures
  // back.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST_F(OpenByTypeTest, EveryReadableSavedTypeOpensAsTheFixture) {
  // A stereocentre and an aromatic ring are both present, so a format that lost either would give
  // a different SMILES.
  draw("C[C@H](O)c1ccccc1");
  const std::string want = editor_smiles();
  // Pairs the save dialog's type number with a file name. Types 2 and 3 share the .mol extension
  // and need different names, or the second save would overwrite the first.
  const std::pair<int, const char*> types[] = {{1, "f.qvd"}, {2, "f2.mol"}, {3, "f3.mol"},
                                               {4, "f.sdf"}, {5, "f.cdxml"}, {6, "f.cdx"}};
  std::vector<std::string> paths;
  // All files are written before the first is opened, because the loop below starts each pass with
  // an empty document and so discards the drawing being saved.
  for (const auto& [type, name] : types) paths.push_back(save_as(type, name));
  for (const std::string& path : paths) {
    new_document(*app);
    open(path);
    EXPECT_EQ(document_smiles(*app), std::vector<std::string>{want}) << path << ": " << status();
  }
}

TEST_F(OpenByTypeTest, AMolfileThatHoldsNothingSaysSoOnTheStatusLine) {
  draw("CCO");
  for (const char* name : {"empty.mol", "empty.sdf"}) {
    const std::string path = dir.write(name, "");
    // Cleared so that the message must come from this open and not from the previous pass, or from
    // draw.
    app->status_text.clear();
    open_files_by_type(*app, {path});
    EXPECT_EQ(status(), "ERROR: no readable V2000 records in " + path);
    // The three atoms of CCO are still in the editor after the failed import.
    EXPECT_EQ(app->editor.graph.live_atom_count, 3);
  }
}

TEST_F(OpenByTypeTest, EveryWayOfTypingASmilesSaysWhenARingHasNoKekuleStructure) {
  // The two escaped bytes are the UTF-8 form of the accented e. The space after them matters,
  // since a hex escape would otherwise swallow any hex digit that followed.
  const std::string warning =
      "chemical warning: the aromatic ring C1CCCC1 has no Kekul\xC3\xA9 structure and was read with single bonds";
  // Each entry wraps one way of entering text behind the same signature, so the loop can hold all
  // four to the same wording.
  const std::pair<const char*, std::function<void(const std::string&)>> paths[] = {
      {"Load SMILES", [&](const std::string& s) { load_smiles_from_dialog(*app, s); }},
      {"quick entry", [&](const std::string& s) { place_smiles(*app, s, s); }},
      {".smi file", [&](const std::string& s) { import_smiles_text_file(*app, dir.write("one.smi", s + "\n")); }},
      {"paste", [&](const std::string& s) {
         // The paste command takes no text, so the SMILES has to be on the clipboard before it
         // runs.
         quorvane::set_clipboard_plain_text(s);
         paste_clipboard_text_at(*app, std::nullopt);
       }},
  };
  for (const auto& [way, read] : paths) {
    // Moves to a new frame so that each entry is not taken as part of the frame before it.
    ++app->frame_count;
    // Five aromatic carbons cannot be paired off into double bonds, as one is left over, so the
    // ring is read with single bonds. The six of the benzene below pair into three.
    read("c1cccc1");
    EXPECT_EQ(status(), warning) << way;
    ++app->frame_count;
    // Without this, an entry that says nothing on success would leave the earlier warning standing
    // and fail the check below.
    app->status_text.clear();
    read("c1ccccc1");
    EXPECT_EQ(status().find("chemical warning"), std::string::npos) << way << ": " << status();
  }
}
