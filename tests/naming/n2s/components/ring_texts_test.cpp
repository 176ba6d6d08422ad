// Ring SMILES texts of component generation (von Baeyer, spiro, annulenes, the
// semi-trivial fused hydrocarbons, cyclo) and the group passes that write them.
// Each text is checked as written and against RDKit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/oracle.h"
#include "naming/n2s/components/component_generation.h"
#include "naming/n2s/parse/name_normalisation.h"
#include "naming/n2s/parse/word_trees.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

// The class name goes in the element's value and the count in the multiplier before it, as the
// parser would deliver them. The pass merges the two into one group, which is why the result is
// read from child 0.
std::string semi_trivial(const char* cls, int count) {
  const std::string xml = "<root><multiplier value=\"" + std::to_string(count) +
                          "\">m</multiplier><hydrocarbonFusedRingSystem value=\"" + cls +
                          "\">s</hydrocarbonFusedRingSystem></root>";
  auto root = parse_tree_from_xml(xml);
  build_semi_trivial_hydrocarbon_rings(root.get());
  return root->children.at(0)->attribute_or("value", "");
}

// The token is passed with its brackets, because reading the size from them is part of what is
// tested. A bad token leaves this helper as an exception.
std::string annulene(const char* token) {
  auto root = parse_tree_from_xml(std::string("<root><annulen>") + token + "</annulen></root>");
  build_semi_trivial_hydrocarbon_rings(root.get());
  return root->children.at(0)->attribute_or("value", "");
}

// The ring SMILES of a retained name's group, as the parser's first reading has it.
std::string retained(const char* name) {
  // Goes through the readings in order and takes the first ring group found. The guard also skips
  // readings whose first group is something else, such as a chain.
  for (auto& tree : build_word_trees(normalise_name(name), false))
    if (PtNode* g = fixture::first_named(*tree, "group"); g && g->attribute_or("subType", "") == "ring")
      return g->attribute_or("value", "");
  return "";
}

