// A SMILES text read, embedded in 3D and minimised with MMFF94s under a small time
// budget: no crash, no hang, and every written coordinate finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "chem/smiles_reader.h"
#include "geom3d/etkdg_embed.h"
#include "geom3d/mmff_minimize.h"

namespace {

// Aborts on a NaN or an infinity, which the fuzzer records as a crash; an empty list passes.
void require_finite(const std::vector<quorvane::Vec3>& points) {
  for (const quorvane::Vec3& p : points)
    for (double c : p)
      if (!std::isfinite(c)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MoleculeGraph g;
  try {
    g = parse_smiles(text);
  } catch (const std::exception&) {
    return 0;
  }
  // Larger structures are left out before any embedding, to keep the time spent on one input
  // small.
  if (g.live_atom_count > 40) return 0;
  EtkdgParams p;
  p.attempts = 2;
  p.min_tries = 2;
  p.time_limit = 0.05;
  EtkdgResult best;
  std::vector<Conformer> cs;
  try {
    cs = etkdg_embed(g, p, &best);
  } catch (const std::length_error&) {
    // A length_error counts as a refusal of the input; an exception of another type escapes and
    // fails the run.
    return 0;
  }
  for (const Conformer& c : cs) require_finite(c.coords);
  // Checked apart from the list, so it is covered even when no conformers come back.
  require_finite(best.conformer.coords);
  const MMFF94sTermLists terms = build_mmff94s_terms(g);
  std::vector<int> ids;
  for (int32_t a : g.atom_slots()) ids.push_back(a);
  for (const Conformer& c : cs) {
    // Each conformer is minimised in its own x, starting from its embedded coordinates and not
    // from the previous result.
    std::vector<Vec3> x = mmff94s_lift_coords(terms, ids, c.coords);
    mmff94s_minimize(terms, x, 50, 1e-3);
    require_finite(x);
  }
  return 0;
}
