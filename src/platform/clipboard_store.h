// The process-wide clipboard: what the program last put on it, format by format
// in the order the formats were placed, each held as bytes under its format name
// ("CF_TEXT", "PNG", "Quorvane CDXML" ...). Every replacement advances a sequence
// number, so a copy can tell later whether the clipboard still holds it. The
// text it also handed to the desktop clipboard is remembered with it, so that a
// desktop clipboard taken over by another program makes the store stale. Beside
// the formats it keeps the desktop forms of the same content: forms only other
// programs on the desktop take, named by their MIME types ("image/svg+xml",
// "chemical/x-mdl-molfile" ...), never listed among the formats. Some formats
// of a content may be made later (a large copy's bitmap): the others are held
// at once, and the first reader that asks for one of those (the program
// answering another program, on its own thread) has the whole content made, so
// that a large copy does not hold the frame that copies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct ClipboardEntry {
  std::string format;
  std::string bytes;
};

// Every format of a content, in their order, made once by the first thread
// that asks for them; the others wait. What makes them must own everything it
// reads (it runs beside the frame) and throw nothing.
class FormatsMadeLater {
 public:
  explicit FormatsMadeLater(std::function<std::vector<ClipboardEntry>()> make) : make_(std::move(make)) {}
  const std::vector<ClipboardEntry>& get();

 private:
  std::once_flag once_;
  std::function<std::vector<ClipboardEntry>()> make_;
  std::vector<ClipboardEntry> made_;
};

// Replaces everything (an empty list empties the clipboard) and advances the
// sequence number. desktop_text is what went to the desktop clipboard with it.
void clipboard_store_replace(std::vector<ClipboardEntry> entries, std::string desktop_text,
                             std::vector<ClipboardEntry> desktop_forms = {});
// The same with formats made later: the entries and desktop forms given are
// held at once, and a read of anything else (of every format, or of one they
// lack) waits for `later`, every format, which then replaces the entries. A
// null `later` makes it clipboard_store_replace.
void clipboard_store_replace_later(std::vector<ClipboardEntry> entries, std::string desktop_text,
                                   std::vector<ClipboardEntry> desktop_forms,
                                   std::shared_ptr<FormatsMadeLater> later);
// Empties the store, advancing the sequence number (the clipboard changed hands).
void clipboard_store_clear();
// The bytes of the first entry of that format, else of the desktop form of that name.
std::optional<std::string> clipboard_store_get(std::string_view format);
std::vector<ClipboardEntry> clipboard_store_entries();
// The content's text ("CF_TEXT" up to its zero byte, else "CF_UNICODETEXT" as
// UTF-8, else ""); never waits for formats made later.
std::string clipboard_store_text();
// The desktop forms placed with the current content, in their order (never made later).
std::vector<ClipboardEntry> clipboard_store_desktop_forms();
// The format names in their order; for tests, which assert on them.
std::vector<std::string> clipboard_store_formats();
// The desktop text placed with the current content; nullopt when the store is empty.
std::optional<std::string> clipboard_store_desktop_text();
// Starts at 1 and grows by one with every change; never 0.
uint32_t clipboard_store_sequence();

}  // namespace quorvane