TEST(RingTexts, VonBaeyerNumbering) {
  const std::string c8(8, 'C');
  // Atom 1 opens closure 1 and atom 4 opens closure 2. Atom 6 ends the branch by closing 1, which
  // completes the main ring of six. Atoms 7 and 8 are the main bridge and close 2 on atom 4. The
  // text order is thus the locant order.
  EXPECT_EQ(von_baeyer_smiles(c8, "cyclo[2.2.2]", 2), "C1(CCC2CC1)CC2");
  EXPECT_EQ(von_baeyer_smiles("CCCCCCC", "cyclo[2.2.1]", 2), "C1(CCC2CC1)C2");
  // A main bridge of no atoms leaves nothing to carry the closing digit, so the 2 stands directly
  // behind the branch and belongs to atom 1. It makes the bond from atom 1 to atom 3.
  EXPECT_EQ(von_baeyer_smiles("CCCC", "cyclo[1.1.0]", 2), "C1(CC2C1)2");
  // The secondary bridge has no atoms either, so it is a plain bond: atom 2 opens closure 3 and
  // atom 6 closes it. The next check gives the same text for "02,6", written without the caret.
  EXPECT_EQ(von_baeyer_smiles("CCCCCCC", "cyclo[2.2.1.0^2,6]", 3), "C1(C3CC2CC31)C2");
  EXPECT_EQ(von_baeyer_smiles("CCCCCCC", "cyclo[2.2.1.02,6]", 3), "C1(C3CC2CC31)C2");
  // The secondary bridge has one atom, which comes after a dot. Atom 10, "C34", is joined solely
  // by its closures: 3 leads to atom 7 and 4 to atom 3.
  EXPECT_EQ(von_baeyer_smiles("CCCCCCCCCC", "cyclo[3.3.1.1^3,7]", 3), "C1(CC4CC2CC3C1)C2.C34");
  // The bridge lengths are used in the order written and are not sorted. The first bridge has one
  // atom, so the second bridgehead is atom 3 and not atom 4.
  EXPECT_EQ(von_baeyer_smiles("CCCCCCC", "cyclo[1.2.2]", 2), "C1(CC2CC1)CC2");
  // A bracket atom is six characters long but counts as one, and the closure digits go behind its
  // bracket.
  EXPECT_EQ(von_baeyer_smiles("[SiH?][SiH?][SiH?][SiH?][SiH?][SiH?][SiH?][SiH?]", "cyclo[2.2.2]", 2),
            "[SiH?]1([SiH?][SiH?][SiH?]2[SiH?][SiH?]1)[SiH?][SiH?]2");
  // A secondary bridge on the atom of another secondary bridge waits for a later sweep.
  EXPECT_EQ(von_baeyer_smiles(std::string(12, 'C'), "cyclo[4.4.0.1^2,5.1^7,11]", 4),
            "C1(C4CCC3C2C6CCC1)2.C354.C56");
  // One digit is written as it is. From two digits on SMILES needs the percent sign, or 12 would
  // be read as closures 1 and 2.
  EXPECT_EQ(ring_closure_label(9), "9");
  EXPECT_EQ(ring_closure_label(12), "%12");
  EXPECT_EQ(split_chain_atoms("C[SiH?]ON"), (std::vector<std::string>{"C", "[SiH?]", "O", "N"}));
  const char* deferred = "ZODEV port: deferred feature: ";
  struct Bad {
    const char* chain;
    const char* descriptor;
    int rings;
    std::string message;
  };
  // The ring count must be one less than the number of bridges, and the chain must have two atoms
  // more than the bridge lengths add up to. [2.2.2] needs 8 atoms, so 7 are refused. In the last
  // row the sizes agree, but position 9 lies beyond a chain of 7.
  for (const Bad& b : std::vector<Bad>{
           {"CCCCCCCC", "cyclo2.2.2", 2, "Invalid vonBaeyer descriptor: cyclo2.2.2"},
           {"CCCCCCCC", "cyclo]2.2.2[", 2, "Invalid vonBaeyer descriptor: cyclo]2.2.2["},
           {"CCCCCCC", "cyclo[2.2.2]", 2, "Disagreement between lengths of bridges and chain length"},
           {"CCCCCCCC", "cyclo[2.2.2]", 3, "Disagreement between number of rings and number of bridges"},
           {"CCCCCCC", "cyclo[2.2.1.0^2]", 3, std::string(deferred) + "missing locant end for vonBaeyer secondary bridge"},
           {"CCCCCCC", "cyclo[2.2.1.02345,6]", 3, std::string(deferred) + "unsupported vonBaeyer locant description"},
           {"CCCCCCC", "cyclo[2.2.1.x,6]", 3, std::string(deferred) + "malformed vonBaeyer secondary bridge descriptor"},
           {"CCCCCCC", "cyclo[2.2.1.0^2,9]", 3, std::string(deferred) + "bridge position not on chain"},
       })
    EXPECT_EQ(error_of([&] { von_baeyer_smiles(b.chain, b.descriptor, b.rings); }), b.message) << b.descriptor;
}

