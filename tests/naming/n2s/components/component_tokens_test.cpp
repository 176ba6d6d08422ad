// The per-component and per-group passes of component generation, each on fixture
// trees made from the examples and edge cases its rules name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/n2s/components/component_generation.h"
#include "naming/n2s/tree_fixture.h"

namespace quorvane::naming {
namespace {

// Each case table pairs a tree written as markup with the exact text expected after one pass, so a
// change in attribute order, element order or leftover text fails a case just as a wrong value
// does. The tables go through check, which hands each input to the fixture with a target element
// name and the pass under test. A refusal is expected as text too, which lets accepted and
// rejected inputs stand side by side. The small text helpers that some passes have beside them are
// tested directly, before the tables that use them. Cases share no state, so they can be added or
// reordered freely.
struct Case {
  // An element that carries an empty "at" attribute is the one the pass is run on, which the
  // target name alone could not settle when the tree has several such elements or a differently
  // named one. The marker does not appear in the expected text.
  const char* in;
  const char* out;  // the tree afterwards, or "!" + the message thrown
};

using Pass = void (*)(PtNode*);

// The target is the element name used when a case marks no element itself, so one table can serve
// a pass that accepts both substituents and roots. Tables stay short because the whole tree is
// compared, including the parts that a pass must leave alone.
void check(Pass pass, std::string_view target, std::initializer_list<Case> cases) {
  // EXPECT_EQ does not stop the loop, so one run reports every failing case. The input is streamed
  // into the message because all cases fail on this same source line and could not be told apart
  // otherwise.
  for (const Case& c : cases) EXPECT_EQ(fixture::after_pass(c.in, target, pass), c.out) << c.in;
}

// The same letters can often be split in two ways, and this pass throws when the tokens hold the
// wrong one. It changes nothing in a tree it accepts, so every accepted case repeats its input,
// apart from the "at" marker.
TEST(LexingAmbiguity, RejectsTheWrongSplitOfALetterRun) {
  // For tri + dec the locants decide: "1,2,3" has three entries for a multiplier of 3, so three
  // decyl parts are meant and the split stands. With "1,2" or "1,2,3,4" the counts differ and the
  // name must have meant the 13-carbon tridec. With no locant at all, tri + non passes. The thenyl
  // case comes from "ylidenethenyl", which can be cut as ylidene + thenyl or as yliden + ethenyl.
  // It is refused only if "then" is the first group of its substituent and the suffix before it
  // records no further token.
  check(resolve_ambiguities, "substituent",
        {// multipliers of type "group" are never read
         {"<substituent><multiplier type=\"group\" value=\"x\">tri</multiplier></substituent>",
          "<substituent><multiplier type=\"group\" value=\"x\">tri</multiplier></substituent>"},
         {"<substituent><multiplier type=\"basic\" value=\"x\">tri</multiplier></substituent>", "!invalid stoi argument"},
         // [multiplier, alkane stem] stands only with as many locants as the multiplier
         {"<substituent><locant>1,2,3</locant><multiplier type=\"basic\" value=\"3\">tri</multiplier>"
          "<alkaneStemComponent value=\"10\">dec</alkaneStemComponent></substituent>",
          "<substituent><locant>1,2,3</locant><multiplier type=\"basic\" value=\"3\">tri</multiplier>"
          "<alkaneStemComponent value=\"10\">dec</alkaneStemComponent></substituent>"},
         {"<substituent><locant>1,2</locant><multiplier type=\"basic\" value=\"3\">tri</multiplier>"
          "<alkaneStemComponent value=\"10\">dec</alkaneStemComponent></substituent>",
          "!tridec should not have been lexed as two tokens!"},
         {"<substituent><locant>1,2,3,4</locant><multiplier type=\"VonBaeyer\" value=\"3\">tri</multiplier>"
          "<alkaneStemComponent value=\"10\">dec</alkaneStemComponent></substituent>",
          "!tridec should not have been lexed as two tokens!"},
         {"<substituent><multiplier type=\"basic\" value=\"3\">tri</multiplier>"
          "<alkaneStemComponent value=\"9\">non</alkaneStemComponent></substituent>",
          "<substituent><multiplier type=\"basic\" value=\"3\">tri</multiplier>"
          "<alkaneStemComponent value=\"9\">non</alkaneStemComponent></substituent>"},
         // "phen" after tetra- before a suffix needs one plain locant
         {"<root at=\"\"><locant>2</locant><multiplier type=\"basic\" value=\"4\">tetra</multiplier>"
          "<hydrocarbonFusedRingSystem>phen</hydrocarbonFusedRingSystem><suffix>ol</suffix></root>",
          "<root><locant>2</locant><multiplier type=\"basic\" value=\"4\">tetra</multiplier>"
          "<hydrocarbonFusedRingSystem>phen</hydrocarbonFusedRingSystem><suffix>ol</suffix></root>"},
         {"<root at=\"\"><locant>2,3</locant><multiplier type=\"basic\" value=\"4\">tetra</multiplier>"
          "<hydrocarbonFusedRingSystem>phen</hydrocarbonFusedRingSystem><suffix>ol</suffix></root>",
          "!tetraphen should not have been lexed as one token!"},
         {"<root at=\"\"><multiplier type=\"basic\" value=\"4\">tetra</multiplier>"
          "<hydrocarbonFusedRingSystem>phen</hydrocarbonFusedRingSystem><suffix>ol</suffix></root>",
          "!tetraphen should not have been lexed as one token!"},
         // an inline suffix after a multiplier that does not end in "a"
         {"<substituent><multiplier type=\"basic\" value=\"5\">pent</multiplier><group>oxy</group></substituent>",
          "!pentoxy should have been lexed as [alkane stem, inline suffix], not [multiplier, group]!"},
         {"<substituent><multiplier type=\"basic\" value=\"5\">penta</multiplier><group>oxy</group></substituent>",
          "<substituent><multiplier type=\"basic\" value=\"5\">penta</multiplier><group>oxy</group></substituent>"},
         // thenyl after an ylidene suffix
         {"<word><substituent><group>x</group><suffix>ylidene</suffix></substituent>"
          "<substituent at=\"\"><group>then</group></substituent></word>",
          "!Group should be ethenyl, not thenyl"},
         {"<word><substituent><group>x</group><suffix subsequentUnsemanticToken=\"e\">ylidene</suffix></substituent>"
          "<substituent at=\"\"><group>then</group></substituent></word>",
          "<word><substituent><group>x</group><suffix subsequentUnsemanticToken=\"e\">ylidene</suffix></substituent>"
          "<substituent><group>then</group></substituent></word>"},
         {"<word><substituent><group>x</group><suffix>ylidene</suffix></substituent>"
          "<substituent at=\"\"><group>y</group><group>then</group></substituent></word>",
          "<word><substituent><group>x</group><suffix>ylidene</suffix></substituent>"
          "<substituent><group>y</group><group>then</group></substituent></word>"}});
}

// The two passes belong together: the first turns runs of stem pieces into one chain group, and
// the second expects such a group right after a modifier and rewrites its chain. The modifier
// cases start from an already merged group, so a fault in merging does not show up in them.
TEST(AlkaneStems, MergesPiecesAndAppliesModifiers) {
  // Values of adjacent pieces add up and their texts join: do (2) + dec (10) gives twelve carbons
  // named "dodec". Any element in between ends the run, so with a hyphen tri and cont become
  // separate chains of 3 and 20 instead of one of 23. A piece without a value throws, since the
  // length is read from the attribute and not from the text.
  check(merge_alkane_stem_components, "root",
        {{"<root><alkaneStemComponent value=\"2\">do</alkaneStemComponent>"
          "<alkaneStemComponent value=\"10\">dec</alkaneStemComponent><suffix/></root>",
          "<root><group type=\"chain\" subType=\"alkaneStem\" value=\"CCCCCCCCCCCC\" usableAsAJoiner=\"yes\" "
          "labels=\"numeric\">dodec</group><suffix/></root>"},
         {"<root><alkaneStemComponent value=\"3\">tri</alkaneStemComponent><hyphen/>"
          "<alkaneStemComponent value=\"20\">cont</alkaneStemComponent></root>",
          "<root><group type=\"chain\" subType=\"alkaneStem\" value=\"CCC\" usableAsAJoiner=\"yes\" "
          "labels=\"numeric\">tri</group><hyphen/><group type=\"chain\" subType=\"alkaneStem\" "
          "value=\"CCCCCCCCCCCCCCCCCCCC\" usableAsAJoiner=\"yes\" labels=\"numeric\">cont</group></root>"},
         {"<root><alkaneStemComponent>x</alkaneStemComponent></root>", "!invalid stoi argument"}});
  // Builds a merged stem without a labels attribute, so any labels in an expected result were
  // written by the modifier pass. The joiner attribute is present for the opposite reason: the
  // cases show whether the pass removes it.
  auto stem = [](int c) {
    // The parentheses matter: std::string(n, 'C') repeats the letter n times, while braces would
    // make a two-character string from the number and the letter.
    return "<group type=\"chain\" subType=\"alkaneStem\" value=\"" + std::string(size_t(c), 'C') +
           "\" usableAsAJoiner=\"yes\">s</group>";
  };
  struct ModifierCase {
    // The modifier is named by its value attribute or, when that is missing, by its text, as with
    // "i-", "s-" and "n-". When both are present the value decides, so "t-" with the value "tert"
    // works and "x-" with the value "odd" is still refused.
    const char* modifier;
    int carbons;
    // Adds an yl suffix after the stem. It matters because sec on a chain of 4, and iso on a chain
    // of exactly 3, are refused when no suffix follows.
    bool suffix;
    const char* out;  // the stem group afterwards, or "!" + message
  };
  // Length picks the branching. For tert, 4 and 5 carbons give C(C)(C)C and C(C)(C)CC, 8 gives the
  // doubly branched C(C)(C)CC(C)(C)C, 9 is ambiguous and 3 is too short. iso on 8 yields that same
  // doubly branched chain. Labels hold one slash-separated entry per atom: "1/2//" on CC(C)C
  // numbers the first two atoms and leaves the other two blank. Every reshaped stem loses its
  // joiner attribute because its far end is no longer a plain chain end, while the n- cases keep
  // theirs.
  const ModifierCase cases[] = {
      {"<alkaneStemModifier value=\"tert\">tert-</alkaneStemModifier>", 4, false,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"C(C)(C)C\" labels=\"none\">s</group>"},
      {"<alkaneStemModifier value=\"tert\">t-</alkaneStemModifier>", 5, false,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"C(C)(C)CC\" labels=\"none\">s</group>"},
      {"<alkaneStemModifier value=\"tert\">t-</alkaneStemModifier>", 8, false,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"C(C)(C)CC(C)(C)C\" labels=\"none\">s</group>"},
      {"<alkaneStemModifier value=\"tert\">t-</alkaneStemModifier>", 9, false, "!tert on this chain length is ambiguous"},
      {"<alkaneStemModifier value=\"tert\">t-</alkaneStemModifier>", 3, false, "!ChainLength too small for tert"},
      {"<alkaneStemModifier>i-</alkaneStemModifier>", 3, true,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"C(C)C\" labels=\"1//\">s</group>"},
      {"<alkaneStemModifier>i-</alkaneStemModifier>", 4, true,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"CC(C)C\" labels=\"1/2//\">s</group>"},
      {"<alkaneStemModifier>i-</alkaneStemModifier>", 3, false,
       "!iso has no meaning without a suffix on chain length 3"},
      {"<alkaneStemModifier value=\"iso\">iso</alkaneStemModifier>", 8, false,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"C(C)(C)CC(C)(C)C\" labels=\"none\">s</group>"},
      {"<alkaneStemModifier value=\"iso\">iso</alkaneStemModifier>", 2, true, "!ChainLength too small for iso"},
      {"<alkaneStemModifier>s-</alkaneStemModifier>", 4, true,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"C(C)CC\" labels=\"none\">s</group>"},
      {"<alkaneStemModifier>s-</alkaneStemModifier>", 4, false,
       "!sec has no meaning without a suffix on an alkane chain"},
      {"<alkaneStemModifier value=\"sec\">sec-</alkaneStemModifier>", 2, true, "!ChainLength too small for sec"},
      {"<alkaneStemModifier value=\"neo\">neo</alkaneStemModifier>", 5, false,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"CC(C)(C)C\" labels=\"none\">s</group>"},
      {"<alkaneStemModifier value=\"neo\">neo</alkaneStemModifier>", 4, false, "!ChainLength too small for neo"},
      {"<alkaneStemModifier>x-</alkaneStemModifier>", 4, false, "!Unrecognised alkaneStem modifier"},
      {"<alkaneStemModifier value=\"odd\">x-</alkaneStemModifier>", 4, false, "!Unrecognised alkaneStem modifier"},
      // n- before meth or eth leaves a locant "N"; before prop it only disappears
      {"<alkaneStemModifier>n-</alkaneStemModifier>", 1, false,
       "<locant>N</locant><group type=\"chain\" subType=\"alkaneStem\" value=\"C\" usableAsAJoiner=\"yes\">s</group>"},
      {"<alkaneStemModifier>n-</alkaneStemModifier>", 3, false,
       "<group type=\"chain\" subType=\"alkaneStem\" value=\"CCC\" usableAsAJoiner=\"yes\">s</group>"},
  };
  // Each row runs as its own tree, and the failure message prints the built input, since the row
  // itself holds only fragments of it.
  for (const ModifierCase& c : cases) {
    // The modifier has to stand directly before the stem, because the pass looks for the stem in
    // the next element. The suffix comes last, where the length and suffix checks can find it.
    const std::string in =
        "<root>" + std::string(c.modifier) + stem(c.carbons) + (c.suffix ? "<suffix>yl</suffix>" : "") + "</root>";
    // A row states only what replaces the modifier and stem. The wrapper and the untouched suffix
    // are added here in the same way as for the input, so the comparison also proves that the
    // suffix survives unchanged. A message is used as it stands, because no tree is returned when
    // the pass throws. The first character is read without a check, so a row needs a non-empty
    // expected text.
    const std::string expected = c.out[0] == '!' ? std::string(c.out)
                                                 : "<root>" + std::string(c.out) +
                                                       (c.suffix ? "<suffix>yl</suffix>" : "") + "</root>";
    EXPECT_EQ(fixture::after_pass(in, "root", apply_alkane_stem_modifiers), expected) << in;
  }
  // An amyl group is accepted as a stem although it is not marked as an alkane stem. Its leading
  // "-" is kept while the five carbons behind it are rearranged: -CCCCC becomes -CCC(C)C, and the
  // labels "1/2/3//" cover five atoms, so the dash gets no entry. A modifier followed by nothing,
  // or by some other group such as a ring, throws and is not skipped.
  check(apply_alkane_stem_modifiers, "substituent",
        {{"<substituent><alkaneStemModifier value=\"iso\">iso</alkaneStemModifier>"
          "<group subType=\"amyl\" value=\"-CCCCC\" usableAsAJoiner=\"yes\">amyl</group></substituent>",
          "<substituent><group subType=\"amyl\" value=\"-CCC(C)C\" labels=\"1/2/3//\">amyl</group></substituent>"},
         {"<substituent><alkaneStemModifier value=\"iso\">iso</alkaneStemModifier></substituent>",
          "!ZODEV bug: AlkaneStem not found after alkaneStemModifier"},
         {"<substituent><alkaneStemModifier value=\"iso\">iso</alkaneStemModifier><group type=\"ring\"/></substituent>",
          "!ZODEV bug: AlkaneStem not found after alkaneStemModifier"}});
}

// Two passes normalise suffixes here: one rewrites suffixes whose spelling hides a count or
// another meaning, and the other folds prefix tokens into the suffix they belong to.
TEST(SuffixTokens, IrregularSuffixesBecomeRegularOnes) {
  // quinone stands for two "one" suffixes, so an existing multiplier is doubled in value (2
  // becomes 4, its text stays "di") and a missing one is created with the value 2. ylene is
  // handled differently: it always gets a new di directly before yl, so a di already there stays
  // as a separate count, and the group gives up its joiner attribute. For nitrolic acid the tokens
  // of the preceding substituent move in front of the suffix, its yl is dropped and the emptied
  // substituent is removed. That requires exactly one suffix, yl, in the substituent and no other
  // child in the root.
  check(fix_suffix_irregularities, "root",
        {{"<root><group/><multiplier value=\"2\">di</multiplier><suffix additionalValue=\"x\">quinone</suffix></root>",
          "<root><group/><multiplier value=\"4\">di</multiplier><suffix>one</suffix></root>"},
         {"<root><group/><suffix>quinone</suffix></root>",
          "<root><group/><multiplier value=\"2\">di</multiplier><suffix>one</suffix></root>"},
         {"<root><group usableAsAJoiner=\"yes\"/><multiplier value=\"2\">di</multiplier><suffix>ylene</suffix></root>",
          "<root><group/><multiplier value=\"2\">di</multiplier><multiplier value=\"2\">di</multiplier>"
          "<suffix>yl</suffix></root>"},
         // ylium: acylium after an acid stem, ylium after an aryl substituent, else refused
         {"<root><group type=\"acidStem\"/><suffix value=\"acylium\">ylium</suffix></root>",
          "<root><group type=\"acidStem\"/><suffix value=\"acylium\">ylium</suffix></root>"},
         {"<root><group subType=\"arylSubstituent\"/><suffix value=\"acylium\" subType=\"x\">ylium</suffix></root>",
          "<root><group subType=\"arylSubstituent\"/><suffix value=\"ylium\" type=\"charge\">ylium</suffix></root>"},
         {"<root><group/><suffix value=\"acylium\">ylium</suffix></root>",
          "!ylium is intended to be the removal of H- in this context not the formation of an acylium ion"},
         {"<root><group subsequentUnsemanticToken=\"O\"/><suffix value=\"acylium\">ylium</suffix></root>",
          "<root><group subsequentUnsemanticToken=\"O\"/><suffix value=\"acylium\">ylium</suffix></root>"},
         {"<word><root><group/><suffix>ic</suffix></root></word>", "!\"acid\" not found after ic"},
         {"<word><root><group/><suffix>ous</suffix></root><word/></word>",
          "<word><root><group/><suffix>ous</suffix></root><word/></word>"},
         // nitrolic acid takes the tokens of the substituent before it
         {"<word><substituent><locant>2</locant><group>prop</group><suffix>yl</suffix></substituent>"
          "<root at=\"\"><suffix>nitrolic acid</suffix></root></word>",
          "<word><root><locant>2</locant><group>prop</group><suffix>nitrolic acid</suffix></root></word>"},
         {"<word><substituent><group>prop</group><suffix>yl</suffix><suffix>yl</suffix></substituent>"
          "<root at=\"\"><suffix>nitrolic acid</suffix></root></word>",
          "!Only the nitrolic acid case where it is preceded by an yl suffix is supported"},
         {"<word><substituent><group>prop</group><suffix>ol</suffix></substituent>"
          "<root at=\"\"><suffix>nitrolic acid</suffix></root></word>",
          "!Unexpected suffix found before nitrolic acid"},
         {"<word><bracket/><root at=\"\"><suffix>nitrolic acid</suffix></root></word>",
          "!Expected substituent before nitrolic acid"},
         {"<word><root><hyphen/><suffix>nitrolic acid</suffix></root></word>",
          "!ZODEV Bug: nitrolic acid not expected to have siblings"}});
  // The value of the prefix token, not its text, ends up on the suffix and replaces any earlier
  // prefix there, as "C" replaces "old". All prefixes of the root are folded in one call. Only the
  // directly following element counts: carbox followed by sulfon throws even though a suffix comes
  // later.
  check(fold_suffix_prefixes, "root",
        {{"<root><group/><suffixPrefix value=\"C\">carbox</suffixPrefix><suffix suffixPrefix=\"old\">ic acid</suffix>"
          "<suffixPrefix value=\"S=O\">sulfon</suffixPrefix><suffix>ic acid</suffix></root>",
          "<root><group/><suffix suffixPrefix=\"C\">ic acid</suffix><suffix suffixPrefix=\"S=O\">ic acid</suffix></root>"},
         {"<root><group/><suffixPrefix>carbox</suffixPrefix></root>",
          "!ZODEV bug: suffix not found after suffixPrefix: carbox"},
         {"<root><suffixPrefix>carbox</suffixPrefix><suffixPrefix>sulfon</suffixPrefix><suffix/></root>",
          "!ZODEV bug: suffix not found after suffixPrefix: carbox"}});
}

// The parser for a single entry is checked first, then the pass that splits the token into entries
// and decides which element receives each number.
TEST(LambdaTokens, BondingNumbersGoToTheirAtoms) {
  std::string locant, number;
  // The locant is optional, case does not matter and a caret may stand before the number.
  for (const char* yes : {"1lambda5", "lambda4", "2lambda^6", "3LAMBDA5"}) EXPECT_TRUE(parse_lambda_locant(yes, locant, number)) << yes;
  // The next two checks read the strings filled by this call. If it failed, they could compare
  // values left over from the loop above.
  EXPECT_TRUE(parse_lambda_locant("4Alambda^4", locant, number));
  // The parser returns the letter as written. Lower-casing is left to the pass, where the entry
  // "4A" becomes the locant "4a".
  EXPECT_EQ(locant, "4A");
  EXPECT_EQ(number, "4");
  // The whole entry has to match: a missing number, a space, trailing characters or a bare locant
  // are each refused.
  for (const char* no : {"1lambda", "1 lambda5", "lambda5x6", "15"}) EXPECT_FALSE(parse_lambda_locant(no, locant, number)) << no;
  // With a multiplier of 2 the list "1lambda4,3lambda6" is dealt out in order: the first entry
  // goes to the original heteroatom, the second to a copy inserted before it, and the multiplier
  // is removed. That is why locant 3 precedes locant 1 in the tree. An entry without lambda is
  // allowed there and sets only a locant, but when the numbers belong to the parent every entry
  // needs one, so "1lambda5,3" throws.
  check(place_lambda_convention_tokens, "root",
        {{"<root><lambdaConvention>1lambda4-</lambdaConvention><heteroatom value=\"S\">thia</heteroatom><group/></root>",
          "<root><heteroatom value=\"S\" lambda=\"4\" locant=\"1\">thia</heteroatom><group/></root>"},
         {"<root><lambdaConvention>lambda5</lambdaConvention><heteroatom value=\"P\">phospha</heteroatom><group/></root>",
          "<root><heteroatom value=\"P\" lambda=\"5\">phospha</heteroatom><group/></root>"},
         // a multiplied heteroatom is copied, the copy first in the tree and second in the list
         {"<root><lambdaConvention>1lambda4,3lambda6</lambdaConvention><multiplier value=\"2\">di</multiplier>"
          "<heteroatom value=\"S\">thia</heteroatom><group/></root>",
          "<root><heteroatom value=\"S\" lambda=\"6\" locant=\"3\">thia</heteroatom>"
          "<heteroatom value=\"S\" lambda=\"4\" locant=\"1\">thia</heteroatom><group/></root>"},
         {"<root><lambdaConvention>1lambda4,4A</lambdaConvention><multiplier value=\"2\">di</multiplier>"
          "<heteroatom value=\"S\">thia</heteroatom><group/></root>",
          "<root><heteroatom value=\"S\" locant=\"4a\">thia</heteroatom>"
          "<heteroatom value=\"S\" lambda=\"4\" locant=\"1\">thia</heteroatom><group/></root>"},
         // parent mode: new elements in front of the token
         {"<root><lambdaConvention>1lambda5,3lambda5</lambdaConvention><group/></root>",
          "<root><lambdaConvention lambda=\"5\" locant=\"1\"/><lambdaConvention lambda=\"5\" locant=\"3\"/>"
          "<group/></root>"},
         {"<root><lambdaConvention>1lambda5,3</lambdaConvention><group/></root>",
          "!Lambda convention not specified for locant: 3"},
         // before a benzo prefix with more than one group: a locant is left behind
         {"<root><lambdaConvention>1lambda5</lambdaConvention><group>benzo</group><group/></root>",
          "<root><lambdaConvention lambda=\"5\" locant=\"1\"/><locant>1</locant><group>benzo</group><group/></root>"},
         {"<root><lambdaConvention>lambda5</lambdaConvention><group>benzo</group><group/></root>",
          "!Locant not found for lambda convention before a benzo fused ring system"},
         {"<root><lambdaConvention>1lambda5</lambdaConvention><polyCyclicSpiro value=\"spirobi\"/><group/></root>",
          "<root><lambdaConvention lambda=\"5\" locant=\"1\"/><locant>1</locant>"
          "<polyCyclicSpiro value=\"spirobi\"/><group/></root>"},
         // a Hantzsch-Widman parent in a fused name takes the numbers itself
         {"<root><lambdaConvention>1lambda4</lambdaConvention><heteroatom value=\"S\">thia</heteroatom>"
          "<group subType=\"hantzschWidman\"/><group/></root>",
          "<root><lambdaConvention lambda=\"4\" locant=\"1\"/><heteroatom value=\"S\">thia</heteroatom>"
          "<group subType=\"hantzschWidman\"/><group/></root>"}});
}

// Later steps can read one locant per element instead of parsing a list, so the replacement
// elements carry no text.
TEST(IndicatedHydrogen, OneElementPerPosition) {
  // Enclosing brackets, the trailing hyphen and the H are stripped, and letters are lower-cased:
  // "(4AH)" becomes the locant "4a". The elements keep the order of the list. An empty entry
  // between commas throws and is not skipped, and so does a token that is nothing but a hyphen.
  check(split_indicated_hydrogen, "root",
        {{"<root><indicatedHydrogen>1H-</indicatedHydrogen><group/></root>",
          "<root><indicatedHydrogen locant=\"1\"/><group/></root>"},
         {"<root><indicatedHydrogen>2H,6H-</indicatedHydrogen><group/></root>",
          "<root><indicatedHydrogen locant=\"2\"/><indicatedHydrogen locant=\"6\"/><group/></root>"},
         {"<root><indicatedHydrogen>(4AH)</indicatedHydrogen><group/></root>",
          "<root><indicatedHydrogen locant=\"4a\"/><group/></root>"},
         {"<root><indicatedHydrogen>1H,,3H</indicatedHydrogen></root>", "!ZODEV bug: malformed indicated hydrogen element!"},
         {"<root><indicatedHydrogen>-</indicatedHydrogen></root>", "!invalid string position"}});
}

// Infix values are gathered in one attribute of the suffix, separated by ";" and in document
// order, after any value already there: "z" followed by infixes a and b gives "z;a;b".
TEST(Infixes, CollectOntoTheirSuffix) {
  // A multiplier before an infix may count the infix or the whole suffix. With two of them, the
  // nearer one counts the infix: it is consumed and the value is written twice, while the outer
  // one stays. Structural brackets settle it in the same way and disappear along with the
  // multiplier. A multiplier of type "group" counts the suffix, so the value is written once. A
  // single plain di leaves the choice open: the value is written once, and both the multiplier and
  // the infix element remain in the tree.
  check(attach_infixes_to_suffix, "root",
        {{"<root><group/><infix value=\"=O:S\">thio</infix><suffix>ic acid</suffix></root>",
          "<root><group/><suffix infix=\"=O:S\">ic acid</suffix></root>"},
         {"<root><group/><infix value=\"a\">x</infix><infix value=\"b\">y</infix><suffix infix=\"z\">ic acid</suffix></root>",
          "<root><group/><suffix infix=\"z;a;b\">ic acid</suffix></root>"},
         // di + infix counts the infix when a multiplier stands before it
         {"<root><group/><multiplier value=\"2\">di</multiplier><multiplier value=\"2\">di</multiplier>"
          "<infix value=\"=O:S\">thio</infix><suffix>ic acid</suffix></root>",
          "<root><group/><multiplier value=\"2\">di</multiplier><suffix infix=\"=O:S;=O:S\">ic acid</suffix></root>"},
         {"<root><group/><multiplier value=\"2\">di</multiplier><infix value=\"=O:S\">thio</infix><suffix>ic acid</suffix></root>",
          "<root><group/><multiplier value=\"2\">di</multiplier><infix value=\"=O:S\">thio</infix>"
          "<suffix infix=\"=O:S\">ic acid</suffix></root>"},
         {"<root><group/><multiplier type=\"group\" value=\"2\">di</multiplier><infix value=\"=O:S\">thio</infix>"
          "<suffix>ic acid</suffix></root>",
          "<root><group/><multiplier type=\"group\" value=\"2\">di</multiplier><suffix infix=\"=O:S\">ic acid</suffix></root>"},
         {"<root><group/><structuralOpenBracket/><multiplier value=\"2\">di</multiplier><infix value=\"=O:S\">thio</infix>"
          "<suffix>ic acid</suffix><structuralCloseBracket/></root>",
          "<root><group/><suffix infix=\"=O:S;=O:S\">ic acid</suffix></root>"},
         {"<root><group/><structuralOpenBracket/><infix value=\"=O:S\">thio</infix><suffix>ic acid</suffix></root>",
          "!Matching closing bracket not found around infix/suffix block"},
         {"<root><group/><infix value=\"x\">thio</infix><group/></root>", "!No suffix found next to infix: thio"},
         {"<root><group/><infix value=\"x\" subsequentUnsemanticToken=\"o\">amid</infix><suffix>oxy</suffix></root>",
          "!amido in this context is a suffix, not an infix"}});
}

// The text helpers come first because the pass builds on the same rules: it has to tell added
// hydrogen from R/S in a bracket, split lists without cutting inside brackets, and bring each
// locant to one spelling.
TEST(LocantTokens, NormalFormsAndBracketedParts) {
  // A number before an element moves behind it, so "2-N" gives "N2" and "3'-O" gives "O3'", but a
  // prime or Greek letter on the element, as in "2-N'", blocks the move. Superscripts written with
  // a caret, brackets or braces all collapse to plain digits. Only the first entry spells out
  // std::pair: it fixes the element type of the list, and the bare braces after it rely on that.
  for (auto [in, out] : {std::pair{"2-N", "N2"}, {"3'-O", "O3'"}, {"2-N'", "2-N'"}, {"2-Nalpha", "2-Nalpha"},
                         {"4'a", "4a'"}, {"N^2", "N2"}, {"N(2)", "N2"}, {"N'^3", "N'3"}, {"N{sup2}", "N2"},
                         {"NALPHA", "Nalpha"}, {"4A", "4a"}, {"O5", "O5"}})
    EXPECT_EQ(normalise_locant_text(in), out) << in;
  // Each entry needs a number before the H, optionally with a letter, a prime or a caret part, and
  // either case of H is accepted.
  for (const char* yes : {"3H", "4aH", "2'H", "1H,3H", "5^2H", "10h"}) EXPECT_TRUE(is_added_hydrogen_text(yes)) << yes;
  // Zero is not a position, a trailing comma leaves an empty entry, and a caret needs digits after
  // it. A bare H has no position to go to.
  for (const char* no : {"H", "0H", "3h,", "3R", "", "3^H"}) EXPECT_FALSE(is_added_hydrogen_text(no)) << no;
  for (const char* yes : {"R", "s", "RS", "R,S", "r/s"}) EXPECT_TRUE(is_rs_bracket_text(yes)) << yes;
  // The order is fixed: R may be followed by S, but "S,R" is not taken as the same thing. The pass
  // therefore leaves a locant such as "3(S,R)" as it is.
  for (const char* no : {"S,R", "SR", "E"}) EXPECT_FALSE(is_rs_bracket_text(no)) << no;
  // Empty entries are kept, so a caller can notice a doubled comma. The extra parentheses stop the
  // preprocessor from splitting the braced list into several macro arguments.
  EXPECT_EQ(split_locant_list("1,,2"), (std::vector<std::string>{"1", "", "2"}));
  // A comma inside brackets does not separate locants, which keeps a bracketed part together with
  // the locant it follows.
  EXPECT_EQ(split_locant_list("1(2,3),4"), (std::vector<std::string>{"1(2,3)", "4"}));
  EXPECT_TRUE(is_element_symbol("N"));
  EXPECT_TRUE(is_element_symbol("Lr"));
  // Bi and Rf are real element symbols but lie outside the accepted set. The match also covers the
  // whole text and respects case, so "n" and "N'" fail.
  for (const char* no : {"Bi", "n", "N'", "Rf", ""}) EXPECT_FALSE(is_element_symbol(no)) << no;
  // In "2(3H)-" the bracket becomes an addedHydrogen element before the locant, which shrinks to
  // "2" and gets a type only if it had none. In "2(R),3-N" the bracket becomes the stereo token
  // "(2R)" and the rest is normalised to "2,N3". A symbol after a multiplier is spread over the
  // count: 2,3 + di + O gives "O2,O3", and tri + N with no numbers gives "N,N',N''". If the number
  // of locants differs from the multiplier, nothing is changed. Nested or unbalanced brackets
  // throw.
  check(process_locant_tokens, "substituent",
        {{"<substituent><locant>2(3H)-</locant><group/></substituent>",
          "<substituent><addedHydrogen locant=\"3\"/><locant type=\"addedHydrogenLocant\">2</locant><group/></substituent>"},
         {"<substituent><locant>4a(8aH)</locant><group/></substituent>",
          "<substituent><addedHydrogen locant=\"8a\"/><locant type=\"addedHydrogenLocant\">4a</locant><group/></substituent>"},
         {"<substituent><locant type=\"x\">1(2H,3H)</locant><group/></substituent>",
          "<substituent><addedHydrogen locant=\"2\"/><addedHydrogen locant=\"3\"/><locant type=\"x\">1</locant>"
          "<group/></substituent>"},
         {"<substituent><locant>2(R),3-N</locant><group/></substituent>",
          "<substituent><stereoChemistry type=\"stereochemistryBracket\">(2R)</stereoChemistry><locant>2,N3</locant>"
          "<group/></substituent>"},
         {"<substituent><locant>1(r,s)</locant><group/></substituent>",
          "<substituent><stereoChemistry type=\"stereochemistryBracket\">(1RS)</stereoChemistry><locant>1</locant>"
          "<group/></substituent>"},
         {"<substituent><locant>3(S,R)</locant><group/></substituent>",
          "<substituent><locant>3(S,R)</locant><group/></substituent>"},
         {"<substituent><locant>2)</locant><group/></substituent>", "!ZODEV bug: malformed locant text"},
         {"<substituent><locant>1(2(3),4)</locant><group/></substituent>", "!ZODEV bug: malformed locant text"},
         {"<substituent><locant></locant></substituent>", "!Nothing after locant tag"},
         {"<substituent><colonOrSemiColonDelimitedLocant>2-N,3:4A-</colonOrSemiColonDelimitedLocant></substituent>",
          "<substituent><colonOrSemiColonDelimitedLocant>N2,3:4a</colonOrSemiColonDelimitedLocant></substituent>"},
         // an element-symbol locant after a multiplier joins the locants before it
         {"<substituent><locant>2,3</locant><multiplier value=\"2\">di</multiplier><locant>O</locant><group/></substituent>",
          "<substituent><locant>O2,O3</locant><multiplier value=\"2\">di</multiplier><group/></substituent>"},
         {"<substituent><locant>2,3</locant><multiplier value=\"3\">tri</multiplier><locant>O</locant><group/></substituent>",
          "<substituent><locant>2,3</locant><multiplier value=\"3\">tri</multiplier><locant>O</locant><group/></substituent>"},
         {"<substituent><multiplier value=\"3\">tri</multiplier><locant>N</locant><group/></substituent>",
          "<substituent><locant>N,N',N''</locant><multiplier value=\"3\">tri</multiplier><group/></substituent>"},
         {"<substituent><group/><locant>O</locant><group/></substituent>",
          "<substituent><group/><locant>O</locant><group/></substituent>"},
         {"<substituent><multiplier>tri</multiplier><locant>N</locant><group/></substituent>", "!invalid stoi argument"}});
}

// One pass handles two unrelated kinds of token: optical rotation signs, and alpha or beta
// descriptors, whose treatment depends on the group that follows.
TEST(StereoTokens, RacematesAndAlphaBetaLists) {
  // A racemate gets an extra RAC token before the original, which stays. In an alpha/beta list
  // each numbered entry becomes its own token, "a" counting as alpha and "BETA" as beta in the
  // value while the text keeps its spelling. The numbers also return as a plain locant if the
  // group has no alphaBetaClockWiseAtomOrdering or if an entry has no descriptor: "3,5alpha" gives
  // a token for 5 only and the locant "3,5". An unnumbered "alpha,xi" vanishes before an ordinary
  // group, but before a sugar "alpha,beta" is kept as a locant.
  check(expand_stereo_tokens, "substituent",
        {{"<substituent><stereoChemistry type=\"opticalRotation\">(+/-)-</stereoChemistry><group/></substituent>",
          "<substituent><stereoChemistry type=\"RAC\">(+/-)-</stereoChemistry>"
          "<stereoChemistry type=\"opticalRotation\">(+/-)-</stereoChemistry><group/></substituent>"},
         // Both signs in either order name the racemate.
         {"<substituent><stereoChemistry type=\"opticalRotation\">(-/+)</stereoChemistry><group/></substituent>",
          "<substituent><stereoChemistry type=\"RAC\">(-/+)</stereoChemistry>"
          "<stereoChemistry type=\"opticalRotation\">(-/+)</stereoChemistry><group/></substituent>"},
         {"<substituent><stereoChemistry type=\"opticalRotation\">(-+)-</stereoChemistry><group/></substituent>",
          "<substituent><stereoChemistry type=\"RAC\">(-+)-</stereoChemistry>"
          "<stereoChemistry type=\"opticalRotation\">(-+)-</stereoChemistry><group/></substituent>"},
         // One sign selects the enantiomer a parent records without its configuration;
         // both signs, or a parent already configured, leave the value alone.
         {"<substituent><stereoChemistry type=\"opticalRotation\">(-)-</stereoChemistry>"
          "<group value=\"CC(N)C\" enantiomerPlus=\"C[C@H](N)C\"/></substituent>",
          "<substituent><stereoChemistry type=\"opticalRotation\">(-)-</stereoChemistry>"
          "<group value=\"C[C@H](N)C\" enantiomerPlus=\"C[C@H](N)C\" signOfRotation=\"+\"/></substituent>"},
         {"<substituent><stereoChemistry type=\"opticalRotation\">(+-)-</stereoChemistry>"
          "<group value=\"CC(N)C\" enantiomerPlus=\"C[C@H](N)C\"/></substituent>",
          "<substituent><stereoChemistry type=\"RAC\">(+-)-</stereoChemistry>"
          "<stereoChemistry type=\"opticalRotation\">(+-)-</stereoChemistry>"
          "<group value=\"CC(N)C\" enantiomerPlus=\"C[C@H](N)C\"/></substituent>"},
         {"<substituent><stereoChemistry type=\"opticalRotation\">(+)-</stereoChemistry>"
          "<group value=\"C[C@@H](N)C\" enantiomerPlus=\"C[C@H](N)C\"/></substituent>",
          "<substituent><stereoChemistry type=\"opticalRotation\">(+)-</stereoChemistry>"
          "<group value=\"C[C@@H](N)C\" enantiomerPlus=\"C[C@H](N)C\"/></substituent>"},
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">5alpha-</stereoChemistry>"
          "<group alphaBetaClockWiseAtomOrdering=\"\"/></substituent>",
          "<substituent><stereoChemistry locant=\"5\" type=\"alphaOrBeta\" value=\"alpha\">5alpha</stereoChemistry>"
          "<group alphaBetaClockWiseAtomOrdering=\"\"/></substituent>"},
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">3BETA,5a-</stereoChemistry><group/></substituent>",
          "<substituent><stereoChemistry locant=\"3\" type=\"alphaOrBeta\" value=\"beta\">3BETA</stereoChemistry>"
          "<stereoChemistry locant=\"5\" type=\"alphaOrBeta\" value=\"alpha\">5a</stereoChemistry>"
          "<locant>3,5</locant><group/></substituent>"},
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">3,5alpha</stereoChemistry>"
          "<group alphaBetaClockWiseAtomOrdering=\"\"/></substituent>",
          "<substituent><stereoChemistry locant=\"5\" type=\"alphaOrBeta\" value=\"alpha\">5alpha</stereoChemistry>"
          "<locant>3,5</locant><group alphaBetaClockWiseAtomOrdering=\"\"/></substituent>"},
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">alpha,xi</stereoChemistry><group/></substituent>",
          "<substituent><group/></substituent>"},
         // elsewhere an unnumbered alpha or beta is the Greek locant of what follows
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">beta-</stereoChemistry><group/></substituent>",
          "<substituent><locant>beta</locant><group/></substituent>"},
         // before an amino acyl group it names the group's acid carbon: alpha is its own
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">alpha-</stereoChemistry><group type=\"aminoAcid\"/></substituent>",
          "<substituent><group type=\"aminoAcid\"/></substituent>"},
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">beta-</stereoChemistry><group type=\"aminoAcid\"/></substituent>",
          "!ZODEV port: deferred feature: amino acyl group named by its beta acid carbon"},
         {"<substituent><locant>gamma-</locant><group type=\"aminoAcid\"/></substituent>",
          "!ZODEV port: deferred feature: amino acyl group named by its gamma- acid carbon"},
         // before a sugar an unnumbered alpha or beta names its anomeric centre
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">Beta-</stereoChemistry><stereoChemistry type=\"dlStereochemistry\"/>"
          "<group type=\"carbohydrate\"/></substituent>",
          "<substituent><locant>beta</locant><stereoChemistry type=\"dlStereochemistry\"/><group type=\"carbohydrate\"/></substituent>"},
         {"<substituent><stereoChemistry type=\"alphaOrBeta\">alpha,beta-</stereoChemistry><group type=\"carbohydrate\"/></substituent>",
          "<substituent><locant>alpha,beta</locant><group type=\"carbohydrate\"/></substituent>"}});
}

}  // namespace
}  // namespace quorvane::naming
