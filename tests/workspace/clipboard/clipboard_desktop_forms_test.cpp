// The clipboard on the desktop, on clipboards of the test's own: the forms a
// copy publishes for other programs beside the formats (which keep their order),
// and paste taking what another program offers in its order of preference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "chem/cxsmiles_writer.h"
#include "chem/smiles_reader.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "export/label_font.h"
#include "export/raster_files.h"
#include "formats/cdxml/cdxml_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/reaction_import.h"
#include "formats/molfile/rxn_writer.h"
#include "formats/molfile/sd_reader.h"
#include "layout2d/coordgen_layout.h"
#include "platform/image_decode.h"
#include "reaction/reaction_sheet.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"
#include "workspace/clipboard/clipboard_copy.h"
#include "workspace/clipboard/clipboard_paste.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/commands/reaction_commands.h"

using quorvane::ClipboardEntry;
using quorvane::MoleculeGraph;
using quorvane::SheetObject;

namespace {

// Holds what is published, the desktop forms apart; of a content with formats
// made later, the names of those made at once and of those left for later
// (then made, as for a clipboard no other program reads).
class DesktopFake final : public quorvane::Clipboard {
 public:
  bool publish(std::vector<ClipboardEntry> entries) override {
    return publish_with_desktop_forms(entries, {});
  }
  bool publish_later(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> forms,
                     std::vector<std::string> later_formats,
                     std::shared_ptr<quorvane::FormatsMadeLater> later) override {
    made_at_once = names(entries);
    left_for_later = later_formats;
    return Clipboard::publish_later(std::move(entries), std::move(forms), std::move(later_formats), std::move(later));
  }
  bool publish_with_desktop_forms(std::vector<ClipboardEntry> entries,
                                  std::vector<ClipboardEntry> forms) override {
    held = std::move(entries);
    desktop = std::move(forms);
    ++changes;
    return true;
  }
  std::vector<ClipboardEntry> entries() override { return held; }
  uint32_t change_number() override { return changes; }
  std::vector<ClipboardEntry> desktop_forms() override { return desktop; }

  static std::vector<std::string> names(const std::vector<ClipboardEntry>& list) {
    std::vector<std::string> out;
    for (const ClipboardEntry& e : list) out.push_back(e.format);
    return out;
  }
  std::string form(const std::string& name) { return format_bytes(name).value_or(""); }

