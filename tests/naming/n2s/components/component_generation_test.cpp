// Component generation on whole fixture trees: the driver's order, brackets, the
// special group rules and heteroatom chains with the Hantzsch-Widman checks.
#include "naming/n2s/components/component_generation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "naming/n2s/parse/name_normalisation.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/parse/word_trees.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// One row of the table-driven tests. Where "in" and "out" describe the same tree, the row shows
// that the pass must leave that input alone, which matters as much as the rows that change.
struct Case {
  const char* in;
  const char* out;  // the tree afterwards, or "!" + the message thrown
};

// Runs the whole driver on the molecule element and returns the resulting tree as text. A failure
// comes back as "!" and its message, so successful and refused inputs are compared with the same
// EXPECT_EQ.
std::string generated(const std::string& xml) {
  return fixture::after_pass(xml, "molecule", [](PtNode* m) { component_generate(*m); });
}

// The bracket pass alone over the components in document order.
std::string bracketed(const std::string& xml, int* count = nullptr) {
  return fixture::after_pass(xml, "molecule", [&](PtNode* m) {
    std::vector<PtNode*> components;
    // Visits a node before its children, which yields the components in document order. The lambda
    // calls itself by name, so it needs a declared std::function type; a plain auto variable could
    // not be used inside its own initializer.
    std::function<void(PtNode*)> walk = [&](PtNode* n) {
      if (n->name == "substituent" || n->name == "root") components.push_back(n);
      for (const auto& c : n->children) walk(c.get());
    };
    walk(m);
    std::vector<PtNode*> brackets;
    // The component list is complete before this call because bracket making moves nodes between
    // child lists, and a walk still iterating over those lists would be invalidated. The pointers
    // in both vectors do not own anything; the tree does.
    make_bracket_elements(components, brackets);
    // Stored before the heteroatom prefixes are moved. If bracket making throws, the caller's
    // count keeps its earlier value, so the tests read it only after successful runs.
    if (count) *count = int(brackets.size());
    // Prefix moving needs the finished bracket elements, since it looks for a group that comes
    // after the bracket as a whole.
    for (PtNode* b : brackets) move_heteroatom_prefixes(b);
  });
}

