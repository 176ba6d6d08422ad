// The process-wide clipboard: what the program last put on it, format by format
// in the order the formats were placed, each held as bytes under its format name
// ("CF_TEXT", "PNG", "Quorvane CDXML" ...). Every replacement advances a sequence
// number, so a copy can tell later whether the clipboard still holds it. The
// text it also handed to the desktop clipboard is remembered with it, so that a
// desktop clipboard taken over by another program makes the store stale. Beside
// the formats it keeps the desktop forms of the same content: forms only other
// programs on the desktop take, named by their MIME types ("image/svg+xml",
// "chemical/x-mdl-molfile" ...), never listed among the formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct ClipboardEntry {
  std::string format;
  std::string bytes;
};

// Replaces everything (an empty list empties the clipboard) and advances the
// sequence number. desktop_text is what went to the desktop clipboard with it.
void clipboard_store_replace(std::vector<ClipboardEntry> entries, std::string desktop_text,
                             std::vector<ClipboardEntry> desktop_forms = {});
// Empties the store, advancing the sequence number (the clipboard changed hands).
void clipboard_store_clear();
// The bytes of the first entry of that format, else of the desktop form of that name.
std::optional<std::string> clipboard_store_get(std::string_view format);
std::vector<ClipboardEntry> clipboard_store_entries();
// The desktop forms placed with the current content, in their order.
std::vector<ClipboardEntry> clipboard_store_desktop_forms();
// The format names in their order; for tests, which assert on them.
std::vector<std::string> clipboard_store_formats();
// The desktop text placed with the current content; nullopt when the store is empty.
std::optional<std::string> clipboard_store_desktop_text();
// Starts at 1 and grows by one with every change; never 0.
uint32_t clipboard_store_sequence();

}  // namespace quorvane
