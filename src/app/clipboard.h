// The clipboard commands' one way to the clipboard: a copied drawing published
// in all its forms at once (classic, format by format, or as one data object
// led by the embedded-object form when the embedding server is registered),
// styled text as UTF-16 text and "HTML Format", reads of one format, the
// sequence number that tells a copy it is still on the clipboard, and the note
// the last publish left for the status line. The forms themselves are built by
// formats/office/clip_data.h; the store and the desktop text are the platform's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/raster_image.h"
#include "export/emf_picture.h"
#include "formats/office/clip_data.h"

namespace quorvane {

// One hand-over of a data object: its forms, and on failure the status code
// and the name of the step that failed (0 and empty when nothing failed).
struct ClipDataHandle {
  ClipData data;
  uint32_t hresult = 0;
  std::string failed_step;

  static ClipDataHandle create() { return {}; }
};

// The embedding server's LocalServer32 default value is set and not empty;
// asked afresh on every call.
bool is_ole_server_registered();
// Puts every form of the data object on the clipboard at once ("Embed Source"
// as compound-file bytes). A failure would leave its step and code in the
// handle; the process-wide store takes every form, so this returns true.
bool set_ole_clipboard(ClipDataHandle& handle);

// Publishes one copied drawing. window is the main window (unused here: the
// store belongs to the process). Absent parts: an empty text or CDXML, a null
// image or embedded form, no metafile. False when the data object could not be
// handed over; otherwise whether at least one format was placed. Always sets the
// note that last_clipboard_note returns.
bool write_clipboard_formats(void* window, const std::string& text, const RasterImage* image,
                             std::optional<EmfPicture> emf, const std::string& cdxml,
                             const EmbedPayload* embed);
// UTF-16 text (always, with its terminator) and, for a non-empty fragment,
// "HTML Format"; true when something was placed.
bool set_clipboard_text_and_html(void* window, const std::string& text, const std::string& html_fragment);
// The bytes of a registered format up to its first zero byte; empty when the
// clipboard does not offer it.
std::string read_clipboard_format(void* window, const char* format);
// Changes whenever the clipboard changes hands (a copy here, or another
// program's text on the desktop clipboard); never 0.
uint32_t clipboard_sequence_number();
// "", "as Quorvane object", "no Quorvane object (OLE server not registered)" or
// "Quorvane object FAILED (step 0x........)".
std::string last_clipboard_note();

}  // namespace quorvane
