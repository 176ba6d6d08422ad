// The component-processing driver: the order of words, the final component, and the
// driver's own per-group rewrites (folded chalcogen chains, explicit out-atoms,
// epoxy-like locants, multi-radicals) with its consistency checks.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {}
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  void process_word() { process_word_components(state, first("word"), 1); }
};

std::string run_word(const std::string& xml) {
  return error_of([&] {
    Tree t(xml);
    t.process_word();
  });
}

TEST(ComponentProcess, WordsAndFinalComponent) {
  {  // a functional term only sets the word rule; its groups get no fragments
    Tree t("<wordRule wordRule=\"simple\"><word type=\"functionalTerm\"><root><group value=\"C\">x</group></root></word>"
           "</wordRule>");
    t.process_word();
    EXPECT_EQ(t.state.word_rule, "simple");
    EXPECT_EQ(t.state.frag_of(t.first("group")), nullptr);
  }
  {  // the last word is processed first: the first word's rule is the one left
    Tree t("<molecule><wordRule wordRule=\"first\"><word type=\"full\"><root><group value=\"C\" labels=\"numeric\">meth"
           "</group></root></word></wordRule><wordRule wordRule=\"second\"><word type=\"full\"><root><group value=\"O\">ox"
           "</group></root></word></wordRule></molecule>");
    component_process(t.state, t.root.get());
    EXPECT_EQ(t.state.word_rule, "first");
    for (PtNode* g : t.root->descendants_named("group")) EXPECT_NE(t.state.frag_of(g), nullptr);
  }
  EXPECT_EQ(run_word("<word><root><group value=\"C\"/></root><root><group value=\"C\"/></root></word>"),
            "Multiple roots, but only 0 or 1 were expected");
  EXPECT_EQ(run_word("<word><substituent><group value=\"C\"/></substituent><bracket><hyphen/></bracket></word>"),
            "Unable to find finalSubOrRootInWord");
  EXPECT_EQ(run_word("<word><root><group type=\"ring\" value=\"C1CC1\">cycloprop</group><hyphen/>"
                     "<group type=\"ring\" value=\"C1CCC1\">cyclobut</group>"
                     "</root></word>"),
            "Unable to combine ring components: cycloprop and cyclobut");
}

TEST(ComponentProcess, PerGroupRewrites) {
  {  // "di" + "oxy" at the front of a substituent become one two-oxygen chain
    Tree t("<word><substituent><multiplier type=\"basic\" value=\"2\">di</multiplier><group value=\"O\">oxy</group>"
           "</substituent><root><group value=\"CC\" labels=\"numeric\">eth</group></root></word>");
    t.process_word();
    PtNode* g = t.first("group");
    EXPECT_EQ(g->value, "dioxy");
    EXPECT_EQ(g->attribute_or("value", ""), "OO");
    EXPECT_EQ(g->attribute_or("labels", ""), "numeric");
    EXPECT_FALSE(g->attribute("outIDs"));
    EXPECT_EQ(t.first("multiplier"), nullptr);
    const Frag* f = t.state.frag_of(g);
    ASSERT_EQ(f->out_atoms.size(), 2u);
    EXPECT_GE(f->bond_id_between(f->out_atoms[0].atom, f->out_atoms[1].atom), 0);
  }
  {  // after a multi-radical of the same count the multiplier stays a multiplier
    Tree t("<word><substituent><group value=\"C\" isAMultiRadical=\"2\">x</group></substituent><substituent>"
           "<multiplier type=\"basic\" value=\"2\">di</multiplier><group value=\"O\">oxy</group></substituent>"
           "<root><group value=\"CC\" labels=\"numeric\">eth</group></root></word>");
    t.process_word();
    EXPECT_EQ(t.root->descendants_named("group")[1]->value, "oxy");
  }
  {  // explicit out-atoms in the order written
    Tree t("<word><root><group value=\"CCC\" outIDs=\"1,3\" labels=\"numeric\">prop</group></root></word>");
    t.process_word();
    const Frag* f = t.state.frag_of(t.first("group"));
    ASSERT_EQ(f->out_atoms.size(), 2u);
    EXPECT_EQ(f->first_locant_at(f->out_atoms[0].atom), "1");
    EXPECT_EQ(f->first_locant_at(f->out_atoms[1].atom), "3");
    EXPECT_TRUE(f->out_atoms[0].set_explicitly);
    EXPECT_FALSE(t.first("group")->attribute("outIDs"));
    EXPECT_EQ(t.first("group")->attribute_or("isAMultiRadical", ""), "2");
  }
  {  // an epoxy-like group takes its two locants
    Tree t("<word><substituent><locant>2,3</locant><group subType=\"epoxyLike\" value=\"O\" outIDs=\"1,1\">epoxy</group>"
           "</substituent><root><group value=\"CCCC\" labels=\"numeric\">but</group></root></word>");
    t.process_word();
    const Frag* f = t.state.frag_of(t.first("group"));
    ASSERT_EQ(f->out_atoms.size(), 2u);
    EXPECT_EQ(f->out_atoms[0].locant, "2");
    EXPECT_EQ(f->out_atoms[1].locant, "3");
    EXPECT_EQ(t.first("substituent")->attribute_or("locant", ""), "2");
    EXPECT_EQ(t.first("locant"), nullptr);
  }
  {  // one open position and no out-atom suffix: no multi-radical
    Tree t("<word><root><group value=\"CC\" outIDs=\"1\" labels=\"numeric\">eth</group></root></word>");
    t.process_word();
    EXPECT_FALSE(t.first("group")->attribute("isAMultiRadical"));
  }
  EXPECT_EQ(run_word("<word><root><group value=\"CC\" outIDs=\"x\">eth</group></root></word>"), "invalid stoi argument");
}

