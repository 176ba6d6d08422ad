// Placed pictures as CDXML embedded objects: PNG as it is, anything else inside
// a compressed OLE1 Paintbrush object.
#include "core/base64.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdxml_writer_parts.h"
#include "formats/cdxml/ole_picture.h"
#include "formats/office/deflate.h"

namespace quorvane::cdxml_out {

namespace {

// Writes one placed picture as one embeddedobject element. encode_cdxml_picture picks the
// attribute name and its base64 value, and write_cdxml_embedded_image prints them with the box in
// points. An empty picture, or one that cannot be wrapped, writes nothing and uses up no id.
struct PictureEncoding {
  std::string name, value;
  uint64_t size = 0;
};

bool encode_cdxml_picture(const PlacedImage& img, PictureEncoding& enc) {
  const std::vector<uint8_t>& d = img.data;
  if (d.empty()) return false;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (d.size() > 8 && std::equal(kPng, kPng + 8, d.begin())) {
    enc = {"PNGPicture", base64_encode(d.data(), d.size()), 0};
    return true;
  }
  const std::string wrapper = ole_picture::wrap_ole1_pbrush(d);
  if (wrapper.empty()) return false;
  const std::string z = zlib_compress(reinterpret_cast<const uint8_t*>(wrapper.data()), wrapper.size());
  // The size is that of the wrapper before compression; convert_embedded_object reads it back as
  // the expected length. The PNG form leaves it 0, which keeps the size attribute out.
  enc = {"CompressedOLEPicture", base64_encode(z), wrapper.size()};
  return true;
}

}  // namespace

void write_cdxml_embedded_image(std::ostream& out, const PlacedImage& img, uint32_t& next_id) {
  PictureEncoding enc;
  if (!encode_cdxml_picture(img, enc)) return;
  constexpr double k = kMmToPt;
  // BoundingBox holds two corners, so width and height are added to x and y.
  out << "<embeddedobject" << attr_int("id", next_id++)
      << attr("BoundingBox", cdxml_number(img.x * k) + " " + cdxml_number(img.y * k) + " " +
                                 cdxml_number((img.x + img.w) * k) + " " +
                                 cdxml_number((img.y + img.h) * k));
  if (img.z != 0) out << attr_int("Z", img.z);
  if (enc.size != 0) out << attr_int("CompressedOLEPictureSize", int64_t(enc.size));
  out << attr(enc.name.c_str(), enc.value) << "/>\n";
}

}  // namespace quorvane::cdxml_out
