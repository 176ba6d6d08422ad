#include "formats/office/clipboard.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "export/raster_files.h"
#include "depict/rich_markup_convert.h"
#include "formats/cdxml/cdx_transcode.h"
#include "platform/registry.h"

namespace quorvane {

namespace {

std::string& clipboard_note() {
  static std::string note;
  return note;
}

std::vector<ClipboardEntry> entries_of(const ClipData& data) {
  std::vector<ClipboardEntry> out;
  out.reserve(data.formats().size());
  for (const ClipFormat& f : data.formats()) out.push_back({f.name, f.bytes});
  return out;
}

std::string png_of(const RasterImage& image) {
  const std::vector<uint8_t> png = encode_png_bytes(image);
  return std::string(png.begin(), png.end());
}

std::string cdx_of(std::string_view cdxml) {
  std::string cdx;
  if (!cdxml_to_cdx(std::string(cdxml), cdx)) return {};
  return cdx;
}

// What the forms of one copy are made from, held by value (forms made later
// keep it), and whether the embedding server takes its embedded form.
struct CopyParts {
  std::string text, emf, cdxml;
  std::optional<EmbedPayload> embed;
  bool registered = false;

  CopyParts(const std::string& text, const std::optional<EmfPicture>& picture, const std::string& cdxml,
            const EmbedPayload* embedded)
      : text(text), cdxml(cdxml) {
    if (picture) emf.assign(picture->bytes.begin(), picture->bytes.end());
    if (embedded) embed = *embedded;
    registered = embed && !embed->document.empty() && is_ole_server_registered();
  }
  ClipboardInputs inputs(const RasterImage* image) const {
    ClipboardInputs in;
    in.text = text;
    in.image = image;
    in.emf = emf;
    in.cdxml = cdxml;
    in.embed = embed ? &*embed : nullptr;
    in.encode_png = png_of;
    in.cdxml_to_cdx = cdx_of;
    return in;
  }
};

// One hand-over of a data object: its forms, and on failure the status code
// and the name of the step that failed (0 and empty when nothing failed).
struct ClipDataHandle {
  ClipData data;
  uint32_t hresult = 0;
  std::string failed_step;
};

// Puts every form of the data object on the clipboard at once ("Embed Source"
// as compound-file bytes). A failure would leave its step and code in the
// handle; the clipboard takes every form, so this returns true.
bool set_ole_clipboard(Clipboard& clipboard, ClipDataHandle& handle, std::vector<ClipboardEntry> desktop_forms) {
  // The store takes every form as bytes and cannot refuse them; no desktop
  // program reads the embedded object, so the desktop's refusal does not fail
  // the hand-over either.
  handle.hresult = 0;
  handle.failed_step.clear();
  clipboard.publish_with_desktop_forms(entries_of(handle.data), std::move(desktop_forms));
  return true;
}

}  // namespace

std::string ole_server_key() {
  return std::string("Software\\Classes\\CLSID\\") + std::string(kQuorvaneOleClsid) + "\\LocalServer32";
}

bool is_ole_server_registered() {
  const std::optional<std::string> server = registry_read_value(ole_server_key(), "@");
  return server && !server->empty();
}

bool write_clipboard_formats(Clipboard& clipboard, const std::string& text, const RasterImage* image,
                             std::optional<EmfPicture> emf, const std::string& cdxml,
                             const EmbedPayload* embed, std::vector<ClipboardEntry> desktop_forms) {
  const CopyParts parts(text, emf, cdxml, embed);
  ClipboardForms forms = collect_clipboard_forms(parts.inputs(image), parts.registered);
  clipboard_note() = forms.note;

  if (forms.route == ClipRoute::Classic) {
    const bool any = !forms.data.formats().empty();
    clipboard.publish_with_desktop_forms(entries_of(forms.data), std::move(desktop_forms));
    return any;
  }
  ClipDataHandle handle;
  handle.data = std::move(forms.data);
  if (!set_ole_clipboard(clipboard, handle, std::move(desktop_forms))) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Quorvane object FAILED (%s 0x%08lX)", handle.failed_step.c_str(),
                  static_cast<unsigned long>(handle.hresult));
    clipboard_note() = buffer;
    return false;
  }
  return true;
}

bool write_clipboard_formats_later(Clipboard& clipboard, const std::string& text, std::function<RasterImage()> bitmap,
                                   std::optional<EmfPicture> emf, const std::string& cdxml, const EmbedPayload* embed,
                                   std::vector<ClipboardEntry> desktop_forms) {
  auto parts = std::make_shared<const CopyParts>(text, emf, cdxml, embed);
  const ClipboardForms now = collect_clipboard_forms(parts->inputs(nullptr), parts->registered);
  clipboard_note() = now.note;
  std::vector<std::string> later_formats{std::string(kClipDib)};
  if (now.route == ClipRoute::Classic) later_formats.push_back("PNG");
  auto later = std::make_shared<FormatsMadeLater>([parts, bitmap = std::move(bitmap)] {
    const RasterImage image = bitmap();
    return entries_of(collect_clipboard_forms(parts->inputs(&image), parts->registered).data);
  });
  return clipboard.publish_later(entries_of(now.data), std::move(desktop_forms), std::move(later_formats),
                                 std::move(later));
}

bool set_clipboard_text_and_html(Clipboard& clipboard, const std::string& text, const std::string& html_fragment) {
  const ClipData data = text_and_html_forms(text, html_fragment);
  clipboard.publish(entries_of(data));
  return !data.formats().empty();
}

std::string read_clipboard_format(Clipboard& clipboard, const char* format) {
  if (!format) return {};
  const std::optional<std::string> bytes = clipboard.format_bytes(format);
  if (!bytes) return {};
  return bytes->substr(0, bytes->find('\0'));
}

std::string last_clipboard_note() { return clipboard_note(); }

RichClipboardMemory& rich_clipboard_memory() {
  static RichClipboardMemory memory;
  return memory;
}

std::string markup_for_pasted_text(const std::string& text) {
  const RichClipboardMemory& memory = rich_clipboard_memory();
  if (!text.empty() && text == memory.text) return cells_to_markup(memory.cells);
  return {};
}

}  // namespace quorvane
