// The clipboard as the commands see it: a replaceable content of formats, read
// back format by format, with a number that changes whenever the content changes
// hands. The program's is the desktop's (platform/ui/desktop_clipboard.h), which
// keeps the process-wide store and also carries every form to and from other
// programs. Tests give the commands a clipboard of their own.
// Beside its formats a content may carry desktop forms: forms only other programs
// on the desktop take, named by their MIME types (platform/clipboard_targets.h),
// kept apart so that the formats keep their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard_store.h"

namespace quorvane {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces everything (an empty list empties it). False when the desktop
  // refused the text; the content is held all the same.
  virtual bool publish(std::vector<ClipboardEntry> entries) = 0;
  // The same with the desktop forms of the content; a clipboard that no other
  // program reads drops them.
  virtual bool publish_with_desktop_forms(std::vector<ClipboardEntry> entries,
                                          std::vector<ClipboardEntry> desktop_forms);
  // The same with formats made later (platform/clipboard_store.h): `entries`
  // are those made now, `later` makes every format, those named in
  // `later_formats` too, when first asked for. This one makes them at once.
  virtual bool publish_later(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> desktop_forms,
                             std::vector<std::string> later_formats, std::shared_ptr<FormatsMadeLater> later);
  // The content now, in the order the formats were placed.
  virtual std::vector<ClipboardEntry> entries() = 0;
  // Never 0; changes with every change of content.
  virtual uint32_t change_number() = 0;
  // The bytes of the first entry of that format, else of the desktop form of
  // that name; nullopt when it is not offered. The desktop's reads another
  // program's offer on demand.
  virtual std::optional<std::string> format_bytes(std::string_view format);
  // The desktop forms of the content now; none by default.
  virtual std::vector<ClipboardEntry> desktop_forms() { return {}; }

  // The content becomes this one text ("CF_TEXT" with its zero byte).
  bool set_plain_text(std::string_view text);
  // "CF_TEXT" up to its zero byte, else the UTF-8 of "CF_UNICODETEXT"; "" when
  // none. The desktop's never waits for formats made later.
  virtual std::string plain_text();
};

// The text of a content: "CF_TEXT" up to its first zero byte, else "CF_UNICODETEXT"
// as UTF-8, else "".
std::string clipboard_entries_text(const std::vector<ClipboardEntry>& entries);

// The most bytes of outside clipboard text taken in (cut between characters).
inline constexpr size_t kMaxDesktopClipboardText = size_t(1) << 20;
// Outside text as it is taken in: cut to kMaxDesktopClipboardText bytes, backing
// off so that no character is split.
std::string bounded_clipboard_text(std::string_view text);
// UTF-16LE bytes (up to a zero code unit) to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16le_to_utf8(std::string_view bytes);

}  // namespace quorvane
