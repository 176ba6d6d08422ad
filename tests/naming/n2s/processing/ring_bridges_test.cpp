// Ring bridges across fused ring systems: attached at their locants or at the first
// suitable atoms, and numbered after the ring's highest locant.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

// Builds a naphthalene fragment behind bridge prefixes, runs process_ring_bridges over the tree
// and reads the new atoms back by locant. Bridged keeps the build state, the parsed tree and the
// ring together: its constructor parses and builds, run has to follow, and ends_of can find a
// bridge locant such as 9 after that. The labels run parallel to the SMILES atoms, so the fifth
// atom is 4a and the tenth 8a. Refusals are compared as exact error texts.
const char* kNaphthalene = "<group value=\"c1cccc2ccccc12\" labels=\"1/2/3/4/4a/5/6/7/8/8a\">naphthalen</group>";

struct Bridged {
  BuildState state;
  std::unique_ptr<PtNode> root;
  Frag* ring = nullptr;
  explicit Bridged(const std::string& prefix) : root(parse_tree_from_xml("<root>" + prefix + kNaphthalene + "</root>")) {
    PtNode* g = fixture::first_named(*root, "group");
    // The fragment is built for the group node, because process_ring_bridges gets just the state
    // and the tree and must find the ring through its group.
    ring = state.build_smiles_fragment(g->attribute_or("value", ""), g, g->attribute_or("labels", ""));
  }
  void run() { process_ring_bridges(state, root.get()); }
  // The locants of the ring atoms bonded to the atom carrying the locant.
  std::vector<std::string> ends_of(const std::string& locant) {
    std::vector<std::string> out;
    for (int32_t n : ring->graph.neighbors(ring->atom_position_by_locant_or_throw(locant)))
      out.push_back(ring->first_locant_at(n));
    // Sorting frees the comparison from the order in which bonds were added. The order is that of
    // text, so "10" stands before "9".
    std::sort(out.begin(), out.end());
    return out;
  }
};

using ::quorvane::test::error_of;

TEST(RingBridges, BridgesTakeTheirPlacesAndNumbers) {
  {
    Bridged b("<locant>1,4</locant><fusedRingBridge value=\"-O-\">epoxy</fusedRingBridge>");
    b.run();
    EXPECT_EQ(b.ends_of("9"), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(fixture::first_named(*b.root, "fusedRingBridge"), nullptr);
    EXPECT_EQ(fixture::first_named(*b.root, "locant"), nullptr);
  }
  {
    Bridged b("<colonOrSemiColonDelimitedLocant>1,4:5,8</colonOrSemiColonDelimitedLocant><multiplier value=\"2\">di"
              "</multiplier><fusedRingBridge value=\"-O-\">epoxy</fusedRingBridge>");
    b.run();
    // The pair written second gets 9 and the first gets 10: numbering starts from the bridge at
    // the highest ring locant, not from the order in the name.
    EXPECT_EQ(b.ends_of("9"), (std::vector<std::string>{"5", "8"}));
    EXPECT_EQ(b.ends_of("10"), (std::vector<std::string>{"1", "4"}));
  }
  {  // an ethano bridge across 4a,8a is numbered from the end next to 8a
    Bridged b("<locant>4a,8a</locant><fusedRingBridge value=\"-CC-\">ethano</fusedRingBridge>");
    b.run();
    // Atom 9 is bonded to 10 as well as to 8a, so the neighbours are searched instead of compared
    // as a whole list.
    std::vector<std::string> nine = b.ends_of("9");
    EXPECT_TRUE(std::find(nine.begin(), nine.end(), "8a") != nine.end());
    std::vector<std::string> ten = b.ends_of("10");
    EXPECT_TRUE(std::find(ten.begin(), ten.end(), "4a") != ten.end());
  }
  {  // an unlocanted bridge goes to the first suitable atoms, with a warning
    Bridged b("<fusedRingBridge value=\"-O-\">epoxy</fusedRingBridge>");
    b.run();
    EXPECT_EQ(b.state.warnings.front(), "Addition of bridge to: naphthalen");
  }
  EXPECT_EQ(error_of([] {
              Bridged b("<colonOrSemiColonDelimitedLocant>1,4:5,8:2,3</colonOrSemiColonDelimitedLocant>"
                        "<multiplier value=\"2\">di</multiplier><fusedRingBridge value=\"-O-\">epoxy</fusedRingBridge>");
              b.run();
            }),
            "Mismatch between locant and multiplier counts (3 and 2): 1,4:5,8:2,3");
  // The group stands in front of the bridge here, while the cases above have it behind.
  EXPECT_EQ(error_of([] {
              BuildState s;
              auto root = parse_tree_from_xml("<root><group/><fusedRingBridge value=\"-O-\">epoxy</fusedRingBridge></root>");
              process_ring_bridges(s, root.get());
            }),
            "Unable to find group for ring bridge to apply to");
  EXPECT_EQ(error_of([] {
              BuildState s;
              Frag* t = s.build_smiles_fragment("C", nullptr, "none");
              PtNode holder("fusedRingBridge");
              Frag* o = s.build_smiles_fragment("-O-", &holder, "none");
              // A single carbon offers no second atom for the other end of the oxygen.
              form_bridge(s, *o, *t, t->first_atom_id());
            }),
            "Epoxides must be formed between two different atoms");
}

}  // namespace
}  // namespace quorvane::naming
