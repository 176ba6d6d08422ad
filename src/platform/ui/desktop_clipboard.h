// The clipboard as the program sees it: the in-process store of every format
// (platform/clipboard_store.h) plus, for text, the desktop clipboard through SDL,
// so that text copied here pastes into a terminal or a browser and back. Text
// read from the desktop comes from other programs: it is cut to a bounded size
// before anyone parses it. Without a video subsystem (headless tests) only the
// store is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"

namespace quorvane {

// Replaces the clipboard with the entries and puts their text on the desktop
// clipboard: the "CF_TEXT" bytes up to their first zero byte, else "CF_UNICODETEXT"
// as UTF-8, else an empty text (the desktop clipboard is still taken over, so
// that a later change by another program is noticed). False when the desktop
// refused the text; the store holds the entries all the same.
bool publish_clipboard(std::vector<ClipboardEntry> entries);
// The clipboard becomes this one text ("CF_TEXT" with its zero byte).
bool set_clipboard_plain_text(std::string_view text);
// When another program has put other text on the desktop clipboard since the
// last publish, the store is replaced by that text (a new sequence number).
void sync_clipboard_with_desktop();
// After a sync: the clipboard's text ("CF_TEXT" up to its zero byte, else the
// UTF-8 of "CF_UNICODETEXT"); empty when there is none.
std::string clipboard_plain_text();
// After a sync: the bytes of one format; nullopt when it is not offered.
std::optional<std::string> clipboard_format_bytes(std::string_view format);
// After a sync: the store's sequence number.
uint32_t clipboard_change_number();
// Dear ImGui's text fields copy and paste through the functions above.
void install_imgui_clipboard_hooks();

// The functions above as the commands' clipboard (platform/clipboard.h).
Clipboard& desktop_clipboard();

}  // namespace quorvane
