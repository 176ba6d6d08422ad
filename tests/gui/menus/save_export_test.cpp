// Save / Export As driven through its dialog, every type on one fixture document;
// the files are read back by independent readers.
#include "gui/menus/save_export.h"
#include "gui/menus/sheet_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/close_prompt.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "document/document_fixtures.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "layout2d/coordgen_layout.h"
#include "menu_fixtures.h"
#include "support/oracle.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/file_types.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/placement.h"

using quorvane::test::have_program;
using quorvane::test::have_python_module;
using quorvane::test::run_command;

namespace {

// Binary mode keeps CR LF pairs as they are on disk, which the line-end checks below rely on. A
// file that can't be opened reads as an empty string, so a missing file shows up as a failed
// search for its marker, not as an error here.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shell takes a path in single quotes as one argument, spaces included. The path itself must
// not contain a single quote.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// RDKit's canonical form of a SMILES text.
std::string canonical(const std::string& smiles) { return qvtest::rdkit_smiles_of(smiles, "smiles"); }
// The heavy-atom skeleton without stereo: how a reader that drops hydrogen
// counts and stereo sees a structure.
std::string skeleton(const std::string& smiles) { return qvtest::rdkit_smiles_of(smiles, "skeleton"); }

// Every test of this fixture starts with the same structure in the editor: nine heavy atoms with
// one stereocentre, so a comparison of full canonical forms also notices lost or inverted stereo.
// Tests that need something else draw over it or load another document.
class SaveExportTest : public qvtest::MenuTest {
 protected:
  void SetUp() override { draw("C[C@H](O)c1ccccc1"); }
  // The editor's own SMILES goes through RDKit as well, so that both sides of a comparison have
  // the same atom order and notation. Comparing the writer's raw text with RDKit's would fail on
  // spelling alone.
  std::string drawn_smiles() { return canonical(quorvane::write_smiles(app->editor.graph)); }
};

}  // namespace

TEST_F(SaveExportTest, NativeDocumentReadsBackEqualAndTheDocumentIsClean) {
  app->edit_count = 5;
  const std::string path = save_as(1, "drawing");
  EXPECT_EQ(status(), "saved document: " + path + ".qvd");
  quorvane::Document back;
  ASSERT_TRUE(quorvane::read_document(path + ".qvd", back));
  EXPECT_EQ(quorvane::testing::document_text(back), quorvane::testing::document_text(app->document));
  EXPECT_EQ(app->document_path, path + ".qvd");
  // Equal counts are what marks the document as having no unsaved work; the close prompt test
  // below makes it unsaved again by setting edit_count one above saved_count.
  EXPECT_EQ(app->saved_count, app->edit_count);
}

TEST_F(SaveExportTest, MolfilesAndSdfReadBackAsTheDrawnStructure) {
  QV_NEED_ORACLE(have_python_module("rdkit"), "RDKit");
  const std::string want = drawn_smiles();
  ASSERT_FALSE(want.empty());
  // The type is the 1-based position in the dialog's list, so type 2 is save_types()[1]. The kind
  // tells the RDKit helper how to read the file, and the marker is a text that this format must
  // contain.
  struct Case {
    int type;
    const char* name;
    const char* kind;
    const char* label;
    const char* marker;
  };
  const Case cases[] = {
      {2, "v2000.txt", "mol", "MOL V2000", "V2000"},
      {3, "v3000.mol", "mol", "MOL V3000", "V3000"},
      {4, "record", "sdf", "SDF (2D)", "$$$$"},
  };
  for (const Case& c : cases) {
    const std::string asked = save_as(c.type, c.name);
    // The typed name need not carry the right extension: v2000.txt is written as v2000.mol,
    // v3000.mol stays as it is, and record becomes record.sdf. The status has to name the file
    // really written, not the one typed.
    const std::string path = quorvane::with_extension(asked, c.type == 4 ? "sdf" : "mol");
    EXPECT_EQ(status(), std::string("saved ") + c.label + ": " + path) << c.type;
    const std::string text = read_all(path);
    EXPECT_NE(text.find(c.marker), std::string::npos) << c.type;
    EXPECT_NE(text.find("\r\n"), std::string::npos) << "text files end their lines in CR LF";
    EXPECT_EQ(qvtest::rdkit_smiles_of(path, c.kind), want) << c.type;
  }
}

