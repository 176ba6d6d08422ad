/*
 * Builds the byte forms that one copy offers and fixes their order. collect_clipboard_forms picks
 * the route first, then appends picture, text, bitmap and CDXML forms to a ClipData, and at the
 * end puts the embedded-object pair in front of them. That pair is a compound file around the
 * serialised document plus a descriptor giving the drawing's extent. make_dib and
 * make_embed_source_storage signal refusal with an empty string, and the form is then left out.
 * Styled text takes a separate, shorter path through text_and_html_forms.
 */
#include "formats/office/clip_data.h"

#include <climits>
#include <sstream>

#include "depict/html_format.h"
#include "document/qvd_writer.h"
#include "formats/little_endian.h"
#include "formats/office/comp_obj_stream.h"
#include "formats/office/compound_file.h"

namespace quorvane {

namespace {

constexpr std::string_view kUserType = "Quorvane Drawing";

void put_utf16z(std::string& out, std::string_view ascii) {
  for (char c : ascii) append_le16(out, uint8_t(c));
  append_le16(out, 0);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The user type and clipboard format name, in ANSI and UTF-16; no programmatic id.
std::string drawing_comp_obj_stream(const std::string& clsid) {
  const CompObjTexts texts{kUserType, kUserType, {}};
  return comp_obj_stream(clsid, texts, texts);
}

// UTF-8 to UTF-16LE; each malformed or overlong sequence, surrogate or value
// beyond U+10FFFF gives one U+FFFD.
std::string utf16le(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = uint8_t(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    // Number of continuation bytes the lead byte promises; 4 marks a byte that cannot start a
    // sequence, such as a stray 0x80.
    const size_t need = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (need == 0) {
      cp = c;
    } else if (need < 4) {
      // The mask keeps the lead byte's payload bits: E2 82 AC starts with 2, then grows to 0x82
      // and 0x20AC.
      uint32_t v = c & (0x3Fu >> need);
      bool ok = true;
      for (size_t k = 1; ok && k <= need; ++k) {
        if (i + k >= s.size() || (uint8_t(s[i + k]) & 0xC0) != 0x80)
          ok = false;
        else
          v = v << 6 | (uint8_t(s[i + k]) & 0x3F);
      }
      static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
      if (ok && v >= kMin[need] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
        cp = v;
        len = need + 1;
      }
    }
    // A refused sequence advances by one byte, so the bytes after it are examined afresh: C0 80
    // gives two U+FFFD.
    i += len;
    if (cp >= 0x10000) {
      // Values above 0xFFFF take two units: U+1F600 leaves 0xF600, which splits into D83D and
      // DE00.
      cp -= 0x10000;
      append_le16(out, 0xD800 + (cp >> 10));
      append_le16(out, 0xDC00 + (cp & 0x3FF));
    } else {
      append_le16(out, cp);
    }
  }
  append_le16(out, 0);
  return out;
}

}  // namespace

std::string clsid_bytes(std::string_view text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: 38 characters.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return {};
  std::string hex;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    // Refuses both a missing dash and a misplaced one, so exactly 32 hex digits remain for the
    // byte loop.
    if (dash != (text[i] == '-')) return {};
    if (!dash) {
      if (hex_value(text[i]) < 0) return {};
      hex.push_back(text[i]);
    }
  }
  std::string bytes;
  for (size_t i = 0; i < 32; i += 2) bytes.push_back(char(hex_value(hex[i]) * 16 + hex_value(hex[i + 1])));
  // Reverses the first three groups in place: 6A3B1E52-9C4D-4F1A becomes 52 1E 3B 6A 4D 9C 1A 4F.
  std::swap(bytes[0], bytes[3]);
  std::swap(bytes[1], bytes[2]);
  std::swap(bytes[4], bytes[5]);
  std::swap(bytes[6], bytes[7]);
  return bytes;
}

void ClipData::add_emf(std::string emf) {
  if (emf.empty()) return;
  formats_.push_back({std::string(kClipEnhMetafile), ClipMedium::EnhMetafile, std::move(emf)});
}

void ClipData::add_hglobal(std::string_view name, std::string bytes) {
  formats_.push_back({std::string(name), ClipMedium::HGlobal, std::move(bytes)});
}

void ClipData::insert_front(std::vector<ClipFormat> formats) {
  formats_.insert(formats_.begin(), std::make_move_iterator(formats.begin()),
                  std::make_move_iterator(formats.end()));
}

const ClipFormat* ClipData::get_data(std::string_view name, uint32_t media) const {
  for (const ClipFormat& f : formats_)
    if (f.name == name && (uint32_t(f.medium) & media) != 0) return &f;
  return nullptr;
}

EmbedPayload make_embed_payload(const Document& doc, float width_mm, float height_mm) {
  std::ostringstream text;
  write_document(text, doc);
  EmbedPayload p;
  // A stream that failed leaves the document empty, and later steps treat that as no embedded
  // form.
  if (text) p.document = std::move(text).str();
  p.width_mm = width_mm;
  p.height_mm = height_mm;
  return p;
}

std::string make_embed_source_storage(std::string_view document) {
  if (document.empty()) return {};
  OleFile f;
  f.clsid = clsid_bytes(kQuorvaneOleClsid);
  f.streams.push_back({"\x01" "CompObj", drawing_comp_obj_stream(f.clsid)});
  f.streams.push_back({"QuorvaneDocument", std::string(document)});
  std::string out;
  if (!write_olecf(f, out)) return {};
  return out;
}

std::string make_object_descriptor(int32_t cx, int32_t cy) {
  std::string d;
  // The length and both offsets are tied to the texts: 52 bytes of fields, 34 for the 16-character
  // user type with its zero, 18 for the 8-character source. A user type of another length moves
  // both 86 and 104, a source of another length moves 104.
  append_le32(d, 104);
  d += clsid_bytes(kQuorvaneOleClsid);
  append_le32(d, 1);  // content aspect
  append_le32(d, uint32_t(cx));
  append_le32(d, uint32_t(cy));
  append_le32(d, 0);
  append_le32(d, 0);
  append_le32(d, 0);   // status
  append_le32(d, 52);  // offset of the full user type name
  append_le32(d, 86);  // offset of the source of the copy
  put_utf16z(d, kUserType);
  put_utf16z(d, "Quorvane");
  return d;
}

bool build_ole_embedding(ClipData& data, std::string_view document, int32_t cx, int32_t cy) {
  std::string storage = make_embed_source_storage(document);
  if (storage.empty()) return false;
  data.insert_front({{"Embed Source", ClipMedium::Storage, std::move(storage)},
                     {"Object Descriptor", ClipMedium::HGlobal, make_object_descriptor(cx, cy)}});
  return true;
}

std::string make_dib(const RasterImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.pixels.empty()) return {};
  const uint64_t w = uint64_t(image.width), h = uint64_t(image.height);
  // Dividing instead of multiplying keeps a huge width and height from overflowing the comparison.
  if (image.pixels.size() / 3 / w < h) return {};
  // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
  const uint64_t stride = (3 * w + 3) & ~uint64_t(3);
  if (stride * h > 0xFFFFFFFFull - 40) return {};
  std::string dib;
  append_le32(dib, 40);
  append_le32(dib, uint32_t(image.width));
  append_le32(dib, uint32_t(image.height));
  append_le16(dib, 1);
  append_le16(dib, 24);
  append_le32(dib, 0);
  append_le32(dib, uint32_t(stride * h));
  for (int k = 0; k < 4; ++k) append_le32(dib, 0);
  // The pixel writes below do not touch the row padding, which keeps this 0xFF fill.
  dib.resize(size_t(40 + stride * h), '\xFF');
  for (uint64_t row = 0; row < h; ++row) {
    const uint8_t* src = image.pixels.data() + 3 * w * row;
    // The last row of the image comes first in the bitmap, and the first and third byte of each
    // pixel change places because a DIB stores blue first.
    char* dst = dib.data() + 40 + stride * (h - 1 - row);
    for (uint64_t x = 0; x < w; ++x) {
      dst[3 * x] = char(src[3 * x + 2]);
      dst[3 * x + 1] = char(src[3 * x + 1]);
      dst[3 * x + 2] = char(src[3 * x]);
    }
  }
  return dib;
}