TEST(Brackets, MatchedPairsBecomeBracketElements) {
  int count = 0;
  // The locant in front of the opening bracket applies to the whole bracket, so it becomes the
  // bracket's first child instead of staying with "meth". The hyphen after the closing bracket
  // also ends up inside the new element, behind the substituent. Both bracket tokens disappear.
  // The text stays "2-" because only the bracket pass runs here; trimming the hyphen belongs to
  // another pass of the driver.
  EXPECT_EQ(bracketed("<molecule><word><substituent><locant>2-</locant><openbracket>(</openbracket><group>meth</group>"
                      "<closebracket>)</closebracket><hyphen/></substituent><root><group/></root></word></molecule>",
                      &count),
            "<molecule><word><bracket><locant>2-</locant><substituent><group>meth</group></substituent><hyphen/>"
            "</bracket><root><group/></root></word></molecule>");
  EXPECT_EQ(count, 1);
  // Across two substituents, with an inner pair made by the nested run.
  EXPECT_EQ(bracketed("<molecule><word><substituent><openbracket/><locant>4</locant><openbracket/><group>a</group>"
                      "<closebracket/></substituent><substituent><group>b</group><closebracket/></substituent>"
                      "<root><group/></root></word></molecule>",
                      &count),
            "<molecule><word><bracket><bracket><locant>4</locant><substituent><group>a</group></substituent>"
            "</bracket><substituent><group>b</group></substituent></bracket><root><group/></root></word></molecule>");
  // Both the outer and the inner bracket are counted, although only the outer one is a child of
  // the word. The outer pair opens in the first substituent and closes in the second, so it
  // encloses both, while locant 4, standing between the two opening tokens, goes to the inner
  // bracket.
  EXPECT_EQ(count, 2);
  // The first pair closes before the second opens, so the result is two sibling brackets and not
  // one bracket spanning both substituents.
  EXPECT_EQ(bracketed("<molecule><word><substituent><openbracket/><group>a</group><closebracket/></substituent>"
                      "<substituent><openbracket/><group>b</group><closebracket/></substituent></word></molecule>",
                      &count),
            "<molecule><word><bracket><substituent><group>a</group></substituent></bracket><bracket><substituent>"
            "<group>b</group></substituent></bracket></word></molecule>");
  EXPECT_EQ(count, 2);
  // An opening token that is never closed anywhere has its own message, different from the one for
  // a pair split over two words below.
  EXPECT_EQ(bracketed("<molecule><word><substituent><openbracket/><group>a</group></substituent></word></molecule>"),
            "!Brackets do not match!");
  // Across the molecule there is one opening and one closing token, so a plain total would
  // balance. The pair still fails because a bracket may not reach from one word into the next.
  EXPECT_EQ(bracketed("<molecule><word><substituent><openbracket/><group>a</group></substituent></word>"
                      "<word><root><closebracket/></root></word></molecule>"),
            "!Brackets within a word do not match!");
  // Heteroatom prefixes before a bracket go to the component of the last group after it.
  EXPECT_EQ(bracketed("<molecule><word><substituent><locant>1</locant><heteroatom>oxa</heteroatom><locant>3</locant>"
                      "<heteroatom>aza</heteroatom><openbracket/><group>a</group><closebracket/></substituent>"
                      "<substituent><group>b</group></substituent><root><group>c</group></root></word></molecule>"),
            "<molecule><word><bracket><substituent><group>a</group></substituent></bracket><substituent><group>b</group>"
            "</substituent><root><locant>1</locant><heteroatom>oxa</heteroatom><locant>3</locant>"
            "<heteroatom>aza</heteroatom><group>c</group></root></word></molecule>");
  // Group "a" lies inside the bracket and does not count as a target. Nothing follows the bracket,
  // so the prefix "oxa" has nowhere to go and the name is refused. In the row above, the prefixes
  // pass over "b" and land on "c", the last group, keeping their locants and their order.
  EXPECT_EQ(bracketed("<molecule><word><substituent><heteroatom>oxa</heteroatom><openbracket/><group>a</group>"
                      "<closebracket/></substituent></word></molecule>"),
            "!Unable to find group for: oxa to apply to!");
}

