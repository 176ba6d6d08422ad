// The clipboard layer over the process-wide store: which forms a copy offers in
// which order on each route, the note it leaves, styled text, reads of one
// format and the sequence number.
#include "formats/office/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "formats/office/compound_file.h"
#include "platform/registry.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

// A CDXML text the transcoder takes.
constexpr const char* kCdxml =
    "<?xml version=\"1.0\"?><CDXML><page><fragment><n id=\"1\" p=\"0 0\"/></fragment></page></CDXML>";

// The process-wide store with no desktop behind it, as the program's clipboard is
// where no window runs.
class StoreClipboard final : public Clipboard {
 public:
  bool publish(std::vector<ClipboardEntry> entries) override {
    std::string text = clipboard_entries_text(entries);
    clipboard_store_replace(std::move(entries), bounded_clipboard_text(text));
    return true;
  }
  std::vector<ClipboardEntry> entries() override { return clipboard_store_entries(); }
  uint32_t change_number() override { return clipboard_store_sequence(); }
};

class ClipboardTest : public ::testing::Test {
 protected:
  void register_server(const std::string& path) { ASSERT_TRUE(registry_write_value(ole_server_key(), "@", path)); }
  static RasterImage image_2x1() {
    RasterImage im;
    im.width = 2;
    im.height = 1;
    im.pixels = {255, 0, 0, 0, 0, 255};
    return im;
  }
  static EmbedPayload embed(float w, float h) { return {"the document", w, h}; }
  static EmfPicture emf() {
    EmfPicture p;
    p.bytes = {1, 2, 3};
    return p;
  }

  void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  bool set_clipboard_plain_text(std::string_view text) { return clip.set_plain_text(text); }
  std::string clipboard_plain_text() { return clip.plain_text(); }
  uint32_t clipboard_sequence_number() { return clip.change_number(); }

  test::ScratchFolder config;
  StoreClipboard clip;
};

TEST_F(ClipboardTest, ClassicRouteOffersEveryFormInOrder) {
  const RasterImage im = image_2x1();
  const EmbedPayload e = embed(10, 5);  // no server registered: classic route
  ASSERT_TRUE(write_clipboard_formats(clip, "CCO", &im, emf(), kCdxml, &e));
  EXPECT_EQ(clipboard_store_formats(),
            (std::vector<std::string>{"CF_ENHMETAFILE", "CF_TEXT", "CF_DIB", "PNG", "Quorvane CDXML",
                                      "CDX Interchange Format"}));
  EXPECT_EQ(last_clipboard_note(), "no Quorvane object (OLE server not registered)");
  EXPECT_EQ(*clipboard_store_get("CF_TEXT"), std::string("CCO", 4));  // with its zero byte
  EXPECT_EQ(clipboard_store_get("PNG")->substr(1, 3), "PNG");
  EXPECT_EQ(clipboard_store_get("CDX Interchange Format")->substr(0, 8), "VjCD0100");
  EXPECT_EQ(read_clipboard_format(clip, "Quorvane CDXML"), kCdxml);
  EXPECT_EQ(clipboard_plain_text(), "CCO");
}

TEST_F(ClipboardTest, RegisteredServerTakesTheEmbeddedObjectRoute) {
  register_server("/opt/quorvane/quorvane_ole");
  ASSERT_TRUE(is_ole_server_registered());
  const RasterImage im = image_2x1();
  const EmbedPayload e = embed(12.345f, 6.0f);
  ASSERT_TRUE(write_clipboard_formats(clip, "CCO", &im, emf(), kCdxml, &e));
  EXPECT_EQ(last_clipboard_note(), "as Quorvane object");
  // No text and no PNG on this route.
  EXPECT_EQ(clipboard_store_formats(),
            (std::vector<std::string>{"Embed Source", "Object Descriptor", "CF_ENHMETAFILE", "CF_DIB",
                                      "Quorvane CDXML", "CDX Interchange Format"}));
  EXPECT_EQ(clipboard_plain_text(), "");
  // The storage holds the document; the descriptor the extent in 0.01 mm.
  OleFile storage;
  ASSERT_TRUE(read_olecf(*clipboard_store_get("Embed Source"), storage));
  bool found = false;
  for (const auto& s : storage.streams) found |= s.name == "QuorvaneDocument" && s.data == "the document";
  EXPECT_TRUE(found);
  const std::string d = *clipboard_store_get("Object Descriptor");
  ASSERT_EQ(d.size(), 104u);
  EXPECT_EQ(uint8_t(d[24]) | uint8_t(d[25]) << 8, 1235);  // 12.345 mm
  EXPECT_EQ(uint8_t(d[28]) | uint8_t(d[29]) << 8, 600);

  // A drawing without a size still goes this way, without the embedded forms.
  const EmbedPayload flat = embed(0, 5);
  ASSERT_TRUE(write_clipboard_formats(clip, "CCO", nullptr, std::nullopt, kCdxml, &flat));
  EXPECT_EQ(clipboard_store_formats(), (std::vector<std::string>{"Quorvane CDXML", "CDX Interchange Format"}));
}

