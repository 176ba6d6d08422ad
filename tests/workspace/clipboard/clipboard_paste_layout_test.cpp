// What another program offers without a drawing is laid out off the frame when
// it is large: the CDXML, the molfile and the rxnfile of a long chain. Until the
// layout is done the sheet, the undo history and the program's own copy stay as
// they were and the status line shows the progress; then the paste lands as the
// same paste laid out on the frame would.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "chem/smiles_reader.h"
#include "document/document_fixtures.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/reaction_import.h"
#include "formats/molfile/rxn_writer.h"
#include "formats/molfile/sd_reader.h"
#include "layout2d/drawn_coordinates.h"
#include "support/test_app.h"
#include "workspace/clipboard/clipboard_paste.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/undo_history.h"

using quorvane::MoleculeGraph;
using quorvane::SheetObject;
using quorvane::VecPt;

namespace {

// Another program's forms under the names the store uses.
class Offer final : public quorvane::Clipboard {
 public:
  bool publish(std::vector<quorvane::ClipboardEntry>) override { return false; }
  std::vector<quorvane::ClipboardEntry> entries() override { return {}; }
  uint32_t change_number() override { return 7; }
  std::optional<std::string> format_bytes(std::string_view format) override {
    const auto it = forms.find(std::string(format));
    if (it == forms.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> forms;
};

constexpr int kChain = 300;
const VecPt kAt{70, 60};

// A chain of carbons with every atom at the origin: no drawing.
MoleculeGraph undrawn_chain() { return quorvane::parse_smiles(std::string(kChain, 'C')); }

std::string chain_cdxml() {
  std::string body = "<CDXML><page><fragment>";
  for (int i = 1; i <= kChain; ++i) {
    body += "<n id='" + std::to_string(i) + "'/>";
    if (i > 1) body += "<b B='" + std::to_string(i - 1) + "' E='" + std::to_string(i) + "'/>";
  }
  return body + "</fragment></page></CDXML>" + '\0';
}

std::string chain_molfile() {
  std::ostringstream out;
  quorvane::write_molfile(undrawn_chain(), out, "", true, nullptr, 0);
  return out.str();
}

std::string chain_rxnfile() {
  const MoleculeGraph reactant = undrawn_chain(), product = quorvane::parse_smiles("CO");
  quorvane::ReactionRecord r;
  r.reactants = {{&reactant, ""}};
  r.products = {{&product, ""}};
  std::ostringstream out;
  quorvane::write_rxn(r, out, 0);
  return out.str();
}

// Each atom's element and drawn place.
std::vector<std::tuple<int, float, float>> drawing(const MoleculeGraph& g) {
  std::vector<std::tuple<int, float, float>> out;
  for (int32_t a : g.atom_slots())
    out.emplace_back(g.atoms[size_t(a)].elem, g.atoms[size_t(a)].x, g.atoms[size_t(a)].y);
  return out;
}

void pump_until_done(qvtest::TestApp& app) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (pump_background_layout(app) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

std::string sheet_text(qvtest::TestApp& app) {
  store_editor_to_sheet(app);
  return quorvane::testing::document_text(app.document);
}

// Pastes the form off the frame: nothing changes until the layout is done.
void paste_off_the_frame(qvtest::TestApp& app, const std::string& form, const std::string& bytes,
                         const std::string& progress) {
  Offer offer;
  offer.forms = {{form, bytes}};
  const std::string before = sheet_text(app);
  const size_t steps = app.undo_stack.size();
  EXPECT_TRUE(paste_from_clipboard(app, offer, kAt).ok) << form;
  EXPECT_TRUE(background_layout_running(app)) << form;
  EXPECT_EQ(app.status_text.rfind(progress, 0), 0u) << app.status_text;
  EXPECT_EQ(sheet_text(app), before) << form;
  EXPECT_EQ(app.undo_stack.size(), steps) << form;
  EXPECT_FALSE(app.internal_clipboard.has_content) << form;
  pump_until_done(app);
  EXPECT_EQ(app.undo_stack.size(), steps + 1) << form;
}

// A large structure without a drawing, from CDXML and from a molfile, lands at
// the pointer as the reader's or the paste's own layout on the frame puts it.
TEST(ClipboardPasteLayout, ALargeStructureWithoutADrawingLandsOnceLaidOutOffTheFrame) {
  struct Case {
    const char* form;
    std::string bytes;
    const char* progress;
    MoleculeGraph (*laid_on_the_frame)(const std::string& bytes);
  } cases[] = {
      {"Quorvane CDXML", chain_cdxml(), "laying out the pasted CDXML (300 atoms) ... ",
       [](const std::string& bytes) {
         quorvane::Document doc;
         EXPECT_TRUE(quorvane::parse_cdxml(bytes.substr(0, bytes.size() - 1), doc));
         return doc.sheets[0].objects[0].as_fragment()->graph.copy_structure();
       }},
      {"chemical/x-mdl-molfile", chain_molfile(), "laying out the pasted molfile (300 atoms) ... ",
       [](const std::string& bytes) {
         MoleculeGraph g = quorvane::read_sdf(bytes, nullptr).front().graph.copy_structure();
         quorvane::layout_2d_unless_drawn(g, 1.0f);
         return g;
       }},
  };
  for (Case& c : cases) {
    qvtest::TestApp app, expected;
    store_editor_to_sheet(app);
    store_editor_to_sheet(expected);
    paste_off_the_frame(app, c.form, c.bytes, c.progress);
    // A chain of 300 carbons is wider than the page.
    EXPECT_EQ(app.status_text, "pasted structure (1 molecule)  (1 molecule lies past the page)") << c.form;

    MoleculeGraph g = c.laid_on_the_frame(c.bytes);
    push_undo(expected);
    add_fragment_centred_at(expected, g, kAt.x, kAt.y);
    EXPECT_EQ(sheet_text(app), sheet_text(expected)) << c.form;
  }
}

// The rxnfile's reaction becomes the program's own copy once laid out: the
// objects of the reaction read on the frame, moved together to the pointer.
TEST(ClipboardPasteLayout, AReactionWithALargeSpeciesWithoutADrawingIsReadOffTheFrame) {
  const std::string rxn = chain_rxnfile();
  qvtest::TestApp app;
  store_editor_to_sheet(app);
  const size_t before = app.document.current_sheet()->objects.size();
  paste_off_the_frame(app, "chemical/x-mdl-rxnfile", rxn, "laying out the pasted reaction (302 atoms) ... ");

  quorvane::Document read;
  std::string error;
  ASSERT_TRUE(quorvane::parse_rxn_rdf(rxn, read, nullptr, &error)) << error;
  const std::vector<SheetObject>& want = read.sheets[0].objects;
  // The chain is wider than the page: centred on the point, the product and the arrow lie past it too.
  EXPECT_EQ(app.status_text, "pasted " + std::to_string(want.size()) +
                                 " objects  (2 molecules lie past the page; 1 object lies past the page)");
  ASSERT_TRUE(app.internal_clipboard.has_content);
  EXPECT_EQ(app.internal_clipboard.objects.size(), want.size());
  const std::vector<SheetObject>& objects = app.document.current_sheet()->objects;
  ASSERT_EQ(objects.size(), before + want.size());
  // Each structure is the one read on the frame, all moved by one offset.
  std::optional<VecPt> offset;
  int structures = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const quorvane::PlacedFragment* w = want[i].as_fragment();
    if (!w) continue;
    const quorvane::PlacedFragment* got = objects[before + i].as_fragment();
    ASSERT_NE(got, nullptr) << i;
    EXPECT_EQ(drawing(got->graph), drawing(w->graph)) << i;
    const VecPt moved{got->x - w->x, got->y - w->y};
    if (!offset) offset = moved;
    EXPECT_FLOAT_EQ(moved.x, offset->x) << i;
    EXPECT_FLOAT_EQ(moved.y, offset->y) << i;
    ++structures;
  }
  EXPECT_EQ(structures, 2);
}

// A small one is still pasted at once, as before.
TEST(ClipboardPasteLayout, ASmallStructureWithoutADrawingIsPastedAtOnce) {
  std::ostringstream mol;
  quorvane::write_molfile(quorvane::parse_smiles("CCCCO"), mol, "", true, nullptr, 0);
  const std::string cdxml =
      "<CDXML><page><fragment><n id='1'/><n id='2' Element='8'/><b B='1' E='2'/></fragment></page></CDXML>";
  for (const auto& [form, bytes] :
       std::map<std::string, std::string>{{"chemical/x-mdl-molfile", mol.str()}, {"Quorvane CDXML", cdxml + '\0'}}) {
    qvtest::TestApp app;
    Offer offer;
    offer.forms = {{form, bytes}};
    EXPECT_EQ(paste_from_clipboard(app, offer, kAt).message, "pasted structure (1 molecule)") << form;
    EXPECT_FALSE(background_layout_running(app)) << form;
  }
}

}  // namespace