// Each row runs the rules on one group but compares the whole tree, because many rules reach into
// neighbours: they remove a prefix substituent, insert a multiplier or move a locant. The
// polyethylene amine rows show a numeric condition: three ethylenes need four amines, which gives
// NCCNCCNCCN with four N and three CC links, while three and three is refused. The two replaced
// parts leave one root group behind.
TEST(SpecialGroups, TokensWithMeaningsBeyondTheirTables) {
  // Where the group under test is not the first group of its row, it carries an "at" attribute.
  // That attribute does not appear in the expected text, so a new row aimed at a later group needs
  // the marker in its input only.
  auto special = [](const std::string& xml) {
    // The expected text also fixes the attribute order. An attribute that already exists keeps its
    // place when overwritten, and new ones are appended in the order they are set, so swapping two
    // set_attribute calls in a rule changes the result. In the chromen row "value" is replaced in
    // place, followed by "addBond" and "frontLocantsExpected".
    return fixture::after_pass(xml, "group", [](PtNode* g) { apply_special_group_rules(g); });
  };
  // The numbers in "outIDs" count atoms in the order the SMILES text writes them. In C(O)O the
  // atoms are C 1, O 2 and O 3, so methylenedioxy attaches through 2 and 3; in C(O)CO the second
  // oxygen is atom 4, so ethylenedioxy uses 2 and 4. For the glycols, CCOCC has its two ends at 1
  // and 5. Any change to such a SMILES text must renumber its IDs as well.
  for (const Case& c : std::initializer_list<Case>{
           // azo: a root without multiplier or suffix gets a "2" in front, and a hyphen is put in
           {"<word><substituent><group>x</group></substituent><substituent><group at=\"\">azo</group></substituent>"
            "<root><group>benzene</group></root></word>",
            "<word><substituent><group>x</group><hyphen/></substituent><substituent><group>azo</group></substituent>"
            "<root><multiplier value=\"2\"/><group>benzene</group></root></word>"},
           {"<word><substituent><group>azo</group></substituent><root><group>benz</group><suffix/></root></word>",
            "<word><substituent><group>azo</group></substituent><root><group>benz</group><suffix/></root></word>"},
           {"<wordRule><word><substituent><group>phospho</group></substituent><root><group type=\"aminoAcid\"/></root>"
            "</word></wordRule>",
            "<wordRule><word><substituent><group value=\"-P(=O)(O)O\" usableAsAJoiner=\"yes\">phospho</group>"
            "</substituent><root><group type=\"aminoAcid\"/></root></word></wordRule>"},
           {"<word><root><group functionalIDs=\"1\">acet</group><suffix>ic</suffix></root></word>",
            "<word><root><group functionalIDs=\"1\">acet</group><suffix>ic</suffix></root></word>"},
           {"<word><root><group functionalIDs=\"1\">benzoic</group></root></word>", "!\"acid\" not found after benzoic"},
           // chalcogen phenols
           {"<root><locant>2</locant><group>thiophen</group><suffix>ol</suffix></root>",
            "<root><locant>2</locant><group>thiophen</group><suffix>ol</suffix></root>"},
           {"<root><group>thiophen</group><suffix>ol</suffix></root>",
            "!thiophenol has been incorrectly interpreted as thiophen, ol instead of phenol with the oxgen replaced"},
           {"<root><locant>2,3</locant><group>selenophen</group><suffix>ol</suffix></root>",
            "!selenophenol has been incorrectly interpreted as selenophen, ol instead of phenol with the oxgen replaced"},
           {"<root><locant>2</locant><group value=\"x\">chromen</group></root>",
            "<root><locant>2</locant><group value=\"O1CCCc2ccccc12\" addBond=\"2 locant required\" "
            "frontLocantsExpected=\"2,3\">chromen</group></root>"},
           // methylenedioxy and ethylenedioxy
           {"<word><substituent><group value=\"C\">methylene</group></substituent><substituent><multiplier>di</multiplier>"
            "<group>oxy</group><hyphen/></substituent><root/></word>",
            "<word><substituent><group value=\"C(O)O\" outIDs=\"2,3\" subType=\"epoxyLike\" labels=\"none\">"
            "methylenedioxy</group><hyphen/></substituent><root/></word>"},
           {"<word><substituent><group>methylene</group></substituent><substituent><group>oxy</group></substituent></word>",
            "<word><substituent><group>methylene</group></substituent><substituent><group>oxy</group></substituent></word>"},
           {"<word><substituent><group>ethylene</group></substituent><substituent><multiplier>di</multiplier>"
            "<group>oxy</group></substituent><root/></word>",
            "<word><substituent><group value=\"C(O)CO\" outIDs=\"2,4\" subType=\"epoxyLike\" labels=\"none\">"
            "ethylenedioxy</group></substituent><root/></word>"},
           // glycols and polyethylene amines
           {"<wordRule wordRule=\"glycol\"><word><root><multiplier value=\"2\">di</multiplier><group>propylene</group>"
            "</root></word></wordRule>",
            "<wordRule wordRule=\"glycol\"><word><root><group value=\"CCCOC(C)C\" outIDs=\"2,7\" labels=\"none\">"
            "propylene</group></root></word></wordRule>"},
           {"<wordRule wordRule=\"glycol\"><word><root><multiplier value=\"2\">di</multiplier><group>ethylene</group>"
            "</root></word></wordRule>",
            "<wordRule wordRule=\"glycol\"><word><root><group outIDs=\"1,5\" value=\"CCOCC\" labels=\"numeric\">"
            "ethylene</group></root></word></wordRule>"},
           {"<word><substituent><multiplier value=\"3\">tri</multiplier><group outIDs=\"1,2\">ethylene</group></substituent>"
            "<root><multiplier value=\"4\">tetra</multiplier><group>amine</group></root></word>",
            "<word><root><group value=\"NCCNCCNCCN\" labels=\"numeric\">ethylene</group></root></word>"},
           {"<word><substituent><multiplier value=\"3\">tri</multiplier><group>ethylene</group></substituent>"
            "<root><multiplier value=\"3\">tri</multiplier><group>amine</group></root></word>",
            "!Invalid polyethylene amine!"},
           // anthrone ketones and xanthene acids
           {"<root><group>anthr</group><suffix value=\"one\">one</suffix></root>",
            "<root><group>anthr</group><addedHydrogen locant=\"10\"/><locant>9</locant><suffix value=\"one\">one</suffix></root>"},
           {"<root><group>xanth</group><suffix value=\"ic\">ic</suffix></root>", "!xanthic is not a derivative of xanthene"},
           // open-chain sugars
           {"<word><substituent><group subType=\"simpleSubstituent\">aldehydo</group><hyphen/></substituent>"
            "<root><group type=\"carbohydrate\"/><suffix value=\"ose\"/></root></word>",
            "<word><root><group type=\"carbohydrate\"/><suffix value=\"ose\"/></root></word>"},
           {"<word><substituent><locant>D</locant><group subType=\"simpleSubstituent\">aldehydo</group></substituent>"
            "<root><group type=\"carbohydrate\" subType=\"ring\" additionalValue=\"OC\" value=\"C1\"/></root></word>",
            "<word><root><locant>D</locant><group type=\"carbohydrate\" subType=\"ring\" additionalValue=\"OC\" "
            "value=\"OC\"/></root></word>"},
           {"<word><substituent><group subType=\"simpleSubstituent\">aldehydo</group></substituent><root><group/></root>"
            "</word>",
            "!aldehydo is only a valid prefix when it precedes a carbohydrate!"},
           {"<word><substituent><group subType=\"simpleSubstituent\">keto</group></substituent><root><group/></root></word>",
            "<word><substituent><group subType=\"simpleSubstituent\">keto</group></substituent><root><group/></root></word>"},
           {"<word><substituent><group subType=\"simpleSubstituent\">keto</group></substituent><root>"
            "<group type=\"carbohydrate\"/><carbohydrateRingSize/></root></word>",
            "!Carbohydrate has a specified ring size but keto indicates the open chain form!"},
           {"<word><substituent><group subType=\"simpleSubstituent\">keto</group></substituent><root>"
            "<group type=\"carbohydrate\"/><suffix value=\"yl\"/></root></word>",
            "!Carbohydrate appears to be a glycosyl, but keto indicates the open chain form!"},
           {"<word><substituent><group subType=\"simpleSubstituent\">keto</group></substituent><root>"
            "<locant>alpha</locant><stereoChemistry/><group type=\"carbohydrate\"/></root></word>",
            "!Carbohydrate has alpha/beta anomeric form but keto indicates the open chain form!"},
           {"<word><substituent><group subType=\"simpleSubstituent\">keto</group></substituent><root>"
            "<group type=\"carbohydrate\" subType=\"ring\">fructopyran</group></root></word>",
            "!fructopyran can only describe the cyclic form but keto indicates the open chain form!"},
           // inorganic anions
           {"<word><substituent><group>fluoro</group></substituent><root><group at=\"\" functionalIDs=\"1\" "
            "usableAsAJoiner=\"yes\">bor</group><suffix value=\"ate\">ate</suffix></root></word>",
            "<word><root><group value=\"F[B-](F)(F)F\" type=\"simpleGroup\" subType=\"simpleGroup\">bor</group>"
            "</root></word>"},
           {"<word><substituent><multiplier value=\"4\">tetra</multiplier><group>fluoro</group></substituent><root>"
            "<group at=\"\">bor</group><suffix value=\"ate\">ate</suffix></root></word>",
            "<word><substituent><multiplier value=\"4\">tetra</multiplier><group>fluoro</group></substituent><root>"
            "<group value=\"[B-]\" type=\"simpleGroup\" subType=\"simpleGroup\">bor</group></root></word>"},
           {"<word><substituent><multiplier value=\"6\">hexa</multiplier><group>fluoro</group></substituent><root>"
            "<group at=\"\">phosphor</group><suffix value=\"ic\">ic</suffix></root></word>",
            "<word><substituent><multiplier value=\"6\">hexa</multiplier><group>fluoro</group></substituent><root>"
            "<group value=\"[P-].[H+]\" type=\"simpleGroup\" subType=\"simpleGroup\">phosphor</group></root></word>"},
           // thiopyruvic acid, amino acids
           {"<word><substituent><group>x</group></substituent><substituent><group>thio</group></substituent>"
            "<root><group at=\"\">pyruv</group></root></word>",
            "<word><substituent><group>x</group></substituent><substituent><group>thio</group><hyphen/></substituent>"
            "<root><group>pyruv</group></root></word>"},
           {"<root><group type=\"aminoAcid\" subType=\"endInIc\" suffixAppliesTo=\"1,4\"/><suffix value=\"yl\"/></root>",
            "<root><group type=\"aminoAcid\" subType=\"endInIc\" suffixAppliesTo=\"1,4\"/>"
            "<suffix value=\"yl\" additionalValue=\"ic\"/></root>"},
           {"<root><group type=\"aminoAcid\">asparag</group><ine/><suffix>ic acid</suffix></root>",
            "<root><group type=\"aminoAcid\" value=\"N[C@@H](CC(O)=O)C\">asparag</group><ine/><suffix>ic acid</suffix>"
            "</root>"}})
    EXPECT_EQ(special(c.in), c.out) << c.in;
}

