// The pure halves of the clipboard: outside text cut to its bound between
// characters, UTF-16 text read as UTF-8, the forms under the names other
// programs on the desktop use, and the store's formats made later.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/clipboard_store.h"
#include "platform/clipboard_targets.h"

namespace quorvane {
namespace {

TEST(OutsideText, IsCutToTheBoundBetweenCharacters) {
  const size_t bound = kMaxDesktopClipboardText;
  EXPECT_EQ(bounded_clipboard_text("short"), "short");
  EXPECT_EQ(bounded_clipboard_text(std::string(bound, 'a')).size(), bound);
  // Two-byte characters after one ASCII byte: the bound falls inside one.
  std::string text = "x";
  while (text.size() < bound + 100) text += "\xC3\xA9";
  const std::string cut = bounded_clipboard_text(text);
  EXPECT_EQ(cut.size(), bound - 1);
  EXPECT_EQ(cut.back(), '\xA9');
  EXPECT_EQ(cut, text.substr(0, cut.size()));
}

TEST(Utf16Text, DecodesPairsAndStopsAtTheTerminator) {
  // "a", U+20AC, U+1D11E as a surrogate pair, a lone high surrogate, then the
  // terminator and bytes after it.
  const std::string le("a\0\xAC\x20\x34\xD8\x1E\xDD\x00\xD8\0\0z\0", 14);
  EXPECT_EQ(utf16le_to_utf8(le), "a\xE2\x82\xAC\xF0\x9D\x84\x9E\xEF\xBF\xBD");
}

std::vector<std::string> names_of(const std::vector<DesktopTarget>& targets) {
  std::vector<std::string> names;
  for (const DesktopTarget& t : targets) names.push_back(t.name);
  return names;
}

TEST(DesktopTargets, TheFormsOtherProgramsReadInTheContentsOrder) {
  const std::vector<ClipboardEntry> copy = {
      {"CF_ENHMETAFILE", "emf"},   {"CF_TEXT", std::string("CCO\0", 4)},
      {"CF_DIB", "dib"},           {"PNG", "\x89PNG"},
      {"Quorvane CDXML", std::string("<CDXML/>\0", 9)}, {"CDX Interchange Format", "VjCD"}};
  const std::vector<ClipboardEntry> desktop = {{"image/svg+xml", "<svg/>"}, {"chemical/x-mdl-molfile", "mol"},
                                               {"application/x-quorvane", ""}};
  const std::vector<DesktopTarget> targets = desktop_targets_of(copy, desktop);
  // No Linux program reads the metafile, the DIB or binary CDX; an empty form is not offered.
  EXPECT_EQ(names_of(targets),
            (std::vector<std::string>{"text/plain;charset=utf-8", "UTF8_STRING", "TEXT", "image/png",
                                      "chemical/x-cdxml", "image/svg+xml", "chemical/x-mdl-molfile"}));
  EXPECT_EQ(targets[1].bytes, "CCO");  // without the zero byte
  EXPECT_EQ(targets[4].bytes, "<CDXML/>");
  EXPECT_EQ(targets[6].bytes, "mol");

  // Styled text offers its UTF-16 text as UTF-8; a copy without text offers none.
  const std::string utf16("H\0\x82\x20O\0\0\0", 8);
  const std::vector<DesktopTarget> styled =
      desktop_targets_of({{"CF_UNICODETEXT", utf16}, {"HTML Format", "<b>"}}, {});
  ASSERT_EQ(styled.size(), 3u);
  EXPECT_EQ(styled[0].bytes, "H\xE2\x82\x82O");
  EXPECT_TRUE(desktop_targets_of({{"CF_DIB", "dib"}}, {}).empty());
}

TEST(DesktopTargets, NamesThatCarryAFormAndItsBytesAsStored) {
  EXPECT_EQ(desktop_names_for("CF_TEXT"),
            (std::vector<std::string_view>{"UTF8_STRING", "text/plain;charset=utf-8", "TEXT"}));
  EXPECT_EQ(desktop_names_for("PNG"), (std::vector<std::string_view>{"image/png"}));
  EXPECT_EQ(desktop_names_for("Quorvane CDXML"), (std::vector<std::string_view>{"chemical/x-cdxml"}));
  EXPECT_EQ(desktop_names_for("chemical/x-mdl-rxnfile"), (std::vector<std::string_view>{"chemical/x-mdl-rxnfile"}));
  for (const char* none : {"CF_DIB", "CF_ENHMETAFILE", "CDX Interchange Format", "Embed Source", "text/html"})
    EXPECT_TRUE(desktop_names_for(none).empty()) << none;
  // The texts and the CDXML are stored with one zero byte (a zero byte read ends them).
  EXPECT_EQ(stored_form_bytes("CF_TEXT", std::string("C\0junk", 6)), std::string("C\0", 2));
  EXPECT_EQ(stored_form_bytes("Quorvane CDXML", "<CDXML/>"), std::string("<CDXML/>\0", 9));
  EXPECT_EQ(stored_form_bytes("PNG", std::string("\x89P\0NG", 6)), std::string("\x89P\0NG", 6));
}

// The process-wide store, emptied before and after each test.
class ClipboardStore : public ::testing::Test {
 protected:
  void SetUp() override { clipboard_store_clear(); }
  void TearDown() override { clipboard_store_clear(); }