TEST(RingTexts, VonBaeyerAndSpiroPasses) {
  const std::string group = "<group type=\"chain\" value=\"CCCCCCCC\" usableAsAJoiner=\"yes\" labels=\"numeric\">oct</group>";
  // Runs the pass with the given element before the descriptor. An exception comes back as its
  // message with "!" in front, the same form that fixture::after_pass gives, so results and
  // failures can both be compared as text.
  auto vb = [&](const std::string& before) {
    auto root = parse_tree_from_xml("<root>" + before + "<vonBaeyer>cyclo[2.2.2]</vonBaeyer><locant>2</locant>" +
                                    group + "</root>");
    PtNode* vbn = root->children_named("vonBaeyer").at(0);
    // This is null when nothing stands before the descriptor, and the last case below passes that
    // on to check for the refusal.
    PtNode* m = vbn->previous_sibling();
    try {
      // The group is looked up by name because a locant stands between it and the descriptor.
      apply_von_baeyer_descriptor(fixture::first_named(*root, "group"), m, vbn);
    } catch (const std::exception& e) {
      return std::string("!") + e.what();
    }
    return parse_tree_to_xml(*root);
  };
  // Multiplier and descriptor are used up, while the locant and the labels stay. The group turns
  // from a chain into a ring and loses its joiner mark.
  EXPECT_EQ(vb("<multiplier type=\"VonBaeyer\" value=\"2\">bi</multiplier>"),
            "<root><locant>2</locant><group type=\"ring\" value=\"C1(CCC2CC1)CC2\" labels=\"numeric\">oct</group></root>");
  EXPECT_EQ(vb("<multiplier type=\"basic\" value=\"2\">di</multiplier>"),
            "!ZODEV port: deferred feature: vonBaeyer systems beyond simple bicyclo");
  EXPECT_EQ(vb("<multiplier type=\"VonBaeyer\" value=\"1\">mono</multiplier>"),
            "!ZODEV port: deferred feature: vonBaeyer multiplier must be bi- or higher");
  EXPECT_EQ(vb(""), "!ZODEV port: deferred feature: vonBaeyer systems beyond simple bicyclo");

  auto spiro = [](const std::string& prefix, const char* descriptor, int carbons) {
    const std::string xml = "<root>" + prefix + "<spiro>" + descriptor + "</spiro><group value=\"" +
                            std::string(size_t(carbons), 'C') + "\" usableAsAJoiner=\"yes\">c</group></root>";
    // The descriptor is taken as the element directly before the group. A multiplier, if there is
    // one, stands before the descriptor and is for the pass to find.
    return fixture::after_pass(xml, "group", [](PtNode* g) { apply_spiro_descriptor(g, g->previous_sibling()); });
  };
  // Four atoms and the spiro atom close ring 0, which has five members. The spiro atom then opens
  // closure 1 for the five atoms in the branch, a ring of six. That makes 4 + 5 + 1 = 10 atoms.
  EXPECT_EQ(spiro("", "spiro[4.5]", 10), "<root><group value=\"C0CCCC10(CCCCC1)\" type=\"ring\">c</group></root>");
  // The superscripts name the spiro atom that a segment returns to. Four atoms lead back to atom
  // 8, then two lead back to atom 5. The segments have 12 atoms, and the multiplier 2 adds two
  // spiro atoms to make 14.
  EXPECT_EQ(spiro("<multiplier type=\"basic\" value=\"2\">di</multiplier>", "spiro[4.2.4^8.2^5]", 14),
            "<root><group value=\"C0CCCC10(CCC2(CCCC2)CC1)\" type=\"ring\">c</group></root>");
  // Without superscripts the open spiro atoms are closed from the latest back: two atoms return to
  // atom 5, and the last one returns to atom 3.
  EXPECT_EQ(spiro("<multiplier type=\"basic\" value=\"2\">di</multiplier>", "spiro[2.1.2.1]", 8),
            "<root><group value=\"C0CC10(CC2(CC2)C1)\" type=\"ring\">c</group></root>");
  // The multiplier says two spiro atoms, so the sum is 4 + 5 + 2 = 11 although the descriptor has
  // segments for one.
  EXPECT_EQ(spiro("<multiplier type=\"basic\" value=\"2\">di</multiplier>", "spiro[4.5]", 10),
            "!Disagreement between number of atoms in spiro descriptor: 11 and chain length: 10");
  // Not counted: a multiplier of another type stays where it is.
  EXPECT_EQ(spiro("<multiplier type=\"group\" value=\"2\">bis</multiplier>", "spiro[4.5]", 10),
            "<root><multiplier type=\"group\" value=\"2\">bis</multiplier>"
            "<group value=\"C0CCCC10(CCCCC1)\" type=\"ring\">c</group></root>");
  EXPECT_EQ(spiro("", "spiro4.5", 10), "!Invalid spiro descriptor: spiro4.5");
  EXPECT_EQ(spiro("", "spiro[]", 1), "!Invalid spiro descriptor: spiro[]");
  EXPECT_EQ(spiro("", "spiro[4.x]", 10), "!Invalid spiro descriptor entry: x");
  // The length is right, 4 + 2 + 1 = 7, so it is the superscript that fails: there is no atom 9.
  EXPECT_EQ(spiro("", "spiro[4.2^9]", 7),
            "!Unable to find atom corresponding to number indicated by superscript in spiro descriptor");
  // With no caret, "05" is split after the zero into no atoms and superscript 5, while "48" is
  // read whole as a count. The superscripted flag records whether a caret was written, so an
  // inferred 5 can be told from a marked 8.
  const auto unmarked = parse_spiro_descriptor("spiro[05.48.4^8]");
  ASSERT_EQ(unmarked.size(), 3u);
  EXPECT_EQ(unmarked[0].atoms, 0);
  EXPECT_EQ(unmarked[0].superscript, 5);
  EXPECT_FALSE(unmarked[0].superscripted);
  EXPECT_EQ(unmarked[1].atoms, 48);
  EXPECT_EQ(unmarked[1].superscript, 0);
  EXPECT_TRUE(unmarked[2].superscripted);
  EXPECT_EQ(unmarked[2].superscript, 8);
}