// Whole names through the real pipeline, one or two per kind of step the driver runs.
TEST(ComponentProcess, WholeNamesBuildTheirStructures) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const std::pair<const char*, const char*> names[] = {
      {"glycine", "NCC(=O)O"},
      {"glycylglycine", "NCC(=O)NCC(=O)O"},
      {"D-alanine", "C[C@@H](N)C(=O)O"},
      {"L-tryptophan", "N[C@@H](Cc1c[nH]c2ccccc12)C(=O)O"},
      {"beta-D-glucopyranose", "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O"},
      {"L-arabinose", "O=C[C@H](O)[C@@H](O)[C@@H](O)CO"},
      {"sodium hydroxide", "[Na+].[OH-]"},
      {"acetyl chloride", "CC(=O)Cl"},
      {"methyl iodide", "CI"},
      {"biphenylene", "c1ccc2c(c1)-c1ccccc1-2"},
      {"indan-1-one", "O=C1CCc2ccccc21"},
      {"2,2'-bipyridine", "c1ccc(nc1)-c1ccccn1"},
      {"[1,1'-biphenyl]-4,4'-diamine", "Nc1ccc(cc1)-c1ccc(N)cc1"},
      {"2-methylpropan-2-ol", "CC(C)(C)O"},
      {"adamantane", "C1C2CC3CC1CC(C2)C3"},
      {"ethanethiol", "CCS"},
      {"dimethyl carbonate", "COC(=O)OC"},
      {"sodium carbonate", "[Na+].[Na+].[O-]C([O-])=O"},
      {"sulfuric acid", "OS(=O)(=O)O"},
      {"dimethyl sulfate", "COS(=O)(=O)OC"},
      {"trisodium phosphate", "[Na+].[Na+].[Na+].[O-]P([O-])([O-])=O"},
      {"sodium hypochlorite", "[Na+].[O-]Cl"},
      {"sodium sulfite", "[Na+].[Na+].[O-]S([O-])=O"},
      {"benzenecarbothioamide", "NC(=S)c1ccccc1"},
      {"ethanimidic acid", "CC(=N)O"},
      {"spirobi[cyclopentane]", "C1CCC2(C1)CCCC2"},
      {"1,1'-spirobi[indene]", "C1=CC2(C=CC3=CC=CC=C23)C2=CC=CC=C12"},
      {"2,2',3,3'-tetrahydro-1,1'-spirobi[indene]", "C1CC2(CCc3ccccc32)c2ccccc21"},
      {"1,1'-spirobi[cyclohexane]-4-ol", "OC1CCC2(CC1)CCCCC2"},
      {"spiro[cyclohexane-1,1'-indene]", "C1CCC2(CC1)C=Cc1ccccc12"},
      {"spiro[cyclopentane-1,1'-cyclohexane]", "C1CCC2(CC1)CCCC2"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, smiles] : names) {
    try {
      pairs.push_back({write_smiles(parse_name(name).graph), smiles});
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
  }
  fixture::expect_rdkit_equal(pairs);
  // a skeleton whose implied configuration is not written down: refused, not built flat
  EXPECT_THROW(parse_name("olean-12-en-3beta-ol"), std::runtime_error);
  // a centre written in front of a substituent whose own atom of that locant cannot
  // carry it: refused or read right, never read without its centre
  std::vector<std::pair<std::string, std::string>> right_or_refused;
  try {
    right_or_refused.push_back({write_smiles(parse_name("(1S)-1-phenylethan-1-amine").graph), "C[C@H](N)c1ccccc1"});
  } catch (const std::runtime_error&) {
  }
  if (!right_or_refused.empty()) fixture::expect_rdkit_equal(right_or_refused);
}

}  // namespace
}  // namespace quorvane::naming
