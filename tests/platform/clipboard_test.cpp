// The pure halves of the clipboard: outside text cut to its bound between
// characters, and UTF-16 text read as UTF-8.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorvane
