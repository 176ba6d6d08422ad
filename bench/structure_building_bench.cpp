// Structure building on decorated parse trees: the stage from the fragments of the
// groups to one molecule, for a few word rules.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/pipeline/molecule_build.h"

namespace {

using namespace quorvane::naming;

// The list is built once, on the first call, and kept as XML text rather than as parsed trees,
// since a build alters the tree it works on.
const std::vector<std::string>& trees() {
  static const std::vector<std::string> t{
      "<molecule><wordRule wordRule=\"ester\"><word type=\"substituent\"><substituent><group value=\"-CC\">eth</group>"
      "</substituent></word><word type=\"full\"><root><group value=\"CC(=O)[O-]\" functionalIDs=\"4\">acet</group>"
      "</root></word></wordRule></molecule>",
      "<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><substituent><group value=\"C\" outIDs=\"1,1\" "
      "isAMultiRadical=\"2\">methylene</group></substituent><root multiplier=\"2\" inLocants=\"default\"><multiplier "
      "value=\"2\">di</multiplier><group value=\"c1ccccc1\" labels=\"1/2/3/4/5/6\">benzene</group></root></word>"
      "</wordRule></molecule>",
      "<molecule><wordRule wordRule=\"carbonylDerivative\"><word type=\"full\"><root><group value=\"CC(=O)C\">acetone"
      "</group></root></word><word type=\"functionalTerm\"><functionalTerm><functionalGroup value=\"=NO\" labels=\"N/\">"
      "oxime</functionalGroup></functionalTerm></word></wordRule></molecule>",
  };
  return t;
}

// Gives each group its fragment and moves the group's outIDs onto it as out atoms, which has to
// happen before build_molecule runs on the same state. For the methylene group, "1,1" splits into
// two ids that both name atom 1, so its one carbon gets two out atoms.
void prepare(BuildState& state, PtNode& root) {
  for (PtNode* g : root.descendants_named("group")) {
    Frag* f = state.build_group_fragment(g);
    if (const std::string* ids = g->attribute("outIDs")) {
      for (const std::string& p : split_string(*ids, ',')) f->add_out_atom(f->atom_id_at(std::stoi(p)), 1, true);
      // Dropped once read, so that nothing later can find the ids on the tree and add them a
      // second time.
      g->remove_attribute("outIDs");
    }
  }
}

// Parsing and prepare are inside the timed loop, so the figure covers them as well as
// build_molecule. Each build needs its own tree and BuildState because prepare changes both.
void BM_BuildMolecule(benchmark::State& bench) {
  int64_t built = 0;
  for (auto _ : bench) {
    for (const std::string& xml : trees()) {
      std::unique_ptr<PtNode> root = parse_tree_from_xml(xml);
      BuildState state;
      prepare(state, *root);
      Frag result = build_molecule(state, root.get());
      benchmark::DoNotOptimize(result.graph.live_atom_count);
      ++built;
    }
  }
  // Counts molecules, three to an iteration, so the reported rate is per structure and not per
  // pass over the list.
  bench.SetItemsProcessed(built);
}
BENCHMARK(BM_BuildMolecule);

}  // namespace
