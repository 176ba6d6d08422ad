// Copy and paste as headless commands on a clipboard of the test's own: what a
// copy publishes there (and not on the process-wide one), each command's result
// record, and round trips back through paste, the program's own copy, its
// CDXML, other programs' text, styled text and SMARTS.
#include <gtest/gtest.h>

#include <cstdlib>

#include "chem/cxsmiles_writer.h"
#include "formats/office/clipboard.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/clipboard/clipboard_copy.h"
#include "workspace/clipboard/clipboard_paste.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

using quorvane::ClipboardEntry;
using quorvane::PlacedFragment;
using quorvane::VecPt;

namespace {

// Holds what is published, numbering each change.
class FakeClipboard final : public quorvane::Clipboard {
 public:
  bool publish(std::vector<ClipboardEntry> entries) override {
    held = std::move(entries);
    ++changes;
    return true;
  }
  std::vector<ClipboardEntry> entries() override { return held; }
  uint32_t change_number() override { return changes; }

  std::vector<std::string> formats() const {
    std::vector<std::string> names;
    for (const ClipboardEntry& e : held) names.push_back(e.format);
    return names;
  }

  std::vector<ClipboardEntry> held;
  uint32_t changes = 1;
};

class HeadlessClipboard : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  static void load(qvtest::TestApp& app, const std::string& smiles) {
    ASSERT_TRUE(load_smiles_into_editor(app, smiles));
    ++app.frame_count;
  }
  static const PlacedFragment* last_fragment(qvtest::TestApp& app) {
    const auto& objects = app.document.current_sheet()->objects;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
      if (const PlacedFragment* f = it->as_fragment()) return f;
    return nullptr;
  }
  ClipboardContext context() { return {&clipboard, {}, {}}; }

  quorvane::test::ScratchFolder config;
  FakeClipboard clipboard;
  qvtest::TestApp app;
};

TEST_F(HeadlessClipboard, CopyPublishesOnTheGivenClipboardAndPastesBack) {
  load(app, "Oc1ccccc1");
  const std::string smiles = quorvane::write_cxsmiles(app.editor.graph);
  const uint32_t process_clipboard = quorvane::clipboard_store_sequence();

  const CommandResult copied = copy_selection(app, context());
  EXPECT_TRUE(copied.ok);
  EXPECT_EQ(copied.message, "copied 7 atoms - no Quorvane object (OLE server not registered)");
  EXPECT_EQ(clipboard.formats(), (std::vector<std::string>{"CF_ENHMETAFILE", "CF_TEXT", "CF_DIB", "PNG",
                                                           "Quorvane CDXML", "CDX Interchange Format"}));
  EXPECT_EQ(clipboard.plain_text(), smiles);
  EXPECT_EQ(app.internal_clipboard.sequence_number, clipboard.changes);
  EXPECT_EQ(quorvane::clipboard_store_sequence(), process_clipboard);  // the process's clipboard is untouched

  ++app.frame_count;
  const CommandResult pasted = paste_from_clipboard(app, clipboard, std::nullopt);
  EXPECT_TRUE(pasted.ok);
  EXPECT_EQ(pasted.message, "pasted 1 object  (1 molecule lies over other structures)");  // 8 mm from the original
  ASSERT_NE(last_fragment(app), nullptr);
  EXPECT_EQ(quorvane::write_cxsmiles(last_fragment(app)->graph), smiles);
  // At a point past the page (the pointer over the grey beside it): said.
  EXPECT_EQ(paste_from_clipboard(app, clipboard, VecPt{600, 450}).message,
            "pasted 1 object  (1 molecule lies past the page)");

  // Another editor has no copy of its own: the structure comes back from the CDXML.
  qvtest::TestApp other;
  const CommandResult read = paste_from_clipboard(other, clipboard, VecPt{40, 30});
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.message, "pasted structure (1 molecule)");
  EXPECT_EQ(quorvane::write_cxsmiles(other.editor.graph), smiles);
}

// Other programs show the PNG at the size the picture is meant to have, the
// metafile's frame, not at one pixel per screen pixel of a finer bitmap.
TEST_F(HeadlessClipboard, ThePngCarriesTheSizeOfTheMetafile) {
  load(app, "Oc1ccccc1C(=O)O");
  ASSERT_TRUE(copy_selection(app, context()).ok);
  std::string png, emf;
  for (const ClipboardEntry& e : clipboard.held) {
    if (e.format == "PNG") png = e.bytes;
    if (e.format == "CF_ENHMETAFILE") emf = e.bytes;
  }
  ASSERT_GT(png.size(), 33u);
  ASSERT_GT(emf.size(), 40u);
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
  };
  auto le32 = [&](size_t at) {
    return int32_t(uint32_t(uint8_t(emf[at])) | uint32_t(uint8_t(emf[at + 1])) << 8 |
                   uint32_t(uint8_t(emf[at + 2])) << 16 | uint32_t(uint8_t(emf[at + 3])) << 24);
  };
  // The chunk after IHDR (8 + 25 bytes in) is pHYs: x and y pixels per metre, unit 1.
  ASSERT_EQ(png.substr(37, 4), "pHYs");
  const uint32_t per_metre = be32(41);
  EXPECT_EQ(be32(45), per_metre);
  EXPECT_EQ(png[49], 1);
  const double png_mm = double(be32(16)) / per_metre * 1000.0;
  const double frame_mm = (le32(32) - le32(24)) / 100.0;  // rclFrame, hundredths of a millimetre
  EXPECT_NEAR(png_mm, frame_mm, 0.03 * frame_mm);
}

