/*
 * Translates between the store's format names and the names desktop programs use, by fixed tables
 * and without state of its own. For offering, one desktop_targets_of turns bytes at hand into
 * targets, and the other calls it twice, for the formats and then for the desktop forms, with the
 * deferred targets placed between. For reading, desktop_names_for gives the names to try and
 * stored_form_bytes brings what was read into the stored shape.
 */
#include "platform/clipboard_targets.h"

#include "platform/clipboard.h"

namespace quorvane {

namespace {

// The text's names as offered, and the order a reader asks for them in.
constexpr std::string_view kOfferedText[] = {"text/plain;charset=utf-8", "UTF8_STRING", "TEXT"};
constexpr std::string_view kReadText[] = {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT"};

struct RenamedFormat {
  std::string_view format;
  std::string_view name;
  bool zero_terminated;
};
constexpr RenamedFormat kRenamed[] = {
    {"PNG", kMimePng, false},
    {"Quorvane CDXML", kMimeCdxml, true},
};
constexpr std::string_view kDesktopForms[] = {kMimeSvg, kMimeMolfile, kMimeRxnfile, kMimeQuorvane};

// Without a zero byte, find gives npos and the whole string is kept.
std::string up_to_zero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

std::vector<DesktopTarget> desktop_targets_of(const std::vector<ClipboardEntry>& entries,
                                              const std::vector<ClipboardEntry>& desktop_forms) {
  std::vector<DesktopTarget> out;
  bool text_done = false;
  for (const ClipboardEntry& e : entries) {
    // The first text entry only fixes where the text targets stand; their bytes are chosen from
    // the whole list. For CF_UNICODETEXT, PNG, CF_TEXT, none empty, the three text names come
    // first, then image/png, and the last entry adds nothing.
    if (!text_done && (e.format == "CF_TEXT" || e.format == "CF_UNICODETEXT")) {
      text_done = true;
      const std::string text = clipboard_entries_text(entries);
      if (!text.empty())
        for (std::string_view name : kOfferedText) out.push_back({std::string(name), text});
      continue;
    }
    for (const RenamedFormat& r : kRenamed) {
      if (e.format != r.format) continue;
      std::string bytes = r.zero_terminated ? up_to_zero(e.bytes) : e.bytes;
      // Tested after the cut, so CDXML that starts with a zero byte is left out as well.
      if (!bytes.empty()) out.push_back({std::string(r.name), std::move(bytes)});
    }
  }
  for (const ClipboardEntry& f : desktop_forms)
    if (!f.bytes.empty()) out.push_back({f.format, f.bytes});
  return out;
}

std::vector<DesktopTarget> desktop_targets_of(const std::vector<ClipboardEntry>& entries,
                                              const std::vector<ClipboardEntry>& desktop_forms,
                                              const std::vector<std::string>& later_formats,
                                              const std::shared_ptr<FormatsMadeLater>& later) {
  // The desktop forms are held back here so that they can follow the deferred targets.
  std::vector<DesktopTarget> out = desktop_targets_of(entries, {});
  for (const std::string& format : later_formats)
    for (const RenamedFormat& r : kRenamed) {
      if (format != r.format) continue;
      // The closure shares ownership of the maker and copies the row, so it can still answer after
      // the store has moved on to another content. Calling it may block while the formats are
      // made.
      out.push_back({std::string(r.name), {}, [later, r] {
                       for (const ClipboardEntry& e : later->get())
                         if (e.format == r.format) return r.zero_terminated ? up_to_zero(e.bytes) : e.bytes;
                       return std::string();
                     }});
    }
  std::vector<DesktopTarget> forms = desktop_targets_of({}, desktop_forms);
  out.insert(out.end(), std::make_move_iterator(forms.begin()), std::make_move_iterator(forms.end()));
  return out;
}

std::vector<std::string_view> desktop_names_for(std::string_view format) {
  if (format == "CF_TEXT") return {std::begin(kReadText), std::end(kReadText)};
  for (const RenamedFormat& r : kRenamed)
    if (format == r.format) return {r.name};
  // The view returned is the table's, not the caller's, so it stays valid after the argument's
  // string is gone.
  for (std::string_view f : kDesktopForms)
    if (format == f) return {f};
  return {};
}

std::string stored_form_bytes(std::string_view format, std::string bytes) {
  // Cutting before appending leaves exactly one zero byte whether or not the other program sent
  // one: "ab" and "ab\0" both become "ab\0". PNG and the desktop forms pass through whole, as a
  // zero byte there can be data.
  if (format == "CF_TEXT") return up_to_zero(bytes) + '\0';
  for (const RenamedFormat& r : kRenamed)
    if (format == r.format && r.zero_terminated) return up_to_zero(bytes) + '\0';
  return bytes;
}

}  // namespace quorvane