  // A copy whose bitmap is made later: held now, every format made by `later`.
  static std::vector<ClipboardEntry> held() {
    return {{"CF_ENHMETAFILE", "emf"}, {"CF_TEXT", std::string("CCO\0", 4)}, {"Quorvane CDXML", std::string("<c/>\0", 5)}};
  }
  static std::vector<ClipboardEntry> all() {
    return {{"CF_ENHMETAFILE", "emf"}, {"CF_TEXT", std::string("CCO\0", 4)}, {"CF_DIB", "dib"}, {"PNG", "png"},
            {"Quorvane CDXML", std::string("<c/>\0", 5)}};
  }
  std::shared_ptr<FormatsMadeLater> counted() {
    return std::make_shared<FormatsMadeLater>([this] {
      ++made;
      return all();
    });
  }
  std::atomic<int> made{0};
};

TEST_F(ClipboardStore, FormatsMadeLaterAreMadeOnceByTheFirstReaderThatAsks) {
  clipboard_store_replace_later(held(), "CCO", {{"image/svg+xml", "<svg/>"}}, counted());
  const uint32_t sequence = clipboard_store_sequence();
  // What is held reads at once.
  EXPECT_EQ(clipboard_store_text(), "CCO");
  EXPECT_EQ(clipboard_store_get("CF_ENHMETAFILE"), "emf");
  EXPECT_EQ(clipboard_store_get("image/svg+xml"), "<svg/>");
  EXPECT_EQ(clipboard_store_desktop_text(), "CCO");
  EXPECT_EQ(made, 0);
  // A format held later: readers on two threads at once, one making, one waiting.
  std::optional<std::string> other;
  std::thread reader([&] { other = clipboard_store_get("PNG"); });
  EXPECT_EQ(clipboard_store_get("CF_DIB"), "dib");
  reader.join();
  EXPECT_EQ(other, "png");
  EXPECT_EQ(clipboard_store_formats(),
            (std::vector<std::string>{"CF_ENHMETAFILE", "CF_TEXT", "CF_DIB", "PNG", "Quorvane CDXML"}));
  EXPECT_EQ(clipboard_store_desktop_forms().size(), 1u);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clipboard_store_sequence(), sequence);  // making it changed no hands

  // Replaced before anyone asked: never made.
  clipboard_store_replace_later(held(), "CCO", {}, counted());
  clipboard_store_replace({{"CF_TEXT", std::string("N\0", 2)}}, "N");
  EXPECT_EQ(clipboard_store_get("PNG"), std::nullopt);
  EXPECT_EQ(clipboard_store_text(), "N");
  EXPECT_EQ(made, 1);
}

TEST_F(ClipboardStore, OtherProgramsAreOfferedTheFormsMadeLaterByName) {
  const std::shared_ptr<FormatsMadeLater> later = counted();
  const std::vector<DesktopTarget> targets =
      desktop_targets_of(held(), {{"image/svg+xml", "<svg/>"}}, {"CF_DIB", "PNG"}, later);
  EXPECT_EQ(names_of(targets), (std::vector<std::string>{"text/plain;charset=utf-8", "UTF8_STRING", "TEXT",
                                                         "chemical/x-cdxml", "image/png", "image/svg+xml"}));
  ASSERT_TRUE(targets[4].later);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(targets[4].later(), "png");
  EXPECT_EQ(targets[3].bytes, "<c/>");
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace quorvane