TEST(RingTexts, AnnulenesAndSemiTrivialFusedHydrocarbons) {
  // The first two atoms are written out and the other 16 repeated, 18 in all. The closing digit
  // follows the last one.
  EXPECT_EQ(annulene("[18]annulen"), "c1c" + std::string(16, 'c') + "1");
  // The triple bond takes the first two atoms, which are written in capitals, and eight aromatic
  // atoms follow.
  EXPECT_EQ(annulene("[10]annulyn"), "C1#Ccccccccc1");
  // The smallest size accepted; 2 is refused in the table below.
  EXPECT_EQ(annulene("[3]annulen"), "c1cc1");
  // A round opening bracket and capital letters are both accepted.
  EXPECT_EQ(annulene("(18]ANNULEN"), "c1c" + std::string(16, 'c') + "1");
  // The lambda copies the token into a capture of its own because C++17 does not let a lambda
  // capture a structured binding directly.
  for (auto [token, message] : {std::pair{"[2]annulen", "Invalid annulene size"},
                                {"[18]annulenx", "Invalid annulen tag"},
                                {"18annulen", "Invalid annulen tag"},
                                {"[18annulen", "Invalid annulen tag"},
                                {"[8]annul", "Invalid annulen tag"}})
    EXPECT_EQ(error_of([t = token] { annulene(t); }), message) << token;
  // Linear fusion: closures 1 to 4 are opened on the way out along one edge and closed in reverse
  // on the way back, so they nest. The count is the number of rings.
  EXPECT_EQ(semi_trivial("polyacene", 4), "c1cccc2cc3cc4ccccc4cc3cc12");
  EXPECT_EQ(semi_trivial("polyaphene", 4), "c1cccc2ccc3cc4ccccc4cc3c12");
  EXPECT_EQ(semi_trivial("polyaphene", 5), "c1cccc2cc3ccc4cc5ccccc5cc4c3cc12");
  // For this class the count is the size of both rings and not their number. Two rings of five
  // share two atoms, which makes 5 + 5 - 2 = 8 atoms.
  EXPECT_EQ(semi_trivial("polyalene", 5), "c1ccc2cccc12");
  // The count is the number of benzene rings. Two of them are joined through a ring of four, made
  // of the atoms that carry closures 2, 3, 3 and 12.
  EXPECT_EQ(semi_trivial("polyphenylene", 2), "c1cccc2c3ccccc3c12");
  EXPECT_EQ(semi_trivial("polyhelicene", 4), "c1cccc2ccc3ccc4ccccc4c3c12");
  // The tenth closure needs the percent form. "c1cccc2" has 7 characters, the seven steps "cc3" to
  // "cc9" add 21, and two more atoms put the percent sign at position 30.
  EXPECT_EQ(semi_trivial("polyacene", 10).find("%10"), 30u);
  // The known classes are each tried with a count one below the smallest that is used successfully
  // in this file, so the rows fix the lower limits.
  for (auto [cls, count, message] :
       {std::tuple{"polyacene", 3, "Invalid polyacene"}, {"polyaphene", 3, "Invalid polyaphene"},
        {"polyalene", 4, "Invalid polyalene"}, {"polyphenylene", 1, "Invalid polyphenylene"},
        {"polynaphthylene", 2, "Invalid polynaphthylene"}, {"polyhelicene", 3, "Invalid polyhelicene"},
        {"polyx", 4, "Unknown semi-trivially named hydrocarbon fused ring system"}})
    EXPECT_EQ(error_of([c = cls, n = count] { semi_trivial(c, n); }), message) << cls;
  // A count is required: without a multiplier before it the element is refused.
  EXPECT_EQ(fixture::after_pass("<root><hydrocarbonFusedRingSystem value=\"polyacene\"/></root>", "root",
                             build_semi_trivial_hydrocarbon_rings),
            "!Invalid semi-trivially named hydrocarbon fused ring system");
  // The multiplier's text is joined to the element's, "tetra" and "cen", so the group still reads
  // like the name. The locant before them is not touched.
  EXPECT_EQ(fixture::after_pass("<root><locant>1</locant><multiplier value=\"4\">tetra</multiplier>"
                             "<hydrocarbonFusedRingSystem value=\"polyacene\">cen</hydrocarbonFusedRingSystem></root>",
                             "root", build_semi_trivial_hydrocarbon_rings),
            "<root><locant>1</locant><group value=\"c1cccc2cc3cc4ccccc4cc3cc12\" labels=\"fusedRing\" type=\"ring\" "
            "subType=\"hydrocarbonFusedRingSystem\">tetracen</group></root>");
}

