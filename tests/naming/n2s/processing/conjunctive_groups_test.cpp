// Conjunctive nomenclature and the attachment atom of chain joiners.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

// Exercises conjunctive names such as cyclohexaneacetic acid, and the pass that picks the entry
// atom of chain joiners, on small trees parsed from XML. The constructor builds a fragment for
// each group with a value, and the passes reach fragments through their tree nodes.
// prepare_conjunctive_group must run before attach_conjunctive_groups: the first turns the chain
// group into a conjunctiveSuffixGroup, the second bonds that chain to the ring. Results are read
// from the tree, the fragment graph, the warnings and the error texts.
struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group"))
      if (const std::string* v = g->attribute("value")) state.build_smiles_fragment(*v, g, g->attribute_or("labels", "none"));
  }
  // The search includes the top node itself, since several documents here have root as their
  // outermost element. It gives null when no element has the name, which the tests use to show
  // that something is absent.
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
};

using ::quorvane::test::error_of;

// The chain value CC covers both acetic carbons: atom 1 becomes the acid carbon through the ic
// suffix, and atom 2 is the one that meets the ring.
const char* kCyclohexaneacetic =
    "<root><group type=\"ring\" subType=\"alkaneStem\" value=\"C1CCCCC1\" labels=\"numeric\">cyclohexane</group>"
    "<group type=\"acidStem\" subType=\"ylForAcyl\" value=\"CC\" labels=\"1/2\">acet</group>"
    "<suffix value=\"ic\" type=\"root\">ic acid</suffix></root>";

TEST(Conjunctive, ChainGroupsJoinTheirRing) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  Tree t(kCyclohexaneacetic);
  PtNode* root = t.first("root");
  prepare_conjunctive_group(t.state, root);
  PtNode* chain = t.first("conjunctiveSuffixGroup");
  ASSERT_NE(chain, nullptr);
  // The ic suffix belongs to the acetic chain, so none may remain directly under the root with the
  // ring.
  EXPECT_TRUE(root->children_named("suffix").empty());
  const Frag* e = t.state.frag_of(chain);
  // Locants are indexed by atom index, which atoms[1] supplies for the second chain carbon.
  // Comparing the whole vector also proves that its former label 2 is gone.
  EXPECT_EQ(e->locants[size_t(e->atoms[1])], std::vector<std::string>{"alpha"});
  attach_conjunctive_groups(t.state, root);
  EXPECT_EQ(t.state.warnings, std::vector<std::string>{"Connection of conjunctive group to cyclohexane"});
  // After attachment the ring's fragment holds the whole molecule: six ring carbons plus two chain
  // carbons match the eight carbons of the expected SMILES.
  fixture::expect_rdkit_equal({{write_smiles(t.state.frag_of(t.first("group"))->graph), "OC(=O)CC1CCCCC1"}});
}

TEST(Conjunctive, RefusalsAndJoiners) {
  // Two chains and no ring: the last group would be the conjunctive part, but nothing before it
  // can serve as the ring.
  EXPECT_EQ(error_of([] {
              Tree t("<root><group type=\"chain\" value=\"C\">a</group><group type=\"chain\" value=\"C\">b</group></root>");
              prepare_conjunctive_group(t.state, t.first("root"));
            }),
            "ZODEV port: deferred feature: unable to find the ring associated with a conjunctive suffix group");
  EXPECT_EQ(error_of([] {
              Tree t("<root><group type=\"ring\" value=\"C1CC1\">r</group><multiplier value=\"2\"/>"
                     "<group type=\"chain\" value=\"CC\" labels=\"1/2\">a</group></root>");
              prepare_conjunctive_group(t.state, t.first("root"));
            }),
            "ZODEV port: deferred feature: multiplied conjunctive nomenclature (di-/tri-acetic)");
  EXPECT_EQ(error_of([] {
              Tree t("<root><group type=\"ring\" value=\"C1CC1\" labels=\"numeric\">r</group>"
                     "<conjunctiveSuffixGroup locant=\"7\" value=\"C\">a</conjunctiveSuffixGroup></root>");
              // The constructor only visits elements named group, so the hand-written
              // conjunctiveSuffixGroup needs its fragment built here. Locant 7 cannot be found
              // because the numeric labels of the three-membered ring end at 3.
              t.state.build_smiles_fragment("C", t.first("conjunctiveSuffixGroup"), "none");
              attach_conjunctive_groups(t.state, t.first("root"));
            }),
            "ZODEV port: deferred feature: conjunctive nomenclature: ring has no locant 7");
  {  // a ring group last in its component is no conjunctive name
    Tree t("<root><group type=\"chain\" value=\"C\">a</group><group type=\"ring\" value=\"C1CC1\">r</group></root>");
    prepare_conjunctive_group(t.state, t.first("root"));
    EXPECT_EQ(t.first("conjunctiveSuffixGroup"), nullptr);
  }
  const std::string prop = "<group type=\"chain\" subType=\"alkaneStem\" usableAsAJoiner=\"yes\" value=\"CCC\" "
                           "labels=\"numeric\">prop</group>";
  {
    Tree t("<word><substituent>" + prop + "</substituent><root>" + prop + "</root></word>");
    // Both groups are the same usable prop; only their parents differ, a substituent and the root.
    set_joiner_chain_in_atoms(t.state, t.root->descendants_named("group"));
    const std::vector<PtNode*> g = t.root->descendants_named("group");
    EXPECT_EQ(g[0]->attribute_or("defaultInID", ""), "3");
    // The attribute and the fragment's own field must name the same atom, here the far end of the
    // three-carbon chain.
    EXPECT_EQ(t.state.frag_of(g[0])->default_in_atom, t.state.frag_of(g[0])->atom_position_by_locant("3"));
    EXPECT_FALSE(g[1]->attribute("defaultInID"));
  }
  {  // after a plain alkane-stem substituent without a radical suffix the joiner is left alone
    Tree t("<word><substituent><group type=\"chain\" subType=\"alkaneStem\" value=\"C\">meth</group></substituent>"
           "<substituent>" + prop + "</substituent><root/></word>");
    set_joiner_chain_in_atoms(t.state, t.root->descendants_named("group"));
    // Index 1 is the same prop that received an entry atom in the block above, so the meth before
    // it is what changes the outcome.
    EXPECT_FALSE(t.root->descendants_named("group")[1]->attribute("defaultInID"));
  }
}

}  // namespace
}  // namespace quorvane::naming
