// Word-level processing (divalent functional groups split, unspaced esters found)
// and the equivalence of atoms for unlocanted substitution it relies on.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// Drives word-level processing on small XML parse trees and checks the substitution-equivalence
// helpers on bare fragments. Each tree is parsed, the groups that carry a SMILES value get
// fragments in the same BuildState, and process_word_rules then rewrites the tree in place.
// Results are read back either as re-serialized XML, which pins the whole tree, or by walking the
// children. The equivalence test skips the tree and builds its fragments straight from SMILES, so
// atom indexes there follow the order of writing.
struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group")) {
      const std::string* v = g->attribute("value");
      if (!v) continue;
      Frag* f = state.build_smiles_fragment(*v, g, g->attribute_or("labels", "none"));
      // The ids are positions in the group's SMILES, turned into atom ids by the fragment. The
      // ester case lists 4 for CC(=O)O, whose fourth written atom is the single-bonded oxygen.
      if (const std::string* fids = g->attribute("fids"))
        for (const std::string& id : split_string(*fids, ',')) f->functional_atoms.push_back(f->atom_id_at(std::stoi(id)));
    }
  }
  std::string xml() const { return parse_tree_to_xml(*root); }
};

TEST(WordLevel, DivalentFunctionalGroupsAndUnspacedEsters) {
  {
    Tree t("<molecule><wordRule wordRule=\"divalentFunctionalGroup\"><word type=\"substituent\"><substituent>"
           "<group value=\"-C\">methyl</group></substituent><substituent><group value=\"-CC\">ethyl</group></substituent>"
           "</word><word type=\"functionalTerm\"/></wordRule></molecule>");
    process_word_rules(t.state, t.root.get());
    EXPECT_EQ(t.xml(), "<molecule><wordRule wordRule=\"divalentFunctionalGroup\"><word type=\"substituent\"><substituent>"
                       "<group value=\"-C\">methyl</group></substituent></word><word type=\"substituent\"><substituent>"
                       "<group value=\"-CC\">ethyl</group></substituent></word><word type=\"functionalTerm\"/></wordRule>"
                       "</molecule>");
  }
  {  // methylacetate written as one word: an ester
    Tree t("<molecule><wordRule wordRule=\"simple\" value=\"methylacetate\"><word type=\"full\"><substituent>"
           "<group type=\"chain\" subType=\"alkaneStem\" value=\"-C\">meth</group><suffix>yl</suffix></substituent><root>"
           "<group value=\"CC(=O)O\" fids=\"4\">acet</group><suffix>ate</suffix></root></word></wordRule></molecule>");
    process_word_rules(t.state, t.root.get());
    // Fatal on purpose: the lines below index into these children.
    ASSERT_EQ(t.root->children[0]->children.size(), 2u);
    EXPECT_EQ(t.root->children[0]->children[0]->attribute_or("type", ""), "substituent");
    EXPECT_EQ(t.root->children[0]->children[0]->children[0]->name, "substituent");
    // The rule itself is relabelled from "simple" to "ester"; splitting the word alone would not
    // be enough.
    EXPECT_EQ(t.root->children[0]->attribute_or("wordRule", ""), "ester");
    EXPECT_EQ(t.root->children[0]->children.size(), 2u);
  }
  {  // a name ending in "ane" is no ester
    // The root group has a functional atom here too, so its presence alone must not turn a name
    // into an ester.
    Tree t("<molecule><wordRule wordRule=\"simple\" value=\"methylpropane\"><word><substituent><group value=\"-C\">meth"
           "</group></substituent><root><group value=\"CCC\" fids=\"1\">prop</group></root></word></wordRule></molecule>");
    const std::string before = t.xml();
    process_word_rules(t.state, t.root.get());
    EXPECT_EQ(t.xml(), before);
  }
}

TEST(WordLevel, FreeSitesAndEquivalence) {
  BuildState s;
  Frag* benzene = s.build_smiles_fragment("c1ccccc1", nullptr, "none");
  EXPECT_TRUE(atoms_equivalent_for_substitution(*benzene, benzene->atoms));
  Frag* toluene = s.build_smiles_fragment("Cc1ccccc1", nullptr, "none");
  // Atom 0 is the methyl carbon, 1 the ring carbon bearing it, 2 and 6 the ortho pair.
  EXPECT_FALSE(atoms_equivalent_for_substitution(*toluene, toluene->atoms));
  EXPECT_TRUE(atoms_equivalent_for_substitution(*toluene, {toluene->atoms[0], toluene->atoms[0]}));
  EXPECT_TRUE(atoms_equivalent_for_substitution(*toluene, {}));
  EXPECT_FALSE(unlocanted_substitution_is_ambiguous(*benzene, benzene->atoms, 1));
  // One substituent on benzene gives one product, but two can sit ortho, meta or para.
  EXPECT_TRUE(unlocanted_substitution_is_ambiguous(*benzene, benzene->atoms, 2));
  EXPECT_TRUE(unlocanted_substitution_is_ambiguous(*toluene, {toluene->atoms[0], toluene->atoms[1]}, 1));
  Frag* ethane = s.build_smiles_fragment("CC", nullptr, "none");
  // Two atoms are wanted from methyl, ortho and ortho; the only equivalent pair is 2 and 6, so the
  // leading methyl is passed over.
  EXPECT_EQ(choose_equivalent_atoms(*toluene, {toluene->atoms[0], toluene->atoms[2], toluene->atoms[6]}, 2),
            (std::vector<int32_t>{toluene->atoms[2], toluene->atoms[6]}));
  // One entry per replaceable hydrogen, not per atom: 3 + 3 = 6.
  EXPECT_EQ(free_valence_sites(ethane).size(), 6u);
  EXPECT_FALSE(substitution_needs_locants(ethane, nullptr));
  EXPECT_TRUE(substitution_needs_locants(toluene, nullptr));
  Frag* methyl = s.build_smiles_fragment("C(C)(C)C", nullptr, "none");
  // The central carbon already has three neighbours, yet the answer is 4: the total valency, not
  // the one bond still free.
  EXPECT_EQ(methyl->max_valency(methyl->atoms[0]), 4);
}

}  // namespace
}  // namespace quorvane::naming
