// The fused-ring numbering's own ring perception and the shared smallest set give
// the same locants for systems both see alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

TEST(FusedRingNumbering, BothRingPerceptionsNumberAlike) {
  struct Case {
    const char* smiles;
    std::vector<std::string> locants;
  };
  const Case cases[] = {
      {"c1ccc2ccccc2c1", {"1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a"}},
      {"o1ccc2ncccc12", {"1", "2", "3", "3a", "4", "5", "6", "7", "7a"}},
  };
  for (const Case& c : cases) {
    for (FusedRingPerception rings : {FusedRingPerception::shared, FusedRingPerception::own}) {
      Frag numbered;
      numbered.graph = parse_smiles(c.smiles);
      for (int32_t a : numbered.graph.atom_slots()) numbered.atoms.push_back(a);
      number_fused_ring(numbered, rings);
      std::vector<std::string> got;
      for (int32_t a : numbered.atoms) got.push_back(numbered.first_locant_at(a));
      EXPECT_EQ(got, c.locants) << c.smiles << (rings == FusedRingPerception::own ? " (own rings)" : "");
    }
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
