/*
 * Loads condition pictograms from PNG files and puts them in place of old graphics. The conversion
 * turns a graphic's kind into a picture name, builds an image around the graphic's centre at its
 * height, and overwrites the object in its own slot, so the order of the sheet is kept.
 */
#include "document/clipart.h"

#include <fstream>
#include <iterator>
#include <string>

#include "core/data_files.h"

namespace quorvane {

namespace {

uint32_t big_endian32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
         uint32_t(b[at + 3]);
}

}  // namespace

const char* clipart_name_for_kind(uint8_t kind) {
  switch (kind) {
    case 21: return "bulb";
    case 22: return "bolt";
    case 23: return "flame";
    case 24: return "hv";
    case 25: return "led";
    default: return nullptr;
  }
}

bool make_clipart_image(const char* name, float centre_x, float centre_y, float height_mm,
                        PlacedImage& out) {
  if (!name || !*name || !(height_mm > 0)) return false;
  const auto path = find_data_file(std::string("data/clipart/conditions/") + name + ".png");
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A PNG holds its width at byte 16 and its height at byte 20, so this size test has to come
  // before the two reads below.
  if (bytes.size() <= 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return false;
  // A 200 by 100 pixel picture placed 10 mm high becomes 20 mm wide.
  const uint32_t pxw = big_endian32(bytes, 16), pxh = big_endian32(bytes, 20);
  // A height that would be negative as a signed value keeps the box square.
  const float width =
      (pxh == 0 || (bytes[20] & 0x80)) ? height_mm : height_mm * float(pxw) / float(pxh);
  out.pxw = int32_t(pxw);
  out.pxh = int32_t(pxh);
  out.w = width;
  out.h = height_mm;
  out.x = centre_x - width / 2;
  out.y = centre_y - height_mm / 2;
  out.data = std::move(bytes);
  return true;
}

int convert_clipart_graphics(Document& doc) {
  int count = 0;
  for (Sheet& sheet : doc.sheets)
    for (SheetObject& o : sheet.objects) {
      const PlacedGraphic* g = o.as_graphic();
      if (!g) continue;
      const char* name = clipart_name_for_kind(g->kind);
      if (!name) continue;
      PlacedImage image;
      // A picture that cannot be loaded leaves the old graphic where it is.
      if (!make_clipart_image(name, g->x + g->w / 2, g->y + g->h / 2, g->h, image)) continue;
      // g points into o, so its fields are copied before the assignment replaces the graphic.
      image.id = g->id;
      image.z = g->z;
      image.group = g->group;
      o = SheetObject(std::move(image));
      ++count;
    }
  return count;
}

}  // namespace quorvane
