// Any byte sequence must give a structure or a parse error; a structure read must
// also write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "chem/cxsmiles_writer.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quorvane::MoleculeGraph g;
  try {
    g = quorvane::parse_smiles(text);
  } catch (const std::invalid_argument&) {
    return 0;
  } catch (const std::out_of_range&) {
    return 0;
  }
  const std::string smiles = quorvane::write_smiles(g);
  const std::string cx = quorvane::write_cxsmiles(g);
  // What the writer emits the reader must take back.
  (void)quorvane::parse_smiles(smiles);
  (void)quorvane::parse_smiles(cx);
  return 0;
}
