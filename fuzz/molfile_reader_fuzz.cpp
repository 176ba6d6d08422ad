// Any text must read into records or count as skipped records, never crash; a
// record read must write back in both versions and read again. The reaction
// reader must take the same text without throwing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/rxn_reader.h"
#include "formats/molfile/sd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int skipped = 0;
  const std::vector<quorvane::MolfileRecord> records = quorvane::read_sdf(text, &skipped);
  for (const quorvane::MolfileRecord& r : records) {
    for (int version : {0, 2}) {
      std::ostringstream out;
      quorvane::write_molfile(r.graph, out, r.name, r.is_2d, nullptr, version);
      int again = 0;
      const auto back = quorvane::read_sdf(out.str(), &again);
      // A structure with atoms that we wrote must read back.
      if (r.graph.live_atom_count > 0 && back.size() != 1) std::abort();
    }
  }
  std::vector<quorvane::RxnReaction> reactions;
  quorvane::read_rdf_blocks(text, reactions, nullptr);
  return 0;
}