TEST(RingTexts, CycloOrthoMetaParaBridgesAndPhanes) {
  // The helper places the cyclo element directly before the chain, where the pass takes it from.
  auto cyclo = [](const char* value) {
    return fixture::after_pass(std::string("<root><cyclo/><group value=\"") + value + "\" usableAsAJoiner=\"yes\"/></root>",
                            "group", [](PtNode* g) { cyclise_chain(g, g->previous_sibling()); });
  };
  EXPECT_EQ(cyclo("CCC"), "<root><group value=\"C1CC1\" type=\"ring\"/></root>");
  // A ring of six also gets the labels ortho, meta and para on atoms 2, 3 and 4, next to their
  // numbers. Rings of three get no labels. The ring with oxygen below shows that the size decides,
  // not the elements.
  EXPECT_EQ(cyclo("CCCCCC"), "<root><group value=\"C1CCCCC1\" labels=\"1/2,ortho/3,meta/4,para/5/6\" type=\"ring\"/></root>");
  EXPECT_EQ(cyclo("[SiH?][SiH?][SiH?]"), "<root><group value=\"[SiH?]1[SiH?][SiH?]1\" type=\"ring\"/></root>");
  EXPECT_EQ(cyclo("O[SiH?]O[SiH?]O[SiH?]"),
            "<root><group value=\"O1[SiH?]O[SiH?]O[SiH?]1\" labels=\"1/2,ortho/3,meta/4,para/5/6\" type=\"ring\"/></root>");
  // The closure digit goes after the whole symbol "Cl", not after its first letter.
  EXPECT_EQ(cyclo("ClCC"), "<root><group value=\"Cl1CC1\" type=\"ring\"/></root>");
  EXPECT_EQ(cyclo("CC"), "!Heteroatom chain too small to create a ring: 2");

  // A leading "1," is written when two positions are wanted: with a multiplier of 2 before the
  // group, two outIDs, or a suffix multiplied by 2. With one position or three, the word stands
  // alone. The letter is matched in either case.
  for (auto [in, out] : {
           std::pair{"<root><orthoMetaPara>o-</orthoMetaPara><multiplier value=\"2\">di</multiplier><group/></root>",
                     "<root><locant type=\"orthoMetaPara\">1,ortho</locant><multiplier value=\"2\">di</multiplier>"
                     "<group/></root>"},
           {"<root><orthoMetaPara>O-</orthoMetaPara><group/></root>",
            "<root><locant type=\"orthoMetaPara\">ortho</locant><group/></root>"},
           {"<root><orthoMetaPara>m-</orthoMetaPara><group outIDs=\"1,2\"/></root>",
            "<root><locant type=\"orthoMetaPara\">1,meta</locant><group outIDs=\"1,2\"/></root>"},
           {"<root><orthoMetaPara>m-</orthoMetaPara><group outIDs=\"1\"/></root>",
            "<root><locant type=\"orthoMetaPara\">meta</locant><group outIDs=\"1\"/></root>"},
           {"<root><orthoMetaPara>p-</orthoMetaPara><group/><multiplier value=\"2\"/><infix/><suffix/></root>",
            "<root><locant type=\"orthoMetaPara\">1,para</locant><group/><multiplier value=\"2\"/><infix/><suffix/></root>"},
           {"<root><orthoMetaPara>p-</orthoMetaPara><group/><multiplier value=\"3\"/><infix/><suffix/></root>",
            "<root><locant type=\"orthoMetaPara\">para</locant><group/><multiplier value=\"3\"/><infix/><suffix/></root>"},
           {"<root><orthoMetaPara>x-</orthoMetaPara><group/></root>", "!x- was not identified as ortho/meta/para"}})
    EXPECT_EQ(fixture::after_pass(in, "root", convert_ortho_meta_para), out) << in;

  // The stem becomes a bridge when the bridge-forming o and a further group follow. The value
  // gains an open bond at both ends, "CC" to "-CC-", and the unsaturator and the o are used up.
  // The other two trees lack part of that sequence and stay unchanged.
  for (auto [in, out] : {
           std::pair{"<root><group subType=\"alkaneStem\" value=\"CC\">eth</group><unsaturator value=\"1\">an</unsaturator>"
                     "<bridgeFormingO>o</bridgeFormingO><group/></root>",
                     "<root><fusedRingBridge subType=\"alkaneStem\" value=\"-CC-\">eth</fusedRingBridge><group/></root>"},
           {"<root><group subType=\"alkaneStem\" value=\"CC\"/><unsaturator/><locant/></root>",
            "<root><group subType=\"alkaneStem\" value=\"CC\"/><unsaturator/><locant/></root>"},
           {"<root><group subType=\"alkaneStem\" value=\"CC\"/><bridgeFormingO/></root>",
            "<root><group subType=\"alkaneStem\" value=\"CC\"/><bridgeFormingO/></root>"}})
    EXPECT_EQ(fixture::after_pass(in, "group", convert_ring_bridge_prefix), out) << in;

  // The multiplier gives the number of nodes, written as that many carbons. Two nodes are enough
  // for an open chain but not behind cyclo, and a single node is refused without cyclo as well.
  for (auto [in, out] : {
           std::pair{"<root><cyclo/><multiplier value=\"2\">di</multiplier><group subType=\"phane\">phane</group></root>",
                     "!Phane skeleton has too few nodes: 2"},
           {"<root><multiplier value=\"2\">di</multiplier><group subType=\"phane\">phane</group></root>",
            "<root><group subType=\"phane\" value=\"CC\">phane</group></root>"},
           {"<root><multiplier value=\"1\">mono</multiplier><group subType=\"phane\">phane</group></root>",
            "!Phane skeleton has too few nodes: 1"},
           {"<root><group subType=\"phane\">phane</group></root>",
            "!Expected a multiplier indicating the number of nodes before phane"}})
    EXPECT_EQ(fixture::after_pass(in, "group", build_phane_skeleton_chain), out) << in;
}

