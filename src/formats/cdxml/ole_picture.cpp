/*
 * Packs a picture into an OLE compound file and unpacks it again; in both directions the
 * Ole10Native stream is a 4-byte little-endian length followed by the picture bytes.
 */
#include "formats/cdxml/ole_picture.h"

#include "formats/little_endian.h"
#include "formats/office/comp_obj_stream.h"
#include "formats/office/compound_file.h"

namespace quorvane::ole_picture {

namespace {

// The Paintbrush picture class {0003000A-0000-0000-C000-000000000046} as stored.
constexpr std::string_view kPbrushClsid("\x0A\x00\x03\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);

}  // namespace

bool extract_ole10_native(std::string_view compound_file, std::string& out) {
  OleFile f;
  if (!read_olecf(compound_file, f, nullptr, kMaxPictureBytes)) return false;
  const int index = f.find_stream("\x01Ole10Native");
  if (index < 0) return false;
  const std::string& s = f.streams[size_t(index)].data;
  if (s.size() < 4) return false;
  const uint32_t n = le32(s, 0);
  // Bytes behind the declared length are ignored, but a length of zero or beyond the stream fails:
  // a 10-byte stream can declare at most 6. A failure leaves out untouched.
  if (n == 0 || n > s.size() - 4) return false;
  out.assign(s, 4, n);
  return true;
}

std::string wrap_ole1_pbrush(const std::vector<uint8_t>& data) {
  // The length field has 32 bits, and the stream adds 4 bytes of its own.
  if (data.size() > 0xFFFFFFFFu - 4) return {};
  OleFile f;
  f.clsid = std::string(kPbrushClsid);
  // "PBrush" as user type, clipboard format and programmatic id; no Unicode texts.
  std::string comp = comp_obj_stream(kPbrushClsid, {"PBrush", "PBrush", "PBrush"}, {});
  std::string native;
  append_le32(native, uint32_t(data.size()));
  native.append(data.begin(), data.end());
  std::string ole("\x01\x00\x00\x02", 4);
  ole.append(16, '\0');
  // The literal is split because the C would otherwise be read as another digit of the hex escape.
  f.streams.push_back({"\x01" "CompObj", std::move(comp)});
  f.streams.push_back({"\x01" "Ole10Native", std::move(native)});
  f.streams.push_back({"\x01" "Ole10ItemName", std::string("\x01\x00\x00\x00\x94", 5)});
  f.streams.push_back({"\x01" "Ole", std::move(ole)});
  std::string out;
  if (!write_olecf(f, out)) return {};
  return out;
}

}  // namespace quorvane::ole_picture
