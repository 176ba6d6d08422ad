// The clipboard's data layer as plain values: the forms of one copy in the order
// they are offered, the embedded-object storage ("Embed Source") with its
// 104-byte object descriptor, the device-independent bitmap of a picture, and
// the choice between the classic route (format by format) and the embedded-
// object route. The platform's clipboard store publishes what this builds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/raster_image.h"

namespace quorvane {

struct Document;

// The program's OLE class identifier, shared with the registration of the
// embedding server.
inline constexpr std::string_view kQuorvaneOleClsid = "{6A3B1E52-9C4D-4F1A-B7E3-2D5C8F0A9E61}";
// The 16 bytes of a "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" class identifier as
// stored in files (the first three groups little-endian); empty when malformed.
std::string clsid_bytes(std::string_view guid_text);

// Names of the standard formats in the clipboard store.
inline constexpr std::string_view kClipEnhMetafile = "CF_ENHMETAFILE";
inline constexpr std::string_view kClipText = "CF_TEXT";
inline constexpr std::string_view kClipDib = "CF_DIB";
inline constexpr std::string_view kClipUnicodeText = "CF_UNICODETEXT";

// How a format's data is handed over; the values are the medium bits of a request.
enum class ClipMedium : uint32_t { HGlobal = 1, Storage = 8, EnhMetafile = 64 };

struct ClipFormat {
  std::string name;
  ClipMedium medium = ClipMedium::HGlobal;
  std::string bytes;  // a storage as compound-file bytes, a metafile as its file bytes
};

// The forms of one copy, in the order in which they are offered.
class ClipData {
 public:
  void add_emf(std::string emf);  // nothing for an empty picture
  void add_hglobal(std::string_view name, std::string bytes);
  void insert_front(std::vector<ClipFormat> formats);
  // The first form of that name whose medium is one of the requested bits: the
  // data object's GetData, which no path of this build calls (the desktop's
  // clipboard store takes every form from formats()).
  const ClipFormat* get_data(std::string_view name, uint32_t media) const;
  const std::vector<ClipFormat>& formats() const { return formats_; }

 private:
  std::vector<ClipFormat> formats_;
};

// A whole native document and the drawing's size, the embedded form of a copy.
struct EmbedPayload {
  std::string document;
  float width_mm = 0;
  float height_mm = 0;
};

// The document serialised in memory, exactly as it would be saved: no file is
// written, so no other user can see or swap it on the way.
EmbedPayload make_embed_payload(const Document& doc, float width_mm, float height_mm);

// The "Embed Source" storage as compound-file bytes: the program's class
// identifier, the "\1CompObj" stream with the user type and clipboard format
// "Quorvane Drawing", and the stream "QuorvaneDocument" holding the document.
// Empty when the document is empty.
std::string make_embed_source_storage(std::string_view document);
// The 104-byte "Object Descriptor" for a drawing of cx x cy hundredths of a mm.
std::string make_object_descriptor(int32_t cx, int32_t cy);
// Puts "Embed Source" and "Object Descriptor" in front of the other forms;
// false (nothing added) for an empty document.
bool build_ole_embedding(ClipData& data, std::string_view document, int32_t cx, int32_t cy);

// A 24-bit bottom-up bitmap with its 40-byte header; empty when the image has
// no pixels or fewer pixel bytes than its size needs.
std::string make_dib(const RasterImage& image);

enum class ClipRoute { Classic, Ole };

// What a copy hands to the clipboard; absent parts are empty or null.
struct ClipboardInputs {
  std::string text;
  const RasterImage* image = nullptr;
  std::string emf;
  std::string cdxml;
  const EmbedPayload* embed = nullptr;
  std::function<std::string(const RasterImage&)> encode_png;    // empty result: no "PNG"
  std::function<std::string(std::string_view)> cdxml_to_cdx;   // empty result: no CDX
};

struct ClipboardForms {
  ClipRoute route = ClipRoute::Classic;
  std::string note;  // the status-line note about the embedded form
  ClipData data;
};

// The route and the forms in their order. Classic: CF_ENHMETAFILE, CF_TEXT,
// CF_DIB, "PNG", "Quorvane CDXML", "CDX Interchange Format". Embedded-object
// route (a non-empty embedded document and a registered server): "Embed Source"
// and "Object Descriptor" (when the drawing has a size), CF_ENHMETAFILE, CF_DIB,
// "Quorvane CDXML", "CDX Interchange Format"; no text and no PNG.
ClipboardForms collect_clipboard_forms(const ClipboardInputs& in, bool ole_server_registered);

// The forms of a styled-text copy: the text as UTF-16LE with its terminating
// zero (malformed UTF-8 becomes U+FFFD), then, for a non-empty fragment, the
// "HTML Format" envelope with one zero byte.
ClipData text_and_html_forms(std::string_view utf8_text, std::string_view html_fragment);

}  // namespace quorvane
