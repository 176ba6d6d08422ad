// The clipboard as the program sees it: the in-process store of every format
// (platform/clipboard_store.h) and, on an X display, the desktop's CLIPBOARD
// selection in every form other programs take (platform/clipboard_targets.h):
// the program owns it after each copy and answers from a thread of its own
// (platform/ui/x11_selection_owner.h); when another program holds it, reads ask
// that program for the form wanted. Where the window runs without an X display
// (a Wayland session without XWayland, a headless video driver) only the text
// goes through the window library and everything else stays in the store.
// Without a video subsystem (headless tests) only the store is used. What is
// read from other programs is bounded before anyone parses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"

namespace quorvane {

// The most bytes of another program's form taken in (text: kMaxDesktopClipboardText).
inline constexpr size_t kMaxDesktopClipboardForm = size_t(64) << 20;

// Replaces the clipboard with the entries (and, on X, the desktop forms) and
// offers them to other programs: on X every form, otherwise their text, the "CF_TEXT"
// bytes up to their first zero byte, else "CF_UNICODETEXT" as UTF-8, else an
// empty text (the desktop clipboard is still taken over, so that a later change
// by another program is noticed). False when the desktop refused; the store
// holds the entries all the same.
bool publish_clipboard(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> desktop_forms = {});
// The same with formats made later (Clipboard::publish_later): those made now
// are held and offered at once, the others (on X under their desktop names) are
// made when a reader first asks for one.
bool publish_clipboard_later(std::vector<ClipboardEntry> entries, std::vector<ClipboardEntry> desktop_forms,
                             std::vector<std::string> later_formats, std::shared_ptr<FormatsMadeLater> later);
// The clipboard becomes this one text ("CF_TEXT" with its zero byte).
bool set_clipboard_plain_text(std::string_view text);
// When another program has put other text on the desktop clipboard since the
// last publish, the store is replaced by that text (a new sequence number).
void sync_clipboard_with_desktop();
// After a sync: the clipboard's text ("CF_TEXT" up to its zero byte, else the
// UTF-8 of "CF_UNICODETEXT"); empty when there is none. Never waits for formats
// made later.
std::string clipboard_plain_text();
// The bytes of one format or desktop form: from the store while the program
// holds the clipboard, else asked of the program that does; nullopt when it is
// not offered.
std::optional<std::string> clipboard_format_bytes(std::string_view format);
// After a sync: the store's sequence number.
uint32_t clipboard_change_number();
// Dear ImGui's text fields copy and paste through the functions above.
void install_imgui_clipboard_hooks();

// Reaches the desktop clipboard now rather than on first use. "" when it is
// reached, or when no window runs; otherwise the one-line note for the status
// line that copies keep their pictures and structures inside the program.
std::string start_desktop_clipboard();
// On the way out: hands the last copy to the desktop's clipboard manager where
// one runs (waiting a few seconds at most), then stops answering other
// programs. A later use starts again.
void finish_desktop_clipboard();

// The functions above as the commands' clipboard (platform/clipboard.h).
Clipboard& desktop_clipboard();

}  // namespace quorvane
