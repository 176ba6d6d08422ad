// libFuzzer entry: any bytes read as XYZ frames without failing, and every frame
// read becomes a graph with bonds from its coordinates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/xyz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<quorvane::XyzFrame> frames;
  std::string error;
  quorvane::import_xyz_file(std::string(reinterpret_cast<const char*>(data), size), frames, error);
  for (const quorvane::XyzFrame& f : frames) quorvane::perceive_bonds_from_3d(f);
  return 0;
}