// Every ring text above, read by RDKit: its formula and its skeleton (all bonds made
// single, so that the Kekule form RDKit picks for an aromatic text does not count)
// equal those of the SMILES written for the name; von Baeyer texts also put the
// bridgeheads at their locants.
TEST(RingTexts, AgreeWithRdkit) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  struct Ring {
    std::string text;
    std::string reference;  // SMILES, or "formula:" + formula
    std::string degree3;    // 0-based atoms of the text that must have three ring bonds
  };
  // The indices in the third field are locants minus one: bridgeheads 1 and 4 of the bicyclo
  // systems become "0,3". An empty field skips that check. A reference given as a formula checks
  // composition alone, so such a row does not compare the skeleton.
  const std::vector<Ring> rings = {
      {von_baeyer_smiles("CCCCCCCC", "cyclo[2.2.2]", 2), "C1CC2CCC1CC2", "0,3"},
      {von_baeyer_smiles("CCCCCCC", "cyclo[2.2.1]", 2), "C1CC2CCC1C2", "0,3"},
      {von_baeyer_smiles("CCCC", "cyclo[1.1.0]", 2), "C1C2CC12", "0,2"},
      {von_baeyer_smiles("CCCCCCC", "cyclo[2.2.1.0^2,6]", 3), "formula:C7H10", "0,1,3,5"},
      {von_baeyer_smiles("CCCCCCCCCC", "cyclo[3.3.1.1^3,7]", 3), "C1C2CC3CC1CC(C2)C3", "0,2,4,6"},
      {von_baeyer_smiles("CCCCCCCCCC", "cyclo[3.3.1.1^3,7]", 3), "formula:C10H16", ""},
      {von_baeyer_smiles(std::string(12, 'C'), "cyclo[4.4.0.1^2,5.1^7,11]", 4), "formula:C12H18", "0,1,4,5,6,10"},
      {"C0CCCC10(CCCCC1)", "C1CCC2(C1)CCCCC2", ""},
      {"C0CCCC10(CCC2(CCCC2)CC1)", "C1CCC2(C1)CCC1(CCCC1)CC2", ""},
      {"C0CC10(CC2(CC2)C1)", "C1CC12CC1(CC1)C2", ""},
      {semi_trivial("polyacene", 4), "c1ccc2cc3cc4ccccc4cc3cc2c1", ""},
      {semi_trivial("polyacene", 5), "c1ccc2cc3cc4cc5ccccc5cc4cc3cc2c1", ""},
      {semi_trivial("polyaphene", 4), "c1ccc2c(c1)ccc1cc3ccccc3cc12", ""},
      {semi_trivial("polyaphene", 5), "c1ccc2cc3c(ccc4cc5ccccc5cc43)cc2c1", ""},
      {semi_trivial("polyalene", 5), "C1=CC2=CC=CC2=C1", ""},
      {semi_trivial("polyalene", 7), "formula:C12H10", ""},
      {semi_trivial("polyphenylene", 2), "c1ccc2c(c1)-c1ccccc1-2", ""},
      {semi_trivial("polyphenylene", 4), "formula:C24H16", ""},
      {semi_trivial("polynaphthylene", 3), "formula:C30H18", ""},
      {semi_trivial("polyhelicene", 4), "c1ccc2c(c1)ccc1ccc3ccccc3c12", ""},
      {semi_trivial("polyhelicene", 6), "formula:C26H16", ""},
      {annulene("[18]annulen"), "formula:C18H18", ""},
      {annulene("[10]annulyn"), "formula:C10H8", ""},
      {"C1CCCCC1", "C1CCCCC1", ""},
      // The retained names read from the grammar agree with the generated texts.
      {retained("tetracene"), semi_trivial("polyacene", 4), ""},
      {retained("pentacene"), semi_trivial("polyacene", 5), ""},
      {retained("pentalene"), semi_trivial("polyalene", 5), ""},
      {retained("heptalene"), semi_trivial("polyalene", 7), ""},
      {retained("biphenylene"), semi_trivial("polyphenylene", 2), ""},
  };
  // The arguments come in threes: text, reference and index list. Formula and skeleton are
  // compared together because the skeleton has its hydrogens and bond orders stripped and could
  // not tell a saturated ring from an aromatic one. One line is printed per text, including for
  // one that RDKit cannot read.
  const std::string script =
      "import sys\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem.rdMolDescriptors import CalcMolFormula\n"
      "def skeleton(m):\n"
      "    s = Chem.RWMol(m)\n"
      "    for b in s.GetBonds():\n"
      "        b.SetBondType(Chem.BondType.SINGLE); b.SetIsAromatic(False)\n"
      "    for a in s.GetAtoms():\n"
      "        a.SetIsAromatic(False); a.SetNoImplicit(True); a.SetNumExplicitHs(0)\n"
      "    return Chem.MolToSmiles(s)\n"
      "args = sys.argv[1:]\n"
      "for i in range(0, len(args), 3):\n"
      "    text, ref, deg = args[i], args[i + 1], args[i + 2]\n"
      "    m = Chem.MolFromSmiles(text)\n"
      "    if m is None:\n"
      "        print('unreadable', text); continue\n"
      "    if ref.startswith('formula:'):\n"
      "        ok = CalcMolFormula(m) == ref[8:]\n"
      "    else:\n"
      "        r = Chem.MolFromSmiles(ref)\n"
      "        ok = CalcMolFormula(m) == CalcMolFormula(r) and skeleton(m) == skeleton(r)\n"
      "    if deg:\n"
      "        want = set(int(x) for x in deg.split(','))\n"
      "        got = set(a.GetIdx() for a in m.GetAtoms() if a.GetDegree() == 3)\n"
      "        ok = ok and want == got\n"
      "    print('ok' if ok else 'differs', text, Chem.MolToSmiles(m), CalcMolFormula(m))\n";
  std::string args;
  // The quotes keep brackets and "#" away from the shell. They also keep an empty third field as
  // an argument of its own; without it the groups of three would shift.
  for (const Ring& r : rings) args += " '" + r.text + "' '" + r.reference + "' '" + r.degree3 + "'";
  const auto out = test::run_python(script, args);
  ASSERT_EQ(out.status, 0);
  std::string expected;
  size_t at = 0;
  // Line n of the output belongs to ring n, since the script prints in input order.
  for (const Ring& r : rings) {
    const size_t end = out.output.find('\n', at);
    const std::string line = out.output.substr(at, end - at);
    EXPECT_EQ(line.substr(0, 3), "ok ") << r.text << " vs " << r.reference << ": " << line;
    // If the output ends early, the position stays at its end. The remaining rings then read an
    // empty line and fail the check with their own text in the message, and substr does not throw.
    at = end == std::string::npos ? out.output.size() : end + 1;
  }
}

}  // namespace
}  // namespace quorvane::naming