TEST_F(ClipboardTest, EmptyServerValueAndMissingPartsKeepTheClassicRoute) {
  register_server("");
  EXPECT_FALSE(is_ole_server_registered());
  // Nothing to offer: the clipboard is emptied and the call says nothing was placed.
  ASSERT_TRUE(set_clipboard_plain_text("old"));
  EXPECT_FALSE(write_clipboard_formats(clip, "", nullptr, std::nullopt, "", nullptr));
  EXPECT_TRUE(clipboard_store_formats().empty());
  EXPECT_EQ(last_clipboard_note(), "");
  // CDXML that does not transcode keeps its own form only.
  ASSERT_TRUE(write_clipboard_formats(clip, "", nullptr, std::nullopt, "<not cdxml", nullptr));
  EXPECT_EQ(clipboard_store_formats(), (std::vector<std::string>{"Quorvane CDXML"}));
}

TEST_F(ClipboardTest, StyledTextAndFormatReads) {
  ASSERT_TRUE(set_clipboard_text_and_html(clip, "H\xE2\x82\x82O", "H<sub>2</sub>O"));
  EXPECT_EQ(clipboard_store_formats(), (std::vector<std::string>{"CF_UNICODETEXT", "HTML Format"}));
  // The desktop half gets the text back as UTF-8.
  EXPECT_EQ(clipboard_plain_text(), "H\xE2\x82\x82O");
  const std::string html = read_clipboard_format(clip, "HTML Format");
  EXPECT_EQ(html.substr(0, 12), "Version:0.9\r");
  EXPECT_NE(html.find("H<sub>2</sub>O<!--EndFragment-->"), std::string::npos);
  EXPECT_EQ(read_clipboard_format(clip, "PNG"), "");
  EXPECT_EQ(read_clipboard_format(clip, nullptr), "");
  // An empty fragment: the text alone.
  ASSERT_TRUE(set_clipboard_text_and_html(clip, "x", ""));
  EXPECT_EQ(clipboard_store_formats(), (std::vector<std::string>{"CF_UNICODETEXT"}));
}

// Holds the desktop forms it is given.
class DesktopFormsClipboard final : public Clipboard {
 public:
  bool publish(std::vector<ClipboardEntry> entries) override { return publish_with_desktop_forms(entries, {}); }
  bool publish_with_desktop_forms(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> forms) override {
    held = std::move(entries);
    desktop = std::move(forms);
    return true;
  }
  std::vector<ClipboardEntry> entries() override { return held; }
  uint32_t change_number() override { return 1; }
  std::vector<ClipboardEntry> desktop_forms() override { return desktop; }
  std::vector<ClipboardEntry> held, desktop;
};

TEST_F(ClipboardTest, DesktopFormsGoBesideTheFormatsOnEitherRoute) {
  const std::vector<ClipboardEntry> forms = {{"chemical/x-mdl-molfile", "mol"}, {"application/x-quorvane", "qvd"}};
  DesktopFormsClipboard desktop;
  const EmbedPayload e = embed(10, 5);
  ASSERT_TRUE(write_clipboard_formats(desktop, "CCO", nullptr, std::nullopt, kCdxml, &e, forms));
  EXPECT_EQ(desktop.held.size(), 3u);  // CF_TEXT and the two CDXML forms, never the desktop ones
  ASSERT_EQ(desktop.desktop.size(), 2u);
  EXPECT_EQ(desktop.format_bytes("chemical/x-mdl-molfile"), "mol");
  register_server("/opt/quorvane/quorvane_ole");
  ASSERT_TRUE(write_clipboard_formats(desktop, "CCO", nullptr, std::nullopt, kCdxml, &e, forms));
  EXPECT_EQ(desktop.held.front().format, "Embed Source");
  EXPECT_EQ(desktop.desktop.size(), 2u);
  // The process-wide store has no other program to read them: it drops them.
  ASSERT_TRUE(write_clipboard_formats(clip, "CCO", nullptr, std::nullopt, kCdxml, nullptr, forms));
  EXPECT_FALSE(clip.format_bytes("chemical/x-mdl-molfile"));
  EXPECT_TRUE(clipboard_store_desktop_forms().empty());
}

TEST_F(ClipboardTest, SequenceNumberChangesWithEveryWrite) {
  const uint32_t a = clipboard_sequence_number();
  EXPECT_NE(a, 0u);
  EXPECT_EQ(clipboard_sequence_number(), a);  // reading changes nothing
  write_clipboard_formats(clip, "C", nullptr, std::nullopt, "", nullptr);
  const uint32_t b = clipboard_sequence_number();
  EXPECT_NE(b, a);
  set_clipboard_plain_text("C");
  EXPECT_NE(clipboard_sequence_number(), b);
}

}  // namespace
}  // namespace quorvane