// A repeated hetero stem is written out once per multiplier: "di" and [SiH?] give [SiH?][SiH?],
// and the multiplier goes away. Two different heteroatoms alternate instead. An open chain has one
// fewer of the second element, so disiloxane is Si, O, Si; after "cyclo" the counts are equal, so
// "tri" gives three O and three Si, starting with O. Only the open chain is marked as usable as a
// joiner.
TEST(HeteroatomChains, ChainsAndHantzschWidmanReadings) {
  // The pass is handed over as a plain function and runs on the "root" element, so it can replace
  // several children of that element with one merged group.
  auto chains = [](const std::string& xml) { return fixture::after_pass(xml, "root", process_heteroatom_chains); };
  // Seniority separates rings from chains. O ranks above S, the order a Hantzsch-Widman ring name
  // uses, so O then S with "ane" is refused as a chain; N ranks below S, so N then S becomes NSN.
  // The ring stem "an" works the other way: Si then O is refused, O then Si is left alone. Locants
  // 1,3,5 rescue Si then O, since two Si and one O make three heteroatoms for three locants.
  for (const Case& c : std::initializer_list<Case>{
           {"<root><multiplier value=\"2\">di</multiplier><group subType=\"heteroStem\" value=\"[SiH?]\">sil</group>"
            "<unsaturator value=\"1\"/></root>",
            "<root><group subType=\"heteroStem\" value=\"[SiH?][SiH?]\">sil</group><unsaturator value=\"1\"/></root>"},
           // a locanted disilyl prefix counts substituents, not atoms
           {"<root><locant>1,2</locant><multiplier value=\"2\">di</multiplier><group subType=\"heteroStem\" "
            "value=\"[SiH?]\">sil</group><suffix type=\"inline\">yl</suffix></root>",
            "<root><locant>1,2</locant><multiplier value=\"2\">di</multiplier><group subType=\"heteroStem\" "
            "value=\"[SiH?]\">sil</group><suffix type=\"inline\">yl</suffix></root>"},
           {"<root><multiplier value=\"2\">di</multiplier><group subType=\"heteroStem\" value=\"B\">bor</group>"
            "<unsaturator value=\"1\"/></root>",
            "!Polyboranes are not currently supported"},
           {"<root><locant>1</locant><multiplier value=\"2\">di</multiplier><group subType=\"heteroStem\" value=\"B\">bor"
            "</group><unsaturator value=\"1\"/></root>",
            "<root><locant>1</locant><group subType=\"heteroStem\" value=\"BB\">bor</group><unsaturator value=\"1\"/></root>"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"[Si]\">sil</heteroatom>"
            "<heteroatom value=\"O\">ox</heteroatom><unsaturator value=\"1\">ane</unsaturator></root>",
            "<root><group value=\"[SiH?]O[SiH?]\" labels=\"numeric\" type=\"chain\" subType=\"heteroStem\" "
            "usableAsAJoiner=\"yes\">disilox</group><unsaturator value=\"1\">ane</unsaturator></root>"},
           {"<root><cyclo/><multiplier value=\"3\">tri</multiplier><heteroatom value=\"[Si]\">sil</heteroatom>"
            "<heteroatom value=\"O\">ox</heteroatom><unsaturator value=\"1\">ane</unsaturator></root>",
            "<root><cyclo/><group value=\"O[SiH?]O[SiH?]O[SiH?]\" labels=\"numeric\" type=\"chain\" "
            "subType=\"heteroStem\">trisilox</group><unsaturator value=\"1\">ane</unsaturator></root>"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"O\">ox</heteroatom>"
            "<heteroatom value=\"S\">thi</heteroatom><unsaturator value=\"1\">ane</unsaturator></root>",
            "!Hantzch-widman ring misparsed as a heterogeneous hydride with alternating atoms"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"N\">az</heteroatom>"
            "<heteroatom value=\"S\">thi</heteroatom><unsaturator value=\"2\">ene</unsaturator></root>",
            "<root><group value=\"NSN\" labels=\"numeric\" type=\"chain\" subType=\"heteroStem\" "
            "usableAsAJoiner=\"yes\">diazthi</group><unsaturator value=\"2\">ene</unsaturator></root>"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"[Si]\">sil</heteroatom>"
            "<heteroatom value=\"O\">ox</heteroatom><group subType=\"hantzschWidman\">an</group></root>",
            "!heterogeneous hydride with alternating atoms misparsed as a Hantzch-widman ring"},
           {"<root><locant>1,3,5</locant><multiplier value=\"2\">di</multiplier><heteroatom value=\"[Si]\">sil</heteroatom>"
            "<heteroatom value=\"O\">ox</heteroatom><group subType=\"hantzschWidman\">an</group></root>",
            "<root><locant>1,3,5</locant><multiplier value=\"2\">di</multiplier><heteroatom value=\"[Si]\">sil</heteroatom>"
            "<heteroatom value=\"O\">ox</heteroatom><group subType=\"hantzschWidman\">an</group></root>"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"O\">ox</heteroatom>"
            "<heteroatom value=\"[Si]\">sil</heteroatom><group subType=\"hantzschWidman\">an</group></root>",
            "<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"O\">ox</heteroatom>"
            "<heteroatom value=\"[Si]\">sil</heteroatom><group subType=\"hantzschWidman\">an</group></root>"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"[Xe]\">xen</heteroatom>"
            "<heteroatom value=\"O\">ox</heteroatom><unsaturator value=\"1\"/></root>",
            "!No Hantzsch-Widman priority for Xe"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom value=\"*\">x</heteroatom>"
            "<heteroatom value=\"O\">ox</heteroatom><unsaturator value=\"1\"/></root>",
            "!Failed to extract element from heteroatom"},
           {"<root><multiplier value=\"2\">di</multiplier><heteroatom/><heteroatom/><heteroatom/><unsaturator/></root>",
            "<root><multiplier value=\"2\">di</multiplier><heteroatom/><heteroatom/><heteroatom/><unsaturator/></root>"}})
    EXPECT_EQ(chains(c.in), c.out) << c.in;
  EXPECT_EQ(element_of_heteroatom("[Se]"), "Se");
  // A larger number means a more senior element: fluorine is at 23 and mercury at 1. Elements
  // without an entry make the pass throw, as the xenon row above shows.
  EXPECT_EQ(hantzsch_widman_priority("F"), 23);
  EXPECT_EQ(hantzsch_widman_priority("Hg"), 1);
  EXPECT_TRUE(is_heavy_group14_element("Ge"));
  // Carbon is in group 14 too, but it must not count as one of the heavy elements.
  EXPECT_FALSE(is_heavy_group14_element("C"));
}

