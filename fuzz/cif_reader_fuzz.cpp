// libFuzzer entry: any bytes read as CIF without failing; every block read is
// built as a unit cell and given bond orders within the builder's limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/cif_reader.h"
#include "formats/crystal/crystal_bond_orders.h"
#include "formats/crystal/crystal_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<quorvane::CifBlock> blocks;
  std::string error;
  if (!quorvane::read_cif_file(std::string(reinterpret_cast<const char*>(data), size), blocks, error))
    return 0;
  for (const quorvane::CifBlock& b : blocks) {
    quorvane::XyzFrame frame;
    if (!quorvane::build_crystal(b, frame, nullptr, error, 1) || frame.atoms.size() > 2000) continue;
    quorvane::MoleculeGraph g = quorvane::perceive_bonds_from_3d(frame);
    quorvane::perceive_crystal_bonds(g);
  }
  return 0;
}
