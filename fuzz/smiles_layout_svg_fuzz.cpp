// A SMILES that reads must lay out to finite coordinates and draw to SVG without
// an exception, whether or not its rings can be perceived, and within the fuzz
// time limit (the layout is bounded for large rings).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"
#include "depict/svg_writer.h"
#include "layout2d/coordgen_layout.h"

// The coordinate library leaks a little on its open-chain path for macrocycles;
// leaks of our own still count.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcoordgen.so\n"; }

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
  quorvane::RingCache cache;
  quorvane::layout_2d(g, 1.0f, cache);
  for (int32_t a : g.atom_slots())
    if (!std::isfinite(g.atoms[size_t(a)].x) || !std::isfinite(g.atoms[size_t(a)].y)) __builtin_trap();
  quorvane::prepare_for_depiction(g, cache);
  const quorvane::VectorScene scene =
      quorvane::scene_from_plan(quorvane::build_structure_plan(g, cache, quorvane::Style{}));
  if (quorvane::write_svg(scene).empty()) __builtin_trap();
  return 0;
}
