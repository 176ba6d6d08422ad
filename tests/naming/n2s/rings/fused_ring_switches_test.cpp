// The fused-ring numbering's own ring perception (QUORVANE_ZODEV_SSSR, read once per
// process): run with and without the variable, the locants are the same for
// systems both perceptions see alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

TEST(BuildSwitches, FusedRingOwnRingPerception) {
  struct Case {
    const char* smiles;
    std::vector<std::string> locants;
  };
  const Case cases[] = {
      {"c1ccc2ccccc2c1", {"1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a"}},
      {"o1ccc2ncccc12", {"1", "2", "3", "3a", "4", "5", "6", "7", "7a"}},
  };
  for (const Case& c : cases) {
    Frag f;
    f.graph = parse_smiles(c.smiles);
    for (int32_t a : f.graph.atom_slots()) f.atoms.push_back(a);
    number_fused_ring(f);
    std::vector<std::string> got;
    for (int32_t a : f.atoms) got.push_back(f.first_locant_at(a));
    EXPECT_EQ(got, c.locants) << c.smiles;
  }
}

}  // namespace
}  // namespace quorvane::naming

#include <cstdlib>

#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

// QV_STAMP_TRACE (read once per process): one "[stamp]" line per tried parity.
TEST(BuildSwitches, StampTrace) {
  MoleculeGraph g = parse_smiles("CC(O)CC");
  int32_t centre = -1;
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 6 && g.neighbors(a).size() == 3) centre = a;
  testing::internal::CaptureStderr();
  stamp_atom_rs(g, centre, 'R');
  const std::string err = testing::internal::GetCapturedStderr();
  const bool on = std::getenv("QV_STAMP_TRACE") != nullptr;
  EXPECT_EQ(err.find("[stamp] atom ") != std::string::npos, on) << err;
}

}  // namespace
}  // namespace quorvane::naming
