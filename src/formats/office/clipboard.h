// The clipboard commands' one way to the clipboard: a copied drawing published
// in all its forms at once (classic, format by format, or as one data object
// led by the embedded-object form when the embedding server is registered),
// styled text as UTF-16 text and "HTML Format", reads of one format, the
// sequence number that tells a copy it is still on the clipboard, and the note
// the last publish left for the status line. The forms themselves are built by
// clip_data.h; the clipboard they go to is the caller's (platform/clipboard.h:
// the desktop's in the program, a clipboard of their own in tests).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/raster_image.h"
#include "depict/rich_edit.h"
#include "export/emf_picture.h"
#include "formats/office/clip_data.h"
#include "platform/clipboard.h"

namespace quorvane {

// "Software\Classes\CLSID\" + the program's class id + "\LocalServer32".
std::string ole_server_key();
// The embedding server's LocalServer32 default value is set and not empty;
// asked afresh on every call.
bool is_ole_server_registered();

// Publishes one copied drawing. Absent parts: an empty text or CDXML, a null
// image or embedded form, no metafile. The desktop forms (platform/clipboard_targets.h)
// go beside the formats on either route. False when the data object could not be
// handed over; otherwise whether at least one format was placed. Always sets the
// note that last_clipboard_note returns.
bool write_clipboard_formats(Clipboard& clipboard, const std::string& text, const RasterImage* image,
                             std::optional<EmfPicture> emf, const std::string& cdxml,
                             const EmbedPayload* embed, std::vector<ClipboardEntry> desktop_forms = {});
// The same with the bitmap made later: every other form is published at once,
// and the bitmap's ("CF_DIB", and "PNG" on the classic route) are made by
// `bitmap` when a reader first asks for them (platform/clipboard_store.h).
// `bitmap` must own what it reads; an image without pixels leaves them out.
bool write_clipboard_formats_later(Clipboard& clipboard, const std::string& text, std::function<RasterImage()> bitmap,
                                   std::optional<EmfPicture> emf, const std::string& cdxml, const EmbedPayload* embed,
                                   std::vector<ClipboardEntry> desktop_forms = {});
// UTF-16 text (always, with its terminator) and, for a non-empty fragment,
// "HTML Format"; true when something was placed.
bool set_clipboard_text_and_html(Clipboard& clipboard, const std::string& text, const std::string& html_fragment);
// The bytes of a registered format up to its first zero byte; empty when the
// clipboard does not offer it.
std::string read_clipboard_format(Clipboard& clipboard, const char* format);
// "", "as Quorvane object", "no Quorvane object (OLE server not registered)" or
// "Quorvane object FAILED (step 0x........)".
std::string last_clipboard_note();

// The last copy the styled text editor made, so that pasting it back keeps
// colour, family and size, which "HTML Format" does not carry.
struct RichClipboardMemory {
  std::string text;
  std::vector<RichCell> cells;
};
RichClipboardMemory& rich_clipboard_memory();
// The styled-text markup of that copy when the text is its text; "" otherwise.
std::string markup_for_pasted_text(const std::string& text);

}  // namespace quorvane