// V2000 holds at most 999 atoms: a larger structure asked for as V2000 (the MOL
// V2000 type, or SDF with "Always V2000") is written as V3000 and says so.
TEST_F(SaveExportTest, MoreAtomsThanV2000HoldsAreWrittenAsV3000) {
  draw(std::string(1001, 'C'));
  app->settings.mol_version = 1;
  const std::string note = "  (note: more than 999 atoms or bonds do not fit V2000 - written as V3000)";
  // The chain of 1001 carbons has 1000 bonds, so both counts pass 999. Only the molfile's label
  // changes to V3000; the SDF label names no version, so there the note and the V30 counts line
  // are what show the switch.
  for (const auto& [type, ext, label] : {std::tuple{2, "mol", "MOL V3000"}, std::tuple{4, "sdf", "SDF (2D)"}}) {
    const std::string path = save_as(type, "large") + "." + ext;
    EXPECT_EQ(status(), std::string("saved ") + label + ": " + path + note) << type;
    EXPECT_NE(read_all(path).find("M  V30 COUNTS 1001 1000"), std::string::npos) << type;
  }
}

// A structure with an R1 site and a member of R1 drawn on the sheet is saved
// with its member, as an RGfile under MOL V2000 unless the member holds more
// than V2000's 999 atoms, when both go as one V3000 molfile with R-groups.
TEST_F(SaveExportTest, RGroupMembersTooLargeForV2000AreWrittenAsV3000) {
  quorvane::MoleculeGraph root = quorvane::parse_smiles("CCO");
  quorvane::layout_2d(root, 1.0f);
  // The oxygen of CCO becomes the R1 site only after the layout, so the atom keeps the coordinates
  // it was given as an ordinary atom. The root remains three atoms and two bonds, the "3 2" in the
  // expected counts.
  root.atoms[2].elem = 0;
  root.atom_queries[2].kind = 1;
  root.atom_queries[2].r_numbers = {1};
  const std::string note = "  (note: more than 999 atoms or bonds do not fit V2000 - written as V3000)";
  // V2000 counts lines use fields three characters wide, hence the padding in "  3  2  0" for the
  // root and " 12 11  0" for the member. The leading CR LF ties each match to the start of a line.
  // With 1001 atoms the member alone forces V3000, although the root would fit V2000.
  const struct {
    int atoms;
    const char* label;
    std::vector<const char*> holds;
    bool noted;
  } cases[] = {
      {12, "MOL V2000 R-group file (RGfile)", {"$RGP", "\r\n  3  2  0", "\r\n 12 11  0"}, false},
      {1001, "MOL V3000 with R-groups", {"M  V30 COUNTS 3 2 ", "M  V30 BEGIN RGROUP 1", "M  V30 COUNTS 1001 1000 "}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.atoms);
    // Starting from a fresh document drops the root and member of the previous pass. Otherwise the
    // 12-atom member would still be on the sheet as a second member of R1 when the large one is
    // saved.
    app->document = quorvane::Document{};
    quorvane::PlacedFragment placed;
    placed.id = app->document.take_next_object_id();
    placed.graph = root;
    app->document.sheets[0].objects.emplace_back(std::move(placed));
    // The fragment is put on the sheet directly, so the editor has to be pointed at it by hand:
    // its id and a copy of its graph are set together, or the editor would hold a different
    // structure from the one on the sheet.
    app->edited_fragment_id = app->document.sheets[0].objects[0].id();
    app->editor.graph = root;
    quorvane::PlacedFragment member;
    member.id = app->document.take_next_object_id();
    member.x = member.y = 20;
    for (int i = 0; i < c.atoms; ++i) {
      // A zigzag chain: each step moves 0.866 in x and 0.5 up or down in y, so every bond has
      // length 1 (0.75 + 0.25 = 1) and no two atoms coincide. Each atom after the first is bonded
      // to the one before, which gives 11 bonds for 12 atoms.
      member.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0.866f * float(i), i % 2 ? 0.5f : 0.0f);
      if (i) member.graph.add_bond(i - 1, i);
    }
    member.graph.member = 1;
    app->document.sheets[0].objects.emplace_back(std::move(member));
    const std::string path = save_as(2, "query" + std::to_string(c.atoms)) + ".mol";
    EXPECT_EQ(status(), std::string("saved ") + c.label + ": " + path + (c.noted ? note : ""));
    const std::string text = read_all(path);
    for (const char* line : c.holds) EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

TEST_F(SaveExportTest, TheSelectedStructureIsExportedBeforeTheEditorsOne) {
  QV_NEED_ORACLE(have_python_module("rdkit"), "RDKit");
  quorvane::MoleculeGraph other = quorvane::parse_smiles("ClCCBr");
  quorvane::layout_2d(other, 1.0f);
  const int32_t edited = app->edited_fragment_id;
  add_fragment_beside_content(*app, other, nullptr);  // becomes the edited one
  const int32_t placed = app->edited_fragment_id;
  // Adding the second fragment made it the edited one. Switching back leaves the editor on the
  // drawn structure while the selection names the other, so the file shows which of the two the
  // export took.
  set_edited_fragment(*app, edited);
  app->selection.clear();
  app->selection.objects.insert(placed);
  const std::string path = save_as(2, "selected.mol");
  EXPECT_EQ(qvtest::rdkit_smiles_of(path, "mol"), canonical("ClCCBr"));
  // With nothing selected the same command falls back to the structure in the editor.
  app->selection.clear();
  save_as(2, "editor.mol");
  EXPECT_EQ(qvtest::rdkit_smiles_of(dir.file("editor.mol"), "mol"), drawn_smiles());
}

TEST_F(SaveExportTest, WholeDocumentsAsCdxmlAndCdxReadInOpenBabel) {
  QV_NEED_ORACLE(have_program("obabel") && have_program("xmllint"), "Open Babel and xmllint");
  const std::string want = drawn_smiles();
  const std::string cdxml = save_as(5, "scheme") + ".cdxml";
  EXPECT_EQ(status(), "saved CDXML drawing (all sheets): " + cdxml);
  EXPECT_EQ(run_command("xmllint --noout " + quoted(cdxml) + " 2>&1").status, 0);
  const std::string cdx = save_as(6, "scheme.cdx");
  EXPECT_EQ(status(), "saved CDX drawing (all sheets): " + cdx);
  for (const auto& [path, fmt] : {std::pair(cdxml, "cdxml"), std::pair(cdx, "cdx")}) {
    const auto r = run_command(std::string("obabel -i") + fmt + " " + quoted(path) + " -osmi 2>/dev/null");
    ASSERT_EQ(r.status, 0) << fmt;
    // Open Babel prints the SMILES followed by a tab and a title, so the text is cut at the first
    // whitespace. Both sides are reduced to skeletons, so this checks atoms and connections but
    // not stereo.
    EXPECT_EQ(skeleton(r.output.substr(0, r.output.find_first_of("\t\r\n "))), skeleton(want))
        << fmt;
  }
}

TEST_F(SaveExportTest, StructurePicturesAreValidSvgPdfAndEmf) {
  QV_NEED_ORACLE(have_program("xmllint") && have_program("qpdf") && have_program("pdfinfo"),
                 "xmllint, qpdf and pdfinfo");
  const std::string svg = save_as(12, "mol.svg");
  EXPECT_EQ(status(), "saved SVG: " + svg);
  EXPECT_EQ(run_command("xmllint --noout " + quoted(svg) + " 2>&1").status, 0);
  // The capital extension is accepted as it stands: the file keeps the name mol.PDF and no second
  // extension is added.
  const std::string pdf = save_as(14, "mol.PDF");
  EXPECT_EQ(status(), "saved PDF: " + pdf);
  EXPECT_EQ(run_command("qpdf --check " + quoted(pdf) + " >/dev/null 2>&1").status, 0);
  const std::string info = run_command("pdfinfo " + quoted(pdf) + " 2>&1").output;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  const std::string emf = save_as(13, "mol.emf");
  EXPECT_EQ(status(), "saved EMF: " + emf);
  const std::string bytes = read_all(emf);
  // An EMF file opens with a header record of at least 88 bytes, whose type is 1 and whose
  // signature stands at offset 40. The size is asserted first because the reads below would go
  // past the end of a shorter file.
  ASSERT_GT(bytes.size(), 88u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes.substr(40, 4), " EMF");
}

TEST_F(SaveExportTest, AnEmptyEditorStillWritesSvgButNotEmfOrPdf) {
  new_document(*app);
  const std::string svg = save_as(12, "empty.svg");
  EXPECT_EQ(status(), "saved SVG: " + svg);
  // With nothing to draw, these two formats report a failed write and must not leave an empty file
  // behind, while SVG succeeds. The molfile below is refused earlier, with a message of its own.
  for (int type : {13, 14}) {
    const std::string path = save_as(type, type == 13 ? "empty.emf" : "empty.pdf");
    EXPECT_EQ(status(), "ERROR: could not write " + path);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  const std::string mol = save_as(2, "nothing.mol");
  EXPECT_EQ(status(), "nothing to export: no molecule on this sheet");
  EXPECT_FALSE(std::filesystem::exists(mol));
}

TEST_F(SaveExportTest, SheetImagesStartACroppedExport) {
  for (int type : {9, 10, 11}) {
    // The state is reset for each type, or the 3 left by the previous pass would satisfy the
    // check. Only the request is tested here: path, crop flag and format, where types 9, 10 and 11
    // give formats 0, 1 and 2.
    app->export_frame.sheet_export_state = 0;
    const std::string path = save_as(type, "page");
    const char* ext[] = {"png", "jpg", "tif"};
    EXPECT_EQ(app->export_frame.sheet_export_state, 3) << type;
    EXPECT_EQ(app->export_frame.sheet_export_path, path + "." + ext[type - 9]);
    EXPECT_TRUE(app->export_frame.sheet_export_image.crop);
    EXPECT_EQ(app->export_frame.sheet_export_image.crop_format, type - 9);
  }
  // Without a sheet the command must stop before it starts an export, so the state stays at 0.
  app->document.sheets.clear();
  app->export_frame.sheet_export_state = 0;
  save_as(9, "nosheet.png");
  EXPECT_EQ(status(), "ERROR: no sheet to export");
  EXPECT_EQ(app->export_frame.sheet_export_state, 0);
}

TEST_F(SaveExportTest, ThreeDTypesFindNoGeometryInThisBuild) {
  for (int type = 15; type <= 25; ++type) {
    // Both messages are reset on every pass, so that a text left by the previous type can't pass
    // for this one's. Types 20 to 23 write several conformers and report a different error from
    // the single-geometry types.
    app->status_text = "before";
    app->view3d.message.clear();
    const std::string path = save_as(type, "conformer" + std::to_string(type));
    const bool ensemble = type >= 20 && type <= 23;
    EXPECT_EQ(app->view3d.message,
              ensemble ? "ERROR: could not generate 3D conformers" : "ERROR: no 3D geometry");
    // What the build lacks, not something of the structure.
    EXPECT_EQ(status(), ensemble
                            ? "ERROR: could not generate 3D conformers - this build holds no 3D structure, nothing written"
                            : "ERROR: no 3D geometry - this build holds no 3D structure, nothing written");
  }
  // Searching backwards from position 0 can match only at the start of the name, so this is a
  // prefix test: no file of any of the eleven types may exist.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string().rfind("conformer", 0), 0u) << entry.path();
}

// The dialog opens on the native type; a name typed with another type's
// extension saves that type, a name with an unknown one the native document.
TEST_F(SaveExportTest, WithTheFirstTypeATypedExtensionPicksItsType) {
  QV_NEED_ORACLE(have_python_module("rdkit"), "RDKit");
  const std::string mol = save_as(1, "butanol.MOL");
  EXPECT_EQ(status(), "saved MOL V2000: " + mol);
  EXPECT_EQ(qvtest::rdkit_smiles_of(mol, "mol"), drawn_smiles());
  EXPECT_FALSE(std::filesystem::exists(dir.file("butanol.qvd")));
  const std::string sdf = save_as(1, "record.sdf");
  EXPECT_EQ(status(), "saved SDF (2D): " + sdf);
  save_as(1, "notes.txt");
  EXPECT_EQ(status(), "saved document: " + dir.file("notes.qvd"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("notes.qvd")));
  EXPECT_EQ(quorvane::save_type_named_by("/a.mol/plain"), nullptr);  // a dot in a folder name is no extension
  // An alternative spelling finds the same type, but the type's own extension is the short one.
  // The result is used without a null check, so an unrecognised name would crash the test instead
  // of failing it.
  EXPECT_EQ(quorvane::save_type_named_by("picture.jpeg")->extension, std::string("jpg"));
}

TEST_F(SaveExportTest, AllFilesCancelAndTheSecondOverwriteQuestion) {
  save_as(26, "anything");
  EXPECT_EQ(status(), "pick a format from the 'Save as type' dropdown");
  app->status_text = "unchanged";
  queue_dialog_answer("", 0);  // cancelled
  cmd_save_export_as(*app);
  EXPECT_EQ(status(), "unchanged");

  // result.txt becomes result.mol, which exists: No writes nothing.
  const std::string existing = dir.write("result.mol", "keep");
  // The typed name result.txt doesn't exist, so the dialog has no reason to ask about it. The
  // question comes from the save, once the extension has been replaced and the real target turns
  // out to exist.
  queue_confirm_answer(false);
  save_as(2, "result.txt");
  EXPECT_EQ(read_all(existing), "keep");
  EXPECT_EQ(status(), "unchanged");
  // The dialog already asked about Result.MOL itself: no second question.
  dir.write("Result.MOL", "old");
  save_as(2, "Result.MOL");
  EXPECT_EQ(status(), "saved MOL V2000: " + dir.file("Result.MOL"));
  EXPECT_NE(read_all(dir.file("Result.MOL")), "old");
}

TEST_F(SaveExportTest, AFailedWriteIsReportedAndLeavesNoFile) {
  for (int type : {1, 2, 4, 5, 6, 12, 14}) {
    const std::string path = save_as(type, "missing/folder/out");
    // The list is indexed from 0 and the types count from 1. The expected message names the path
    // with its extension added, followed by the reason.
    const std::string written = quorvane::with_extension(path, quorvane::save_types()[size_t(type - 1)].extension);
    EXPECT_EQ(status(), "ERROR: could not write " + written + ": no such folder") << type;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  EXPECT_TRUE(app->document_path.empty());  // a failed native save keeps the document's path
}

namespace {

// A reaction drawn on the active sheet: molecules left and right of one straight
// arrow, a reagent text above it; a second arrow when `steps` is 2.
void draw_reaction(qvtest::TestApp& app, int steps) {
  quorvane::Document doc;
  quorvane::Sheet& sheet = doc.sheets[0];
  const char* smiles[] = {"CCO", "CC=O", "CC(=O)O"};
  // One molecule more than there are arrows: a single step places CCO and CC=O, two steps add
  // CC(=O)O as the product of the second arrow.
  for (int i = 0; i <= steps; ++i) {
    quorvane::MoleculeGraph g = quorvane::parse_smiles(smiles[i]);
    quorvane::layout_2d(g, 1.0f);
    float x0, y0, x1, y1;
    g.bounding_box(x0, y0, x1, y1);
    quorvane::PlacedFragment f = quorvane::testing::placed(doc.next_object_id++, std::move(g));
    // Subtracting the scaled left edge of the bounding box puts the left side of each molecule at
    // exactly 20, 90 or 160, whatever its own coordinates are. The next line centres it on y =
    // 100, the height of the arrows.
    f.x = 20 + 70 * float(i) - f.scale * x0;
    f.y = 100 - f.scale * (y0 + y1) / 2;
    sheet.objects.emplace_back(std::move(f));
  }
  for (int i = 0; i < steps; ++i) {
    quorvane::PlacedArrow a;
    a.id = doc.next_object_id++;
    // The arrows run from 60 to 80 and from 130 to 150, in the gaps between the molecules. The
    // control point lies on the midpoint of the line, which makes the arrow straight, as the
    // reaction search requires.
    a.x1 = 60 + 70 * float(i);
    a.x2 = 80 + 70 * float(i);
    a.y1 = a.y2 = 100;
    a.cx = 70 + 70 * float(i);
    a.cy = 100;
    sheet.objects.emplace_back(a);
  }
  quorvane::PlacedText t;
  t.id = doc.next_object_id++;
  t.x = 70;
  t.y = 95;
  t.text = "PCC";
  sheet.objects.emplace_back(t);
  load_document(app, std::move(doc));
}

}  // namespace

TEST_F(SaveExportTest, ReactionsAsRxnAndRdf) {
  QV_NEED_ORACLE(have_python_module("rdkit"), "RDKit");
  draw_reaction(*app, 1);
  const std::string rxn = save_as(7, "step.rxn");
  EXPECT_EQ(status(), "saved RXN, V2000: " + rxn);
  // The side of the arrow decides the role: the molecule on its left is the reactant and the one
  // on its right the product.
  EXPECT_EQ(qvtest::rdkit_smiles_of(rxn, "rxn"), "CCO>>CC=O");

  draw_reaction(*app, 2);
  const std::string rdf = save_as(8, "scheme.rdf");
  EXPECT_EQ(status(), "saved RDF (2 reactions), V2000: " + rdf);
  const std::string text = read_all(rdf);
  EXPECT_EQ(text.rfind("$RDFILE", 0), 0u);
  EXPECT_NE(text.find("PCC"), std::string::npos);  // the reagent text as a data field
  const std::string rxn2 = save_as(7, "first.rxn");
  EXPECT_EQ(status(), "saved RXN, V2000: " + rxn2 +
                          "  (note: RXN holds ONE reaction - wrote the first arrow of 2; use RDF "
                          "for the whole scheme)");

  new_document(*app);
  draw("CCO");
  save_as(7, "none.rxn");
  EXPECT_EQ(status(), "RXN export: no reaction found (draw molecules around a straight reaction arrow)");
}

TEST(ThreeDSaversTest, ConformerFilesReadInIndependentReaders) {
  QV_NEED_ORACLE(have_python_module("rdkit") && have_program("obabel"), "RDKit and Open Babel");
  quorvane::test::ScratchFolder dir;
  quorvane::MoleculeGraph g = quorvane::parse_smiles("OCC#N");
  quorvane::Conformer c;
  // One position per heavy atom, in the order of the SMILES: O, C, C, N. The savers are called
  // directly here because the dialog's 3D types find no geometry in this build.
  c.coords = {{0, 0, 0}, {1.43, 0, 0}, {1.95, 1.4, 0.1}, {2.4, 2.5, 0.2}};
  c.energy = 1.5;
  c.population = 0.25;
  // The same conformer twice is enough to tell the ensemble writers from the single ones: the SDF
  // reads back as two molecules, the XYZ frames as 8 atoms instead of 4, and the ORCA writer makes
  // two files.
  g.conformers = {c, c};
  ASSERT_TRUE(save_sdf_3d_file(g, c, dir.file("one.sdf"), "OCC#N", 0));
  EXPECT_EQ(qvtest::rdkit_smiles_of(dir.file("one.sdf"), "sdf"), "N#CCO");
  ASSERT_TRUE(save_sdf_ensemble_file(g, dir.file("two.sdf"), "OCC#N"));
  EXPECT_EQ(qvtest::rdkit_smiles_of(dir.file("two.sdf"), "sdf"), "N#CCO.N#CCO");
  ASSERT_TRUE(save_pdb_file(g, c, dir.file("one.pdb"), "t"));
  ASSERT_TRUE(save_xyz_3d_file(g, c, dir.file("plain.xyz"), false));
  ASSERT_TRUE(save_xyz_3d_file(g, c, dir.file("tinker.xyz"), true));
  ASSERT_TRUE(save_xyz_ensemble_file(g, dir.file("frames.xyz")));
  for (const auto& [file, fmt, atoms] :
       {std::tuple("one.pdb", "pdb", 4), std::tuple("plain.xyz", "xyz", 4),
        std::tuple("frames.xyz", "xyz", 8)}) {
    // The conversion to XYZ puts one atom on each line, so counting the lines that begin with an
    // element symbol and a space counts the atoms over all frames.
    const auto r = run_command(std::string("obabel -i") + fmt + " " + quoted(dir.file(file)) +
                               " -oxyz 2>/dev/null | grep -c '^[A-Z][a-z]\\? '");
    EXPECT_EQ(std::stoi(r.output), atoms) << file << "\n" << read_all(dir.file(file));
  }
  // (Open Babel's reader of the serial dialect wants a title on the count line,
  // which the dialect's files do not carry.)
  const std::string tinker = read_all(dir.file("tinker.xyz"));
  // One count line and four atom lines, each ended by a newline.
  EXPECT_EQ(std::count(tinker.begin(), tinker.end(), '\n'), 5);
  // The return value is the number of files written. The given name is only a pattern: job.inp
  // becomes job_c001.inp and job_c002.inp, and each title carries the energy with two decimals and
  // the weight with three.
  EXPECT_EQ(save_orca_inputs(g, dir.file("job.inp"), "OCC#N"), 2);
  const std::string first = read_all(dir.file("job_c001.inp"));
  EXPECT_NE(first.find("OCC#N conformer 1 (E = 1.50 kcal/mol, w = 0.250)"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.file("job_c002.inp")));
}

// On a sheet with a reaction the vector pictures draw what the sheet exports
// draw: the arrow and the reagent text as well as the structure, the same
// elements as the whole-sheet SVG has, cropped to them.
TEST_F(SaveExportTest, APictureOfAReactionSheetDrawsItsArrowAndReagentText) {
  QV_NEED_ORACLE(have_program("xmllint"), "xmllint");
  // Taken before the arrow and the text are added, this picture is the baseline for the
  // comparisons at the end.
  const std::string alone = read_all(save_as(12, "alone.svg"));
  quorvane::Sheet& sheet = *app->document.current_sheet();
  quorvane::PlacedArrow arrow;
  arrow.id = app->document.next_object_id++;
  arrow.x1 = 120, arrow.y1 = 60, arrow.x2 = 150, arrow.y2 = 60, arrow.cx = 135, arrow.cy = 60;
  sheet.objects.emplace_back(arrow);
  quorvane::PlacedText reagent;
  reagent.id = app->document.next_object_id++;
  reagent.text = "H2SO4";
  reagent.x = 135, reagent.y = 52, reagent.talign = 1;
  sheet.objects.emplace_back(reagent);
  // The objects were appended to the sheet directly, so the generation counter that goes with them
  // is advanced by hand.
  ++app->sheet_object_generation;

  const std::string path = save_as(12, "scheme.svg");
  EXPECT_EQ(status(), "saved SVG: " + path);
  EXPECT_EQ(run_command("xmllint --noout " + quoted(path) + " 2>&1").status, 0);
  const std::string picture = read_all(path);
  app->export_frame.sheet_export_path = dir.file("sheet.svg");
  std::string message;
  ASSERT_TRUE(export_sheet_file(*app, 4, message));
  const std::string page = read_all(dir.file("sheet.svg"));
  auto count = [](const std::string& svg, const std::string& tag) {
    size_t n = 0;
    for (size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++n;
    return n;
  };
  for (const char* tag : {"<text", "<line", "<path", "<polygon", "<circle"})
    EXPECT_EQ(count(picture, tag), count(page, tag)) << tag;
  // The digits of H2SO4 are set as subscripts, which splits the formula into separate runs. The
  // letters between the two digits form a run of their own, so the whole formula never appears as
  // one text.
  EXPECT_NE(picture.find(">SO<"), std::string::npos) << "no reagent text";
  // Cropped to the drawing, as the PNG is: narrower than the page.
  auto width_of = [](const std::string& svg) {
    const size_t at = svg.find("width=\"");
    // The number starts 7 characters on, just after the opening quote, and atof stops at any unit
    // that follows. A missing width gives 0, which the check that the picture's width is above 0
    // rejects.
    return at == std::string::npos ? 0.0 : std::atof(svg.c_str() + at + 7);
  };
  EXPECT_GT(width_of(picture), 0);
  EXPECT_LT(width_of(picture), 0.8 * width_of(page));
  EXPECT_GT(count(picture, "<text"), count(alone, "<text"));
  EXPECT_GT(count(picture, "<path") + count(picture, "<polygon") + count(picture, "<line"),
            count(alone, "<path") + count(alone, "<polygon") + count(alone, "<line"));
}

// Two editors on one file: B saves it after A opened it, then A saves. A is asked
// before B's work is overwritten, with Overwrite or Cancel, and the same holds for
// the save of the close prompt; A's own saves ask nothing.
TEST_F(SaveExportTest, ASaveOverAFileChangedOnDiskAsksFirst) {
  install_replace_question();
  const std::string path = dir.file("shared.qvd");
  quorvane::Document theirs = quorvane::testing::busy_document();
  ASSERT_TRUE(quorvane::save_document(quorvane::Document{}, path));
  app->saved_count = app->edit_count;  // nothing to ask before it opens
  open_files_by_type(*app, {path});
  ASSERT_EQ(app->document_path, path);
  // Empties the record of questions, so that the later checks see only what the saves themselves
  // ask.
  take_answered_questions();
  const std::string question = "Quorvane: " + path +
                               "\n\nThis file was changed on disk since it was opened or last saved here\n"
                               "(by another program or window). Overwrite it with this document? [Overwrite / Cancel]";
  ASSERT_TRUE(quorvane::save_document(theirs, path));  // B saves: a new file in its place
  const std::string b_text = read_all(path);
  queue_confirm_answer(false);
  save_as(1, "shared.qvd");
  // The save dialog is recorded as a question too. A count of 2 below therefore means the dialog
  // and the overwrite question, and a count of 1 the dialog alone.
  EXPECT_EQ(take_answered_questions(), (std::vector<std::string>{"Save / Export As: molecule [" +
                                                                 std::string(quorvane::save_types()[0].label) + "]",
                                                                 question}));
  EXPECT_EQ(read_all(path), b_text);
  EXPECT_EQ(status(), "not saved: " + path + " was changed on disk since it was opened or last saved");
  queue_confirm_answer(true);
  save_as(1, "shared.qvd");
  EXPECT_EQ(take_answered_questions().size(), 2u);
  EXPECT_NE(read_all(path), b_text);
  EXPECT_EQ(status(), "saved document: " + path);
  save_as(1, "shared.qvd");  // A's own version is on disk: nothing to ask
  EXPECT_EQ(take_answered_questions().size(), 1u);
  EXPECT_EQ(status(), "saved document: " + path);

  // B changes the file in place; A closes with unsaved work and says Save.
  std::ofstream(path, std::ios::binary | std::ios::app) << "# B's line\n";
  // The stream was a temporary, closed at the end of its statement, so the added line is already
  // on disk when the file is read back.
  const std::string changed = read_all(path);
  // Unsaved work is needed for the close prompt to appear at all. The first queued answer chooses
  // Save there, the second declines the overwrite, and the declined save must also stop the
  // closing.
  app->edit_count = app->saved_count + 1;
  queue_choice_answer(0);
  queue_confirm_answer(false);
  EXPECT_FALSE(confirm_close(*app));  // cancelled: the window stays open
  EXPECT_EQ(take_answered_questions().back(), question);
  EXPECT_EQ(read_all(path), changed);
  // Gone from the disk: nothing of anyone's is lost, so nothing is asked.
  std::filesystem::remove(path);
  save_as(1, "shared.qvd");
  EXPECT_EQ(take_answered_questions().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(path));
}
