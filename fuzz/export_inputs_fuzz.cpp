// Outside bytes that reach the export back ends: a placed picture's file
// bytes (JPEG frame headers decide how a PDF embeds it), text runs in any
// encoding, and stored EMF bytes whose frame is read back. None may crash or
// read past its input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export/emf_picture.h"
#include "export/jpeg_info.h"
#include "export/pdf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  const std::vector<uint8_t> bytes(data, data + size);
  JpegFrameInfo info;
  (void)read_jpeg_frame_info(bytes, info);
  (void)emf_frame_aspect(data, size);

  VectorScene scene;
  scene.width = 100, scene.height = 100;
  SceneItem image;
  image.kind = kSceneImage;
  image.points = {{0, 0}, {10, 10}};
  image.image_bytes = bytes;
  image.image_width = size > 0 ? 1 + data[0] % 4 : 1;
  image.image_height = size > 1 ? 1 + data[1] % 4 : 1;
  scene.items.push_back(image);
  SceneItem text;
  text.kind = kSceneText;
  text.points = {{5, 5}};
  text.fill = "#000000";
  text.runs.push_back({std::string(bytes.begin(), bytes.end()), 10, 0, 0, -1, -1, "", ""});
  scene.items.push_back(text);
  (void)write_scene_pdf(scene, PdfOptions{});
  (void)scene_emf_bytes(scene, EmfOptions{});
  return 0;
}
