// Polycyclic spiro systems and the tokens of their components: bracketed lists,
// the old method, spirobi/spiroter and dispiroter, with their refusals.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// A ring component as a group element. With numeric labels the atoms are numbered in SMILES order,
// so whichever atom is written first is locant 1; the silinane, oxane and pyrrolidine cases rely
// on this to put their heteroatom at the spiro position.
std::string ring(const std::string& smiles, const std::string& text) {
  return "<group type=\"ring\" labels=\"numeric\" value=\"" + smiles + "\">" + text + "</group>";
}
// Rings of different size, so that the merged structure shows which components took part: six and
// five atoms sharing one give ten.
const std::string kHexane = ring("C1CCCCC1", "cyclohexane");
const std::string kPentane = ring("C1CCCC1", "cyclopentane");
// The value selects how the system is read, while the text is what ends up in the name of the
// merged group. For dispiroter the text also carries the locants, so the two differ there.
std::string descriptor(const std::string& value, const std::string& text) {
  return "<polyCyclicSpiro value=\"" + value + "\">" + text + "</polyCyclicSpiro>";
}
std::string spiro_locant(const std::string& t) { return "<spiroLocant>" + t + "</spiroLocant>"; }
// The brackets are plain character pointers, so a concatenation must already have a std::string on
// its left before it reaches one of them.
const char* kOpen = "<structuralOpenBracket>[</structuralOpenBracket>";
const char* kClose = "<structuralCloseBracket>]</structuralCloseBracket>";

// A tree whose groups all have fragments before processing starts, since joining components works
// on their atoms and not just on the elements.
struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  explicit Tree(const std::string& xml) : root(parse_tree_from_xml(xml)) {
    for (PtNode* g : root->descendants_named("group")) state.build_group_fragment(g);
  }
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  // Calling back() needs at least one group in the tree. After a successful run the merged system
  // is the only group left, so this is also the result.
  PtNode* last_group() { return root->descendants_named("group").back(); }
  std::string smiles() { return write_smiles(state.frag_of(last_group())->graph); }
  void run() { process_polycyclic_spiro(state, root.get()); }
};

