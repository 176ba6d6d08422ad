/*
 * Turns text, pictures and structure data into named byte entries and publishes them on the
 * desktop clipboard, and reads single formats back. A full copy first collects its forms, then
 * follows the route chosen for them: the classic one publishes directly, the other goes through a
 * ClipDataHandle. Both end in the same publish call. A note kept for the life of the process
 * describes the latest full copy.
 */
#include "app/clipboard.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "app/ole_registration.h"
#include "export/raster_files.h"
#include "formats/cdxml/cdx_transcode.h"
#include "platform/registry.h"
#include "platform/ui/desktop_clipboard.h"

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

// A failed conversion gives an empty string, dropping whatever had been put in cdx.
std::string cdx_of(std::string_view cdxml) {
  std::string cdx;
  if (!cdxml_to_cdx(std::string(cdxml), cdx)) return {};
  return cdx;
}

}  // namespace

// A missing value and an empty one both count as not registered.
bool is_ole_server_registered() {
  const std::optional<std::string> server = registry_read_value(ole_server_key(), "@");
  return server && !server->empty();
}

bool set_ole_clipboard(ClipDataHandle& handle) {
  // The store takes every form as bytes and cannot refuse them; the desktop
  // half only carries text, which this route never offers, so its refusal does
  // not fail the hand-over either.
  handle.hresult = 0;
  handle.failed_step.clear();
  publish_clipboard(entries_of(handle.data));
  return true;
}

bool write_clipboard_formats(void*, const std::string& text, const RasterImage* image,
                             std::optional<EmfPicture> emf, const std::string& cdxml,
                             const EmbedPayload* embed) {
  ClipboardInputs in;
  in.text = text;
  in.image = image;
  if (emf) in.emf.assign(emf->bytes.begin(), emf->bytes.end());
  in.cdxml = cdxml;
  in.embed = embed;
  in.encode_png = png_of;
  in.cdxml_to_cdx = cdx_of;
  // The registry is read only when there is a non-empty document to embed.
  const bool registered = embed && !embed->document.empty() && is_ole_server_registered();
  ClipboardForms forms = collect_clipboard_forms(in, registered);
  // Set before publishing, so the note is there on either route; a failed hand-over replaces it.
  clipboard_note() = forms.note;

  if (forms.route == ClipRoute::Classic) {
    // With no forms the empty list is still published, and the result is false.
    const bool any = !forms.data.formats().empty();
    publish_clipboard(entries_of(forms.data));
    return any;
  }
  ClipDataHandle handle = ClipDataHandle::create();
  handle.data = std::move(forms.data);
  if (!set_ole_clipboard(handle)) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Quorvane object FAILED (%s 0x%08lX)", handle.failed_step.c_str(),
                  static_cast<unsigned long>(handle.hresult));
    clipboard_note() = buffer;
    return false;
  }
  return true;
}

// Leaves the note alone, so last_clipboard_note still tells of the last write_clipboard_formats
// call.
bool set_clipboard_text_and_html(void*, const std::string& text, const std::string& html_fragment) {
  const ClipData data = text_and_html_forms(text, html_fragment);
  publish_clipboard(entries_of(data));
  return !data.formats().empty();
}

std::string read_clipboard_format(void*, const char* format) {
  if (!format) return {};
  const std::optional<std::string> bytes = clipboard_format_bytes(format);
  if (!bytes) return {};
  // Cuts at the first zero byte, so the bytes "abc\0xyz" come back as "abc"; without a zero, find
  // gives npos and everything is kept. A format holding binary data would be cut short here. An
  // empty result can mean a null name, an absent format or empty content.
  return bytes->substr(0, bytes->find('\0'));
}

uint32_t clipboard_sequence_number() { return clipboard_change_number(); }

std::string last_clipboard_note() { return clipboard_note(); }

}  // namespace quorvane