  std::vector<ClipboardEntry> held, desktop;
  std::vector<std::string> made_at_once, left_for_later;
  uint32_t changes = 1;
};

// Another program's offer: a text and forms under the names the store uses.
class Offer final : public quorvane::Clipboard {
 public:
  bool publish(std::vector<ClipboardEntry>) override { return false; }
  std::vector<ClipboardEntry> entries() override {
    if (text.empty()) return {};
    return {{"CF_TEXT", text + '\0'}};
  }
  uint32_t change_number() override { return 7; }
  std::optional<std::string> format_bytes(std::string_view format) override {
    if (format == "CF_TEXT") return Clipboard::format_bytes(format);
    const auto it = forms.find(std::string(format));
    if (it == forms.end()) return std::nullopt;
    return it->second;
  }
  std::string text;
  std::map<std::string, std::string> forms;
};

std::string font_file() {
  for (const char* p : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (std::ifstream(p)) return p;
  return {};
}

// Every face measured and drawn in one font file; none for "".
quorvane::LabelFaces one_face(const std::string& file) {
  quorvane::TextMeasure measure;
  quorvane::labelink::GlyphInkProvider ink;
  if (file.empty() || !quorvane::ttf_label_metrics(file, measure, ink)) return {};
  return {[measure](const std::string&, bool, bool) { return measure; },
          [ink](const std::string&, bool, bool) { return ink; },
          [file](const std::string&, bool, bool) { return file; }};
}

MoleculeGraph laid_out(const std::string& smiles) {
  MoleculeGraph g = quorvane::parse_smiles(smiles);
  quorvane::layout_2d(g, 1.0f);
  return g;
}

// Dark pixels of a PNG.
int dark_pixels(const std::string& png) {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  if (!quorvane::decode_image_rgb(std::vector<unsigned char>(png.begin(), png.end()), w, h, px))
    return -1;
  int n = 0;
  for (size_t i = 0; i + 2 < px.size(); i += 3) n += px[i] + px[i + 1] + px[i + 2] < 3 * 110;
  return n;
}

class DesktopForms : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  static void load(qvtest::TestApp& app, const std::string& smiles) {
    ASSERT_TRUE(load_smiles_into_editor(app, smiles));
    ++app.frame_count;
  }
  static std::vector<const SheetObject*> objects(qvtest::TestApp& app) {
    std::vector<const SheetObject*> out;
    for (const SheetObject& o : app.document.current_sheet()->objects) out.push_back(&o);
    return out;
  }

  // A copy onto the fake with every face in one font file (none for "").
  ClipboardContext copy_context(const std::string& font) {
    const quorvane::LabelFaces faces = one_face(font);
    return {&clipboard, faces, faces.measurer_of("", false, false)};
  }

  quorvane::test::ScratchFolder config;
  DesktopFake clipboard;
  qvtest::TestApp app;
};

TEST_F(DesktopForms, ACopyPublishesItsDesktopFormsBesideTheFormats) {
  load(app, "Oc1ccccc1");
  const std::string font = font_file();
  ASSERT_TRUE(copy_selection(app, copy_context(font)).ok);
  EXPECT_EQ(DesktopFake::names(clipboard.held),
            (std::vector<std::string>{"CF_ENHMETAFILE", "CF_TEXT", "CF_DIB", "PNG",
                                      "Quorvane CDXML", "CDX Interchange Format"}));
  EXPECT_EQ(DesktopFake::names(clipboard.desktop),
            (std::vector<std::string>{"image/svg+xml", "chemical/x-mdl-molfile",
                                      "application/x-quorvane"}));
  // The bitmap is not drawn by the copy: it is made when first asked for.
  EXPECT_EQ(clipboard.made_at_once,
            (std::vector<std::string>{"CF_ENHMETAFILE", "CF_TEXT", "Quorvane CDXML", "CDX Interchange Format"}));
  EXPECT_EQ(clipboard.left_for_later, (std::vector<std::string>{"CF_DIB", "PNG"}));

  // The molfile and the native document read back as the copied structure.
  const std::vector<quorvane::MolfileRecord> records =
      quorvane::read_sdf(clipboard.form("chemical/x-mdl-molfile"), nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(quorvane::write_cxsmiles(records[0].graph), quorvane::write_cxsmiles(app.editor.graph));
  quorvane::Document doc;
  quorvane::read_document_text(clipboard.form("application/x-quorvane"), doc);
  ASSERT_EQ(doc.sheets.size(), 1u);
  ASSERT_EQ(doc.sheets[0].objects.size(), 1u);
  ASSERT_NE(doc.sheets[0].objects[0].as_fragment(), nullptr);
  EXPECT_EQ(doc.sheets[0].objects[0].as_fragment()->graph.live_atom_count, 7);
  // The vector picture has no background unless the vector picture is opaque.
  const std::string svg = clipboard.form("image/svg+xml");
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("fill=\"none\"/>"), std::string::npos);
  app.settings.copy_vector_opaque = true;
  ASSERT_TRUE(copy_selection(app, copy_context(font)).ok);
  EXPECT_NE(clipboard.form("image/svg+xml").find("height=\"100%\" fill=\"white\"/>"),
            std::string::npos);

  // The bitmap draws the labels with the label font: the O's ink is missing without one.
  if (!font.empty()) {
    // The SVG names the family of the font file the labels were measured with.
    const std::string named = "font-family=\"'" + quorvane::ttf_family_name(font) + "'";
    EXPECT_NE(clipboard.form("image/svg+xml").find(named), std::string::npos) << named;
    const int with_font = dark_pixels(clipboard.form("PNG"));
    ASSERT_TRUE(copy_selection(app, copy_context("")).ok);
    EXPECT_GT(with_font, dark_pixels(clipboard.form("PNG")) + 40);
  }

  // Text only: no pictures; without the vector picture, no SVG but the bitmap.
  app.settings.copy_image_mode = 0;
  ASSERT_TRUE(copy_selection(app, copy_context(font)).ok);
  EXPECT_EQ(DesktopFake::names(clipboard.desktop),
            (std::vector<std::string>{"chemical/x-mdl-molfile", "application/x-quorvane"}));
  app.settings.copy_image_mode = 2;
  app.settings.copy_vector = false;
  ASSERT_TRUE(copy_selection(app, copy_context(font)).ok);
  EXPECT_EQ(DesktopFake::names(clipboard.desktop),
            (std::vector<std::string>{"chemical/x-mdl-molfile", "application/x-quorvane"}));
  EXPECT_TRUE(clipboard.format_bytes("PNG"));
}

TEST_F(DesktopForms, AReactionCopyAlsoOffersItsRxnfile) {
  quorvane::testing::SheetBuilder step;
  step.molecule("CCO", 5, 50);
  step.arrow(20, 50, 50, 50);
  step.molecule("CC=O", 55, 50);
  step.sheet.objects.front().set_id(0);  // as a copied working structure has none
  ASSERT_TRUE(copy_embedded_object(app, copy_context(""), "CCO.CC=O", step.sheet, nullptr));
  const std::string rxn = clipboard.form("chemical/x-mdl-rxnfile");
  ASSERT_EQ(rxn.rfind("$RXN", 0), 0u) << rxn.substr(0, 40);
  quorvane::Document doc;
  std::string error;
  ASSERT_TRUE(quorvane::parse_rxn_rdf(rxn, doc, nullptr, &error)) << error;
  int structures = 0, arrows = 0;
  for (const SheetObject& o : doc.sheets.at(0).objects)
    structures += o.kind() == 0, arrows += o.kind() == 1;
  EXPECT_EQ(structures, 2);
  EXPECT_EQ(arrows, 1);
  // A copy without an arrow offers none.
  load(app, "CCO");
  ASSERT_TRUE(copy_selection(app, copy_context("")).ok);
  EXPECT_FALSE(clipboard.format_bytes("chemical/x-mdl-rxnfile"));
}

// What another program may offer, each form read as its reader takes it.
struct Forms {
  std::string own, rxn, mol, cdxml, png, svg;
  Forms() {
    quorvane::Document doc;
    quorvane::PlacedFragment f;
    f.graph = laid_out("CCO");
    f.x = f.y = 20;
    doc.sheets[0].objects.emplace_back(std::move(f));
    quorvane::PlacedArrow a;
    a.x1 = 40, a.y1 = 20, a.x2 = 60, a.y2 = 20;
    doc.sheets[0].objects.emplace_back(a);
    std::ostringstream qvd;
    quorvane::write_document(qvd, doc);
    own = qvd.str();

    const MoleculeGraph reactant = laid_out("CCO"), product = laid_out("CC=O");
    quorvane::ReactionRecord r;
    r.reactants = {{&reactant, ""}};
    r.products = {{&product, ""}};
    std::ostringstream rxn_text;
    quorvane::write_rxn(r, rxn_text, 0);
    rxn = rxn_text.str();

    std::ostringstream mol_text;
    quorvane::write_molfile(laid_out("c1ccncc1"), mol_text, "", true, nullptr, 0);
    mol = mol_text.str();

    std::ostringstream cdxml_text;
    quorvane::write_cdxml_molecule(laid_out("CCO"), cdxml_text, "CCO", true, nullptr, nullptr);
    cdxml = cdxml_text.str() + '\0';

    quorvane::RasterImage im;
    im.width = 2, im.height = 1, im.pixels = {255, 0, 0, 0, 0, 255};
    const std::vector<uint8_t> bytes = quorvane::encode_png_bytes(im);
    png.assign(bytes.begin(), bytes.end());
    svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'><circle cx='50' cy='30' "
        "r='20'/></svg>";
  }
};

TEST_F(DesktopForms, PasteTakesAnotherProgramsBestForm) {
  const Forms f;
  struct Case {
    const char* what;
    std::string text;
    std::map<std::string, std::string> forms;
    std::string status;
    int structures, arrows, images;  // placed on the sheet
  } cases[] = {
      {"own form first",
       "C",
       {{"application/x-quorvane", f.own},
        {"chemical/x-mdl-rxnfile", f.rxn},
        {"chemical/x-mdl-molfile", f.mol},
        {"Quorvane CDXML", f.cdxml},
        {"PNG", f.png}},
       "pasted 2 objects",
       1,
       1,
       0},
      {"then the reaction",
       "C",
       {{"chemical/x-mdl-rxnfile", f.rxn},
        {"chemical/x-mdl-molfile", f.mol},
        {"Quorvane CDXML", f.cdxml}},
       "pasted 3 objects",
       2,
       1,
       0},
      {"then the molfile",
       "C",
       {{"chemical/x-mdl-molfile", f.mol}, {"Quorvane CDXML", f.cdxml}},
       "pasted structure (1 molecule)",
       1,
       0,
       0},
      {"then CDXML",
       "C",
       {{"Quorvane CDXML", f.cdxml}, {"PNG", f.png}},
       "pasted structure (1 molecule)",
       1,
       0,
       0},
      {"then the text",
       "C1CC1",
       {{"PNG", f.png}, {"image/svg+xml", f.svg}},
       "pasted: C1CC1",
       1,
       0,
       0},
      {"then the bitmap",
       "",
       {{"PNG", f.png}, {"image/svg+xml", f.svg}},
       "pasted picture (2 x 1 px)",
       0,
       0,
       1},
      {"then the SVG", "", {{"image/svg+xml", f.svg}}, "pasted picture (100 x 60 px)", 0, 0, 1},
      {"a bitmap that does not read gives way to the SVG",
       "",
       {{"PNG", "not a png"}, {"image/svg+xml", f.svg}},
       "pasted picture (100 x 60 px)",
       0,
       0,
       1},
      {"broken forms are passed over",
       "CO",
       {{"application/x-quorvane", "garbage"},
        {"chemical/x-mdl-rxnfile", "$RXN\nbad"},
        {"chemical/x-mdl-molfile", "not a molfile"},
        {"PNG", "not a png"}},
       "pasted: CO",
       1,
       0,
       0},
      {"a picture that does not read",
       "",
       {{"PNG", "not a png"}, {"image/svg+xml", "<svg"}},
       "clipboard is empty",
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    qvtest::TestApp fresh;
    Offer offer;
    offer.text = c.text;
    offer.forms = c.forms;
    store_editor_to_sheet(fresh);
    const size_t before = objects(fresh).size();
    const size_t looks_before = objects(fresh)[0]->as_fragment()->looks.size();
    EXPECT_EQ(paste_from_clipboard(fresh, offer, std::nullopt).message, c.status) << c.what;
    store_editor_to_sheet(fresh);
    // A structure comes as an object of its own or joins the one on the sheet as a look.
    int structures = int(objects(fresh)[0]->as_fragment()->looks.size() - looks_before), arrows = 0, images = 0;
    const std::vector<const SheetObject*> now = objects(fresh);
    for (size_t i = before; i < now.size(); ++i)
      structures += now[i]->kind() == 0, arrows += now[i]->kind() == 1,
          images += now[i]->kind() == 4;
    EXPECT_EQ(structures, c.structures) << c.what;
    EXPECT_EQ(arrows, c.arrows) << c.what;
    EXPECT_EQ(images, c.images) << c.what;
  }
  // The molfile's structure is the molfile's, not the text's.
  qvtest::TestApp fresh;
  Offer offer;
  offer.text = "C";
  offer.forms = {{"chemical/x-mdl-molfile", f.mol}};
  paste_from_clipboard(fresh, offer, quorvane::VecPt{60, 60});
  EXPECT_EQ(quorvane::write_cxsmiles(fresh.editor.graph), "c1ccncc1");
  // "Paste SMILES (text)" reads CDXML and text alone.
  qvtest::TestApp text_only;
  offer.text = "";
  offer.forms = {{"chemical/x-mdl-molfile", f.mol}, {"PNG", f.png}};
  EXPECT_EQ(paste_clipboard_text_from(text_only, offer, std::nullopt).message,
            "clipboard is empty");
}

TEST_F(DesktopForms, AnotherWindowsDrawingBecomesTheOwnCopyAndStepsOn) {
  const Forms f;
  Offer offer;
  offer.text = "CCO";
  offer.forms = {{"application/x-quorvane", f.own}};
  EXPECT_EQ(paste_from_clipboard(app, offer, std::nullopt).message, "pasted 2 objects");
  EXPECT_TRUE(app.internal_clipboard.has_content);
  EXPECT_EQ(app.internal_clipboard.text, "CCO");
  // Pasted again, it steps on from where the other window drew it: 8, then 16 mm.
  offer.forms.clear();
  EXPECT_EQ(paste_from_clipboard(app, offer, std::nullopt).message, "pasted 2 objects");
  std::vector<float> arrow_x;
  for (const SheetObject* o : objects(app))
    if (const auto* a = o->get_if<quorvane::PlacedArrow>()) arrow_x.push_back(a->x1);
  EXPECT_EQ(arrow_x, (std::vector<float>{48, 56}));
}

// A grouped arrow and text with the reaction's table, all selected: the copy holds
// the arrow once and the table with its entered amounts, and a paste here or in
// another window brings exactly that.
TEST_F(DesktopForms, ACopyOfAGroupedArrowAndATablePastesWhatWasCopied) {
  quorvane::testing::SheetBuilder b = quorvane::testing::one_step({{"CCO"}}, {{"CC=O"}}, {}, {"MnO2"});
  app.document.sheets[0] = b.sheet;
  app.document.next_object_id = b.next_id;
  set_edited_fragment(app, 1);  // the starting material in the editor, the product on the sheet
  ASSERT_EQ(app.editor.graph.live_atom_count, 3);
  cmd_analyze_stoichiometry(app);
  auto count = [](qvtest::TestApp& a, uint8_t kind) {
    int n = 0;
    for (const SheetObject& o : a.document.current_sheet()->objects) n += o.kind() == kind;
    return n;
  };
  ASSERT_EQ(count(app, SheetObject::STOICH_TABLE), 1);
  for (SheetObject& o : app.document.current_sheet()->objects)
    if (auto* t = o.get_if<quorvane::PlacedStoichTable>()) t->rows[0].sample_mg = 46;
  // The arrow and its reagent text as one group.
  for (SheetObject& o : app.document.current_sheet()->objects)
    if (o.kind() == SheetObject::ARROW || o.kind() == SheetObject::TEXT) std::visit([](auto& x) { x.group = 9; }, o.value);
  ++app.frame_count;
  select_all(app);
  const CommandResult copied = copy_selection(app, copy_context(""));
  ASSERT_TRUE(copied.ok);
  EXPECT_EQ(copied.message.substr(0, copied.message.find(" - ")), "copied 3 atoms + 1 arrows + 3 objects");
  int arrows = 0, tables = 0;
  for (const SheetObject& o : app.internal_clipboard.objects)
    arrows += o.kind() == SheetObject::ARROW, tables += o.kind() == SheetObject::STOICH_TABLE;
  EXPECT_EQ(arrows, 1);
  EXPECT_EQ(tables, 1);

  auto pasted_amounts = [](qvtest::TestApp& a) {
    std::vector<double> out;
    for (const SheetObject& o : a.document.current_sheet()->objects)
      if (const auto* t = o.get_if<quorvane::PlacedStoichTable>()) out.push_back(t->rows[0].sample_mg);
    return out;
  };
  ++app.frame_count;
  EXPECT_EQ(paste_from_clipboard(app, clipboard, std::nullopt).message, "pasted 5 objects");
  EXPECT_EQ(count(app, SheetObject::ARROW), 2);
  EXPECT_EQ(pasted_amounts(app), (std::vector<double>{46, 46}));

  qvtest::TestApp other;
  ASSERT_FALSE(clipboard.form("application/x-quorvane").empty());
  EXPECT_EQ(paste_from_clipboard(other, clipboard, std::nullopt).message, "pasted 5 objects");
  EXPECT_EQ(count(other, SheetObject::ARROW), 1);
  EXPECT_EQ(pasted_amounts(other), (std::vector<double>{46}));
  // The pasted table is its reaction's: analysing again refreshes it.
  cmd_analyze_stoichiometry(other);
  EXPECT_EQ(other.status_text, "stoichiometry: 0 placed, 1 refreshed - double-click a cell to enter amounts");
  EXPECT_EQ(pasted_amounts(other), (std::vector<double>{46}));
}

}  // namespace
