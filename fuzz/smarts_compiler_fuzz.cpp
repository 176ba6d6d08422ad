// Any byte sequence must compile or raise the compiler's parse error; a pattern
// that compiles must also match, paste as a query graph and write back.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "chem/smarts_match.h"
#include "chem/smarts_writer.h"
#include "chem/smiles_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  static const MoleculeGraph molecule = parse_smiles("CC(=O)Oc1ccc2[nH]ccc2c1C1CC1[N+](=O)[O-]");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SmartsPattern pattern;
  try {
    pattern = SmartsPattern::compile(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  SmartsMatchContext context(molecule);
  (void)pattern.find_matches(context, 64);
  (void)write_smarts(smarts_to_query_graph(text));
  return 0;
}