// These trees go through the complete driver, so a result depends on several passes and their
// order. In the first, [2.2.2] means two bridgeheads and three bridges of two atoms, 2 + 6 = 8,
// matching the stem "oct". In C1(CCC2CC1)CC2 the bridgeheads are atoms 1 and 4, and the bridges
// are atoms 2-3, 5-6 and 7-8, with ring closures 1 and 2 joining the ends.
TEST(ComponentGenerate, RunsThePassesInTheirOrder) {
  // bicyclo[2.2.2]octane: stems merge, the von Baeyer pass closes the rings.
  EXPECT_EQ(generated("<molecule><wordRule><word><root><multiplier type=\"VonBaeyer\" value=\"2\">bi</multiplier>"
                      "<vonBaeyer>cyclo[2.2.2]</vonBaeyer><alkaneStemComponent value=\"8\">oct</alkaneStemComponent>"
                      "<unsaturator value=\"1\">ane</unsaturator></root></word></wordRule></molecule>"),
            "<molecule><wordRule><word><root><group type=\"ring\" subType=\"alkaneStem\" value=\"C1(CCC2CC1)CC2\" "
            "labels=\"numeric\">oct</group><unsaturator value=\"1\">ane</unsaturator></root></word></wordRule></molecule>");
  // A "vonBaeyer" element with only locants before it gets a null preceding element.
  EXPECT_EQ(generated("<molecule><word><root><locant>1</locant><vonBaeyer>cyclo[2.2.2]</vonBaeyer>"
                      "<group value=\"CCCCCCCC\"/><suffix/></root></word></molecule>"),
            "!ZODEV port: deferred feature: vonBaeyer systems beyond simple bicyclo");
  // cyclohexane after an ortho/meta/para locant, then brackets and indicated hydrogen.
  EXPECT_EQ(generated("<molecule><word><substituent><openbracket>(</openbracket><locant>2-</locant>"
                      "<group value=\"C\">meth</group><suffix>yl</suffix></substituent><substituent>"
                      "<group>phenyl</group><closebracket>)</closebracket></substituent><root><cyclo/>"
                      "<group value=\"CCCCCC\" usableAsAJoiner=\"yes\">hex</group><unsaturator value=\"1\"/></root>"
                      "</word></molecule>"),
            "<molecule><word><bracket><substituent><locant>2</locant><group value=\"C\">meth</group><suffix>yl</suffix>"
            "</substituent><substituent><group>phenyl</group></substituent></bracket><root><group value=\"C1CCCCC1\" "
            "labels=\"1/2,ortho/3,meta/4,para/5/6\" type=\"ring\">hex</group><unsaturator value=\"1\"/></root></word>"
            "</molecule>");
  // The first failing pass decides the message: the locant pass runs before the bracket pass.
  EXPECT_EQ(generated("<molecule><word><root><openbracket/><group/><locant>2)</locant><suffix/></root></word></molecule>"),
            "!ZODEV bug: malformed locant text");
  // A locant directly before a group, with no suffix or bracket, must come through every pass
  // unchanged.
  EXPECT_EQ(generated("<molecule><word><root><locant>1</locant><group/></root></word></molecule>"),
            "<molecule><word><root><locant>1</locant><group/></root></word></molecule>");
  // A tree without components still gets the group loop.
  EXPECT_EQ(generated("<molecule><group>azo</group></molecule>"), "<molecule><group>azo</group></molecule>");
  // Uses the bicyclo tree again but asks only that no "vonBaeyer" text is left. The search is
  // case-sensitive, so it targets the element name; the multiplier's type is spelled "VonBaeyer".
  EXPECT_EQ(generated("<molecule><wordRule><word><root><multiplier type=\"VonBaeyer\" value=\"2\">bi</multiplier>"
                      "<vonBaeyer>cyclo[2.2.2]</vonBaeyer><alkaneStemComponent value=\"8\">oct</alkaneStemComponent>"
                      "<unsaturator value=\"1\">ane</unsaturator></root></word></wordRule></molecule>")
                .find("vonBaeyer"),
            std::string::npos);
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

// The parser's own trees for names whose rings component generation writes: the
// first reading that generation accepts gives the root's group that ring text.
TEST(ComponentGenerate, ParsedNamesReachTheirRingTexts) {
  // The name is given as ordinary text and is normalised before parsing, so no row has to spell
  // out a parse tree.
  struct Row {
    const char* name;
    const char* element;  // first element of that name under the root
    const char* value;    // its "value" attribute
  };
  // Digits after an atom are ring closures, and one may join parts separated by a dot. In the
  // tricyclo row the tenth atom, C34, follows the dot yet bonds to atoms 7 and 3, which is the
  // one-atom bridge 1^3,7. In the spiro row C10 is not a ring number ten: closure 0 ends the
  // five-membered ring and closure 1 starts the six-membered one, 4 + 5 + 1 = 10 atoms. The
  // tetraphenylmethane row expects the phenyl ring, as that group comes before methane.
  const Row rows[] = {
      {"bicyclo[2.2.2]octane", "group", "C1(CCC2CC1)CC2"},
      {"tricyclo[3.3.1.1^3,7]decane", "group", "C1(CC4CC2CC3C1)C2.C34"},
      {"spiro[4.5]decane", "group", "C0CCCC10(CCCCC1)"},
      {"cyclohexane", "group", "C1CCCCC1"},
      {"tetracene", "group", "c1cccc2cc3cc4ccccc4cc3cc12"},  // the retained name reads first
      {"hexacene", "group", "c1cccc2cc3cc4cc5cc6ccccc6cc5cc4cc3cc12"},
      {"hexahelicene", "group", "c1cccc2ccc3ccc4ccc5ccc6ccccc6c5c4c3c12"},
      {"[18]annulene", "group", "c1ccccccccccccccccc1"},
      {"[10]annulyne", "group", "C1#Ccccccccc1"},
      {"1,4-epoxynaphthalene", "fusedRingBridge", "-O-"},
      {"9,10-dihydro-9,10-ethanoanthracene", "fusedRingBridge", "-CC-"},
      {"amidosulfuric acid", "group", "-N"},
      {"tetraphenylmethane", "group", "c1ccccc1"},
  };
  for (const Row& r : rows) {
    // Stays in place if parsing offers no tree or generation refuses each one, so the failure
    // output tells that case from a wrong ring text.
    std::string got = "(no reading)";
    // A name can have several readings, and they are tried in the order the parser returns them.
    // That order is part of what is tested: a new reading placed earlier can change the result.
    for (auto& tree : build_word_trees(normalise_name(r.name), false)) {
      // Only generation is guarded. A refused reading is an expected outcome and moves on to the
      // next tree, whereas an exception from normalising or parsing the name escapes and fails the
      // test. A tree left half edited does no harm, because each reading has its own.
      try {
        component_generate(*tree);
      } catch (const std::exception&) {
        continue;
      }
      PtNode* e = fixture::first_named(*tree, r.element);
      // A missing element yields "(no group)" or the like, while an element without the attribute
      // yields an empty text, so the two failures look different.
      got = e ? e->attribute_or("value", "") : "(no " + std::string(r.element) + ")";
      // The first accepted reading decides, even if it lacks the wanted element; later readings
      // must not hide that.
      break;
    }
    // A non-fatal check, so one wrong name does not keep the remaining rows from being tried.
    EXPECT_EQ(got, r.value) << r.name;
  }
}

}  // namespace
}  // namespace quorvane::naming
