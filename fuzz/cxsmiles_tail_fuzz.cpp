// Any tail after a fixed structure reads into labels, groups and wedges or is
// left out; nothing crashes, and the structure still writes and reads back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chem/cxsmiles_tail.h"
#include "chem/cxsmiles_writer.h"
#include "chem/smiles_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  static const MoleculeGraph base = parse_smiles("*C[C@H](F)[C@@H](O)c1ccccc1-c1c(C)cccc1O");
  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  MoleculeGraph g = base;
  read_cxsmiles_labels_and_groups(g, tail);
  read_cxsmiles_wedges(g, tail);
  (void)parse_smiles(write_cxsmiles(g));
  return 0;
}