TEST_F(HeadlessClipboard, CutTakesTheSelectionAwayAndPasteBringsItBack) {
  load(app, "CCO");
  for (int32_t a : app.editor.graph.atom_slots()) app.selection.atoms.insert(a);
  const CommandResult cut = cut_selection(app, context());
  EXPECT_TRUE(cut.ok);
  EXPECT_EQ(app.editor.graph.live_atom_count, 0);
  EXPECT_EQ(clipboard.plain_text(), "CCO");
  ++app.frame_count;
  EXPECT_EQ(paste_from_clipboard(app, clipboard, std::nullopt).message, "pasted 1 object");
  EXPECT_EQ(quorvane::write_cxsmiles(last_fragment(app)->graph), "CCO");
}

TEST_F(HeadlessClipboard, OtherProgramsTextAndNothingAtAll) {
  qvtest::TestApp empty;
  EXPECT_EQ(copy_selection(empty, context()).message, "nothing to copy");
  EXPECT_EQ(paste_from_clipboard(empty, clipboard, std::nullopt).message, "clipboard is empty");
  EXPECT_EQ(clipboard.changes, 1u);  // nothing was published

  load(app, "C");
  clipboard.set_plain_text("C1CC1 and more words");
  const CommandResult smiles = paste_from_clipboard(app, clipboard, VecPt{50, 50});
  EXPECT_TRUE(smiles.ok);
  EXPECT_EQ(smiles.message, "pasted: C1CC1");

  ++app.frame_count;
  clipboard.set_plain_text("not a structure at all");
  EXPECT_EQ(paste_clipboard_text_from(app, clipboard, std::nullopt).message, "pasted as text");
  const quorvane::SheetObject& text = app.document.current_sheet()->objects.back();
  ASSERT_NE(text.get_if<quorvane::PlacedText>(), nullptr);
  EXPECT_EQ(text.get_if<quorvane::PlacedText>()->text, "not a structure at all");

  // A large structure is laid out off the frame; one past the limit is refused
  // with its reason, and not pasted as a text either.
  ++app.frame_count;
  clipboard.set_plain_text(std::string(300, 'C'));
  EXPECT_TRUE(paste_from_clipboard(app, clipboard, VecPt{80, 80}).ok);
  EXPECT_TRUE(background_layout_running(app));
  while (pump_background_layout(app)) {
  }
  EXPECT_EQ(app.selection.atoms.size(), 300u);  // joined to the working structure, selected
  ++app.frame_count;
  const size_t objects = app.document.current_sheet()->objects.size();
  clipboard.set_plain_text(std::string(kMaxSheetAtoms + 1, 'C'));
  const CommandResult large = paste_from_clipboard(app, clipboard, VecPt{50, 50});
  EXPECT_FALSE(large.ok);
  EXPECT_EQ(large.message, "structure refused: 10,001 atoms (the editor takes up to 10,000)");
  EXPECT_EQ(app.document.current_sheet()->objects.size(), objects);
}

TEST_F(HeadlessClipboard, StyledTextComesBackWithItsStyle) {
  load(app, "C");
  quorvane::RichCell p, h;
  p.text = "P", h.text = "h";
  p.bold = h.bold = 1;
  quorvane::rich_clipboard_memory() = {"Ph", {p, h}};
  ASSERT_TRUE(quorvane::set_clipboard_text_and_html(clipboard, "Ph", "<b>Ph</b>"));
  EXPECT_EQ(clipboard.formats(), (std::vector<std::string>{"CF_UNICODETEXT", "HTML Format"}));
  EXPECT_NE(quorvane::read_clipboard_format(clipboard, "HTML Format").find("<b>Ph</b>"), std::string::npos);

  EXPECT_EQ(paste_from_clipboard(app, clipboard, std::nullopt).message, "pasted as text");
  const auto* text = app.document.current_sheet()->objects.back().get_if<quorvane::PlacedText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, quorvane::markup_for_pasted_text("Ph"));
  EXPECT_NE(text->text, "Ph");
  quorvane::rich_clipboard_memory() = {};
}

TEST_F(HeadlessClipboard, SmartsRoundTripAndItsErrors) {
  load(app, "CCO");
  const CommandResult copied = copy_selection_smarts(app, clipboard);
  EXPECT_TRUE(copied.ok);
  const std::string smarts = clipboard.plain_text();
  ASSERT_FALSE(smarts.empty());
  EXPECT_EQ(copied.message, "copied SMARTS: " + smarts);

  ++app.frame_count;
  const CommandResult pasted = paste_clipboard_smarts(app, clipboard);
  EXPECT_TRUE(pasted.ok);
  EXPECT_EQ(pasted.message, "pasted SMARTS query: " + smarts);

  clipboard.set_plain_text("[#6");
  const CommandResult bad = paste_clipboard_smarts(app, clipboard);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.message.substr(0, 11), "not SMARTS:");
}

}  // namespace
