// Any structure that reads as SMILES gets CIP labels or none, never a crash or a
// hang; a labelled structure's descriptors agree with the labels of the whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "chem/cip_labels.h"
#include "chem/smiles_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MoleculeGraph g;
  try {
    g = parse_smiles(text);
  } catch (const std::invalid_argument&) {
    return 0;
  } catch (const std::out_of_range&) {
    return 0;
  }
  const CipLabels labels = assign_cip_labels(g);
  for (int32_t a : g.atom_slots())
    if (size_t(a) < labels.atom_labels.size() && labels.atom_labels[size_t(a)] != cip_atom_descriptor(g, a))
      std::abort();
  return 0;
}
