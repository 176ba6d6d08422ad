/*
 * Turns picture bytes into an image object on the current sheet; the file route only reads the
 * bytes and passes them on without a position or width. Each refusal comes before the undo step,
 * so a refused picture adds no object and no undo step. A placed one replaces the selection and
 * raises the sheet change counter.
 */
#include "workspace/sheets/image_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/picture_check.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/undo_history.h"

bool insert_image_file(AppState& app, const std::string& path, std::string* why) {
  std::vector<unsigned char> bytes;
  if (!quorvane::read_file_bytes(path, bytes)) {
    if (why) *why = "not readable";
    return false;
  }
  const float none = std::numeric_limits<float>::quiet_NaN();
  return place_image_bytes(app, bytes, none, none, 0, why) != 0;
}

int32_t place_image_bytes(AppState& app, const std::vector<uint8_t>& bytes, float x, float y,
                          float width, std::string* why) {
  auto refuse = [why](std::string text) {
    if (why) *why = std::move(text);
    return 0;
  };
  if (bytes.empty()) return refuse("no bytes");
  // The size from the header, once the file's structure shows the whole picture
  // is there: the pixels are decoded where the picture is drawn.
  if (std::string problem = quorvane::picture_refusal(bytes.data(), bytes.size(), quorvane::kLargestPictureSide); !problem.empty())
    return refuse(std::move(problem));
  int W = 0, H = 0;
  if (!quorvane::image_dimensions(bytes.data(), bytes.size(), quorvane::kLargestPictureSide, W, H)) return refuse("no width or height");
  quorvane::Sheet* sheet = document_of(app).current_sheet();
  if (!sheet || W <= 0 || H <= 0) return refuse("no sheet to place it on");
  float w, h;
  // A NaN width fails this test too and gets the natural size.
  if (width > 0) {
    w = width;
    h = float(H) * width / float(W);
  } else {
    const float nw = float(W) * 25.4f / 96, nh = float(H) * 25.4f / 96;
    // One factor for both sides keeps the proportions. 960 x 480 px is 254 x 127 mm; on a 210 x
    // 297 mm page the width limits it to 126 mm, so k is about 0.496 and the height 63 mm.
    const float k = std::min({1.0f, 0.6f * sheet->page_width / nw, 0.6f * sheet->page_height / nh});
    w = nw * k;
    h = nh * k;
  }
  if (!std::isfinite(x)) x = sheet->page_width / 2;
  if (!std::isfinite(y)) y = sheet->page_height / 2;
  push_undo(app);
  int32_t z = 0;  // the highest stacking value on the sheet, 0 when it is empty
  for (size_t i = 0; i < sheet->objects.size(); ++i) {
    const int32_t oz = std::visit([](const auto& v) { return v.z; }, sheet->objects[i].value);
    // Starting from the first object instead of 0 keeps negative stacks right: values -5 and -3
    // give -3, and the picture gets -2.
    z = i == 0 ? oz : std::max(z, oz);
  }
  quorvane::PlacedImage image;
  image.id = document_of(app).next_object_id++;
  image.x = x - w / 2;
  image.y = y - h / 2;
  image.w = w;
  image.h = h;
  image.z = z + 1;
  image.group = 0;
  image.data = bytes;
  image.pxw = W;
  image.pxh = H;
  const int32_t id = image.id;
  sheet->objects.emplace_back(std::move(image));
  selection_of(app).clear();
  selection_of(app).current_object = id;
  ++sheet_change_counter_of(app);
  return id;
}