// Returns the message of the error, or an empty string if processing succeeded. Parsing and
// fragment building happen inside the try as well, so the comparison with the exact message is
// what proves that the expected step refused.
std::string error_of(const std::string& xml) {
  try {
    Tree t(xml);
    t.run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(SpiroComponents, TokensAndHelpers) {
  {  // locant 3, the group, an unsaturator: the unsaturator takes 3 and acts on the ring
    // The hyphen is a fourth child that is deliberately not passed as a token; it shows that the
    // group returns to its old place among its siblings.
    Tree t("<root><locant>3</locant>" + kHexane + "<unsaturator value=\"2\">en</unsaturator><hyphen/></root>");
    std::vector<PtNode*> tokens;
    // The pointers are collected up front because the call removes elements from the tree; only
    // the group may be used afterwards.
    for (size_t i = 0; i < 3; ++i) tokens.push_back(t.root->children[i].get());
    process_spiro_component_tokens(t.state, tokens);
    EXPECT_EQ(t.first("locant"), nullptr);
    EXPECT_EQ(t.first("unsaturator"), nullptr);  // applied
    ASSERT_EQ(t.root->children.size(), 2u);
    EXPECT_EQ(t.root->children[0]->name, "group");  // back in its place
    EXPECT_EQ(t.root->children[1]->name, "hyphen");
    Frag* f = t.state.frag_of(t.first("group"));
    // An unsaturator at 3 makes the bond from 3 to the next atom, 4, a double bond.
    const int32_t c3 = f->atom_position_by_locant_or_throw("3"), c4 = f->atom_position_by_locant_or_throw("4");
    const BondRecord* b = f->bond_between(c3, c4);
    ASSERT_NE(b, nullptr);
    // A double bond can be stored in two ways at this stage: as order 2 on the bond, or as spare
    // valence on both of its atoms. Either is accepted.
    EXPECT_TRUE(b->order == 2 || (f->spare(c3) && f->spare(c4)));
  }
  {  // a locant with more texts than targets stays
    // Two texts for one unsaturator cannot be assigned, so the locant is still the first child
    // after the call and no error is raised.
    Tree t("<root><locant>2,3</locant>" + kHexane + "<unsaturator value=\"2\">en</unsaturator></root>");
    std::vector<PtNode*> tokens;
    for (const auto& c : t.root->children) tokens.push_back(c.get());
    process_spiro_component_tokens(t.state, tokens);
    ASSERT_NE(t.first("locant"), nullptr);
    EXPECT_EQ(t.root->children.front()->name, "locant");
  }
  {
    // A component without a group has nothing to act on and is an error.
    Tree t("<root><locant>x</locant></root>");
    EXPECT_THROW(process_spiro_component_tokens(t.state, {t.first("locant")}), std::runtime_error);
  }
  {
    BuildState s;
    Frag* f = s.build_smiles_fragment("CCCN", nullptr, "4a/3'/2H/N");
    // Only locants made of a number, with an optional letter or primes, are extended: 4a becomes
    // 4a'' and 3' gains two more primes to become 3'''. 2H and N stay as they are.
    append_to_numeric_locants(*f, "''");
    EXPECT_EQ(f->first_locant_at(f->atom_id_at(1)), "4a''");
    EXPECT_EQ(f->first_locant_at(f->atom_id_at(2)), "3'''");
    EXPECT_EQ(f->first_locant_at(f->atom_id_at(3)), "2H");
    EXPECT_EQ(f->first_locant_at(f->atom_id_at(4)), "N");
  }
  {
    auto root = parse_tree_from_xml("<root><spiroLocant/></root>");
    PtNode* e = root->children[0].get();
    std::string t = "1'(2'H)";
    // The text is an in-out argument: the bracketed hydrogen is cut from "1'(2'H)", leaving "1'",
    // and becomes an element of its own. Here that element is the second child and its locant has
    // lost the prime; the call with 2 and true below puts it first and keeps "2'".
    EXPECT_TRUE(split_spiro_added_hydrogen(e, t, 1, false));
    EXPECT_EQ(t, "1'");
    EXPECT_EQ(root->children[1]->attribute_or("locant", ""), "2");
    t = "1'(2'H)";
    EXPECT_TRUE(split_spiro_added_hydrogen(e, t, 2, true));
    EXPECT_EQ(root->children[0]->attribute_or("locant", ""), "2'");
    t = "1(2)";
    // Without an H the bracket is not an added hydrogen, so the result is false and the text must
    // be untouched.
    EXPECT_FALSE(split_spiro_added_hydrogen(e, t, 1, true));
    EXPECT_EQ(t, "1(2)");
  }
  {
    auto root = parse_tree_from_xml("<root><a/><b/><c/></root>");
    // The stop element is excluded: from a up to c gives only b. When the stop name never occurs,
    // all following siblings are returned, here b and c.
    EXPECT_EQ(following_siblings_until(root->children[0].get(), "c").size(), 1u);
    EXPECT_EQ(following_siblings_until(root->children[0].get(), "z").size(), 2u);
  }
}

TEST(PolycyclicSpiro, Notations) {
  // Results are compared as structures by RDKit, because one molecule can be written as many
  // different SMILES strings.
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  struct Case {
    // An empty text means that the merged group's name is not checked for that case.
    std::string xml, smiles, text;
  };
  // Locants name one atom from each neighbouring component, with primes counting the component. In
  // the dispiro case 1,1' joins ring one to ring two, and 4',1'' joins atom 4 of ring two to ring
  // three: 5 + 6 + 5 atoms less two shared ones make 14. The unprimed "1,1" must give the same
  // result as "1,1'". The last three cases have no brackets; spirobi and the old method also have
  // no locants.
  const Case cases[] = {
      {"<root>" + descriptor("spiro", "spiro") + kOpen + kHexane + spiro_locant("1,1'") + kPentane + kClose + "</root>",
       "C1CCC2(CC1)CCCC2", "spirocyclohexanecyclopentane"},
      {"<root>" + descriptor("spiro", "spiro") + kOpen + kHexane + spiro_locant("1,1") + kPentane + kClose + "</root>",
       "C1CCC2(CC1)CCCC2", ""},
      // the first component's silicon meets the second's carbon: the shared atom is silicon
      {"<root>" + descriptor("spiro", "spiro") + kOpen + ring("[SiH2]1CCCCC1", "silinane") + spiro_locant("1,1'") +
           kPentane + kClose + "</root>",
       "C1CC[Si]2(CC1)CCCC2", ""},
      // three components; the multiplier "di" of dispiro goes
      {"<root><multiplier value=\"2\">di</multiplier>" + descriptor("spiro", "spiro") + kOpen + kPentane +
           spiro_locant("1,1'") + kHexane + spiro_locant("4',1''") + kPentane + kClose + "</root>",
       "C1CCC2(C1)CCC1(CC2)CCCC1", ""},
      {"<root>" + descriptor("spirobi", "spirobi") + kPentane + "</root>", "C1CCC2(C1)CCCC2", "spirobicyclopentane"},
      {"<root>" + descriptor("dispiroter", "1,1':4',1''-dispiroter") + kHexane + "</root>",
       "C1CCC2(CC1)CCC1(CC2)CCCCC1", "dispirotercyclohexane"},
      {"<root>" + kHexane + descriptor("spiroOldMethod", "spiro") + kPentane + "</root>", "C1CCC2(CC1)CCCC2",
       "cyclohexanespirocyclopentane"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    Tree t(c.xml);
    t.run();
    // However many components went in, one group must remain, and every element used up by the
    // notation must be gone, or later steps would read it a second time.
    EXPECT_EQ(t.root->descendants_named("group").size(), 1u) << c.xml;
    EXPECT_EQ(t.first("polyCyclicSpiro"), nullptr) << c.xml;
    EXPECT_EQ(t.first("structuralOpenBracket"), nullptr) << c.xml;
    EXPECT_EQ(t.first("spiroLocant"), nullptr) << c.xml;
    EXPECT_EQ(t.first("multiplier"), nullptr) << c.xml;
    if (!c.text.empty()) {
      EXPECT_EQ(t.last_group()->value, c.text);
    }
    if (!c.smiles.empty()) pairs.push_back({t.smiles(), c.smiles});
  }
  fixture::expect_rdkit_equal(pairs);
  {  // three components with a multiplier of another count: it stays
    // Three components are joined by two spiro atoms, so only a multiplier of 2 belongs to the
    // descriptor. A 3 may mean something else and is kept.
    Tree t("<root><multiplier value=\"3\">tri</multiplier>" + descriptor("spiro", "spiro") + kOpen + kPentane +
           spiro_locant("1,1'") + kHexane + spiro_locant("4',1''") + kPentane + kClose + "</root>");
    t.run();
    EXPECT_NE(t.first("multiplier"), nullptr);
  }
  // an added hydrogen on a spiro locant goes, as locant 2, to the second component
  // (which has no double bond there to take it)
  EXPECT_EQ(error_of("<root>" + descriptor("spiro", "spiro") + kOpen + kHexane + spiro_locant("1,1'(2'H)") + kPentane +
                     kClose + "</root>"),
            "hydrogen addition at locant: 2 was requested, but this atom is not unsaturated");
}

TEST(PolycyclicSpiro, Refusals) {
  // A complete, valid system; on its own it would be accepted, so the error below comes from
  // having two of them.
  const std::string bracketed = descriptor("spiro", "spiro") + kOpen + kHexane + spiro_locant("1,1'") + kPentane + kClose;
  EXPECT_EQ(error_of("<root>" + bracketed + bracketed + "</root>"), "Nested polyspiro systems are not supported");
  EXPECT_EQ(error_of("<root>" + descriptor("spiroquater", "x") + kHexane + "</root>"), "Unsupported spiro system encountered");
  // With the value "spiro" the components must be bracketed; a group directly after the descriptor
  // is refused.
  EXPECT_EQ(error_of("<root>" + descriptor("spiro", "spiro") + kHexane + "</root>"),
            "ZODEV Bug: Open bracket not found where open bracket expeced");
  // Each locant between two components must hold exactly two texts, one for either side.
  EXPECT_EQ(error_of("<root>" + descriptor("spiro", "spiro") + kOpen + kHexane + spiro_locant("1,1',2") + kPentane +
                     kClose + "</root>"),
            "Incorrect number of locants found before component of polycyclic spiro system");
  // Oxygen and nitrogen cannot share one position. This differs from silicon meeting carbon, where
  // the heteroatom simply replaces the carbon.
  EXPECT_EQ(error_of("<root>" + descriptor("spiro", "spiro") + kOpen + ring("O1CCCCC1", "oxane") + spiro_locant("1,1'") +
                     ring("N1CCCC1", "pyrrolidine") + kClose + "</root>"),
            "Disagreement between which element the spiro atom should be");
  // Cyclohexane is numbered 1 to 6, so 9 finds no atom.
  EXPECT_EQ(error_of("<root>" + descriptor("spiro", "spiro") + kOpen + kHexane + spiro_locant("9,1'") + kPentane + kClose +
                     "</root>"),
            "Could not find the atom with locant 9 for use in polycyclic spiro system");
  // Unlike spirobi, spiroter cannot leave its locants out.
  EXPECT_EQ(error_of("<root>" + descriptor("spiroter", "spiroter") + kHexane + "</root>"),
            "Unable to find locant indicating atoms to form polycyclic spiro system!");
  // Spirobi joins two rings and so takes two locants; a third is a mismatch.
  EXPECT_EQ(error_of("<root><locant>1,1',1''</locant>" + descriptor("spirobi", "spirobi") + kHexane + "</root>"),
            "Mismatch between spiro descriptor and number of locants provided");
  // The dispiroter locants are read from the descriptor's own text, and "diter" contains none.
  EXPECT_EQ(error_of("<root>" + descriptor("dispiroter", "diter") + kHexane + "</root>"), "Malformed dispiroter descriptor");
  // The element after the descriptor has to be the group itself; a locant in between is not
  // skipped.
  EXPECT_EQ(error_of("<root>" + descriptor("spirobi", "spirobi") + "<locant>2</locant>" + kHexane + "</root>"),
            "ZODEV bug: group element should of been given to method");
}

}  // namespace
}  // namespace quorvane::naming