ClipData text_and_html_forms(std::string_view utf8_text, std::string_view html_fragment) {
  ClipData data;
  // Added even for empty text, as a lone terminating zero, so the result has at least one form.
  data.add_hglobal(kClipUnicodeText, utf16le(utf8_text));
  if (!html_fragment.empty()) data.add_hglobal("HTML Format", html_format_clipboard_text(html_fragment) + '\0');
  return data;
}

ClipboardForms collect_clipboard_forms(const ClipboardInputs& in, bool ole_server_registered) {
  ClipboardForms out;
  // An embedded form without a document counts as none.
  const bool embed = in.embed != nullptr && !in.embed->document.empty();
  if (embed && ole_server_registered) out.route = ClipRoute::Ole;
  const bool ole = out.route == ClipRoute::Ole;
  if (embed) out.note = ole ? "as Quorvane object" : "no Quorvane object (OLE server not registered)";

  ClipData& data = out.data;
  data.add_emf(in.emf);
  if (!ole && !in.text.empty()) data.add_hglobal(kClipText, in.text + '\0');
  // A null image leaves out both bitmap forms; write_clipboard_formats_later relies on this to
  // offer the rest at once and collects again when the picture is made.
  if (in.image && in.image->width > 0 && in.image->height > 0 && !in.image->pixels.empty()) {
    std::string dib = make_dib(*in.image);
    if (!dib.empty()) data.add_hglobal(kClipDib, std::move(dib));
    if (!ole && in.encode_png) {
      std::string png = in.encode_png(*in.image);
      if (!png.empty()) data.add_hglobal("PNG", std::move(png));
    }
  }
  if (!in.cdxml.empty()) {
    data.add_hglobal("Quorvane CDXML", in.cdxml + '\0');
    if (in.cdxml_to_cdx) {
      std::string cdx = in.cdxml_to_cdx(in.cdxml);
      if (!cdx.empty()) data.add_hglobal("CDX Interchange Format", std::move(cdx));
    }
  }
  // Runs last because insert_front must place the pair ahead of everything collected above.
  if (ole && in.embed->width_mm > 0 && in.embed->height_mm > 0) {
    // Hundredths of a millimetre, rounded; kept inside the 32-bit field.
    auto extent = [](float mm) {
      const double v = double(mm * 100) + 0.5;
      // The limit is tested before the cast, because converting a double outside the int32_t range
      // is undefined; 12.34 mm gives 1234.
      return v >= 2147483647.0 ? INT32_MAX : int32_t(v);
    };
    build_ole_embedding(data, in.embed->document, extent(in.embed->width_mm), extent(in.embed->height_mm));
  }
  return out;
}

}  // namespace quorvane
